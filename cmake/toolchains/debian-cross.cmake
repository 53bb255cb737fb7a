# Shared part of the toolchain files beside it: a Debian cross compiler
# (g++-<triple>) and the program run under qemu-user.
#
#   <triple>.cmake sets BRICKCALC_CROSS_TRIPLE (the compiler's name),
#   _MULTIARCH (Debian's name for the architecture's folders, which differs
#   for i386), _PROCESSOR, _QEMU
#   --> compilers <triple>-gcc/g++, binutils <triple>-*
#   --> libraries searched in the compiler's own root /usr/<triple> and then
#       either in a root of unpacked Debian packages (BRICKCALC_CROSS_ROOT)
#       alone, or, without one, in this machine's multiarch folders
#       (/usr/lib/<multiarch>, installed as <package>:<arch>)
#   --> every target program (tests, build-time tools) run as
#       qemu-<arch> -L <BRICKCALC_CROSS_LD_PREFIX> <program>
#
# The loader prefix is the compiler's root /usr/<triple> unless the tree uses
# multiarch libraries (Qt for the window): their loader and C library are then
# the ones in / and BRICKCALC_CROSS_LD_PREFIX=/ keeps the two from mixing.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${BRICKCALC_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${BRICKCALC_CROSS_MULTIARCH})

set(CMAKE_C_COMPILER ${BRICKCALC_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BRICKCALC_CROSS_TRIPLE}-g++)

# try_compile re-reads this file in a tree of its own: these go with it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRICKCALC_CROSS_ROOT BRICKCALC_CROSS_LD_PREFIX)

set(BRICKCALC_CROSS_ROOT "" CACHE PATH
    "Root of Debian packages for the target unpacked by dpkg-deb -x (optional)")
set(BRICKCALC_CROSS_LD_PREFIX /usr/${BRICKCALC_CROSS_TRIPLE} CACHE PATH
    "Where qemu finds the target's loader and C library (/ for multiarch)")

# A tree on unpacked packages looks at them alone: a package of this
# machine's for the same architecture (libgmp-dev:i386 installed by hand) must
# not stand in for one that the root lacks. tests/cross/run_cross.sh checks
# the headers and libraries the build did use, as the compiler and the linker
# search this machine's multiarch folders by themselves.
set(CMAKE_FIND_ROOT_PATH /usr/${BRICKCALC_CROSS_TRIPLE})
if(BRICKCALC_CROSS_ROOT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${BRICKCALC_CROSS_ROOT})
    # Headers that differ by architecture (gmp.h, which mpfr.h includes) lie
    # in the multiarch folder, which the compiler searches only under /.
    set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
        ${BRICKCALC_CROSS_ROOT}/usr/include/${BRICKCALC_CROSS_MULTIARCH})
    set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES})
    set(brickcalc_pkgconfig_root ${BRICKCALC_CROSS_ROOT})
else()
    list(APPEND CMAKE_FIND_ROOT_PATH /)
    set(brickcalc_pkgconfig_root "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config, where a find module uses it, looks at the target's files only.
set(ENV{PKG_CONFIG_LIBDIR}
    "${brickcalc_pkgconfig_root}/usr/lib/${BRICKCALC_CROSS_MULTIARCH}/pkgconfig:${brickcalc_pkgconfig_root}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${brickcalc_pkgconfig_root}")

find_program(BRICKCALC_CROSS_QEMU_PROGRAM ${BRICKCALC_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${BRICKCALC_CROSS_QEMU_PROGRAM} -L ${BRICKCALC_CROSS_LD_PREFIX})
