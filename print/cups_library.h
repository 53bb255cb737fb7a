// libcups, loaded the first time something is printed.
//
// Linked to the program, libcups would bring some twenty libraries (GnuTLS,
// Kerberos, Avahi and theirs) into every start of the window, for a command
// that most runs never give; loading them costs more start-up time and memory
// than the window itself adds to Qt. So the printing code calls libcups
// through this table, filled from "libcups.so.2" on first use. The Debian
// package depends on libcups2 explicitly, since no linker records the need.
#pragma once

#include <cups/cups.h>

namespace brickcalc {

#define BRICKCALC_CUPS_FUNCTIONS(X) \
    X(cupsAddIntegerOption)         \
    X(cupsAddOption)                \
    X(cupsCancelDestJob)            \
    X(cupsCopyDestInfo)             \
    X(cupsCreateDestJob)            \
    X(cupsFindDestDefault)          \
    X(cupsFinishDestDocument)       \
    X(cupsFreeDestInfo)             \
    X(cupsFreeDests)                \
    X(cupsFreeOptions)              \
    X(cupsGetDest)                  \
    X(cupsGetDestMediaDefault)      \
    X(cupsGetDests2)                \
    X(cupsGetOption)                \
    X(cupsLastError)                \
    X(cupsLastErrorString)          \
    X(cupsStartDestDocument)        \
    X(cupsWriteRequestData)         \
    X(ippGetInteger)

struct TCupsLibrary {
#define BRICKCALC_CUPS_POINTER(function) decltype(&::function) function = nullptr;
    BRICKCALC_CUPS_FUNCTIONS(BRICKCALC_CUPS_POINTER)
#undef BRICKCALC_CUPS_POINTER
};

// The library's functions, loaded on the first call; null when libcups or one
// of the functions cannot be found (then nothing can be printed). The answer
// is kept for the life of the process.
const TCupsLibrary* CupsLibrary();

}  // namespace brickcalc
