// The count box: its reading rule, the reset of an unreadable text to "0"
// (also from inside a handler of its own change event), the clamping when the
// focus leaves, steps by key and by arrow with the held-arrow repeat, the
// disabled state, and Enter left to the window.
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <climits>
#include <memory>
#include <string>

#include "tests/support/form_golden.h"
#include "ui/spin_edit.h"
#include "ui/utf8_text.h"

using brickcalc::FromUtf8;
using brickcalc::TCSpinEdit;
namespace golden = brickcalc::golden;

namespace {

// A shown window with the box and a plain edit to move the focus to.
struct BoxWindow {
    // Owns the box and the second edit through Qt parenthood, so both are destroyed with the
    // struct; every test that uses it gets a fresh, shown window.
    QWidget window;
    TCSpinEdit* box;
    QLineEdit* other;

    // The 102x22 box is the size whose inner layout arrowsSitAtTheRightEnd checks: an 87-wide
    // editor and a 15-wide arrow column split into two 11-high halves.
    BoxWindow() : box(new TCSpinEdit(&window)), other(new QLineEdit(&window)) {
        window.resize(200, 80);
        box->setGeometry(10, 10, 102, 22);
        other->setGeometry(10, 40, 102, 21);
        window.show();
    }

    // Finds an arrow by its object name, "upArrow" or "downArrow"; the tests dereference the
    // result without a check, so the box must keep these names.
    QWidget* arrow(bool up) const {
        return box->findChild<QWidget*>(up ? QStringLiteral("upArrow")
                                           : QStringLiteral("downArrow"));
    }
    // The repeat timer is looked up as a child of the arrow, named "repeatTimer", so tests can
    // check whether it runs and fire its timeouts by hand.
    QTimer* repeatTimer(bool up) const {
        return arrow(up)->findChild<QTimer*>(QStringLiteral("repeatTimer"));
    }

    // Tests that press keys through the focus chain need an active window, so they check this with
    // QVERIFY; the wait gives up after 5000 ms.
    bool activate() {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window, 5000);
    }
};

// The arrow's centre in its own coordinates, where a press or release counts as being over the
// arrow.
QPoint overArrow(QWidget* arrow) {
    return arrow->rect().center();
}
// A point 30 pixels below the arrow's bottom edge, so it lies outside the arrow; for a 15x11 arrow
// it is (7, 41).
QPoint offArrow(QWidget* arrow) {
    return QPoint(arrow->width() / 2, arrow->height() + 30);
}

// The three ways of stepping the box; each row of steps is run through all three, so the API, the
// keyboard and the mouse must agree.
enum class Route { Api, Key, Arrow };

// The key route sends to the editor because that is where the box's keys arrive; the arrow route
// is a full click at the centre, press and release both over the arrow.
void step(BoxWindow& w, Route route, bool up) {
    switch (route) {
        case Route::Api:
            up ? w.box->stepUp() : w.box->stepDown();
            break;
        case Route::Key:
            QTest::keyClick(w.box->editor(), up ? Qt::Key_Up : Qt::Key_Down);
            break;
        case Route::Arrow:
            QTest::mouseClick(w.arrow(up), Qt::LeftButton, {}, overArrow(w.arrow(up)));
            break;
    }
}

}  // namespace

class TestSpinEdit : public QObject {
    Q_OBJECT

  private slots:
    void startsAtZeroInDefaultRange();
    void arrowsSitAtTheRightEnd();

    void reading_data();
    void reading();
    void resetInsideChangeHandler();
    void erasingTheTextWithAHandlerShowsZero();

    void setTextSignalsOnlyRealChanges_data();
    void setTextSignalsOnlyRealChanges();

    void focusLossClamps_data();
    void focusLossClamps();
    void focusMovingToAnotherControlClamps();
    void focusKeptByPopupOrOtherWindow_data();
    void focusKeptByPopupOrOtherWindow();

