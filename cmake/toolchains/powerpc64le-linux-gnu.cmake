# ppc64el (64-bit POWER, little-endian; long double is IBM double-double):
# built with Debian's g++-powerpc64le-linux-gnu and run under qemu-ppc64le.
set(BRICKCALC_CROSS_TRIPLE powerpc64le-linux-gnu)
set(BRICKCALC_CROSS_MULTIARCH powerpc64le-linux-gnu)
set(BRICKCALC_CROSS_PROCESSOR ppc64le)
set(BRICKCALC_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
