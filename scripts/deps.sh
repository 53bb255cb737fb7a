#!/bin/sh
# Installs the Debian packages that building and running the window need
# (`deps.sh run`), or those and everything the test suite, the benchmarks and
# the package check use (`deps.sh test`, the default), but only when one of
# them is missing, so a prepared machine starts at once.
set -eu

# Building the window and running it: the compiler and CMake, GNU MPFR (the
# extended arithmetic off x86), Qt (QtSvg renders the pictures at build time),
# libcups for printing, and the Tahoma of fonts-wine that the window registers;
# nlohmann-json3-dev because every configuration of the tree includes the
# report tool, whose JSON forms use it; libxcb for the window's place under
# window managers that do not report it, and Qt's Wayland platform for a
# desktop that offers no X11.
RUN_PACKAGES="
  cmake ninja-build g++ binutils pkg-config libmpfr-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libcups2-dev libxcb1-dev
  qt6-wayland nlohmann-json3-dev
  fonts-wine fontconfig
"
# The tests and benchmarks: GoogleTest and Google Benchmark, clang for the
# sanitizer and fuzz trees, the Russian locale, an X server with a window
# manager and the tools that drive it, the accessibility bus and the Orca
# screen reader with speech-dispatcher, a private CUPS scheduler with its
# filters and PDF readers, timing tools, the Debian package tools, and Weston
# with XWayland for the Wayland desktop.
TEST_PACKAGES="
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  locales
  xvfb xauth xdotool xclip x11-utils openbox wmctrl imagemagick
  dbus at-spi2-core python3-pyatspi orca speech-dispatcher
  cups cups-client cups-ipp-utils cups-filters-core-drivers printer-driver-cups-pdf poppler-utils
  hyperfine time
  file dpkg-dev lintian appstream desktop-file-utils
  weston xwayland
"

case "${1:-test}" in
    run) PACKAGES=$RUN_PACKAGES ;;
    test) PACKAGES="$RUN_PACKAGES $TEST_PACKAGES" ;;
    *)
        echo "usage: deps.sh [run|test]" >&2
        exit 2
        ;;
esac

missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing="$missing $p"
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
