// The built program on a real X server, used as a user uses it: clicks at the
// controls' places, typed text (Cyrillic units and decimal commas included),
// the count boxes' arrows, ticks, drop-down lists, Enter, the clipboard, the
// error box and the window manager's close. Each check starts its own program.
#include <QTest>

#include "engine/form_data.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/form_driver.h"
#include "ui/layout_table.h"

using namespace brickcalc;
using namespace brickcalc::e2e;

namespace {

// The error box's title: the executable's name, first letter as it is.
const QString kErrorBoxTitle = QStringLiteral("brickcalc");

}  // namespace

class TestE2eWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();

    void opensAtItsPlaceWithCaptionAndIcon();
    void defaultReportByClickTwice();
    void typedValuesCountsTicksAndPresets();
    void errorBoxThenWindowStillWorks();

  private:
    // Starts the program and finds its window by the caption it must have.
    bool Launch(TProgram& program, QString* windowId, QString* error);

    TXSession x_;
};

void TestE2eWindow::initTestCase() {
    E2E_START_DESKTOP(x_);
}

void TestE2eWindow::cleanupTestCase() {
    x_.stop();
}

bool TestE2eWindow::Launch(TProgram& program, QString* windowId, QString* error) {
    return LaunchBrickcalc(x_, program, ProgramEnvironment(x_), windowId, error);
}

