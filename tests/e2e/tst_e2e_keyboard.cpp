// The built program used with the keyboard alone, as a user who cannot use
// the pointer (or hears the window through a screen reader) uses it: once the
// window is active no click is made. Tab walks the controls in their order,
// values are typed, list items picked with the arrow keys on the closed
// lists, a total-area box ticked with the space bar, Enter calculates, and
// the pane, reached with Tab, gives its text with Ctrl+A and Ctrl+C.
#include <QTest>

#include "engine/form_data.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/form_driver.h"

using namespace brickcalc;
using namespace brickcalc::e2e;

namespace {

const QString kMarker = QStringLiteral("brickcalc-e2e: nothing copied by the keys yet");

QString Tab() {
    return QStringLiteral("Tab");
}

}  // namespace

class TestE2eKeyboard : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();

    void foldedGroupsArePassedBy();
    void estimateWithTheKeyboardAlone();

  private:
    bool Launch(TProgram& program, QString* windowId, QString* error);
    // Keys, then what Ctrl+A and Ctrl+C copy where the focus then is.
    bool CopyAfter(const QStringList& keys, QString* copied, QString* error);
    bool Keys(const QStringList& keys, QString* error) { return x_.key(keys, error); }
    bool Type(const QString& text, QString* error) { return x_.typeText(text, error); }

    TXSession x_;
};

void TestE2eKeyboard::initTestCase() {
    E2E_START_DESKTOP(x_);
}

void TestE2eKeyboard::cleanupTestCase() {
    x_.stop();
}

bool TestE2eKeyboard::Launch(TProgram& program, QString* windowId, QString* error) {
    return LaunchBrickcalc(x_, program, ProgramEnvironment(x_), windowId, error);
}

bool TestE2eKeyboard::CopyAfter(const QStringList& keys, QString* copied, QString* error) {
    if (!x_.primeClipboard(kMarker, error) ||
        !x_.key(keys + QStringList{QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}, error)) {
        return false;
    }
    if (!x_.waitForClipboardChange(kMarker, copied)) {
        *error = QStringLiteral("the keys copied nothing");
        return false;
    }
    return true;
}

