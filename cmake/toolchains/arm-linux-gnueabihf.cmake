# armhf (32-bit ARM, hard float; long double is a double):
# built with Debian's g++-arm-linux-gnueabihf and run under qemu-arm.
set(BRICKCALC_CROSS_TRIPLE arm-linux-gnueabihf)
set(BRICKCALC_CROSS_MULTIARCH arm-linux-gnueabihf)
set(BRICKCALC_CROSS_PROCESSOR arm)
set(BRICKCALC_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
