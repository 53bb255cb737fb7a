// The calculate command and the site link, through the real window.
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QScrollBar>
#include <QTextCursor>
#include <QUrl>
#include <clocale>
#include <functional>

#include "engine/estimate.h"
#include "tests/support/form_values.h"
#include "tests/ui/window_fixture.h"
#include "ui/build_config.h"

using namespace brickcalc;
using namespace brickcalc::test;

namespace {

// Expected texts of the error box; each row of arithmeticErrors names one of the three, and
// perimeterOverflowKeepsThePreviousReport uses the overflow one.
const QString kDivision = QStringLiteral("Floating point division by zero.");
const QString kInvalid = QStringLiteral("Invalid floating point operation.");
const QString kOverflow = QStringLiteral("Floating point overflow.");

}  // namespace

// Receives the addresses the window asks the desktop to open.
class TUrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Every address passed to the slot, in arrival order; siteLink expects exactly one entry after
    // a single click.
    QList<QUrl> opened;
  public slots:
    // Called by QDesktopServices by the slot name "open" given to setUrlHandler, in place of the
    // system browser.
    void open(const QUrl& url) { opened << url; }
};

// Each test builds its own TWindowFixture, so no window state carries from one slot to the next.
class TestWindowCommands : public QObject {
    Q_OBJECT

  private slots:
    void defaultsGiveTheReport();
    void secondClickReplacesTheReport();
    void newReportStartsAtTheTop();
    void enterInAnEditAndACountBox();
    void countTypedOutsideTheRangeIsUsedAsTyped();
    void negativeCountHidesItsSection();
    void fullExampleMatchesTheEngine();
    void totalAreaSections();
    void unreadableCountReadsZeroAndFolds();
    void decimalCommaAndUnits();
    void longTextsAreReadWhole_data();
    void longTextsAreReadWhole();
    void arithmeticErrors_data();
    void arithmeticErrors();
    void perimeterOverflowKeepsThePreviousReport();
    void numbersIgnoreTheLocale();
    void siteLink();
};

// Checks both halves of the default path: the controls the window first shows, and the report a
// click makes from them.
void TestWindowCommands::defaultsGiveTheReport() {
    TWindowFixture f;
    // The window's first display is what the report tool starts from.
    const TControlValues shown = f.form().ReadControls();
    const TControlValues first = FirstDisplayValues();
    QCOMPARE(QString::fromStdString(shown.Edit_BrickLong), QStringLiteral("250"));
    QCOMPARE(EngineLines(shown), EngineLines(first));
    // Every control, not a sample of them.
    QVERIFY2(shown == first, qPrintable(Differences(shown, first)));

    f.clickCalc();
    const QStringList lines = f.lines();
    // A default report has 27 lines, the last one empty; the indexed lines below pin the
    // perimeter, brick size, count and load.
    QCOMPARE(lines.size(), 27);
    QCOMPARE(lines, EngineLines(first));
    QCOMPARE(lines[0], QStringLiteral("Периметр ограждающих конструкций: 30 м"));
    QCOMPARE(lines[5], QStringLiteral("Размер кирпича: 0.25х0.12х0.065 м"));
    QCOMPARE(lines[9], QStringLiteral("Общее количество кирпича: 4639 шт"));
    QCOMPARE(lines[25], QStringLiteral("Нагрузка на фундамент от стен: 0.556 кг/см2"));
    QCOMPARE(lines[26], QString());
}

// A second click must replace the pane, not append to it: the size stays 27 and the text is
// unchanged.
void TestWindowCommands::secondClickReplacesTheReport() {
    TWindowFixture f;
    f.clickCalc();
    const QStringList first = f.lines();
    f.clickCalc();
    QCOMPARE(f.lines().size(), 27);
    QCOMPARE(f.lines(), first);
}

