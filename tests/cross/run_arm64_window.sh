#!/bin/sh
# The whole program for arm64 against Debian's arm64 Qt (installed beside
# this machine's by scripts/deps.sh): built with the cross compiler, its
# offscreen window tests and version tests run under qemu-aarch64, then
# packaged by CPack as brickcalc_<version>_arm64.deb, with the dependencies
# dpkg-shlibdeps finds for arm64, and checked with lintian.
#
#   run_arm64_window.sh SOURCE_DIR WORK_DIR
#
# Qt's build tools (moc, rcc) are this machine's, from Debian's
# qt6-base-dev-tools; the build's own tools (the art renderer, the version
# record writer) are built for arm64 and run under qemu.
set -eu
SRC=$1
mkdir -p "$2"
WORK=$(cd "$2" && pwd)
JOBS=${BRICKCALC_CROSS_JOBS:-2}
BUILD=$WORK/build
HOST_LIBDIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)

# The main build's optimisation, without its debug information (the package
# strips it anyway), which only makes the compiler slower here.
cmake -S "$SRC" -B "$BUILD" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/toolchains/aarch64-linux-gnu.cmake" \
    -DBRICKCALC_CROSS_LD_PREFIX=/ \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$HOST_LIBDIR/cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DBRICKCALC_BUILD_UI=ON -DBRICKCALC_BUILD_TESTS=ON -DBRICKCALC_BUILD_BENCH=OFF

# The window tests that need neither an X server nor a print scheduler.
WINDOW_TESTS="tst_pictures tst_spin_edit tst_window_layout tst_window_presets
  tst_window_commands version_tests"
# shellcheck disable=SC2086
# Only what the tests and the package need: the programs, the compressed
# documents and the icon's PNGs the package installs, and the tests.
cmake --build "$BUILD" --parallel "$JOBS" --target brickcalc brickcalc-report \
    brickcalc_packaging_docs brickcalc_icon_sizes tst_version $WINDOW_TESTS
# shellcheck disable=SC2086
pattern=$(echo $WINDOW_TESTS | sed 's/ /|/g')
ctest --test-dir "$BUILD" --output-on-failure --timeout 600 -j "$JOBS" \
    -R "^(locale_ru_setup|($pattern)(_ru)?)\$"

# The version record read back by the arm64 program itself, from its own file
# and from the built window's. The cases that alter copies with objcopy and
# strip are left to the native run: under qemu-user 7.2 a program cannot wait
# for a process it starts (QProcess's wait fails at once).
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 qemu-aarch64 -L / "$BUILD/tests/version/tst_version" \
    builtRecord runningExecutable executables:program "executables:cut in half" \
    "executables:missing file" "executables:text file" "executables:empty file" \
    executables:directory

# The package. dpkg-shlibdeps reads the target's architecture from the
# environment, and with it finds the arm64 libraries' packages.
PACKAGE=$WORK/package
rm -rf "$PACKAGE"
DEB_HOST_ARCH=arm64 cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$PACKAGE"
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
DEB=$PACKAGE/brickcalc_${VERSION}_arm64.deb
if [ ! -f "$DEB" ]; then
    echo "run_arm64_window.sh: cpack made no $(basename "$DEB")" >&2
    ls "$PACKAGE" >&2
    exit 1
fi
dpkg-deb -I "$DEB"

status=0
fail() {
    echo "run_arm64_window.sh: $*" >&2
    status=1
}
[ "$(dpkg-deb -f "$DEB" Architecture)" = arm64 ] || fail "the package is not for arm64"
depends=$(dpkg-deb -f "$DEB" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libelf1 libc6 libstdc++6 fonts-wine libcups2; do
    case ", $depends," in
        *", $lib "* | *", $lib,"*) ;;
        *) fail "Depends names no $lib: $depends" ;;
    esac
done

# The programs in the package are arm64's, stripped, and the window still
# carries its version record.
ROOT=$WORK/package-root
rm -rf "$ROOT"
dpkg-deb -x "$DEB" "$ROOT"
for program in brickcalc brickcalc-report; do
    file -b "$ROOT/usr/bin/$program" | grep -q 'ARM aarch64' ||
        fail "$program is not an arm64 program: $(file -b "$ROOT/usr/bin/$program")"
done
aarch64-linux-gnu-readelf -S "$ROOT/usr/bin/brickcalc" | grep -q ' \.versioninfo ' ||
    fail "the packaged brickcalc has lost its version record"

# Errors fail; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$DEB" || fail "lintian found errors"
exit "$status"