    void steps_data();
    void steps();
    void stepsKeepCustomRange();
    void releaseOffTheArrowGivesNoStep();
    void heldArrowRepeatsOnlyWhileOver();
    void realHoldRepeatsAfterTheDelay();
    void pressingAnArrowFocusesTheBox();

    void disabledBoxIgnoresKeysAndArrows();
    void disablingWhileHeldStopsTheRepeat();

    void enterIsLeftToTheWindow_data();
    void enterIsLeftToTheWindow();

    void destroyingAFocusedBoxIsQuiet();
};

// The focus proxy is the editor, so setFocus on the box puts the caret in the edit; later tests
// rely on this.
void TestSpinEdit::startsAtZeroInDefaultRange() {
    TCSpinEdit box;
    QCOMPARE(box.text(), QStringLiteral("0"));
    QCOMPARE(box.minValue(), 0);
    QCOMPARE(box.maxValue(), 9999);
    QCOMPARE(box.focusProxy(), box.editor());

    // Any text, of any length: past Qt's usual 32767, a count still reads.
    const QString longCount = QString(39999, QLatin1Char(' ')) + QLatin1Char('7');
    // 39999 spaces and a '7' make 40000 characters; the text is kept whole and still reads 7, so
    // leading blanks are skipped and there is no length cap.
    box.setText(longCount);
    QCOMPARE(box.text(), longCount);
    QCOMPARE(box.value(), 7);

    box.setRange(50, 10);  // the wrong way round
    // The range is stored in order whatever order it is given in: (50, 10) becomes minimum 10,
    // maximum 50.
    QCOMPARE(box.minValue(), 10);
    QCOMPARE(box.maxValue(), 50);
}

void TestSpinEdit::arrowsSitAtTheRightEnd() {
    BoxWindow w;
    // With a 102x22 box, 102 - 87 = 15 pixels go to the arrows and 22 / 2 = 11 to each arrow.
    QCOMPARE(w.box->editor()->geometry(), QRect(0, 0, 87, 22));
    QCOMPARE(w.arrow(true)->geometry(), QRect(87, 0, 15, 11));
    QCOMPARE(w.arrow(false)->geometry(), QRect(87, 11, 15, 11));
    // The arrows never take the focus, so clicking one leaves the caret in the editor;
    // pressingAnArrowFocusesTheBox checks that a press even brings it there.
    QCOMPARE(w.arrow(true)->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w.arrow(false)->focusPolicy(), Qt::NoFocus);

    w.box->resize(20, 9);  // narrower than an edit can be: still laid out sanely
    // However the 9 pixels of height are split between the arrows, the parts must add up to the
    // box with no gap or overlap.
    QCOMPARE(w.box->editor()->width() + w.arrow(true)->width(), 20);
    QCOMPARE(w.arrow(true)->height() + w.arrow(false)->height(), 9);
}

// One row per shared golden reading; the third column is the text the box should show after
// value() has read it.
void TestSpinEdit::reading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("textAfter");

    // Whole numbers keep the text as typed and nothing is clamped; anything
    // else reads 0 and becomes "0".
    for (const golden::TCountReading& c : golden::kCountReadings) {
        const QString text = FromUtf8(c.text);
        // The name is copied into a std::string so the row gets a zero-terminated string.
        QTest::newRow(std::string(c.name).c_str())
            << text << static_cast<int>(c.value) << (c.whole ? text : QStringLiteral("0"));
    }
    // 5000 nines do not fit an int, so the text reads 0 like any unreadable one and is replaced by
    // "0".
    QTest::newRow("very long") << QString(5000, QLatin1Char('9')) << 0 << "0";
}

