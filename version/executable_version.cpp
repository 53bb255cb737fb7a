#include "version/executable_version.h"

#include <exception>

#include "version/elf_section.h"
#include "version/version_record.h"

namespace brickcalc {

std::string ReadVersionText(const std::string& path) {
    // The caption and the site link must come up whatever the file holds, so
    // nothing on the way may escape as a failure.
    try {
        const auto section = ReadElfSection(path, kVersionSectionName, kMaxVersionRecordSize);
        if (!section) {
            return {};
        }
        return RecordVersionText(section->bytes);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace brickcalc
