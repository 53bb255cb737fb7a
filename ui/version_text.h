// The running executable's version text, read from its own version record.
//
// The build places a version record in the standard Windows version-resource
// layout into a non-allocated section of every executable that links the
// window library (version/executable_version.h). `GetVersionText` asks Qt for
// the executable's path and reads that section back from the file on every
// call, walking it as the version-information interface would: the first
// translation entry gives the string-table key (eight upper-case hex digits),
// then ProductName, replaced by FileVersion when that exists. Every failure on
// the way gives the empty text; nothing is reported. Texts are UTF-8.
#pragma once

#include <string>

namespace brickcalc {

// The version text of the running executable (the path the application
// reports), e.g. "1.0.0.32"; empty when there is no readable record or no
// application object yet.
std::string GetVersionText();

}  // namespace brickcalc
