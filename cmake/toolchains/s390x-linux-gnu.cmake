# s390x (64-bit, big-endian; long double is IEEE quad):
# built with Debian's g++-s390x-linux-gnu and run under qemu-s390x.
set(BRICKCALC_CROSS_TRIPLE s390x-linux-gnu)
set(BRICKCALC_CROSS_MULTIARCH s390x-linux-gnu)
set(BRICKCALC_CROSS_PROCESSOR s390x)
set(BRICKCALC_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