// Scrolls to the bottom and leaves a selection, then checks that the next report clears both and
// starts at the top.
void TestWindowCommands::newReportStartsAtTheTop() {
    TWindowFixture f;
    f.enterFullExample();
    f.clickCalc();
    auto* pane = f.get<QTextEdit>("RichEdit");
    QScrollBar* bar = pane->verticalScrollBar();
    // QTRY_VERIFY waits for layout to give the bar a range; the 39-line full example is long
    // enough to need one.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QTextCursor selection(pane->document());
    selection.movePosition(QTextCursor::End);
    // KeepAnchor from the end back three blocks makes a real selection over the tail of the
    // report.
    selection.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 3);
    pane->setTextCursor(selection);
    QVERIFY(pane->textCursor().hasSelection());

    // Changing the door count makes the next report differ: 2 doors of 1.6 m2 give the 3.2 m2
    // total checked below.
    f.type(f.spin("CSpinEdit_DoorCount"), QStringLiteral("2"));
    f.clickCalc();
    QCOMPARE(f.lines().value(12), QStringLiteral("Площадь двери: 1.6 м2"));
    QCOMPARE(f.lines().value(13), QStringLiteral("Общая площадь дверей: 3.2 м2"));
    QVERIFY(!pane->textCursor().hasSelection());
    QCOMPARE(pane->textCursor().position(), 0);
    QCOMPARE(bar->value(), bar->minimum());
}

// Return in a line edit, or in a count box's editor, runs the calculation itself; no clickCalc
// follows either key.
void TestWindowCommands::enterInAnEditAndACountBox() {
    TWindowFixture f;
    f.type(f.edit("Edit_h"), QStringLiteral("2"));
    QTest::keyClick(f.edit("Edit_h"), Qt::Key_Return);
    // Height 2 over the default 30 m perimeter gives 60 m2.
    QCOMPARE(f.lines().value(1), QStringLiteral("Площадь стен: 60 м2"));
    auto* count = f.spin("CSpinEdit_FrontCount");
    f.type(count, QStringLiteral("2"));
    f.type(f.edit("Edit_FrontWidth"), QStringLiteral("3"));
    f.type(f.edit("Edit_FrontLong"), QStringLiteral("2"));
    // The box must hold focus so that Return reaches its editor rather than another control.
    count->setFocus(Qt::TabFocusReason);
    QTest::keyClick(count->editor(), Qt::Key_Return);
    // Four lines more than the default 27: the gable block of count, single area, total area and a
    // blank line.
    QCOMPARE(f.lines().size(), 31);
    QCOMPARE(f.lines().value(3), QStringLiteral("Фронтоны: 2 шт"));
}

// While being edited the box reports its text unclamped, so 12345 reaches the report; leaving the
// box clamps it to 9999.
void TestWindowCommands::countTypedOutsideTheRangeIsUsedAsTyped() {
    TWindowFixture f;
    auto* count = f.spin("CSpinEdit_FrontCount");
    f.type(count, QStringLiteral("12345"));
    QTest::keyClick(count->editor(), Qt::Key_Return);
    QCOMPARE(f.lines().value(3), QStringLiteral("Фронтоны: 12345 шт"));
    QCOMPARE(count->text(), QStringLiteral("12345"));
    // The range is enforced once the focus leaves the box.
    f.edit("Edit_b")->setFocus(Qt::TabFocusReason);
    QCOMPARE(count->text(), QStringLiteral("9999"));
    f.clickCalc();
    QCOMPARE(f.lines().value(3), QStringLiteral("Фронтоны: 9999 шт"));
}

// Home then "-" turns 2 into -2, which the box accepts while it has focus.
void TestWindowCommands::negativeCountHidesItsSection() {
    TWindowFixture f;
    auto* count = f.spin("CSpinEdit_FrontCount");
    f.type(count, QStringLiteral("2"));
    f.type(f.edit("Edit_FrontWidth"), QStringLiteral("3"));
    f.type(f.edit("Edit_FrontLong"), QStringLiteral("2"));
    count->setFocus(Qt::TabFocusReason);
    QTest::keyClick(count->editor(), Qt::Key_Home);
    QTest::keyClicks(count->editor(), QStringLiteral("-"));
    QCOMPARE(count->text(), QStringLiteral("-2"));
    QTest::keyClick(count->editor(), Qt::Key_Return);
    const QStringList lines = f.lines();
    // No gable lines are written, yet the total is 84 rather than the default 90, so the negative
    // count still enters the sum.
    QCOMPARE(lines.size(), 27);
    QCOMPARE(lines[3], QStringLiteral("Общая площадь стен: 84 м2"));
}

