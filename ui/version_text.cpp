#include "ui/version_text.h"

#include <QCoreApplication>
#include <QFile>

#include "version/executable_version.h"

namespace brickcalc {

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