void TestSpinEdit::reading() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, textAfter);

    TCSpinEdit box;
    // The text is set before the spy exists, so only the emissions caused by reading are counted.
    box.setText(text);
    QSignalSpy spy(&box, &TCSpinEdit::changed);

    QCOMPARE(box.value(), value);
    QCOMPARE(box.text(), textAfter);
    // Reading an unreadable text rewrites it to "0" and emits changed once; a whole number is left
    // as typed and emits nothing.
    const int resets = textAfter == text ? 0 : 1;
    QCOMPARE(spy.count(), resets);

    // A second reading finds a whole number and changes nothing.
    QCOMPARE(box.value(), value);
    QCOMPARE(spy.count(), resets);
}

void TestSpinEdit::resetInsideChangeHandler() {
    // The count handlers read the value from inside the change event; an
    // unreadable text is reset right there, which raises the event again.
    TCSpinEdit box;
    // The trace records each entry to and exit from the handler, which shows whether the reset
    // nests inside the outer run.
    QStringList trace;
    int folded = 0;
    connect(&box, &TCSpinEdit::changed, &box, [&] {
        trace << QStringLiteral("enter ") + box.text();
        const int v = box.value();
        if (v == 0) {
            ++folded;
        }
        trace << QStringLiteral("leave %1").arg(v);
    });

    // "12a" is unreadable: setText emits changed, the handler's value() rewrites the text to "0",
    // which emits again inside it; the inner run reads 0 with no further reset, then the outer run
    // goes on with 0.
    box.setText(QStringLiteral("12a"));

    // The inner run's enter and leave both come before the outer run's leave, which proves the
    // second emission happens inside the first.
    const QStringList expected{QStringLiteral("enter 12a"), QStringLiteral("enter 0"),
                               QStringLiteral("leave 0"), QStringLiteral("leave 0")};
    QCOMPARE(trace, expected);
    QCOMPARE(folded, 2);  // inner and outer run both see 0
    QCOMPARE(box.text(), QStringLiteral("0"));

    // A readable text goes through once.
    trace.clear();
    // "5" reads as 5 at once, so value() rewrites nothing and the handler runs a single time.
    box.setText(QStringLiteral("5"));
    QCOMPARE(trace, (QStringList{QStringLiteral("enter 5"), QStringLiteral("leave 5")}));
}

void TestSpinEdit::erasingTheTextWithAHandlerShowsZero() {
    // The same nesting, but started by the line edit's own key handling.
    BoxWindow w;
    QVERIFY(w.activate());
    w.box->setText(QStringLiteral("5"));
    // Focusing the box lands in the editor through the focus proxy, so the key clicks below reach
    // the line edit.
    w.box->setFocus(Qt::TabFocusReason);
    // Selecting all makes Backspace erase the whole "5" and leave an empty text.
    w.box->editor()->selectAll();
    QVERIFY(w.box->editor()->hasFocus());

    QStringList seen;
    // value() is called only for its side effect: on an empty text it resets the text to "0" from
    // inside the edit's own key handling.
    connect(w.box, &TCSpinEdit::changed, w.box, [&] {
        seen << w.box->text();
        w.box->value();
    });
    QTest::keyClick(w.box->editor(), Qt::Key_Backspace);

    // The first run sees the empty text, and the reset raises a second run that sees "0".
    QCOMPARE(seen, (QStringList{QString(), QStringLiteral("0")}));
    QCOMPARE(w.box->text(), QStringLiteral("0"));

    // The edit is still in a sound state: typing goes on from there.
    seen.clear();
    // Home then 3 gives "30", so after the nested reset the edit's cursor and text agree; "30"
    // reads at once, so only one emission follows.
    QTest::keyClick(w.box->editor(), Qt::Key_Home);
    QTest::keyClick(w.box->editor(), Qt::Key_3);
    QCOMPARE(w.box->text(), QStringLiteral("30"));
    QCOMPARE(seen, QStringList{QStringLiteral("30")});
}

