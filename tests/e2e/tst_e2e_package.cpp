// The Debian package: built by CPack from this build tree into a folder of
// the test's own, checked with lintian, dpkg-deb, desktop-file-validate and
// appstreamcli, unpacked (never installed into the system), and its
// programs run from the unpacked files: the report tool prints the default
// report, and the window opens on Xvfb with its version in the caption,
// read from the version record that survived stripping. Its icons are read
// as GNOME's desktop reads them: each file through gdk-pixbuf, the menu
// entry's icon through GTK's icon theme, and the dash's tile in GNOME Shell
// itself, run with the unpacked files as its installed software.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "engine/form_data.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/form_driver.h"
#include "tests/e2e/shell_session.h"

using namespace brickcalc;
using namespace brickcalc::e2e;

namespace {

const QString kBuildDir = QStringLiteral(BRICKCALC_E2E_BUILD_DIR);
const QString kCpack = QStringLiteral(BRICKCALC_E2E_CPACK);
const QString kSourceDir = QStringLiteral(BRICKCALC_E2E_SOURCE_DIR);
const QString kVersion = QStringLiteral(BRICKCALC_E2E_VERSION);

// The AppStream id is the site's host without "www.", reversed, and the
// program's name: www.marvolt.ru gives ru.marvolt.brickcalc.
QString AppStreamId(QString site) {
    if (site.startsWith(QStringLiteral("www."))) {
        site.remove(0, 4);
    }
    QStringList parts = site.toLower().split(QLatin1Char('.'));
    std::reverse(parts.begin(), parts.end());
    return parts.join(QLatin1Char('.')) + QStringLiteral(".brickcalc");
}
const QString kMetainfo = QStringLiteral("usr/share/metainfo/") +
                          AppStreamId(QStringLiteral(BRICKCALC_E2E_SITE)) +
                          QStringLiteral(".metainfo.xml");

// The sizes of the hicolor theme's folders that menus, docks and file
// managers draw the program's icon at.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QString IconPng(int size) {
    return QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/brickcalc.png").arg(size);
}

// Every file the package holds, and nothing else: no font above all, since
// Tahoma comes from fonts-wine.
QStringList PackageFiles() {
    QStringList files = {
        QStringLiteral("usr/bin/brickcalc"),
        QStringLiteral("usr/bin/brickcalc-report"),
        QStringLiteral("usr/share/applications/brickcalc.desktop"),
        QStringLiteral("usr/share/doc/brickcalc/changelog.gz"),
        QStringLiteral("usr/share/doc/brickcalc/copyright"),
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/brickcalc.svg"),
        QStringLiteral("usr/share/man/man1/brickcalc-report.1.gz"),
        QStringLiteral("usr/share/man/man1/brickcalc.1.gz"),
        kMetainfo,
    };
    for (const int size : kIconSizes) {
        files << IconPng(size);
    }
    return files;
}

// The Python that has Debian's GObject bindings, whatever python3 PATH finds.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kIconProbe = QStringLiteral(BRICKCALC_E2E_ICON_PROBE);
const QString kShellProbe = QStringLiteral(BRICKCALC_E2E_SHELL_PROBE);

// The types of a PNG's chunks in file order; empty for a file that is not
// a whole PNG.
QStringList PngChunks(const QByteArray& png) {
    if (!png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) {
        return {};
    }
    QStringList chunks;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const auto* p = reinterpret_cast<const uchar*>(png.constData() + at);
        const qsizetype length = (qsizetype(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (length > png.size() - at - 12) {
            return {};
        }
        chunks << QString::fromLatin1(png.mid(at + 4, 4));
        at += length + 12;
    }
    return at == png.size() ? chunks : QStringList();
}

QProcessEnvironment Plain() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestE2ePackage : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void lintianFindsNoError();
    void controlFieldsAndDependencies();
    void holdsExactlyItsFiles();
    void desktopEntryMetainfoIconAndDocuments();
    void desktopsReadEveryIcon();
    void iconAtEverySize_data();
    void iconAtEverySize();
    void iconThemeFindsTheEntrysIcon();
    void gnomeDashShowsTheIcon();
    void binariesStrippedReportToolWorks();
    void unpackedProgramShowsItsVersion();

  private:
    QString deb_;
    QString root_;  // the unpacked package
    QTemporaryDir dir_;
};

