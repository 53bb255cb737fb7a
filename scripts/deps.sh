#!/bin/sh
# Installs the Debian packages the build, the tests and the package need,
# but only when one of them is missing, so a prepared machine starts at once.
set -eu

PACKAGES="
  cmake ninja-build g++ binutils file
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libcups2-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  locales fonts-wine fontconfig
  xvfb xauth xdotool xclip x11-utils openbox wmctrl imagemagick
  dbus at-spi2-core python3-pyatspi
  cups cups-client cups-ipp-utils cups-filters-core-drivers printer-driver-cups-pdf poppler-utils
  hyperfine time
  dpkg-dev lintian appstream desktop-file-utils
"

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