void TestSpinEdit::setTextSignalsOnlyRealChanges_data() {
    QTest::addColumn<QString>("before");
    // When useValue is true the row calls setValue with the value column and ignores the text
    // column; otherwise it calls setText.
    QTest::addColumn<bool>("useValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("emissions");

    QTest::newRow("text, same") << "7" << false << "7" << 0 << "7" << 0;
    QTest::newRow("text, different") << "7" << false << "8" << 0 << "8" << 1;
    // setText does no reading of its own: "x" is kept and signalled, and only a later value()
    // would reset it.
    QTest::newRow("text, unreadable kept") << "7" << false << "x" << 0 << "x" << 1;
    QTest::newRow("value, same text") << "5" << true << "" << 5 << "5" << 0;
    // "005" and 5 are the same number, but setValue writes the plain "5", and because the text
    // changes, it signals.
    QTest::newRow("value, same number other text") << "005" << true << "" << 5 << "5" << 1;
    // setValue does not clamp: 12345 is written though the default maximum is 9999, and so is -3
    // below the minimum of 0.
    QTest::newRow("value above range, unclamped") << "0" << true << "" << 12345 << "12345" << 1;
    QTest::newRow("value negative, unclamped") << "0" << true << "" << -3 << "-3" << 1;
}

void TestSpinEdit::setTextSignalsOnlyRealChanges() {
    QFETCH(QString, before);
    QFETCH(bool, useValue);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, after);
    QFETCH(int, emissions);

    TCSpinEdit box;
    // The starting text is set before the spy, so only the call under test is counted.
    box.setText(before);
    QSignalSpy spy(&box, &TCSpinEdit::changed);
    if (useValue) {
        box.setValue(value);
    } else {
        box.setText(text);
    }
    QCOMPARE(box.text(), after);
    QCOMPARE(spy.count(), emissions);
}

// Each row gives the typed text, the text once the focus has left, and how many times changed was
// raised.
void TestSpinEdit::focusLossClamps_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("emissions");

    QTest::newRow("above range") << "12345"
                                 << "9999" << 1;
    QTest::newRow("just above") << "10000"
                                << "9999" << 1;
    // A negative reading clamps to the minimum 0; the hex row reads as -1 and clamps the same way.
    QTest::newRow("negative") << "-3"
                              << "0" << 1;
    QTest::newRow("hex -1") << "$FFFFFFFF"
                            << "0" << 1;
    // The largest int clamps to 9999, but 2147483648 does not fit an int, reads as unreadable and
    // becomes "0".
    QTest::newRow("int max") << "2147483647"
                             << "9999" << 1;
    QTest::newRow("unreadable") << "abc"
                                << "0" << 1;
    QTest::newRow("empty") << ""
                           << "0" << 1;
    QTest::newRow("beyond int32") << "2147483648"
                                  << "0" << 1;
    // A text that reads inside the range is left exactly as typed, so "007" and "$1F" survive the
    // focus loss with no emission.
    QTest::newRow("top of range") << "9999"
                                  << "9999" << 0;
    QTest::newRow("bottom of range") << "0"
                                     << "0" << 0;
    QTest::newRow("in range, kept as typed") << "007"
                                             << "007" << 0;
    QTest::newRow("hex in range, kept") << "$1F"
                                        << "$1F" << 0;
}

void TestSpinEdit::focusLossClamps() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, emissions);

    // These four reasons count as leaving the box; a popup or another window taking the focus is
    // tested apart because it must not clamp.
    const Qt::FocusReason reasons[] = {Qt::TabFocusReason, Qt::BacktabFocusReason,
                                       Qt::MouseFocusReason, Qt::OtherFocusReason};
    for (Qt::FocusReason reason : reasons) {
        // A fresh box for each reason, so a clamp in one pass cannot hide a failure in the next.
        TCSpinEdit box;
        box.setText(typed);
        // Connected after typing, as the window's handler reads on every change.
        QStringList seen;
        connect(&box, &TCSpinEdit::changed, &box, [&] {
            seen << box.text();
            box.value();
        });
        // The focus-out is sent straight to the editor, so no shown or active window is needed.
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(box.editor(), &out);
        QCOMPARE(box.text(), after);
        // The clamp emits once; the handler's value() finds the clamped text readable and in
        // range, so it raises nothing more.
        QCOMPARE(seen.size(), emissions);
        if (emissions > 0) {
            // The handler already sees the clamped text, not the typed one.
            QCOMPARE(seen.last(), after);
        }
    }
}

