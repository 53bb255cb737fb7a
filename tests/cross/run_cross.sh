#!/bin/sh
# Builds the engine, the report tool and their GoogleTest suites (with the
# version record's) for another processor with Debian's cross compiler, runs
# the suites under qemu-user, and compares the report tool's output for every
# control set of control_sets.txt with that of this machine's own build, byte
# for byte: standard output, standard error and exit status
# (compare_reports.sh).
#
#   run_cross.sh SOURCE_DIR WORK_DIR TRIPLE HOST_REPORT_TOOL
#
# TRIPLE names a toolchain file, cmake/toolchains/TRIPLE.cmake. The target's
# libraries (GoogleTest, MPFR with GMP, libelf with zlib) are Debian's
# packages for its architecture, fetched with apt-get download and unpacked
# into WORK_DIR/root, once: a multiarch install would have to match this
# machine's C library version, which the archive does not always carry for
# every architecture. Only their static libraries are kept, so the programs
# need nothing of them at run time.
set -eu
SRC=$1
mkdir -p "$2"
WORK=$(cd "$2" && pwd)
TRIPLE=$3
HOST_TOOL=$4
JOBS=${BRICKCALC_CROSS_JOBS:-2}

case "$TRIPLE" in
    aarch64-linux-gnu) ARCH=arm64 ;;
    arm-linux-gnueabihf) ARCH=armhf ;;
    s390x-linux-gnu) ARCH=s390x ;;
    powerpc64le-linux-gnu) ARCH=ppc64el ;;
    i686-linux-gnu) ARCH=i386 ;;
    *)
        echo "run_cross.sh: no toolchain for $TRIPLE" >&2
        exit 2
        ;;
esac

# nlohmann-json3-dev is the same for every architecture, but the tree sees
# nothing of this machine's /usr/include.
PACKAGES="libgtest-dev libmpfr-dev libgmp-dev libelf-dev zlib1g-dev"
COMMON_PACKAGES="nlohmann-json3-dev"
ROOT=$WORK/root
mkdir -p "$WORK"
if [ "$(cat "$ROOT/.packages" 2>/dev/null || true)" != "$PACKAGES $COMMON_PACKAGES" ]; then
    rm -rf "$ROOT" "$WORK/debs"
    mkdir -p "$WORK/debs" "$ROOT"
    (
        cd "$WORK/debs"
        # shellcheck disable=SC2046,SC2086
        apt-get download $(for p in $PACKAGES; do echo "$p:$ARCH"; done) $COMMON_PACKAGES
    ) || {
        echo "run_cross.sh: cannot fetch the $ARCH packages; scripts/deps.sh adds the" \
            "architecture to dpkg and apt" >&2
        exit 1
    }
    for deb in "$WORK/debs"/*.deb; do
        dpkg-deb -x "$deb" "$ROOT"
    done
    find "$ROOT" -name '*.so' -delete
    echo "$PACKAGES $COMMON_PACKAGES" >"$ROOT/.packages"
fi

# The main build's optimisation, without its debug information, which only
# makes the compiler slower here. Every program's link writes the files the
# linker read into PROGRAM.ld.d, for the check below.
BUILD=$WORK/build
# A tree configured by other toolchain files keeps what they found in its
# cache (a package's folder on this machine, say): such a tree starts anew.
STAMP=$(cat "$SRC/cmake/toolchains/$TRIPLE.cmake" "$SRC/cmake/toolchains/debian-cross.cmake" |
    cksum)
if [ "$(cat "$BUILD/.toolchain" 2>/dev/null || true)" != "$STAMP" ]; then
    rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
fi
cmake -S "$SRC" -B "$BUILD" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/toolchains/$TRIPLE.cmake" \
    -DBRICKCALC_CROSS_ROOT="$ROOT" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCMAKE_CXX_LINK_EXECUTABLE="<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES> -Wl,--dependency-file=<TARGET>.ld.d" \
    -DBRICKCALC_BUILD_UI=OFF -DBRICKCALC_BUILD_BENCH=OFF -DBRICKCALC_BUILD_TESTS=ON
echo "$STAMP" >"$BUILD/.toolchain"
cmake --build "$BUILD" --parallel "$JOBS" \
    --target brickcalc-report engine_tests report_tool_tests version_tests

# The cross compiler and its linker also search this machine's own folders
# for the architecture (/usr/include/MULTIARCH, /usr/lib/MULTIARCH) and
# /usr/include: a package installed there by hand would stand in for one the
# root lacks, and the tree would pass here and fail on a new machine. So every
# header the compiler read (ninja's record of them) and every file the linker
# read must lie in the root, the compiler's own folders or the project.
allowed="$(realpath -s "$ROOT") /usr/$TRIPLE /usr/lib/gcc-cross/$TRIPLE $(realpath -s "$SRC") $(realpath -s "$BUILD")"
{
    ninja -C "$BUILD" -t deps | sed -n 's/^    //p'
    find "$BUILD" -name '*.ld.d' -exec cat {} + | sed 's/\\$//' | tr -s ' ' '\n' | sed -n 's/^\([^:]\+\)$/\1/p'
} | (cd "$BUILD" && xargs -r realpath -s -m) | sort -u >"$WORK/files-read"
foreign=$(
    while IFS= read -r file; do
        inside=no
        for dir in $allowed; do
            case "$file" in
                "$dir"/*) inside=yes && break ;;
            esac
        done
        [ "$inside" = yes ] || echo "$file"
    done <"$WORK/files-read"
)
if [ -n "$foreign" ]; then
    echo "run_cross.sh: the $ARCH build used files outside its root $ROOT and the" \
        "cross compiler's own folders (a package of this machine's standing in for" \
        "one the root lacks; add it to PACKAGES):" >&2
    echo "$foreign" | sed 's/^/  /' >&2
    exit 1
fi
echo "$ARCH build: $(wc -l <"$WORK/files-read") headers and link inputs, all in the root, the cross compiler's folders or the project"

# The suites. The fuzz targets and the engine's second tree on MPFR (where
# the target has an x87) are this machine's business: the main build runs them.
ctest --test-dir "$BUILD" --output-on-failure --timeout 300 -LE "fuzz|soft_extended" -j "$JOBS"

# The report tool here and there.
QEMU=$(sed -n 's/^BRICKCALC_CROSS_QEMU_PROGRAM:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
LD_PREFIX=$(sed -n 's/^BRICKCALC_CROSS_LD_PREFIX:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
exec sh "$SRC/tests/cross/compare_reports.sh" "$WORK/reports" "$ARCH" "$HOST_TOOL" \
    "$BUILD/tools/brickcalc-report" "$QEMU" -L "$LD_PREFIX"
