/*
 * Resolves every function the printing code needs from the shared print library once per process,
 * and returns the filled table or null when loading failed.
 */
#include "print/cups_library.h"

#include <dlfcn.h>

namespace brickcalc {
namespace {

bool Load(TCupsLibrary& cups) {
    // The library stays loaded for the process: its functions are kept.
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    bool complete = true;
// Each listed function is looked up by its own name; a missing one clears `complete`, but the rest
// are still resolved.
#define BRICKCALC_CUPS_RESOLVE(function)                                                  \
    cups.function = reinterpret_cast<decltype(cups.function)>(dlsym(library, #function)); \
    complete = complete && cups.function != nullptr;
    BRICKCALC_CUPS_FUNCTIONS(BRICKCALC_CUPS_RESOLVE)
#undef BRICKCALC_CUPS_RESOLVE
    return complete;
}

}  // namespace

const TCupsLibrary* CupsLibrary() {
    static TCupsLibrary cups;
    static const bool loaded = Load(cups);
    return loaded ? &cups : nullptr;
}

}  // namespace brickcalc