void TestSpinEdit::focusMovingToAnotherControlClamps() {
    BoxWindow w;
    QVERIFY(w.activate());
    w.box->setFocus(Qt::TabFocusReason);
    QVERIFY(w.box->editor()->hasFocus());
    w.box->editor()->selectAll();  // the window may have given it the focus already
    QTest::keyClicks(w.box->editor(), QStringLiteral("12345"));
    QCOMPARE(w.box->text(), QStringLiteral("12345"));

    QSignalSpy spy(w.box, &TCSpinEdit::changed);
    // The box does not keep Tab, so the focus moves on to the other edit, and that real focus loss
    // clamps 12345 to 9999 with one emission.
    QTest::keyClick(w.box->editor(), Qt::Key_Tab);
    QVERIFY(w.other->hasFocus());
    QCOMPARE(w.box->text(), QStringLiteral("9999"));
    QCOMPARE(spy.count(), 1);
}

// Focus leaving for a context menu or for another window is only a pause in editing, so nothing is
// clamped.
void TestSpinEdit::focusKeptByPopupOrOtherWindow_data() {
    QTest::addColumn<int>("reason");
    QTest::newRow("context menu") << int(Qt::PopupFocusReason);
    QTest::newRow("other window") << int(Qt::ActiveWindowFocusReason);
}

void TestSpinEdit::focusKeptByPopupOrOtherWindow() {
    QFETCH(int, reason);
    TCSpinEdit box;
    box.setText(QStringLiteral("12345"));
    QSignalSpy spy(&box, &TCSpinEdit::changed);
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QCoreApplication::sendEvent(box.editor(), &out);
    // The over-range text survives and no signal is raised.
    QCOMPARE(box.text(), QStringLiteral("12345"));
    QCOMPARE(spy.count(), 0);
}

// Each row is the text before, the direction, the text after, and how many times changed was
// raised.
void TestSpinEdit::steps_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("emissions");

    QTest::newRow("up") << "5" << true << "6" << 1;
    QTest::newRow("down") << "5" << false << "4" << 1;
    QTest::newRow("up from 0") << "0" << true << "1" << 1;
    QTest::newRow("down to 0") << "1" << false << "0" << 1;
    QTest::newRow("up at top") << "9999" << true << "9999" << 0;
    QTest::newRow("down at bottom") << "0" << false << "0" << 0;
    QTest::newRow("up from unreadable") << "abc" << true << "1" << 2;  // reset, then step
    // Down from an unreadable text: the reset to "0" emits once, and the step down from 0 stays at
    // the bottom, so it adds nothing.
    QTest::newRow("down from unreadable") << "abc" << false << "0" << 1;
    QTest::newRow("up from empty") << "" << true << "1" << 2;
    // A value out of range is clamped instead of stepped: 12345 goes to 9999 in both directions
    // and -3 goes to 0 in both, with a single emission.
    QTest::newRow("up from above range") << "12345" << true << "9999" << 1;
    QTest::newRow("down from above range") << "12345" << false << "9999" << 1;
    QTest::newRow("up from negative") << "-3" << true << "0" << 1;
    QTest::newRow("down from negative") << "-3" << false << "0" << 1;
    QTest::newRow("up from int max") << "2147483647" << true << "9999" << 1;
    QTest::newRow("down from int min") << "-2147483648" << false << "0" << 1;
    // "$1F" reads as 31, so one step up writes 32, in decimal.
    QTest::newRow("up from hex") << "$1F" << true << "32" << 1;
    // "007" reads as 7 and the step writes "8", dropping the leading zeros.
    QTest::newRow("up from leading zeros") << "007" << true << "8" << 1;
    // "09999" is already at the top, so the value stays, but the text is rewritten as "9999" and
    // signals once, unlike the "up at top" row.
    QTest::newRow("rewritten at top") << "09999" << true << "9999" << 1;
}