// The full example must agree three ways: window, engine run on the same controls, and the stored
// golden report.
void TestWindowCommands::fullExampleMatchesTheEngine() {
    TWindowFixture f;
    f.enterFullExample();
    f.clickCalc();
    const QStringList lines = f.lines();
    QCOMPARE(lines.size(), 39);
    QCOMPARE(lines, EngineLines(f.form().ReadControls()));
    QCOMPARE(lines, GoldenLines(golden::kOpeningsExampleReport));
    // Typed with a decimal comma and a point, the controls hold what picking
    // the presets would have written, but for the texts as typed.
    TControlValues picked = golden::OpeningsExampleControls();
    picked.Edit_WindowWidth = "1,15";
    picked.ComboBox_Window = 0;
    picked.ComboBox_Door = 0;
    const TControlValues typed = f.form().ReadControls();
    QVERIFY2(typed == picked, qPrintable(Differences(typed, picked)));
}

// With CheckBox_WindowS ticked the windows are given as one total area: 10 m2 leaves 80 of the
// default 90, in 29 lines.
void TestWindowCommands::totalAreaSections() {
    TWindowFixture f;
    f.type(f.spin("CSpinEdit_WindowCount"), QStringLiteral("3"));
    auto* box = f.get<QCheckBox>("CheckBox_WindowS");
    // Clicks 6 px from the left at mid height, on the check indicator, rather than at the widget's
    // centre.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    f.type(f.edit("Edit_WindowS"), QStringLiteral("10"));
    f.clickCalc();
    QCOMPARE(f.lines().size(), 29);
    QCOMPARE(f.lines().mid(3, 3),
             (QStringList{"Общая площадь окон: 10 м2", "", "Общая площадь стен: 80 м2"}));
}

// An unreadable count is read as zero: the box is rewritten to "0" and no door lines appear,
// leaving 27.
void TestWindowCommands::unreadableCountReadsZeroAndFolds() {
    TWindowFixture f;
    auto* count = f.spin("CSpinEdit_DoorCount");
    f.type(count, QStringLiteral("3"));
    // Put an unreadable text in without a change event in between, as a
    // paste into a box with a validator-free edit can.
    const QSignalBlocker quiet(count);
    count->editor()->setText(QStringLiteral("3x"));
    f.clickCalc();
    QCOMPARE(count->text(), QStringLiteral("0"));
    QCOMPARE(f.lines().size(), 27);
}

// A leading blank, a decimal comma and a unit suffix are all accepted; the perimeter moves from 30
// to 31 m.
void TestWindowCommands::decimalCommaAndUnits() {
    TWindowFixture f;
    f.type(f.edit("Edit_b"), QStringLiteral(" 7,5 м"));
    f.type(f.edit("Edit_BrickHeight"), QStringLiteral("65,5мм"));
    f.clickCalc();
    QCOMPARE(f.lines().value(0), QStringLiteral("Периметр ограждающих конструкций: 31 м"));
    // "65,5мм" is read as millimetres, so 65.5 becomes 0.0655 m, as the default 65 shows as 0.065.
    QCOMPARE(f.lines().value(5), QStringLiteral("Размер кирпича: 0.25х0.12х0.0655 м"));
    // Every output number uses a point whatever was typed.
    for (const QString& line : f.lines()) {
        QVERIFY2(!line.contains(QLatin1Char(',')), qPrintable(line));
    }
}

// Each row names the edit, the text pasted into it, the report line to check and the text expected
// there.
void TestWindowCommands::longTextsAreReadWhole_data() {
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("shown");
    // Past the 32767 characters at which a plain line edit stops taking text.
    QTest::newRow("height after 40000 blanks")
        << QByteArray("Edit_h") << QString(40000, QLatin1Char(' ')) + QStringLiteral("5") << 1
        << QStringLiteral("Площадь стен: 150 м2");
    // 32767 blanks and a digit is one character past the plain limit.
    QTest::newRow("price after 32767 blanks")
        << QByteArray("Edit_BrickPrice") << QString(32767, QLatin1Char(' ')) + QStringLiteral("2")
        << 14 << QStringLiteral("Общая цена кирпича: 9278.35 р");
}

// Pastes through the clipboard, then types one more blank at the end; the length check shows the
// edit kept every character before the calculation reads it.
void TestWindowCommands::longTextsAreReadWhole() {
    QFETCH(QByteArray, edit);
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, shown);
    TWindowFixture f;
    QLineEdit* target = f.edit(edit);
    // Pasted, as such a text reaches an edit; and one more key typed after it.
    QApplication::clipboard()->setText(text);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_End);
    QTest::keyClick(target, ' ');
    QCOMPARE(target->text().size(), text.size() + 1);
    f.clickCalc();
    QCOMPARE(f.lines().value(line), shown);
}