void TestE2eKeyboard::foldedGroupsArePassedBy() {
    TProgram program(x_);
    QString id;
    E2E_DO(Launch(program, &id, E2E_ERR));

    // From the first field: the two others of its group, the brick list,
    // the five brick edits, the three lists, the three count boxes (their
    // folded groups' controls are disabled and passed by), the calculate
    // button, which the space bar presses.
    QStringList tabs;
    for (int i = 0; i < 15; ++i) {
        tabs << Tab();
    }
    E2E_DO(Keys(tabs + QStringList{QStringLiteral("space")}, E2E_ERR));
    // The print button, then the pane with the report.
    QString copied;
    E2E_DO(CopyAfter({Tab(), Tab()}, &copied, E2E_ERR));
    QCOMPARE(PaneLines(copied), ExpectedReport(FirstDisplayValues()).lines);
    // After the pane the first field again.
    E2E_DO(CopyAfter({Tab()}, &copied, E2E_ERR));
    QCOMPARE(copied, QString::fromStdString(FirstDisplayValues().Edit_a));

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

void TestE2eKeyboard::estimateWithTheKeyboardAlone() {
    TProgram program(x_);
    QString id;
    E2E_DO(Launch(program, &id, E2E_ERR));
    TControlValues expected = FirstDisplayValues();
    const QString down = QStringLiteral("Down");
    const QString up = QStringLiteral("Up");

    // The focus starts in the first field with its text selected; entering
    // an edit with Tab selects its text, so typing replaces it.
    E2E_DO(Type(QStringLiteral("9"), E2E_ERR));
    expected.Edit_a = "9";
    E2E_DO(Keys({Tab()}, E2E_ERR));
    E2E_DO(Type(QStringLiteral("12,5"), E2E_ERR));
    expected.Edit_b = "12,5";
    E2E_DO(Keys({Tab()}, E2E_ERR));
    E2E_DO(Type(QStringLiteral("2,7"), E2E_ERR));
    expected.Edit_h = "2,7";

    // The next brick with an arrow key writes its preset; the typed sizes,
    // weight and price come after it.
    E2E_DO(Keys({Tab(), down}, E2E_ERR));
    expected.ComboBox_Brick = 2;
    ApplyPreset(TControlId::ComboBox_Brick, 2, expected);
    const std::pair<std::string TControlValues::*, QString> brick[] = {
        {&TControlValues::Edit_BrickLong, QStringLiteral("240")},
        {&TControlValues::Edit_BrickWidth, QStringLiteral("115")},
        {&TControlValues::Edit_BrickHeight, QStringLiteral("71")},
        {&TControlValues::Edit_BrickWeight, QStringLiteral("3,9")},
        {&TControlValues::Edit_BrickPrice, QStringLiteral("14,9")},
    };
    for (const auto& [field, text] : brick) {
        E2E_DO(Keys({Tab()}, E2E_ERR));
        E2E_DO(Type(text, E2E_ERR));
        expected.*field = text.toStdString();
    }
    E2E_DO(Keys({Tab(), down, down}, E2E_ERR));  // "1,5"
    expected.ComboBox_WallThickness = 2;
    E2E_DO(Keys({Tab(), up}, E2E_ERR));  // "7"
    expected.ComboBox_SolutionThickness = 1;
    E2E_DO(Keys({Tab(), up, up}, E2E_ERR));  // "Через 3 ряда"
    expected.ComboBox_Masonrymesh = 3;

    // Two gables typed: the group unfolds and its edits take the focus next;
    // its total-area edit, disabled, is passed by.
    E2E_DO(Keys({Tab()}, E2E_ERR));
    E2E_DO(Type(QStringLiteral("2"), E2E_ERR));
    expected.CSpinEdit_FrontCount = "2";
    E2E_DO(Keys({Tab()}, E2E_ERR));
    E2E_DO(Type(QStringLiteral("6"), E2E_ERR));
    expected.Edit_FrontWidth = "6";
    E2E_DO(Keys({Tab()}, E2E_ERR));
    E2E_DO(Type(QStringLiteral("2,5"), E2E_ERR));
    expected.Edit_FrontLong = "2,5";
    E2E_DO(Keys({Tab()}, E2E_ERR));  // the gables' total-area box, left unticked

    // Three windows with the up arrow, the first preset, then the height
    // row (before the width row) typed over it.
    E2E_DO(Keys({Tab(), up, up, up}, E2E_ERR));
    expected.CSpinEdit_WindowCount = "3";
    E2E_DO(Keys({Tab(), down}, E2E_ERR));
    expected.ComboBox_Window = 1;
    ApplyPreset(TControlId::ComboBox_Window, 1, expected);
    E2E_DO(Keys({Tab()}, E2E_ERR));
    E2E_DO(Type(QStringLiteral("1,5"), E2E_ERR));
    expected.Edit_WindowHeight = "1,5";
    E2E_DO(Keys({Tab(), Tab()}, E2E_ERR));  // the width keeps its preset; the box

    // One door, a preset, then its total area instead: the space bar ticks
    // the box, which enables the total-area edit, the next in the order.
    E2E_DO(Keys({Tab()}, E2E_ERR));
    E2E_DO(Type(QStringLiteral("1"), E2E_ERR));
    expected.CSpinEdit_DoorCount = "1";
    E2E_DO(Keys({Tab(), down, down}, E2E_ERR));
    expected.ComboBox_Door = 2;
    ApplyPreset(TControlId::ComboBox_Door, 2, expected);
    E2E_DO(Keys({Tab(), Tab(), Tab(), QStringLiteral("space"), Tab()}, E2E_ERR));
    expected.CheckBox_DoorS = true;
    E2E_DO(Type(QStringLiteral("3,2"), E2E_ERR));
    expected.Edit_DoorS = "3,2";

    // Enter calculates; the calculate and print buttons, then the pane.
    E2E_DO(Keys({QStringLiteral("Return")}, E2E_ERR));
    const TExpectedReport report = ExpectedReport(expected);
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    // 27 lines, 4 for the gables, 4 for the windows, 2 for the doors' total.
    QCOMPARE(report.lines.size(), 37);
    QString copied;
    E2E_DO(CopyAfter({Tab(), Tab(), Tab()}, &copied, E2E_ERR));
    QCOMPARE(PaneLines(copied), report.lines);

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

QTEST_GUILESS_MAIN(TestE2eKeyboard)
#include "tst_e2e_keyboard.moc"
