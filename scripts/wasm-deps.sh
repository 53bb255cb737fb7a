#!/bin/sh
# Builds GNU GMP and GNU MPFR for WebAssembly with Debian's emscripten, once
# per machine, and prints the folder they are installed in (include/, lib/).
#
#   wasm-deps.sh            build if needed, then print the folder
#   wasm-deps.sh --print    print the folder the libraries go to, build nothing
#
# The sources are Debian's own source packages of the versions this machine's
# archive carries (the ones libgmp-dev and libmpfr-dev come from), fetched
# with apt-get source through a private apt configuration whose deb-src
# entries are made from this machine's own sources: the system's sources and
# package lists are never touched. The folder is named after the two source
# versions and the emscripten version, in the user's cache, outside any
# clone, so a fresh clone (CI's) finds it built; BRICKCALC_WASM_CACHE names
# another parent folder. The build runs in a temporary folder beside it and
# is renamed into place only when complete, so a killed build leaves nothing
# that looks usable; a lock keeps two builds on one machine from racing.
set -eu

CACHE_ROOT=${BRICKCALC_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brickcalc}
JOBS=${BRICKCALC_WASM_JOBS:-3}
MODE=${1:-}
# Emscripten's JavaScript passes load Debian's acorn from the system's
# node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

die() {
    echo "wasm-deps.sh: $*" >&2
    exit 1
}

command -v emcc >/dev/null 2>&1 || die "emcc not found: run scripts/deps.sh test"

# Source package name and version behind a binary package, as the archive
# lists it: "Source: name (version)" where the two versions differ.
source_of() {
    apt-cache show --no-all-versions "$1" 2>/dev/null | awk '
        /^Version:/ { v = $2 }
        /^Source:/ { s = $2; if ($3 != "") { sv = $3; gsub(/[()]/, "", sv) } }
        END { if (s == "") s = "'"$1"'"; if (sv == "") sv = v; if (v != "") print s, sv }'
}
# shellcheck disable=SC2046
set -- $(source_of libgmp-dev) $(source_of libmpfr-dev)
[ $# -eq 4 ] || die "the archive lists no libgmp-dev or libmpfr-dev (apt-get update?)"
GMP_SOURCE=$1 GMP_VERSION=$2 MPFR_SOURCE=$3 MPFR_VERSION=$4
EMCC_VERSION=$(emcc -dumpversion)
# Without the epoch, which a file name does not need.
KEY="wasm-gmp${GMP_VERSION#*:}-mpfr${MPFR_VERSION#*:}-emcc$EMCC_VERSION"
PREFIX=$CACHE_ROOT/$KEY

if [ "$MODE" = --print ]; then
    echo "$PREFIX"
    exit 0
fi
[ -f "$PREFIX/.complete" ] && {
    echo "$PREFIX"
    exit 0
}

command -v m4 >/dev/null 2>&1 || die "m4 not found (GMP's build needs it): run scripts/deps.sh web"
command -v dpkg-source >/dev/null 2>&1 || die "dpkg-source not found: run scripts/deps.sh test"
mkdir -p "$CACHE_ROOT"
exec 9>"$CACHE_ROOT/.lock"
flock 9
# Another build may have finished while this one waited.
[ -f "$PREFIX/.complete" ] && {
    echo "$PREFIX"
    exit 0
}

WORK=$(mktemp -d "$CACHE_ROOT/.build-$KEY.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
trap 'exit 1' INT TERM HUP
# Everything installs into the stage as if into PREFIX (DESTDIR), so that
# nothing refers to the temporary folder once the stage is renamed.
STAGE=$WORK/stage$PREFIX
LOG=$WORK/log
mkdir -p "$WORK/apt/lists/partial" "$WORK/apt/cache/archives/partial" \
    "$WORK/apt/sources.list.d" "$WORK/src"
: >"$WORK/apt/sources.list"

echo "wasm-deps.sh: building GMP $GMP_VERSION and MPFR $MPFR_VERSION with emscripten" \
    "$EMCC_VERSION into $PREFIX (about ten minutes)" >&2

# deb-src twins of the machine's own deb entries, one-line and deb822 forms.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" \
        >"$WORK/apt/sources.list.d/$(basename "$f" .list).list"
done
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$WORK/apt/sources.list.d/$(basename "$f")"
done
APT_OPTIONS="-o Dir::Etc::SourceList=$WORK/apt/sources.list
  -o Dir::Etc::SourceParts=$WORK/apt/sources.list.d
  -o Dir::State::Lists=$WORK/apt/lists
  -o Dir::Cache=$WORK/apt/cache
  -o APT::Sandbox::User=root"
# An entry whose server offers no sources only warns here: what counts is
# whether the two packages are found below.
# shellcheck disable=SC2086
apt-get $APT_OPTIONS update >"$LOG" 2>&1 || echo "wasm-deps.sh: apt-get update reported errors" >&2
(
    cd "$WORK/src"
    # shellcheck disable=SC2086
    apt-get $APT_OPTIONS source --download-only \
        "$GMP_SOURCE=$GMP_VERSION" "$MPFR_SOURCE=$MPFR_VERSION"
) >>"$LOG" 2>&1 || {
    tail -20 "$LOG" >&2
    die "cannot fetch the source packages $GMP_SOURCE=$GMP_VERSION $MPFR_SOURCE=$MPFR_VERSION"
}
dpkg-source -x "$WORK/src/${GMP_SOURCE}_${GMP_VERSION#*:}.dsc" "$WORK/gmp" >>"$LOG" 2>&1
dpkg-source -x "$WORK/src/${MPFR_SOURCE}_${MPFR_VERSION#*:}.dsc" "$WORK/mpfr" >>"$LOG" 2>&1

# Runs a build step with its output in the log, which is shown on failure.
step() {
    echo "wasm-deps.sh: $*" >>"$LOG"
    "$@" >>"$LOG" 2>&1 || {
        tail -40 "$LOG" >&2
        die "failed: $*"
    }
}

# GMP in portable C (no processor is known to its configure): Debian's patch
# drops the manual from configure.ac without regenerating configure, whose
# doc/Makefile then has no Makefile.in.
cd "$WORK/gmp"
sed -i 's| doc/Makefile||g; s|"doc/Makefile") CONFIG_FILES="$CONFIG_FILES doc/Makefile" ;;||' configure
sed -i 's|^\(SUBDIRS = .*\) doc$|\1|; s|^\(DIST_SUBDIRS = .*\) doc\(.*\)$|\1\2|' Makefile.in
step emconfigure ./configure --host=none --disable-assembly --enable-static --disable-shared \
    --prefix="$PREFIX"
step emmake make -j"$JOBS"
step emmake make install DESTDIR="$WORK/stage"

cd "$WORK/mpfr"
step emconfigure ./configure --host=wasm32-unknown-emscripten --enable-static --disable-shared \
    --with-gmp="$STAGE" --prefix="$PREFIX"
step emmake make -j"$JOBS"
step emmake make install DESTDIR="$WORK/stage"

# libtool's archives name the stage; nothing here needs them.
find "$STAGE" -name '*.la' -delete
rm -rf "$STAGE/share/info" "$STAGE/share/doc"
cat >"$STAGE/.complete" <<EOF
gmp $GMP_SOURCE $GMP_VERSION
mpfr $MPFR_SOURCE $MPFR_VERSION
emcc $EMCC_VERSION
EOF
mv "$STAGE" "$PREFIX"
echo "$PREFIX"