// Each row gives control settings as name=text, the error box text, and the report lines left in
// the pane when the error stops the report.
void TestWindowCommands::arithmeticErrors_data() {
    QTest::addColumn<QStringList>("settings");  // control=text, in the order a user sets them
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("lines");
    // top is the default perimeter and wall area; areaBlock adds the total wall area block written
    // before the brick section.
    const QStringList top = {"Периметр ограждающих конструкций: 30 м", "Площадь стен: 90 м2", ""};
    const QStringList areaBlock = top + QStringList{"Общая площадь стен: 90 м2", ""};

    QTest::newRow("brick length 0") << QStringList{"Edit_BrickLong=0"} << kDivision << areaBlock;
    QTest::newRow("custom brick left at 0")
        << QStringList{"Edit_BrickLong=0", "Edit_BrickHeight=0"} << kDivision << areaBlock;
    QTest::newRow("length and width 0")
        << QStringList{"Edit_b=0", "Edit_a=0"} << kInvalid
        << QStringList{"Периметр ограждающих конструкций: 0 м", "Площадь стен: 0 м2", "",
                       "Общая площадь стен: 0 м2", ""};
    // 1e400 is beyond double range, and the error comes before any line is written.
    QTest::newRow("length 1e400") << QStringList{"Edit_b=1e400"} << kInvalid << QStringList{};
    QTest::newRow("wall area overflows")
        << QStringList{"Edit_h=1e307"} << kOverflow << QStringList{};
    // A 1e17 height gives a wall area too large to round, so only the perimeter line is written.
    QTest::newRow("wall area too large to round")
        << QStringList{"Edit_h=1e17"} << kInvalid << top.mid(0, 1);
    // Sizes of 1e200 multiply to 1e400 and overflow even after the count is set back to 0, after
    // the gable block is out.
    QTest::newRow("folded window overflows")
        << QStringList{"CSpinEdit_FrontCount=1",  "Edit_FrontWidth=2",
                       "Edit_FrontLong=3",        "CSpinEdit_WindowCount=1",
                       "Edit_WindowHeight=1e200", "Edit_WindowWidth=1e200",
                       "CSpinEdit_WindowCount=0"}
        << kOverflow
        << top + QStringList{"Фронтоны: 1 шт", "Площадь фронтона: 3 м2",
                             "Общая площадь фронтонов: 3 м2", ""};
    QTest::newRow("window area too large to round")
        << QStringList{"CSpinEdit_WindowCount=1", "Edit_WindowHeight=1e20", "Edit_WindowWidth=1"}
        << kInvalid << top + QStringList{"Окна: 1 шт"};
    QTest::newRow("door total too large to round")
        << QStringList{"CSpinEdit_DoorCount=1", "CheckBox_DoorS=1", "Edit_DoorS=1e17"} << kInvalid
        << top;
    // Areas this large are printed in exponent form, as 9E16 and 5E15.
    QTest::newRow("net area too large to round")
        << QStringList{"Edit_h=3e15", "CSpinEdit_FrontCount=1", "CheckBox_FrontS=1",
                       "Edit_FrontS=5e15"}
        << kInvalid
        << QStringList{"Периметр ограждающих конструкций: 30 м", "Площадь стен: 9E16 м2", "",
                       "Общая площадь фронтонов: 5E15 м2", ""};
    // Brick sizes of 1e-15 mm show as 1E-18 m, and the resulting count cannot be rounded.
    QTest::newRow("brick count too large to round")
        << QStringList{"Edit_BrickLong=1e-15", "Edit_BrickHeight=1e-15"} << kInvalid
        << areaBlock + QStringList{"Размер кирпича: 1E-18х0.12х1E-18 м", "Толщина стен: 0.5 кирп.",
                                   "Толщина раствора в кладке: 0.01 м", ""};
    // The text overflows while being read, so nothing is written.
    QTest::newRow("number too large to read")
        << QStringList{"Edit_a=2e4932"} << kOverflow << QStringList{};
}

