# arm64 (64-bit ARM; long double is IEEE quad):
# built with Debian's g++-aarch64-linux-gnu and run under qemu-aarch64.
set(BRICKCALC_CROSS_TRIPLE aarch64-linux-gnu)
set(BRICKCALC_CROSS_MULTIARCH aarch64-linux-gnu)
set(BRICKCALC_CROSS_PROCESSOR aarch64)
set(BRICKCALC_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
