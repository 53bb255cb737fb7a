#include "ui/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProxyStyle>
#include <QStyleFactory>

#include "ui/error_box.h"

namespace brickcalc {

TApplication* Application = nullptr;

TApplication::TApplication() : Title(TitleFromExecutable(QCoreApplication::applicationFilePath())) {
    Application = this;
}

TApplication::~TApplication() {
    if (Application == this) {
        Application = nullptr;
    }
}

void TApplication::ShowException(const QString& message) const {
    ShowErrorBox(message, Title);
}

QString TitleFromExecutable(const QString& path) {
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.size() > 1) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name;
}

namespace {

constexpr char kTahoma[] = "Tahoma";

// Where Debian's fonts-wine puts its Tahoma; a machine without it falls back
// to the default sans-serif face at the same sizes. Only the regular face:
// nothing the window, the pane or the printout shows is bold, and each face
// registered costs every start a reading of its whole character map. (A bold
// Tahoma text would need "tahomabd.ttf" here, or Qt would embolden the
// regular face.)
constexpr const char* kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
};

QString& FontFamily() {
    static QString family;
    return family;
}

// The layout is drawn for this style whatever the desktop prefers: the
// drop-down lists open below the box with at most 8 items, and scroll bars
// are 17 px wide, so a scroll bar narrows the column's groups to 462.
class TFormStyle : public QProxyStyle {
  public:
    TFormStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent) {
            return 17;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QFont MakeFont(int pixelSize) {
    QFont font(FontFamily());
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

void PrepareLook() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    // Registering a face that fontconfig also knows does no harm, and asking
    // once afterwards spares a second scan of every family on the machine.
    // A face registered here names its family itself; only when none could
    // be registered is the database asked, which costs a match of the name
    // against fontconfig's aliases.
    bool registered = false;
    for (const char* file : kTahomaFiles) {
        if (QFileInfo::exists(QLatin1String(file))) {
            const int id = QFontDatabase::addApplicationFont(QLatin1String(file));
            registered =
                registered || (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(
                                              QLatin1String(kTahoma), Qt::CaseInsensitive));
        }
    }
    FontFamily() = registered || QFontDatabase::hasFamily(QLatin1String(kTahoma))
                       ? QString::fromLatin1(kTahoma)
                       : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QApplication::setStyle(new TFormStyle);
}

QFont ControlFont() {
    return MakeFont(11);
}
QFont PaneFont() {
    return MakeFont(16);
}

QFont PanePrintFont() {
    QFont font(FontFamily());
    font.setPointSize(12);
    return font;
}

const char* ChoosePlatform(const char* requested, const char* x11Display) {
    if (requested != nullptr && *requested != '\0') {
        return nullptr;
    }
    if (x11Display != nullptr && *x11Display != '\0') {
        return "xcb;wayland";
    }
    return nullptr;
}

}  // namespace brickcalc