void TestSpinEdit::steps() {
    QFETCH(QString, before);
    QFETCH(bool, up);
    QFETCH(QString, after);
    QFETCH(int, emissions);

    for (Route route : {Route::Api, Route::Key, Route::Arrow}) {
        // Every route gets its own shown window, because the arrow route needs a visible widget to
        // click.
        BoxWindow w;
        w.box->setText(before);
        QSignalSpy spy(w.box, &TCSpinEdit::changed);
        step(w, route, up);
        QCOMPARE(w.box->text(), after);
        QCOMPARE(spy.count(), emissions);
    }
}

void TestSpinEdit::stepsKeepCustomRange() {
    TCSpinEdit box;
    // A custom range with a negative minimum; steps must stop at -2 and 3, not at the default 0
    // and 9999.
    box.setRange(-2, 3);
    box.setValue(3);
    box.stepUp();
    QCOMPARE(box.text(), QStringLiteral("3"));
    box.setValue(-2);
    box.stepDown();
    QCOMPARE(box.text(), QStringLiteral("-2"));
    box.setText(QStringLiteral("junk"));  // reads 0, inside the range
    // "junk" reads as 0, inside this range, and the step goes from that reading to -1 in a single
    // move.
    box.stepDown();
    QCOMPARE(box.text(), QStringLiteral("-1"));
}

void TestSpinEdit::releaseOffTheArrowGivesNoStep() {
    BoxWindow w;
    QWidget* up = w.arrow(true);
    QSignalSpy spy(w.box, &TCSpinEdit::changed);

    // Press over the arrow, leave it, release outside: no step, and the repeat timer is stopped by
    // the release.
    QTest::mousePress(up, Qt::LeftButton, {}, overArrow(up));
    QTest::mouseMove(up, offArrow(up));
    QTest::mouseRelease(up, Qt::LeftButton, {}, offArrow(up));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(w.box->text(), QStringLiteral("0"));
    QVERIFY(!w.repeatTimer(true)->isActive());

    // Coming back over the arrow before the release still makes it a click.
    QTest::mousePress(up, Qt::LeftButton, {}, overArrow(up));
    // Leaving and coming back before the release makes it a click again, so 0 becomes 1.
    QTest::mouseMove(up, offArrow(up));
    QTest::mouseMove(up, overArrow(up));
    QTest::mouseRelease(up, Qt::LeftButton, {}, overArrow(up));
    QCOMPARE(w.box->text(), QStringLiteral("1"));

    // Other buttons do nothing.
    QTest::mouseClick(up, Qt::RightButton, {}, overArrow(up));
    // A right click changes nothing, so only the left button steps.
    QCOMPARE(w.box->text(), QStringLiteral("1"));
}