// Applies the row's settings, runs the engine separately on the same controls, clicks under
// CaptureErrorBox, then undoes everything and expects a clean default report.
void TestWindowCommands::arithmeticErrors() {
    QFETCH(QStringList, settings);
    QFETCH(QString, message);
    QFETCH(QStringList, lines);
    TWindowFixture f;

    // Sets one control as a user would, and returns how to undo it.
    auto apply = [&f](const QString& setting) -> std::function<void()> {
        // Name is the text before the first '=', value everything after it.
        const QByteArray name = setting.section(QLatin1Char('='), 0, 0).toLatin1();
        const QString text = setting.section(QLatin1Char('='), 1);
        // A check box is toggled by a click, so the same click undoes it.
        if (name.startsWith("CheckBox_")) {
            auto* box = f.get<QCheckBox>(name);
            auto click = [box] {
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            };
            click();
            return click;
        }
        if (name.startsWith("CSpinEdit_")) {
            TCSpinEdit* spin = f.spin(name);
            const QString before = spin->text();
            f.type(spin, text);
            // Captures the fixture by reference; it outlives the undo list, which is used only
            // inside this test.
            return [&f, spin, before] { f.type(spin, before); };
        }
        QLineEdit* edit = f.edit(name);
        const QString before = edit->text();
        f.type(edit, text);
        return [&f, edit, before] { f.type(edit, before); };
    };
    QList<std::function<void()>> undo;
    for (const QString& setting : settings) {
        // Prepending runs undo steps in reverse order, which matters when a control is set twice:
        // the folded-window row restores WindowCount to 1 first, then to its original text.
        undo.prepend(apply(setting));
    }
    // The engine keeps the lines written before ArithmeticError, so its partial report can be
    // compared with the pane's.
    const QStringList engine = [&f] {
        TReportLines report;
        try {
            RunCalculation(ReadBrickInput(f.form().ReadControls()), report);
        } catch (const ArithmeticError&) {
        }
        QStringList l;
        for (const std::string& line : report.lines) {
            l << QString::fromStdString(line);
        }
        return l;
    }();

    const TShownBox box = CaptureErrorBox([&] { f.clickCalc(); });
    QVERIFY(box.shown);
    QCOMPARE(box.text, message);
    QCOMPARE(f.lines(), lines);
    // Rows with no expected lines skip the engine comparison.
    if (!lines.isEmpty()) {
        QCOMPARE(f.lines(), engine);  // one report path for the window and the engine
    }

    // The window stays usable: the next click starts afresh.
    for (const auto& step : undo) {
        step();
    }
    const TShownBox none = CaptureErrorBox([&] { f.clickCalc(); });
    QVERIFY(!none.shown);
    // After undoing, the report equals the one from the first-display values, so the failed run
    // left no state behind.
    QCOMPARE(f.lines(), EngineLines(FirstDisplayValues()));
}

// 1e308 plus 1e308 overflows the perimeter, the first value computed, and the pane keeps the
// earlier 27 lines.
void TestWindowCommands::perimeterOverflowKeepsThePreviousReport() {
    TWindowFixture f;
    f.clickCalc();
    const QStringList before = f.lines();
    QCOMPARE(before.size(), 27);
    f.type(f.edit("Edit_b"), QStringLiteral("1e308"));
    f.type(f.edit("Edit_a"), QStringLiteral("1e308"));
    const TShownBox box = CaptureErrorBox([&] { f.clickCalc(); });
    QCOMPARE(box.text, kOverflow);
    QCOMPARE(f.lines(), before);
}

// Under a Russian locale the C library's decimal point is a comma; the check proves the locale is
// active while the report still prints points.
void TestWindowCommands::numbersIgnoreTheLocale() {
    // Run under both the C and the Russian locale by CTest; Qt has set the C
    // library's locale from the environment.
    const QByteArray lang = qgetenv("LC_ALL");
    if (lang.startsWith("ru_RU")) {
        QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), QStringLiteral(","));
    }
    TWindowFixture f;
    f.clickCalc();
    QCOMPARE(f.lines().value(10), QStringLiteral("Общий вес кирпича: 16701.031 кг"));
    QCOMPARE(f.lines().value(7), QStringLiteral("Толщина раствора в кладке: 0.01 м"));
}

// Routes http links to the catcher, then checks the label's cursor and that one click opens one
// address.
void TestWindowCommands::siteLink() {
    TWindowFixture f;
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QWidget* link = f.get("LabelSite");
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);
    // Unset before any compare, since a failing QCOMPARE returns early and would leave the handler
    // pointing at a destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened[0].toString(),
             QStringLiteral("http://") + QString::fromUtf8(build::kSiteAddress) +
                 QStringLiteral(
                     "?utm_source=calc&utm_medium=win&utm_campaign=marvolt&utm_term=1.0.0.32"));
    // Opening the link leaves the report pane empty.
    QCOMPARE(f.lines(), QStringList());  // the pane is not touched
}

// Creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestWindowCommands)
#include "tst_window_commands.moc"