void TestE2eWindow::opensAtItsPlaceWithCaptionAndIcon() {
    TProgram program(x_);
    QString id;
    E2E_DO(Launch(program, &id, E2E_ERR));

    TWindowInfo info;
    E2E_DO(x_.windowInfo(id, &info, E2E_ERR));
    QCOMPARE(info.client.size(), kFormClientSize);
    // The frame's outer corner stands where the window was designed to open.
    QMargins frame;
    E2E_DO(x_.frameExtents(id, &frame, E2E_ERR));
    QCOMPARE(info.client.topLeft() - QPoint(frame.left(), frame.top()), kFormPosition);
    // The 16 x 16 icon reaches the window manager (title bar and task list).
    QVERIFY2(x_.property(id, QStringLiteral("_NET_WM_ICON")).contains(QStringLiteral("16 x 16")),
             qPrintable(x_.property(id, QStringLiteral("_NET_WM_ICON")).left(200)));

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

void TestE2eWindow::defaultReportByClickTwice() {
    TProgram program(x_);
    QString id;
    E2E_DO(Launch(program, &id, E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));

    const TExpectedReport expected = ExpectedReport(FirstDisplayValues());
    QCOMPARE(expected.lines.size(), 27);
    for (int click = 1; click <= 2; ++click) {
        E2E_DO(form.click(QStringLiteral("ButtonCalc"), E2E_ERR));
        QString copied;
        E2E_DO(form.copyPane(&copied, E2E_ERR));
        // A second click replaces the report: still the same 27 lines.
        QCOMPARE(PaneLines(copied), expected.lines);
    }

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

void TestE2eWindow::typedValuesCountsTicksAndPresets() {
    TProgram program(x_);
    QString id;
    E2E_DO(Launch(program, &id, E2E_ERR));
    TFormDriver form(x_, id);

    // With every optional group unfolded the column is 831 high: the user
    // makes the window tall enough for all of it to show without scrolling.
    E2E_DO(x_.tool(QStringLiteral("xdotool"),
                   {QStringLiteral("windowsize"), id, QStringLiteral("828"), QStringLiteral("900")},
                   nullptr, E2E_ERR));
    QVERIFY2(WaitUntil([&] { return form.locate(nullptr) && form.client().height() == 900; }),
             "the window does not take the new height");
    QCOMPARE(form.client().width(), kFormClientSize.width());

    TControlValues expected = FirstDisplayValues();

    E2E_DO(form.typeInto(QStringLiteral("Edit_b"), QStringLiteral("12,5"), E2E_ERR));
    expected.Edit_b = "12,5";
    E2E_DO(form.typeInto(QStringLiteral("Edit_a"), QStringLiteral("9,4м"), E2E_ERR));
    expected.Edit_a = "9,4м";
    E2E_DO(form.typeInto(QStringLiteral("Edit_h"), QStringLiteral("2,7"), E2E_ERR));
    expected.Edit_h = "2,7";

    // "250*120*140 2,1 НФ (двойной)" fills the brick's edits; a typed height
    // then overrides its preset.
    E2E_DO(form.pickWithClick(QStringLiteral("ComboBox_Brick"), 3, E2E_ERR));
    expected.ComboBox_Brick = 3;
    ApplyPreset(TControlId::ComboBox_Brick, 3, expected);
    E2E_DO(form.typeInto(QStringLiteral("Edit_BrickHeight"), QStringLiteral("138мм"), E2E_ERR));
    expected.Edit_BrickHeight = "138мм";
    E2E_DO(form.typeInto(QStringLiteral("Edit_BrickPrice"), QStringLiteral("12,5"), E2E_ERR));
    expected.Edit_BrickPrice = "12,5";

    E2E_DO(form.pickWithKeys(QStringLiteral("ComboBox_WallThickness"), 0, 2, E2E_ERR));  // "1,5"
    expected.ComboBox_WallThickness = 2;
    E2E_DO(form.pickWithKeys(QStringLiteral("ComboBox_SolutionThickness"), 2, 1, E2E_ERR));  // "7"
    expected.ComboBox_SolutionThickness = 1;
    E2E_DO(
        form.pickWithClick(QStringLiteral("ComboBox_Masonrymesh"), 2, E2E_ERR));  // "Через 2 ряда"
    expected.ComboBox_Masonrymesh = 2;

    // Two gables, typed: the group unfolds and everything below moves down.
    E2E_DO(form.typeInto(QStringLiteral("CSpinEdit_FrontCount"), QStringLiteral("2"), E2E_ERR));
    form.setOpen(QStringLiteral("GroupBox_Front"), true);
    expected.CSpinEdit_FrontCount = "2";
    E2E_DO(form.typeInto(QStringLiteral("Edit_FrontWidth"), QStringLiteral("6"), E2E_ERR));
    expected.Edit_FrontWidth = "6";
    E2E_DO(form.typeInto(QStringLiteral("Edit_FrontLong"), QStringLiteral("2,5"), E2E_ERR));
    expected.Edit_FrontLong = "2,5";

    // Four windows by the up arrow, then the first preset from the list.
    E2E_DO(form.clickArrow(QStringLiteral("CSpinEdit_WindowCount"), true, 4, E2E_ERR));
    form.setOpen(QStringLiteral("GroupBox_Window"), true);
    expected.CSpinEdit_WindowCount = "4";
    E2E_DO(form.pickWithClick(QStringLiteral("ComboBox_Window"), 1, E2E_ERR));
    expected.ComboBox_Window = 1;
    ApplyPreset(TControlId::ComboBox_Window, 1, expected);

    // Three doors typed, two down-arrow clicks back to one, then their total
    // area instead of piece by piece.
    E2E_DO(form.typeInto(QStringLiteral("CSpinEdit_DoorCount"), QStringLiteral("3"), E2E_ERR));
    form.setOpen(QStringLiteral("GroupBox_Door"), true);
    E2E_DO(form.clickArrow(QStringLiteral("CSpinEdit_DoorCount"), false, 2, E2E_ERR));
    expected.CSpinEdit_DoorCount = "1";
    E2E_DO(form.toggle(QStringLiteral("CheckBox_DoorS"), E2E_ERR));
    expected.CheckBox_DoorS = true;
    E2E_DO(form.typeInto(QStringLiteral("Edit_DoorS"), QStringLiteral("3,2"), E2E_ERR));
    expected.Edit_DoorS = "3,2";

    E2E_DO(x_.key({QStringLiteral("Return")}, E2E_ERR));

    const TExpectedReport report = ExpectedReport(expected);
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    // 27 lines, 4 for the gables, 4 for the windows, 2 for the doors' total.
    QCOMPARE(report.lines.size(), 37);
    QString copied;
    E2E_DO(form.copyPane(&copied, E2E_ERR));
    QCOMPARE(PaneLines(copied), report.lines);

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

void TestE2eWindow::errorBoxThenWindowStillWorks() {
    TProgram program(x_);
    QString id;
    E2E_DO(Launch(program, &id, E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));

    TControlValues zeroLength = FirstDisplayValues();
    zeroLength.Edit_BrickLong = "0";
    const TExpectedReport partial = ExpectedReport(zeroLength);
    QCOMPARE(partial.error, QStringLiteral("Floating point division by zero"));

    E2E_DO(form.typeInto(QStringLiteral("Edit_BrickLong"), QStringLiteral("0"), E2E_ERR));
    E2E_DO(x_.key({QStringLiteral("Return")}, E2E_ERR));

    // The box: a managed window of the program besides the main one, titled
    // with the program's name, standing for the main window, and focused.
    TWindowInfo box;
    QVERIFY2(WaitForOtherWindow(x_, id, &box), "no error box");
    QCOMPARE(x_.windowName(box.id), kErrorBoxTitle);
    QVERIFY2(x_.property(box.id, QStringLiteral("WM_TRANSIENT_FOR"))
                 .contains(QStringLiteral("0x") + QString::number(id.toULongLong(), 16)),
             qPrintable(x_.property(box.id, QStringLiteral("WM_TRANSIENT_FOR"))));
    QVERIFY2(WaitUntil([&] { return x_.activeWindow() == box.id; }), "the error box has no focus");

    // Ctrl+C in the box copies its text, as the desktop's message boxes do.
    const QString marker = QStringLiteral("brickcalc-e2e: error box not copied");
    E2E_DO(x_.primeClipboard(marker, E2E_ERR));
    E2E_DO(x_.key({QStringLiteral("ctrl+c")}, E2E_ERR));
    QString copied;
    x_.waitForClipboardChange(marker, &copied, 10000);
    const QStringList copiedLines = copied.split(QLatin1Char('\n'));
    QVERIFY2(copiedLines.contains(QStringLiteral("Floating point division by zero.")),
             qPrintable(QStringLiteral("copied: \"%1\"").arg(copied)));
    QVERIFY2(copiedLines.contains(kErrorBoxTitle), qPrintable(copied));

    // Enter is the box's OK; the window then works as before.
    E2E_DO(x_.key({QStringLiteral("Return")}, E2E_ERR));
    QVERIFY2(WaitUntil([&] {
                 TWindowInfo gone;
                 return !x_.windowInfo(box.id, &gone) || !gone.viewable;
             }),
             "the error box does not close on Enter");

    QString pane;
    E2E_DO(form.copyPane(&pane, E2E_ERR));
    QCOMPARE(PaneLines(pane), partial.lines);  // the lines before the error stay

    E2E_DO(form.typeInto(QStringLiteral("Edit_BrickLong"), QStringLiteral("250"), E2E_ERR));
    E2E_DO(x_.key({QStringLiteral("Return")}, E2E_ERR));
    E2E_DO(form.copyPane(&pane, E2E_ERR));
    QCOMPARE(PaneLines(pane), ExpectedReport(FirstDisplayValues()).lines);

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

QTEST_GUILESS_MAIN(TestE2eWindow)
#include "tst_e2e_window.moc"