void TestE2ePackage::initTestCase() {
    QVERIFY2(dir_.isValid(), qPrintable(dir_.errorString()));
    QString architecture;
    E2E_DO(RunTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}, Plain(),
                   &architecture, E2E_ERR));
    const QString name =
        QStringLiteral("brickcalc_%1_%2.deb").arg(kVersion, architecture.trimmed());

    // CPack installs the build into a staging folder of its own, strips the
    // programs and asks dpkg-shlibdeps for the libraries' packages.
    QString out;
    E2E_DO(RunTool(
        kCpack,
        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
         kBuildDir + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), dir_.path()},
        Plain(), &out, E2E_ERR, 300000));
    deb_ = dir_.filePath(name);
    QVERIFY2(QFile::exists(deb_),
             qPrintable(QStringLiteral("no %1 after cpack: %2").arg(name, out)));

    root_ = dir_.filePath(QStringLiteral("root"));
    E2E_DO(RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_}, Plain(),
                   nullptr, E2E_ERR));
}

void TestE2ePackage::lintianFindsNoError() {
    QString out;
    QString error;
    const bool passed = RunTool(QStringLiteral("lintian"),
                                {QStringLiteral("--fail-on"), QStringLiteral("error"),
                                 QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb_},
                                Plain(), &out, &error, 300000);
    // Warnings are shown, not failed on.
    if (!out.trimmed().isEmpty()) {
        qInfo("lintian:\n%s", qPrintable(out.trimmed()));
    }
    QVERIFY2(passed, qPrintable(error));
    QVERIFY2(!out.contains(QStringLiteral("E: ")), qPrintable(out));
}

void TestE2ePackage::controlFieldsAndDependencies() {
    const auto field = [this](const QString& name) {
        QString out;
        RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, name}, Plain(), &out);
        return out.trimmed();
    };
    QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("brickcalc"));
    QCOMPARE(field(QStringLiteral("Version")), kVersion);
    QCOMPARE(field(QStringLiteral("Section")), QStringLiteral("utils"));
    QVERIFY(field(QStringLiteral("Maintainer")).contains(QLatin1Char('@')));
    const QString description = field(QStringLiteral("Description"));
    QVERIFY2(description.count(QLatin1Char('\n')) >= 2, qPrintable(description));

    // The font by name, the libraries as dpkg-shlibdeps found them.
    const QStringList depends = field(QStringLiteral("Depends")).split(QStringLiteral(", "));
    const auto depends_on = [&depends](const QString& package) {
        return std::any_of(depends.cbegin(), depends.cend(), [&](const QString& d) {
            return d == package || d.startsWith(package + QStringLiteral(" ("));
        });
    };
    for (const QString& package :
         {QStringLiteral("fonts-wine"), QStringLiteral("libc6"), QStringLiteral("libstdc++6"),
          QStringLiteral("libqt6core6"), QStringLiteral("libqt6gui6"),
          QStringLiteral("libqt6widgets6"), QStringLiteral("libcups2"), QStringLiteral("libxcb1"),
          QStringLiteral("libelf1")}) {
        QVERIFY2(depends_on(package), qPrintable(package + QStringLiteral(" not in ") +
                                                 depends.join(QStringLiteral(", "))));
    }
    // Qt's Wayland platform, for a desktop without X11, and its GTK 3 theme,
    // for a GNOME user's dark theme.
    QCOMPARE(field(QStringLiteral("Recommends")),
             QStringLiteral("qt6-wayland, qt6-gtk-platformtheme"));
}

void TestE2ePackage::holdsExactlyItsFiles() {
    QString listing;
    E2E_DO(RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb_}, Plain(), &listing,
                   E2E_ERR));
    QStringList files;
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "-rwxr-xr-x root/root 305712 2026-12-16 00:40 ./usr/bin/brickcalc"
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 6, qPrintable(line));
        QCOMPARE(columns.at(1), QStringLiteral("root/root"));
        if (columns.at(0).startsWith(QLatin1Char('d'))) {
            QCOMPARE(columns.at(0), QStringLiteral("drwxr-xr-x"));
            continue;
        }
        const QString path = columns.last().mid(2);  // without "./"
        files << path;
        const bool program = path.startsWith(QStringLiteral("usr/bin/"));
        QCOMPARE(columns.at(0),
                 program ? QStringLiteral("-rwxr-xr-x") : QStringLiteral("-rw-r--r--"));
    }
    files.sort();
    QStringList expected = PackageFiles();
    expected.sort();
    QCOMPARE(files, expected);
}

