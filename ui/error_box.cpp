#include "ui/error_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "engine/arith.h"

namespace brickcalc {
namespace {

// Ctrl+C copies the whole box as text — title, message and buttons between
// rules — as desktop message boxes do, so a user can paste an error into a
// report of their own. Qt's box does this on Windows only.
class TErrorBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            const QString rule(27, QLatin1Char('-'));
            QStringList buttonTexts;
            for (QAbstractButton* b : buttons()) {
                buttonTexts << b->text().remove(QLatin1Char('&'));
            }
            QApplication::clipboard()->setText(QStringList{rule, windowTitle(), rule, text(), rule,
                                                           buttonTexts.join(QStringLiteral("   ")),
                                                           rule, QString()}
                                                   .join(QLatin1Char('\n')));
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

}  // namespace

QString ErrorBoxText(const QString& message) {
    return QString::fromStdString(brickcalc::ErrorBoxText(message.toStdString()));
}

void ShowErrorBox(const QString& message, const QString& title) {
    // Remember the focus ourselves: a window platform without a window
    // manager does not always hand it back when the box goes away.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    TErrorBox box(QMessageBox::Critical, title, ErrorBoxText(message), QMessageBox::Ok,
                  QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (focus && focus->isEnabled() && focus->isVisible()) {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace brickcalc