void TestSpinEdit::heldArrowRepeatsOnlyWhileOver() {
    // The repeat clock is driven by hand: its ticks are the timer's timeouts.
    for (bool upward : {true, false}) {
        BoxWindow w;
        w.box->setValue(50);
        QWidget* arrow = w.arrow(upward);
        // The timer is fetched by name so its timeouts can be raised at will, with no real
        // waiting.
        QTimer* timer = w.repeatTimer(upward);
        QVERIFY(timer);
        const int dir = upward ? 1 : -1;
        // Invoking the timeout signal by name emits it at once, as if the timer had fired.
        auto tick = [&] { QVERIFY(QMetaObject::invokeMethod(timer, "timeout")); };

        // A press starts the timer with a first delay of 400 ms and steps nothing by itself.
        QTest::mousePress(arrow, Qt::LeftButton, {}, overArrow(arrow));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 400);
        QCOMPARE(w.box->value(), 50);  // a press alone does not step

        // The first timeout steps once and shortens the interval to 100 ms for the repeats that
        // follow.
        tick();
        QCOMPARE(w.box->value(), 50 + dir);
        QCOMPARE(timer->interval(), 100);
        tick();
        QCOMPARE(w.box->value(), 50 + 2 * dir);

        // With the pointer off the arrow, timeouts step nothing; the press is still held.
        QTest::mouseMove(arrow, offArrow(arrow));
        tick();
        tick();
        QCOMPARE(w.box->value(), 50 + 2 * dir);

        // Back over the arrow, the repeats resume at the short 100 ms interval, not at the first
        // delay.
        QTest::mouseMove(arrow, overArrow(arrow));
        tick();
        QCOMPARE(w.box->value(), 50 + 3 * dir);
        QCOMPARE(timer->interval(), 100);

        // The release over the arrow adds a step of its own (50 + 4 * dir) and stops the timer.
        QTest::mouseRelease(arrow, Qt::LeftButton, {}, overArrow(arrow));
        QCOMPARE(w.box->value(), 50 + 4 * dir);  // the release is a step of its own
        QVERIFY(!timer->isActive());
        tick();  // a stray tick after the release changes nothing
        QCOMPARE(w.box->value(), 50 + 4 * dir);
    }
}

void TestSpinEdit::realHoldRepeatsAfterTheDelay() {
    BoxWindow w;
    QWidget* up = w.arrow(true);
    QElapsedTimer clock;
    QList<qint64> stepTimes;
    // The elapsed time of each change is recorded to check the real delays below.
    connect(w.box, &TCSpinEdit::changed, w.box, [&] { stepTimes << clock.elapsed(); });

    clock.start();
    QTest::mousePress(up, Qt::LeftButton, {}, overArrow(up));
    // Waits for three changes, for up to 10 seconds.
    QVERIFY(QTest::qWaitFor([&] { return stepTimes.size() >= 3; }, 10000));
    QTest::mouseRelease(up, Qt::LeftButton, {}, overArrow(up));

    // Timers never fire early; how late they fire depends on the machine.
    QVERIFY2(stepTimes.first() >= 395, qPrintable(QString::number(stepTimes.first())));
    // Steps 0 to 2 are two repeats of 100 ms, so at least 195 ms lie between them.
    QVERIFY(stepTimes[2] - stepTimes[0] >= 195);
    // At least three steps during the hold plus one for the release give 4 or more.
    QVERIFY(w.box->value() >= 4);
}

void TestSpinEdit::pressingAnArrowFocusesTheBox() {
    BoxWindow w;
    QVERIFY(w.activate());
    // The focus starts in the other edit so the test can see the arrow press move it.
    w.other->setFocus(Qt::OtherFocusReason);
    QVERIFY(w.other->hasFocus());
    // The arrow itself never takes the focus, yet pressing it moves the focus into the box's
    // editor, and the click steps 0 to 1.
    QTest::mouseClick(w.arrow(true), Qt::LeftButton, {}, overArrow(w.arrow(true)));
    QVERIFY(w.box->editor()->hasFocus());
    QCOMPARE(w.box->text(), QStringLiteral("1"));
}

void TestSpinEdit::disabledBoxIgnoresKeysAndArrows() {
    BoxWindow w;
    w.box->setValue(5);
    // Disabling the box also disables its editor and arrows.
    w.box->setEnabled(false);
    QVERIFY(!w.box->editor()->isEnabled());
    QVERIFY(!w.arrow(true)->isEnabled());
    QSignalSpy spy(w.box, &TCSpinEdit::changed);

    // Arrow keys, typed digits and arrow clicks all leave "5" alone, emit nothing and start no
    // repeat.
    QTest::keyClick(w.box->editor(), Qt::Key_Up);
    QTest::keyClick(w.box->editor(), Qt::Key_Down);
    QTest::keyClicks(w.box->editor(), QStringLiteral("77"));
    for (bool up : {true, false}) {
        QTest::mouseClick(w.arrow(up), Qt::LeftButton, {}, overArrow(w.arrow(up)));
        QVERIFY(!w.repeatTimer(up)->isActive());
    }
    QCOMPARE(w.box->text(), QStringLiteral("5"));
    QCOMPARE(spy.count(), 0);

    // Enabled again, the box steps as usual: 5 becomes 6.
    w.box->setEnabled(true);
    QTest::keyClick(w.box->editor(), Qt::Key_Up);
    QCOMPARE(w.box->text(), QStringLiteral("6"));
}