void TestE2ePackage::desktopEntryMetainfoIconAndDocuments() {
    const QString desktop = root_ + QStringLiteral("/usr/share/applications/brickcalc.desktop");
    E2E_DO(RunTool(QStringLiteral("desktop-file-validate"), {desktop}, Plain(), nullptr, E2E_ERR));
    const QStringList entry = QString::fromUtf8(ReadAll(desktop)).split(QLatin1Char('\n'));
    for (const QString& line :
         {QStringLiteral("Type=Application"), QStringLiteral("Name=Калькулятор кирпича"),
          QStringLiteral("Exec=brickcalc"), QStringLiteral("Icon=brickcalc"),
          QStringLiteral("Terminal=false"), QStringLiteral("Categories=Utility;Calculator;")}) {
        QVERIFY2(entry.contains(line), qPrintable(line));
    }
    QVERIFY(std::any_of(entry.cbegin(), entry.cend(), [](const QString& l) {
        return l.startsWith(QStringLiteral("Comment=Расчет"));
    }));

    E2E_DO(RunTool(QStringLiteral("appstreamcli"),
                   {QStringLiteral("validate"), QStringLiteral("--no-net"),
                    root_ + QLatin1Char('/') + kMetainfo},
                   Plain(), nullptr, E2E_ERR));
    // The window is worked with the keyboard alone as well as with the pointer.
    const QString metainfo = QString::fromUtf8(ReadAll(root_ + QLatin1Char('/') + kMetainfo));
    for (const QString& control : {QStringLiteral("keyboard"), QStringLiteral("pointing")}) {
        QVERIFY2(metainfo.contains(QStringLiteral("<control>%1</control>").arg(control)),
                 qPrintable(control));
    }

    // The rendered sizes are checked one by one below.
    QCOMPARE(
        ReadAll(root_ + QStringLiteral("/usr/share/icons/hicolor/scalable/apps/brickcalc.svg")),
        ReadAll(kSourceDir + QStringLiteral("/assets/brickcalc.svg")));

    const QString copyright =
        QString::fromUtf8(ReadAll(root_ + QStringLiteral("/usr/share/doc/brickcalc/copyright")));
    QVERIFY2(copyright.startsWith(QStringLiteral(
                 "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")),
             qPrintable(copyright));
    QVERIFY(copyright.contains(QStringLiteral("\nCopyright: 2026 brickcalc developers\n")));
    QVERIFY(copyright.contains(QStringLiteral("\n All rights reserved.\n")));

    QString changelog;
    E2E_DO(RunTool(
        QStringLiteral("gzip"),
        {QStringLiteral("-dc"), root_ + QStringLiteral("/usr/share/doc/brickcalc/changelog.gz")},
        Plain(), &changelog, E2E_ERR));
    QVERIFY2(changelog.startsWith(QStringLiteral("brickcalc (%1) ").arg(kVersion)),
             qPrintable(changelog));
}

