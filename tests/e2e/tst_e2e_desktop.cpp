// The program among the desktop's windows: hints that lie over controls and
// clicks meant for those controls, and where the window opens on screens of
// the sizes users have. These need real window stacking and a window manager's
// frame, which the offscreen platform does not have.
#include <QTest>

#include <signal.h>

#include "engine/form_data.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/form_driver.h"
#include "ui/layout_table.h"

using namespace brickcalc;
using namespace brickcalc::e2e;

namespace {

QString Describe(const QRect& r) {
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class TestE2eDesktop : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();

    void clickUnderTheListsHintTypesIntoTheEdit();
    void clickUnderAHintAfterTheErrorBoxReachesThePane();
    void moveAndResizeWhileBusyLaysOutTheNewSize();
    void opensWithItsWholeFrameOnTheScreen_data();
    void opensWithItsWholeFrameOnTheScreen();

  private:
    TXSession x_;
};

void TestE2eDesktop::initTestCase() {
    E2E_START_DESKTOP(x_);
}

void TestE2eDesktop::cleanupTestCase() {
    x_.stop();
}

// A brick size picked with the keyboard, the pointer left resting on the
// list: its hint comes down over the brick's edits. A click on the length edit
// under the hint focuses that edit, the typed digit lands in it, and the hint
// goes.
void TestE2eDesktop::clickUnderTheListsHintTypesIntoTheEdit() {
    TProgram program(x_);
    QString id;
    E2E_DO(LaunchBrickcalc(x_, program, ProgramEnvironment(x_), &id, E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));

    // "250*120*88 1,4 НФ (полуторный)": the length edit holds 250.
    E2E_DO(form.pickWithKeys(QStringLiteral("ComboBox_Brick"), 1, 2, E2E_ERR));
    E2E_DO(form.hover(QStringLiteral("ComboBox_Brick"), E2E_ERR));
    TWindowInfo hint;
    E2E_DO(form.waitForHint(&hint, E2E_ERR));
    const QPoint target = form.centre(QStringLiteral("Edit_BrickLong"));
    QVERIFY2(hint.client.contains(target),
             qPrintable(QStringLiteral("the hint at %1 does not cover the edit's middle")
                            .arg(Describe(hint.client))));

    E2E_DO(x_.click(target, E2E_ERR));
    E2E_DO(x_.typeText(QStringLiteral("9"), E2E_ERR));
    QString field;
    E2E_DO(form.copyFocused(&field, E2E_ERR));
    QCOMPARE(field, QStringLiteral("2509"));
    E2E_DO(form.waitForNoPopup(E2E_ERR));

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

// An error box closed with Enter while the pointer rests on Edit_a: Edit_a's
// hint reaches over the result pane, and a click on the pane under it puts
// the focus in the pane, whose text (the lines before the error) is copied.
void TestE2eDesktop::clickUnderAHintAfterTheErrorBoxReachesThePane() {
    TProgram program(x_);
    QString id;
    E2E_DO(LaunchBrickcalc(x_, program, ProgramEnvironment(x_), &id, E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));

    TControlValues zeroLength = FirstDisplayValues();
    zeroLength.Edit_BrickLong = std::string("0");  // a literal trips a false -Wrestrict of GCC 12
    const TExpectedReport partial = ExpectedReport(zeroLength);
    QCOMPARE(partial.error, QStringLiteral("Floating point division by zero"));
    E2E_DO(form.typeInto(QStringLiteral("Edit_BrickLong"), QStringLiteral("0"), E2E_ERR));
    E2E_DO(form.hover(QStringLiteral("Edit_a"), E2E_ERR));

    E2E_DO(x_.key({QStringLiteral("Return")}, E2E_ERR));
    TWindowInfo box;
    QVERIFY2(WaitForOtherWindow(x_, id, &box), "no error box");
    QVERIFY2(WaitUntil([&] { return x_.activeWindow() == box.id; }), "the error box has no focus");
    E2E_DO(x_.key({QStringLiteral("Return")}, E2E_ERR));
    QVERIFY2(WaitUntil([&] {
                 TWindowInfo gone;
                 return !x_.windowInfo(box.id, &gone) || !gone.viewable;
             }),
             "the error box does not close on Enter");

    TWindowInfo hint;
    E2E_DO(form.waitForHint(&hint, E2E_ERR));
    const QRect pane(form.screenPoint(QStringLiteral("RichEdit"), QPoint(0, 0)),
                     form.controlRect(QStringLiteral("RichEdit")).size());
    const QRect overPane = hint.client.intersected(pane);
    QVERIFY2(
        !overPane.isEmpty(),
        qPrintable(
            QStringLiteral("the hint at %1 leaves the pane alone").arg(Describe(hint.client))));

    E2E_DO(x_.click(overPane.center(), E2E_ERR));
    QString copied;
    E2E_DO(form.copyFocused(&copied, E2E_ERR));
    QCOMPARE(PaneLines(copied), partial.lines);
    E2E_DO(form.waitForNoPopup(E2E_ERR));

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

// A window moved and at once resized while the program cannot answer (held
// still here, as a slow or emulated machine leaves it): once it runs again,
// the form is laid out for the new size, the pane reaching down to the new
// bottom and taking clicks there.
void TestE2eDesktop::moveAndResizeWhileBusyLaysOutTheNewSize() {
    TProgram program(x_);
    QString id;
    E2E_DO(LaunchBrickcalc(x_, program, ProgramEnvironment(x_), &id, E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));
    E2E_DO(form.click(QStringLiteral("ButtonCalc"), E2E_ERR));
    const TExpectedReport report = ExpectedReport(FirstDisplayValues());
    QString copied;
    E2E_DO(form.copyPane(&copied, E2E_ERR));
    QCOMPARE(PaneLines(copied), report.lines);
    E2E_DO(form.click(QStringLiteral("Edit_a"), E2E_ERR));

    const int tall = kFormClientSize.height() + 300;
    QVERIFY(::kill(static_cast<pid_t>(program.pid()), SIGSTOP) == 0);
    const bool resized =
        x_.tool(QStringLiteral("xdotool"),
                {QStringLiteral("windowmove"), id, QStringLiteral("0"), QStringLiteral("0")}) &&
        x_.tool(QStringLiteral("xdotool"),
                {QStringLiteral("windowsize"), id, QString::number(kFormClientSize.width()),
                 QString::number(tall)}) &&
        WaitUntil([&] {
            TWindowInfo info;
            return x_.windowInfo(id, &info) && info.client.height() == tall &&
                   info.client.top() < kFormPosition.y();
        });
    QVERIFY(::kill(static_cast<pid_t>(program.pid()), SIGCONT) == 0);
    QVERIFY2(resized, "the window manager does not move and resize the window");

    E2E_DO(form.locate(E2E_ERR));
    QCOMPARE(form.client().height(), tall);
    // Below where the pane ended before: a form left at the old size takes
    // no click there and the focus stays in the field.
    const QPoint low = form.screenPoint(QStringLiteral("RichEdit"), QPoint(40, 0)) +
                       QPoint(0, tall - 20 - form.controlRect(QStringLiteral("RichEdit")).top());
    E2E_DO(x_.click(low, E2E_ERR));
    E2E_DO(form.copyFocused(&copied, E2E_ERR));
    QCOMPARE(PaneLines(copied), report.lines);

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

void TestE2eDesktop::opensWithItsWholeFrameOnTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    QTest::newRow("1920 x 1080: the designed place") << QSize(1920, 1080) << QString();
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QString();
    QTest::newRow("1280 x 720") << QSize(1280, 720) << QString();
    QTest::newRow("1920 x 1080 at 150 %") << QSize(1920, 1080) << QStringLiteral("1.5");
}

// The frame, as the window manager reports it, lies inside the work area;
// the client keeps its size; the window stands at its designed place where the
// frame fits there, and otherwise only as far from it as the screen's edges
// make it.
void TestE2eDesktop::opensWithItsWholeFrameOnTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    TXSession x;
    QString why;
    QVERIFY2(x.start(&why, screen), qPrintable(why));
    QVERIFY2(x.startWindowManager(&why), qPrintable(why));
    QProcessEnvironment env = ProgramEnvironment(x);
    const double factor = scale.isEmpty() ? 1.0 : scale.toDouble();
    if (!scale.isEmpty()) {
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    }
    TProgram program(x);
    QString id;
    E2E_DO(LaunchBrickcalc(x, program, env, &id, E2E_ERR));

    QRect area;
    E2E_DO(x.workArea(&area, E2E_ERR));
    QCOMPARE(area, QRect(QPoint(0, 0), screen));  // Openbox without panels
    TWindowInfo info;
    QMargins extents;
    QRect frame;
    // The window may be moved once after it first shows: wait until it stands still.
    QVERIFY2(WaitUntil(
                 [&] {
                     const QRect before = frame;
                     if (!x.windowInfo(id, &info) || !x.frameExtents(id, &extents)) {
                         return false;
                     }
                     frame = info.client.marginsAdded(extents);
                     return frame == before && area.contains(frame);
                 },
                 10000, 200),
             qPrintable(QStringLiteral("the frame %1 is not inside the work area %2")
                            .arg(Describe(frame), Describe(area))));

    const QSize client(qRound(kFormClientSize.width() * factor),
                       qRound(kFormClientSize.height() * factor));
    // At 150 % the toolkit rounds the odd height one way or the other.
    QVERIFY2(qAbs(info.client.width() - client.width()) <= (factor == 1.0 ? 0 : 1) &&
                 qAbs(info.client.height() - client.height()) <= (factor == 1.0 ? 0 : 1),
             qPrintable(QStringLiteral("client %1, expected %2 x %3")
                            .arg(Describe(info.client))
                            .arg(client.width())
                            .arg(client.height())));

    const QPoint designed(qRound(kFormPosition.x() * factor), qRound(kFormPosition.y() * factor));
    const QPoint fitted(std::min(designed.x(), area.right() + 1 - frame.width()),
                        std::min(designed.y(), area.bottom() + 1 - frame.height()));
    // At a fractional scale the fit keeps a logical pixel in hand against the
    // rounding of the frame's device pixels.
    const int slack = factor == 1.0 ? 0 : 3;
    QVERIFY2((frame.topLeft() - fitted).manhattanLength() <= slack,
             qPrintable(QStringLiteral("the frame stands at %1, expected (%2, %3)")
                            .arg(Describe(frame))
                            .arg(fitted.x())
                            .arg(fitted.y())));
    if (screen == QSize(1920, 1080) && factor == 1.0) {
        QCOMPARE(frame.topLeft(), kFormPosition);
    } else {
        QVERIFY2(frame.topLeft() != designed, "the window was not moved");
    }

    E2E_DO(CloseAndExpectZero(x, program, id, E2E_ERR));
}

QTEST_GUILESS_MAIN(TestE2eDesktop)
#include "tst_e2e_desktop.moc"
