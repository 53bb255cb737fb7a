#include "ui/version_text.h"

#include <QCoreApplication>
#include <QFile>
#include <exception>

#include "ui/version_record.h"

namespace brickcalc {

std::string ReadVersionText(const std::string& path) {
    // The caption and the site link must come up whatever the file holds, so
    // nothing on the way may escape as a failure.
    try {
        const auto section = ReadElfSection(path, kVersionSectionName);
        if (!section) {
            return {};
        }
        return RecordVersionText(section->bytes);
    } catch (const std::exception&) {
        return {};
    }
}

std::string GetVersionText() {
    // Read anew each time: the record is in the file, not in memory (its
    // section is not loaded), and the text is asked for only rarely.
    const QString exe = QCoreApplication::applicationFilePath();
    if (exe.isEmpty()) {
        return {};
    }
    return ReadVersionText(QFile::encodeName(exe).toStdString());
}

}  // namespace brickcalc