// GNOME's shell, its dash and file managers read icons through gdk-pixbuf,
// which tells an SVG from other XML by its first bytes only: a drawing whose
// <svg element opens late is refused and the program shows an empty tile.
// Every installed icon must load; so must every drawing of the tree, which
// any of them may become.
void TestE2ePackage::desktopsReadEveryIcon() {
    QStringList icons;
    for (QDirIterator it(root_ + QStringLiteral("/usr/share/icons"), QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        icons << it.next();
    }
    QVERIFY(!icons.isEmpty());
    for (const QFileInfo& drawing :
         QDir(kSourceDir + QStringLiteral("/assets")).entryInfoList({QStringLiteral("*.svg")})) {
        icons << drawing.filePath();
    }
    for (const QString& icon : icons) {
        QString error;
        QVERIFY2(RunTool(QStringLiteral("gdk-pixbuf-csource"), {icon}, Plain(), nullptr, &error),
                 qPrintable(QStringLiteral("gdk-pixbuf cannot read %1: %2").arg(icon, error)));
    }
}

void TestE2ePackage::iconAtEverySize_data() {
    QTest::addColumn<int>("size");
    for (const int size : kIconSizes) {
        QTest::addRow("%dx%d", size, size) << size;
    }
}

// Each PNG as gdk-pixbuf reads it: exactly the size of its folder (a theme
// scales an icon whose pixels disagree with its folder, blurred) and not an
// empty square. Nothing in it may vary from build to build: no time, no
// text chunk, only what a reader needs to show the pixels.
void TestE2ePackage::iconAtEverySize() {
    QFETCH(int, size);
    const QString path = root_ + QLatin1Char('/') + IconPng(size);
    QVERIFY2(QFile::exists(path), qPrintable(path));

    QString out;
    E2E_DO(RunTool(kPython, {kIconProbe, QStringLiteral("pixels"), path}, Plain(), &out, E2E_ERR));
    const QStringList read = out.trimmed().split(QLatin1Char(' '));
    QCOMPARE(read.size(), 3);
    QCOMPARE(read.at(0).toInt(), size);
    QCOMPARE(read.at(1).toInt(), size);
    QVERIFY2(read.at(2).toInt() > 0, qPrintable(QStringLiteral("no opaque pixel: ") + out));

    QCOMPARE(PngChunks(ReadAll(path)),
             QStringList({QStringLiteral("IHDR"), QStringLiteral("pHYs"), QStringLiteral("IDAT"),
                          QStringLiteral("IEND")}));
}

// The icon as GNOME finds it for the menu entry: the shell takes the entry's
// Icon through GLib's desktop-entry reader and looks it up in the icon theme
// at the size it draws. At the dash's and the menus' sizes the theme must
// give the PNG made for that size, from this package, never the generic
// program icon, and it must load at that size.
void TestE2ePackage::iconThemeFindsTheEntrysIcon() {
    QProcessEnvironment env = Plain();
    // GLib skips an entry whose program is not on PATH.
    env.insert(QStringLiteral("PATH"),
               root_ + QStringLiteral("/usr/bin:") + env.value(QStringLiteral("PATH")));
    const QString icons = root_ + QStringLiteral("/usr/share/icons");
    const QList<int> sizes = {16, 32, 48, 64};
    QStringList args = {kIconProbe, QStringLiteral("theme"),
                        root_ + QStringLiteral("/usr/share/applications/brickcalc.desktop"), icons};
    for (const int size : sizes) {
        args << QString::number(size);
    }
    QString out;
    E2E_DO(RunTool(kPython, args, env, &out, E2E_ERR));
    const QStringList lines = out.trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const int size = sizes.at(i);
        const QStringList found = lines.at(i).split(QLatin1Char(' '));
        QCOMPARE(found.size(), 4);
        QCOMPARE(found.at(0).toInt(), size);
        QCOMPARE(found.at(1), root_ + QLatin1Char('/') + IconPng(size));
        QCOMPARE(found.at(2).toInt(), size);
        QCOMPARE(found.at(3).toInt(), size);
    }
}

// The dash as a user meets it on GNOME after installing the package: GNOME
// Shell itself, nested on Xvfb with the unpacked package as its installed
// software, has the entry among its apps and the program as a favourite in
// the overview's dash. The tile must show the program's icon, the PNG made
// for the dash's icon size, and neither the generic program icon nor an
// empty square: its opaque pixels are compared with the shell's picture of
// the screen.
void TestE2ePackage::gnomeDashShowsTheIcon() {
    if (test::FindProgram(QStringLiteral("gnome-shell")).isEmpty()) {
        QSKIP("gnome-shell is not installed: the icon in GNOME's dash is not checked");
    }
    TXSession x;
    QString why;
    if (!x.start(&why, QSize(1600, 1200))) {
        QSKIP(qPrintable(NoXServer(why)));
    }
    const QString id = QStringLiteral("brickcalc.desktop");
    TShellSession shell({root_ + QStringLiteral("/usr/share"),
                         root_ + QStringLiteral("/usr/bin"),
                         {id},
                         kShellProbe});
    E2E_DO(shell.start(x, QSize(1280, 1024), E2E_ERR));

    // The entry as the shell's app system reads it.
    const QString app =
        QStringLiteral("imports.gi.Shell.AppSystem.get_default().lookup_app('%1')").arg(id);
    QString json;
    E2E_DO(shell.eval(QStringLiteral("const app = %1; app ? [app.get_name(), "
                                     "app.get_app_info().get_icon().to_string()] : null")
                          .arg(app),
                      &json, E2E_ERR));
    QCOMPARE(QJsonDocument::fromJson(json.toUtf8()).array(),
             QJsonArray({QStringLiteral("Калькулятор кирпича"), QStringLiteral("brickcalc")}));

    // The overview, its dash and the program's tile there, once its icon
    // has been loaded and set.
    E2E_DO(shell.eval(QStringLiteral("imports.ui.main.overview.show(); true"), nullptr, E2E_ERR));
    const QString tile = QStringLiteral(
                             "imports.ui.main.overview.dash._box.get_children().map(c => c.child)"
                             ".find(c => c && c.app && c.app.get_id() === '%1')")
                             .arg(id);
    E2E_DO(shell.waitFor(
        QStringLiteral("const o = imports.ui.main.overview; const t = %1; "
                       "o.visible && !o.animationInProgress && !!t && t.icon.icon.mapped && "
                       "t.icon.icon.get_n_children() === 1 && "
                       "!!t.icon.icon.get_first_child().content")
            .arg(tile),
        E2E_ERR));
    E2E_DO(shell.eval(QStringLiteral("const i = (%1).icon; const [x, y] = "
                                     "i.icon.get_transformed_position(); "
                                     "({x: Math.round(x), y: Math.round(y), size: i.iconSize})")
                          .arg(tile),
                      &json, E2E_ERR));
    const QJsonObject place = QJsonDocument::fromJson(json.toUtf8()).object();
    const int size = place.value(QStringLiteral("size")).toInt();
    const QPoint at(place.value(QStringLiteral("x")).toInt(),
                    place.value(QStringLiteral("y")).toInt());
    qInfo("the dash shows the icon at %d px, at %d,%d", size, at.x(), at.y());
    QVERIFY2(std::find(std::begin(kIconSizes), std::end(kIconSizes), size) != std::end(kIconSizes),
             qPrintable(json));

    const QString picture = dir_.filePath(QStringLiteral("dash.png"));
    E2E_DO(shell.screenshot(picture, E2E_ERR));
    const QImage screen = QImage(picture).convertToFormat(QImage::Format_ARGB32);
    const QImage icon =
        QImage(root_ + QLatin1Char('/') + IconPng(size)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!screen.isNull() && !icon.isNull());
    QVERIFY2(screen.rect().contains(QRect(at, icon.size())), qPrintable(json));
    // An opaque pixel of the icon covers what lies beneath it: the screen
    // shows its colour, give or take the rounding of the shell's painting.
    int opaque = 0;
    int matching = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb want = icon.pixel(x, y);
            if (qAlpha(want) != 255) {
                continue;
            }
            ++opaque;
            const QRgb got = screen.pixel(at.x() + x, at.y() + y);
            if (std::abs(qRed(got) - qRed(want)) <= 8 &&
                std::abs(qGreen(got) - qGreen(want)) <= 8 &&
                std::abs(qBlue(got) - qBlue(want)) <= 8) {
                ++matching;
            }
        }
    }
    qInfo("%d of the icon's %d opaque pixels on the screen", matching, opaque);
    QVERIFY(opaque > 0);
    QVERIFY2(matching * 10 >= opaque * 9,
             qPrintable(QStringLiteral("%1 of the icon's %2 opaque pixels on the screen (%3)")
                            .arg(matching)
                            .arg(opaque)
                            .arg(picture)));
}

