# i386 (32-bit x86; long double is the x87 extended type):
# built with Debian's g++-i686-linux-gnu and run under qemu-i386. Debian's
# folders for it are named i386-linux-gnu, not after the compiler.
set(BRICKCALC_CROSS_TRIPLE i686-linux-gnu)
set(BRICKCALC_CROSS_MULTIARCH i386-linux-gnu)
set(BRICKCALC_CROSS_PROCESSOR i686)
set(BRICKCALC_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
