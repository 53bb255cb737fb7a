// Helpers shared by the window tests: a fresh window per test, controls by
// object name, and capturing the error box that a handler opens.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "engine/form_data.h"
#include "engine/report.h"
#include "tests/support/form_golden.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/spin_edit.h"
#include "ui/utf8_text.h"

namespace brickcalc::test {

inline QStringList GoldenLines(std::span<const std::string_view> lines) {
    QStringList out;
    for (const std::string_view line : lines) {
        out << FromUtf8(line);
    }
    return out;
}

// The pane's lines after a calculation on `controls`, as the engine gives them.
inline QStringList EngineLines(const TControlValues& controls) {
    TReportLines report;
    RunCalculation(ReadBrickInput(controls), report);
    QStringList lines;
    for (const std::string& line : report.lines) {
        lines << QString::fromStdString(line);
    }
    return lines;
}

// The controls on which two records differ, as "name: a | b", for the
// message of a failed whole-record comparison.
inline QString Differences(const TControlValues& a, const TControlValues& b) {
    QStringList differ;
    for (const TInputControl& c : FormControls()) {
        QString left;
        QString right;
        switch (c.kind) {
            case TInputKind::Edit:
            case TInputKind::Count:
                left = QString::fromStdString(a.*c.text);
                right = QString::fromStdString(b.*c.text);
                break;
            case TInputKind::Tick:
                left = QString::number(a.*c.tick);
                right = QString::number(b.*c.tick);
                break;
            case TInputKind::List:
                left = QString::number(a.*c.item);
                right = QString::number(b.*c.item);
                break;
        }
        if (left != right) {
            differ << QStringLiteral("%1: \"%2\" | \"%3\"").arg(FromUtf8(c.name), left, right);
        }
    }
    return differ.join(QStringLiteral(", "));
}

// What an error box showed before the test answered it.
struct TShownBox {
    bool shown = false;
    int count = 0;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    QString copied;  // what Ctrl+C in the box put on the clipboard
};

// Runs `action` and answers every message box it opens with OK, recording
// the first one. The window stays usable afterwards, as after a real click.
inline TShownBox CaptureErrorBox(const std::function<void()>& action) {
    TShownBox box;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&box] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr) {
            return;
        }
        if (!box.shown) {
            box.shown = true;
            box.text = shown->text();
            box.title = shown->windowTitle();
            box.icon = shown->icon();
            box.buttons = shown->standardButtons();
            box.modal = shown->isModal();
            QApplication::clipboard()->clear();
            QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
            box.copied = QApplication::clipboard()->text();
        }
        ++box.count;
        shown->button(QMessageBox::Ok) != nullptr ? shown->button(QMessageBox::Ok)->click()
                                                  : shown->reject();
    });
    poll.start();
    action();
    poll.stop();
    return box;
}

// The application object and one window, as the program has them.
class TWindowFixture {
  public:
    TWindowFixture() : app_(std::make_unique<TApplication>()) {
        form_ = std::make_unique<TFormCalc>();
        form_->show();
        if (!QTest::qWaitForWindowExposed(form_.get())) {
            qWarning("the window was not exposed");
        }
    }
    TFormCalc& form() { return *form_; }

    template <typename T = QWidget>
    T* get(const QByteArray& name) {
        auto* w = form_->findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no control %s", name.constData());
        }
        return w;
    }
    QLineEdit* edit(const QByteArray& name) { return get<QLineEdit>(name); }
    TCSpinEdit* spin(const QByteArray& name) { return get<TCSpinEdit>(name); }

    QStringList lines() { return form_->ReportLines(); }

    // The 39-line example: two gables of 3 x 2 m, four windows of 1.15 x 1.90 m
    // and one door of 0.8 x 2 m, typed as a user types them.
    void enterFullExample() {
        type(spin("CSpinEdit_FrontCount"), QStringLiteral("2"));
        type(edit("Edit_FrontWidth"), QStringLiteral("3"));
        type(edit("Edit_FrontLong"), QStringLiteral("2"));
        type(spin("CSpinEdit_WindowCount"), QStringLiteral("4"));
        type(edit("Edit_WindowWidth"), QStringLiteral("1,15"));
        type(edit("Edit_WindowHeight"), QStringLiteral("1.90"));
        type(spin("CSpinEdit_DoorCount"), QStringLiteral("1"));
        type(edit("Edit_DoorWidth"), QStringLiteral("0.8"));
        type(edit("Edit_DoorHeight"), QStringLiteral("2"));
    }
    void clickCalc() { QTest::mouseClick(get<QPushButton>("ButtonCalc"), Qt::LeftButton); }

    // Types into an edit as a user does: focus, select all, type; letters
    // outside ASCII arrive as text, as an input method delivers them.
    void type(QWidget* w, const QString& text) {
        w->setFocus(Qt::TabFocusReason);
        QLineEdit* target = qobject_cast<QLineEdit*>(w);
        if (auto* s = qobject_cast<TCSpinEdit*>(w)) {
            target = s->editor();
        }
        target->selectAll();
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClick(target, static_cast<char>(ch.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            }
        }
    }

  private:
    std::unique_ptr<TApplication> app_;
    std::unique_ptr<TFormCalc> form_;
};

}  // namespace brickcalc::test
