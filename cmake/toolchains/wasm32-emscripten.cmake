# WebAssembly with Debian's emscripten: its own toolchain file, plus the
# folder of GMP and MPFR built for it (scripts/wasm-deps.sh) and the report
# tool's JSON headers, both as roots that the find commands search.
#
#   BRICKCALC_WASM_PREFIX  include/ and lib/ of GMP and MPFR (wasm-deps.sh)
#   --> mpfr.h, libmpfr.a, libgmp.a found there (engine/CMakeLists.txt)
#   --> nlohmann_json found in the same prefix's share/cmake (copied by the
#       tree's script from the machine's nlohmann-json3-dev: header-only)
#   --> every target program run under node (Emscripten's emulator)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRICKCALC_WASM_PREFIX BRICKCALC_WASM_JSON_PREFIX)
set(BRICKCALC_WASM_PREFIX "" CACHE PATH "GMP and MPFR built for WebAssembly")
set(BRICKCALC_WASM_JSON_PREFIX "" CACHE PATH "nlohmann-json's headers and CMake files")
foreach(prefix IN ITEMS ${BRICKCALC_WASM_PREFIX} ${BRICKCALC_WASM_JSON_PREFIX})
    list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
endforeach()
