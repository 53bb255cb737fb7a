// The version record inside an executable file, and the version text it gives.
//
// make_version_record (tools/) encodes the build's record
// (version/version_record.h) into the section `kVersionSectionName`, which the
// linker keeps in the file but never loads and strip leaves alone.
// `ReadVersionText` takes that section back out of the file
// (version/elf_section.h) and derives the version text from it
// (`RecordVersionText`). The window asks for its own file's text.
#pragma once

#include <string>

namespace brickcalc {

// Name of the executable section that carries the record.
inline constexpr char kVersionSectionName[] = ".versioninfo";

// The version text of the executable at `path` (in the file system's
// encoding), e.g. "1.0.0.32", UTF-8. Never fails: a missing, unreadable or
// damaged file, section or record gives the empty text.
std::string ReadVersionText(const std::string& path);

}  // namespace brickcalc