void TestSpinEdit::disablingWhileHeldStopsTheRepeat() {
    BoxWindow w;
    QWidget* up = w.arrow(true);
    QTimer* timer = w.repeatTimer(true);
    QTest::mousePress(up, Qt::LeftButton, {}, overArrow(up));
    QVERIFY(timer->isActive());

    // Disabling while the arrow is held stops the timer, and a timeout raised afterwards steps
    // nothing.
    w.box->setEnabled(false);
    QVERIFY(!timer->isActive());
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    w.box->setEnabled(true);
    // The release after re-enabling is not a click, because disabling cancelled the press; the
    // text stays "0".
    QTest::mouseRelease(up, Qt::LeftButton, {}, overArrow(up));  // the press was cancelled
    QCOMPARE(w.box->text(), QStringLiteral("0"));
}

void TestSpinEdit::enterIsLeftToTheWindow_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestSpinEdit::enterIsLeftToTheWindow() {
    QFETCH(int, key);
    // The keypad Enter key comes with the keypad modifier, so the row sends it that way.
    const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;

    // The key itself stays unaccepted...
    {
        TCSpinEdit box;
        box.setText(QStringLiteral("12345"));
        // Sent straight to the editor: the box leaves Enter unaccepted and does not clamp 12345 on
        // it.
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(box.editor(), &press);
        QVERIFY(!press.isAccepted());
        QCOMPARE(box.text(), QStringLiteral("12345"));
    }

    // ...so the default button of the window gets it, and reads the value as typed.
    QDialog dialog;
    // In a dialog an unaccepted Enter reaches the default button; the box must not swallow it.
    auto* box = new TCSpinEdit(&dialog);
    auto* calc = new QPushButton(QStringLiteral("Calc"), &dialog);
    calc->setDefault(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addWidget(calc);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog, 5000));
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->editor()->hasFocus());

    box->editor()->selectAll();
    QTest::keyClicks(box->editor(), QStringLiteral("12345"));
    QList<int> readByButton;
    // Connected after typing, so it records only the value the button reads when Enter clicks it.
    connect(calc, &QPushButton::clicked, box, [&] { readByButton << box->value(); });
    QTest::keyClick(box->editor(), Qt::Key(key), mods);

    // The button reads 12345 unclamped, because the focus never left the box.
    QCOMPARE(readByButton, QList<int>{12345});
    QCOMPARE(box->text(), QStringLiteral("12345"));
    // The focus stays in the box and the dialog stays open, since the click is not tied to closing
    // it.
    QVERIFY(box->editor()->hasFocus());
    QVERIFY(dialog.isVisible());
}

void TestSpinEdit::destroyingAFocusedBoxIsQuiet() {
    BoxWindow w;
    QVERIFY(w.activate());
    auto* box = new TCSpinEdit(&w.window);
    box->setGeometry(10, 60, 102, 22);
    box->show();
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->editor()->hasFocus());
    // An over-range text in a focused box: destruction must not clamp it and signal.
    box->setText(QStringLiteral("12345"));

    int emissions = 0;
    // The window is the context, so the connection outlives the box only until the box is deleted;
    // any emission during deletion would still be counted.
    connect(box, &TCSpinEdit::changed, &w.window, [&] { ++emissions; });
    delete box;
    QCOMPARE(emissions, 0);
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spin_edit.moc"