void TestE2ePackage::binariesStrippedReportToolWorks() {
    for (const QString& program :
         {QStringLiteral("brickcalc"), QStringLiteral("brickcalc-report")}) {
        QString sections;
        E2E_DO(RunTool(QStringLiteral("readelf"),
                       {QStringLiteral("-S"), QStringLiteral("--wide"),
                        root_ + QStringLiteral("/usr/bin/") + program},
                       Plain(), &sections, E2E_ERR));
        QVERIFY2(!sections.contains(QStringLiteral(" .symtab ")), qPrintable(program));
        QVERIFY2(!sections.contains(QStringLiteral(" .debug_info ")), qPrintable(program));
        // The window's version record lives in a section of its own that
        // stripping keeps; the caption check below reads it.
        if (program == QStringLiteral("brickcalc")) {
            QVERIFY2(sections.contains(QStringLiteral(" .versioninfo ")), qPrintable(sections));
        }
    }

    QString report;
    E2E_DO(RunTool(root_ + QStringLiteral("/usr/bin/brickcalc-report"), {}, Plain(), &report,
                   E2E_ERR));
    QStringList expected = ExpectedReport(FirstDisplayValues()).lines;
    QCOMPARE(report, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TestE2ePackage::unpackedProgramShowsItsVersion() {
    TXSession x;
    E2E_START_DESKTOP(x);

    TProgram program(x);
    QString id;
    E2E_DO(program.start(root_ + QStringLiteral("/usr/bin/brickcalc"), ProgramEnvironment(x),
                         E2E_ERR));
    E2E_DO(program.waitForWindow(QStringLiteral(" версия "), &id, E2E_ERR));
    const QString caption = x.windowName(id);
    QVERIFY2(caption.endsWith(QStringLiteral(" версия ") + kVersion), qPrintable(caption));
    QCOMPARE(caption, ExpectedCaption(QStringLiteral(BRICKCALC_E2E_SITE), kVersion));

    E2E_DO(CloseAndExpectZero(x, program, id, E2E_ERR));
}

QTEST_GUILESS_MAIN(TestE2ePackage)
#include "tst_e2e_package.moc"
