# Sourced by the scripts that build a tree of their own with clang (the fuzz
# targets, the random user under the sanitizers). Sets CXX to clang++, or
# exits 77, which CTest reports as skipped, when none is installed; sets
# GENERATOR to "-G Ninja" when ninja is there.
CXX=""
for c in clang++-14 clang++; do
    if command -v "$c" >/dev/null 2>&1; then
        CXX=$(command -v "$c")
        break
    fi
done
if [ -z "$CXX" ]; then
    echo "clang++ not found: ${CLANG_TREE_WHAT:-this check} is skipped"
    exit 77
fi

GENERATOR=""
if command -v ninja >/dev/null 2>&1; then
    GENERATOR="-G Ninja"
fi
