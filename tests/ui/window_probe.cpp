// Builds the window and prints, one per line, its caption and the address
// its site link opens. The version test runs it, and copies of it with the
// version record taken out, as separate processes: the record is read from
// the running executable's own file.
#include <QApplication>
#include <QDesktopServices>
#include <QTextStream>
#include <QUrl>

#include "ui/application.h"
#include "ui/main_window.h"

class TUrlCatcher : public QObject {
    Q_OBJECT
  public:
    QString url;
  public slots:
    void open(const QUrl& u) { url = u.toString(); }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    brickcalc::TApplication application;
    brickcalc::TFormCalc form;
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    form.LabelSiteClick(&form);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << form.windowTitle() << '\n' << catcher.url << '\n';
    return 0;
}

#include "window_probe.moc"
