#!/bin/sh
# Installs the Debian packages that building and running the window need
# (`deps.sh run`), those and what building and serving the web page needs
# (`deps.sh web`, for scripts/web.sh), or all of them and everything the test
# suite, the benchmarks and the package check use (`deps.sh test`, the
# default), but only when one of them is missing, so a prepared machine
# starts at once.
set -eu

# Building the window and running it: the compiler and CMake, GNU MPFR (the
# extended arithmetic off x86), Qt (QtSvg renders the pictures at build time),
# libcups for printing, libelf for reading the version record back, and the
# Tahoma of fonts-wine that the window registers; nlohmann-json3-dev because
# every configuration of the tree includes the report tool, whose JSON forms
# use it; libxcb for the window's place under window managers that do not
# report it, Qt's Wayland platform for a desktop that offers no X11, and
# Qt's GTK 3 theme, through which GNOME's dark theme reaches the window.
RUN_PACKAGES="
  cmake ninja-build g++ binutils pkg-config libmpfr-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libcups2-dev libelf-dev libxcb1-dev
  qt6-wayland qt6-gtk-platformtheme nlohmann-json3-dev
  fonts-wine fontconfig
"
# The web page (the native build above gives it the form's description and
# the icons): emscripten with node (with m4 and dpkg-dev, which building GMP
# and MPFR from Debian's sources needs: scripts/wasm-deps.sh), brotli for the
# precompressed files, and nginx with its brotli_static module to serve them
# (web/nginx.conf). Installing Debian's nginx also enables its own service on
# port 80; scripts/web.sh runs a server of its own beside it.
WEB_PACKAGES="
  emscripten m4 dpkg-dev nodejs brotli nginx libnginx-mod-http-brotli-static
"
# The tests and benchmarks: GoogleTest and Google Benchmark, clang for the
# sanitizer and fuzz trees, the Russian locale, an X server with a window
# manager and the tools that drive it, the accessibility bus and the Orca
# screen reader with speech-dispatcher, a private CUPS scheduler with its
# filters and PDF readers, timing tools, the Debian package tools and
# gdk-pixbuf with its SVG loader and GTK 3's icon theme through Python's
# GObject bindings (the icons read and looked up as GNOME does), Weston
# with XWayland, GNOME's mutter and KDE Plasma's KWin (with the Breeze title
# bars Plasma draws) for the Wayland desktops, GNOME Shell (with gdbus, to
# ask it over D-Bus) for the icon in GNOME's dash, and the cross compilers
# and qemu-user for the other processors; LibreOffice Calc without its
# desktop parts, which reads the report tool's spreadsheet back; for the web
# page's tests, npm and the three browser engines: Chromium, Firefox ESR, and
# WebKitGTK's MiniBrowser with its WebDriver.
TEST_PACKAGES="
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  locales
  xvfb xauth xdotool xclip x11-utils openbox wmctrl imagemagick
  dbus at-spi2-core python3-pyatspi orca speech-dispatcher
  cups cups-client cups-ipp-utils cups-filters-core-drivers printer-driver-cups-pdf poppler-utils
  hyperfine time
  file dpkg-dev lintian appstream desktop-file-utils libgdk-pixbuf2.0-bin librsvg2-common
  python3-gi gir1.2-gdkpixbuf-2.0 gir1.2-gtk-3.0
  weston xwayland mutter kwin-wayland kwin-style-breeze gnome-shell libglib2.0-bin
  g++-aarch64-linux-gnu g++-s390x-linux-gnu g++-i686-linux-gnu
  g++-arm-linux-gnueabihf g++-powerpc64le-linux-gnu qemu-user
  libreoffice-calc-nogui
  npm chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0
"
# The other processors' builds. The engine's trees fetch their target
# libraries themselves (tests/cross/run_cross.sh) once dpkg and apt know the
# architectures; the arm64 build of the window takes Debian's arm64 Qt,
# installed beside this machine's own (multiarch).
FOREIGN_ARCHITECTURES="arm64 armhf s390x ppc64el i386"
ARM64_PACKAGES="
  qt6-base-dev:arm64 qt6-svg-dev:arm64 libgl-dev:arm64 libcups2-dev:arm64
  libelf-dev:arm64 libgtest-dev:arm64 libmpfr-dev:arm64 libxcb1-dev:arm64
"

case "${1:-test}" in
    run) PACKAGES=$RUN_PACKAGES ;;
    web) PACKAGES="$RUN_PACKAGES $WEB_PACKAGES" ;;
    test) PACKAGES="$RUN_PACKAGES $WEB_PACKAGES $TEST_PACKAGES $ARM64_PACKAGES" ;;
    *)
        echo "usage: deps.sh [run|web|test]" >&2
        exit 2
        ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

new_architectures=""
if [ "${1:-test}" = test ]; then
    known=" $(dpkg --print-architecture) $(dpkg --print-foreign-architectures | tr '\n' ' ') "
    for a in $FOREIGN_ARCHITECTURES; do
        case "$known" in
            *" $a "*) ;;
            *) new_architectures="$new_architectures $a" ;;
        esac
    done
fi

# A name without an architecture means this machine's own (or "all"): with
# the arm64 Qt beside it, a bare name would also match the arm64 package.
native=$(dpkg --print-architecture)
missing=""
for p in $PACKAGES; do
    case "$p" in
        *:*) statuses=$(dpkg-query -W -f='${db:Status-Status}\n' "$p" 2>/dev/null || true) ;;
        *) statuses=$(dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "$p" 2>/dev/null |
            sed -n "s/^installed \($native\|all\)$/installed/p" || true) ;;
    esac
    # A node from outside Debian may carry npm itself (and conflict with
    # Debian's npm package): its command is enough.
    if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then
        statuses=installed
    fi
    [ "$statuses" = "installed" ] || missing="$missing $p"
done

[ -z "$missing" ] && [ -z "$new_architectures" ] && exit 0

for a in $new_architectures; do
    echo "Adding the architecture $a"
    $SUDO dpkg --add-architecture "$a"
done
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
