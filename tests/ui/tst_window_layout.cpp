// The window as it first shows: every control, where the window opens, the
// tab order, the hints, the edits, the caption, the error box, the default
// button and the column's stacking.
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolTip>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "engine/form_data.h"
#include "engine/report.h"
#include "tests/ui/window_fixture.h"
#include "ui/build_config.h"
#include "ui/error_box.h"
#include "ui/hint_window.h"
#include "ui/hints.h"
#include "ui/layout_table.h"
#include "ui/link_label.h"
#include "ui/placement.h"
#include "ui/scroll_box.h"

using namespace brickcalc;
using namespace brickcalc::test;

namespace {

const QString kSite = QString::fromUtf8(build::kSiteAddress);
constexpr int kTextWidth = -1;  // labels that size themselves to their text

QString CaptionOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        return e->text();
    }
    if (auto* s = qobject_cast<TCSpinEdit*>(w)) {
        return s->text();
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        return c->currentText();
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        return b->text();
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        return g->title();
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        return l->text();
    }
    if (auto* t = qobject_cast<QTextEdit*>(w)) {
        return t->toPlainText();
    }
    return {};
}

// The control that has the focus: the nearest ancestor-or-self that is a
// control of the layout (the count boxes' inner edit is not one).
QString NamedFocus() {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (FindControlRow(w->objectName().toStdString()) != nullptr) {
            return w->objectName();
        }
    }
    return {};
}

// The edit inside a control: an edit itself, or a count box's own.
QLineEdit* EditOf(QWidget* control) {
    if (auto* spin = qobject_cast<TCSpinEdit*>(control)) {
        return spin->editor();
    }
    return qobject_cast<QLineEdit*>(control);
}

// Qt's own tool tip while it is on the screen, or null.
QLabel* ShownQtToolTip() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible()) {
            return qobject_cast<QLabel*>(w);
        }
    }
    return nullptr;
}

// WCAG 2's contrast of two colours, by its definition, set against the
// program's `ContrastRatio`; a mismatch is printed with both figures.
bool ContrastMatchesWcag(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    const double expected = (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    const double ratio = ContrastRatio(a, b);
    if (std::abs(ratio - expected) <= 1e-12 * expected) {
        return true;
    }
    qWarning("%s on %s: %.17g, by the definition %.17g", qPrintable(a.name()), qPrintable(b.name()),
             ratio, expected);
    return false;
}

}  // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT

  private slots:
    void keysAgreeWithTheFormTable_data();
    void keysAgreeWithTheFormTable();
    void controls_data();
    void controls();
    void listItems_data();
    void listItems();
    void windowGeometry();
    void siteLinkStaysWholeBesideTheScrollBar();
    void ownColoursReadOnTheirBackground_data();
    void ownColoursReadOnTheirBackground();
    void linkFollowsTheThemeItIsGiven();
    void contrastAsWcagDefinesIt_data();
    void contrastAsWcagDefinesIt();
    void contrastOfEveryGrey();
    void frameFitsTheScreen_data();
    void frameFitsTheScreen();
    void clientShrinksToTheArea_data();
    void clientShrinksToTheArea();
    void windowIsNeverNarrowerThanTheColumn();
    void linkColourAndUnderlineOnThemes_data();
    void linkColourAndUnderlineOnThemes();
    void linkUnderlineFollowsTheTheme();
    void tabOrderWalk();
    void hints_data();
    void hints();
    void hintTiming();
    void shortPauseOnlyWhileAHintShows_data();
    void shortPauseOnlyWhileAHintShows();
    void hintLooksAndSitsAsAToolTip_data();
    void hintLooksAndSitsAsAToolTip();
    void noHintOverAnOpenList();
    void everyEditKeepsALongText();
    void pastedLongTextIsReadWhole_data();
    void pastedLongTextIsReadWhole();
    void caption();
    void errorBoxText_data();
    void errorBoxText();
    void applicationTitle_data();
    void applicationTitle();
    void errorBoxShownAndWindowGoesOn();
    void enterIsTheDefaultButton_data();
    void enterIsTheDefaultButton();
    void enterOnPrintButtonPrints();
    void enterInThePaneDoesNothing();
    void groupsCloseUpAndColumnScrolls();
    void foldedGroupHidesItsRows();
    void widerWindowWidensOnlyThePane();
    void listsArePickOnly();
    void paneIsReadOnlyAndWraps();
};

// A row's key gives the objectName and kind; for an input control they are
// those of the form's control table, which the report tool's arguments and
// the window's reading go by.
void TestWindowLayout::keysAgreeWithTheFormTable_data() {
    QTest::addColumn<int>("row");
    const std::span<const TControlRow> rows = FormLayout();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QTest::newRow(std::string(rows[i].name).c_str()) << static_cast<int>(i);
    }
}

void TestWindowLayout::keysAgreeWithTheFormTable() {
    QFETCH(int, row);
    const TControlRow& r = FormLayout()[static_cast<std::size_t>(row)];
    QVERIFY(!r.key.empty());
    QCOMPARE(FindControlRow(r.key), &r);
    QCOMPARE(FindControlRow(r.name), &r);
    QCOMPARE(ControlName(r.key), r.name);
    QCOMPARE(ControlKind(r.key), r.kind);
    const TInputControl* input = FindFormControl(r.name);
    QCOMPARE(r.key.input().has_value(), input != nullptr);
    if (input == nullptr) {
        return;
    }
    QCOMPARE(*r.key.input(), input->id);
    const std::pair<TInputKind, TControlKind> kinds[] = {
        {TInputKind::Edit, TControlKind::Edit},
        {TInputKind::Count, TControlKind::SpinEdit},
        {TInputKind::Tick, TControlKind::CheckBox},
        {TInputKind::List, TControlKind::ComboBox},
    };
    for (const auto& [inputKind, controlKind] : kinds) {
        if (input->kind == inputKind) {
            QCOMPARE(r.kind, controlKind);
        }
    }
}

void TestWindowLayout::controls_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    auto row = [](const char* name, const char* cls, const char* parent, QRect r, const char* text,
                  bool enabled = true) {
        QTest::newRow(name) << QString::fromLatin1(cls) << QString::fromLatin1(parent) << r
                            << QString::fromUtf8(text) << enabled;
    };
    const char* L = "QLabel";
    const char* E = "QLineEdit";
    const char* S = "brickcalc::TCSpinEdit";
    const char* C = "QComboBox";
    auto label = [](int y) { return QRect(18, y, kTextWidth, 13); };
    auto unit = [](int y) { return QRect(308, y, 48, 13); };
    auto edit = [](int y) { return QRect(200, y, 102, 21); };
    auto spin = [](int y) { return QRect(200, y, 102, 22); };
    auto list = [](int y) { return QRect(200, y, 102, 19); };

    row("ScrollBox1", "brickcalc::TScrollBox", "FormCalc", {0, 0, 489, 537}, "");
    row("ScrollBox2", "brickcalc::TScrollBox", "FormCalc", {489, 0, 339, 537}, "");
    row("GroupBox1", "QGroupBox", "ScrollBox1", {5, 5, 479, 99},
        "Периметр ограждающих конструкций");
    row("GroupBox6", "QGroupBox", "ScrollBox1", {5, 104, 479, 265}, "Кирпич");
    row("GroupBox_Front", "QGroupBox", "ScrollBox1", {5, 369, 479, 42}, "Фронтоны");
    row("GroupBox_Window", "QGroupBox", "ScrollBox1", {5, 411, 479, 42}, "Оконные проемы");
    row("GroupBox_Door", "QGroupBox", "ScrollBox1", {5, 453, 479, 42}, "Дверные проемы");
    row("Panel1", "QFrame", "ScrollBox1", {5, 495, 479, 33}, "");

    row("Label2", L, "GroupBox1", label(18), "Длина строения");
    row("Edit_b", E, "GroupBox1", edit(15), "7");
    row("Label1", L, "GroupBox1", unit(18), "м");
    row("Label3", L, "GroupBox1", label(45), "Ширина строения");
    row("Edit_a", E, "GroupBox1", edit(42), "8");
    row("Label5", L, "GroupBox1", unit(45), "м");
    row("Label4", L, "GroupBox1", label(72), "Высота конструкции по углам");
    row("Edit_h", E, "GroupBox1", edit(69), "3");
    row("Label7", L, "GroupBox1", unit(72), "м");

    row("Label34", L, "GroupBox6", label(19), "Размеры");
    row("ComboBox_Brick", C, "GroupBox6", {80, 16, 222, 19}, "250*120*65 1 НФ (одинарный)");
    row("Label31", L, "GroupBox6", label(44), "Длина");
    row("Edit_BrickLong", E, "GroupBox6", edit(41), "250");
    row("Label29", L, "GroupBox6", unit(44), "мм");
    row("Label28", L, "GroupBox6", label(71), "Ширина");
    row("Edit_BrickWidth", E, "GroupBox6", edit(68), "120");
    row("Label30", L, "GroupBox6", unit(71), "мм");
    row("Label33", L, "GroupBox6", label(98), "Высота");
    row("Edit_BrickHeight", E, "GroupBox6", edit(95), "65");
    row("Label32", L, "GroupBox6", unit(98), "мм");
    row("Label6", L, "GroupBox6", label(125), "Вес");
    row("Edit_BrickWeight", E, "GroupBox6", edit(122), "3.6");
    row("Label37", L, "GroupBox6", unit(125), "кг");
    row("Label38", L, "GroupBox6", label(152), "Цена");
    row("Edit_BrickPrice", E, "GroupBox6", edit(149), "0");
    row("Label39", L, "GroupBox6", unit(152), "р");
    row("Bevel1", "QFrame", "GroupBox6", {18, 176, 284, 2}, "");
    row("Label35", L, "GroupBox6", label(187), "Толщина стен");
    row("ComboBox_WallThickness", C, "GroupBox6", list(184), "0,5");
    row("Label41", L, "GroupBox6", unit(187), "кирп.");
    row("Label36", L, "GroupBox6", label(212), "Толщина раствора в кладке");
    row("ComboBox_SolutionThickness", C, "GroupBox6", list(209), "10");
    row("Label40", L, "GroupBox6", unit(212), "мм");
    row("Label44", L, "GroupBox6", label(237), "Кладочная сетка");
    row("ComboBox_Masonrymesh", C, "GroupBox6", list(234), "Через 5 рядов");
    row("ImageBrick", L, "GroupBox6", {340, 16, 114, 114}, "");
    row("ImageWall", L, "GroupBox6", {340, 139, 114, 114}, "");

    row("Label13", L, "GroupBox_Front", label(18), "Количество фронтонов");
    row("CSpinEdit_FrontCount", S, "GroupBox_Front", spin(14), "0");
    row("Label12", L, "GroupBox_Front", unit(21), "шт");
    row("Label11", L, "GroupBox_Front", label(45), "Ширина фронтона");
    row("Edit_FrontWidth", E, "GroupBox_Front", edit(42), "0", false);
    row("Label9", L, "GroupBox_Front", unit(45), "м");
    row("Label8", L, "GroupBox_Front", label(72), "Высота фронтона");
    row("Edit_FrontLong", E, "GroupBox_Front", edit(69), "0", false);
    row("Label10", L, "GroupBox_Front", unit(72), "м");
    row("CheckBox_FrontS", "QCheckBox", "GroupBox_Front", {18, 98, 176, 17}, "Ввести общую площадь",
        false);
    row("Edit_FrontS", E, "GroupBox_Front", edit(96), "0", false);
    row("Label45", L, "GroupBox_Front", unit(99), "м2");

    row("Label19", L, "GroupBox_Window", label(17), "Количество окон");
    row("CSpinEdit_WindowCount", S, "GroupBox_Window", spin(14), "0");
    row("Label18", L, "GroupBox_Window", unit(18), "шт");
    row("Label26", L, "GroupBox_Window", label(44), "Размеры");
    row("ComboBox_Window", C, "GroupBox_Window", {80, 42, 222, 22}, "Свои размеры", false);
    row("Label14", L, "GroupBox_Window", label(72), "Ширина окна");
    row("Edit_WindowWidth", E, "GroupBox_Window", edit(70), "0", false);
    row("Label16", L, "GroupBox_Window", unit(73), "м");
    row("Label17", L, "GroupBox_Window", label(99), "Высота окна");
    row("Edit_WindowHeight", E, "GroupBox_Window", edit(97), "0", false);
    row("Label15", L, "GroupBox_Window", unit(100), "м");
    row("CheckBox_WindowS", "QCheckBox", "GroupBox_Window", {18, 126, 176, 17},
        "Ввести общую площадь", false);
    row("Edit_WindowS", E, "GroupBox_Window", edit(124), "0", false);
    row("Label42", L, "GroupBox_Window", unit(127), "м2");

    row("Label25", L, "GroupBox_Door", label(18), "Количество дверей");
    row("CSpinEdit_DoorCount", S, "GroupBox_Door", spin(14), "0");
    row("Label24", L, "GroupBox_Door", unit(18), "шт");
    row("Label27", L, "GroupBox_Door", label(45), "Размеры");
    row("ComboBox_Door", C, "GroupBox_Door", list(42), "Свои размеры", false);
    row("Label20", L, "GroupBox_Door", label(70), "Ширина двери");
    row("Edit_DoorWidth", E, "GroupBox_Door", edit(67), "0", false);
    row("Label22", L, "GroupBox_Door", unit(70), "м");
    row("Label23", L, "GroupBox_Door", label(97), "Высота двери");
    row("Edit_DoorHeight", E, "GroupBox_Door", edit(94), "0", false);
    row("Label21", L, "GroupBox_Door", unit(97), "м");
    row("CheckBox_DoorS", "QCheckBox", "GroupBox_Door", {18, 123, 176, 17}, "Ввести общую площадь",
        false);
    row("Edit_DoorS", E, "GroupBox_Door", edit(121), "0", false);
    row("Label43", L, "GroupBox_Door", unit(124), "м2");

    row("ButtonCalc", "QPushButton", "Panel1", {10, 8, 75, 25}, "Расчитать");
    row("ButtonPrint", "QPushButton", "Panel1", {95, 8, 75, 25}, "Печать");
    row("LabelSite", "brickcalc::TLinkLabel", "Panel1", {395, 13, kTextWidth, 13},
        build::kSiteAddress);

    row("RichEdit", "QTextEdit", "ScrollBox2", {0, 5, 334, 527}, "");
}

void TestWindowLayout::controls() {
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    TWindowFixture f;
    QWidget* w = f.get(QTest::currentDataTag());
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QVERIFY(w->parentWidget() != nullptr);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    if (rect.width() == kTextWidth) {
        rect.setWidth(QFontMetrics(w->font()).horizontalAdvance(text));
    }
    QCOMPARE(w->geometry(), rect);
    QCOMPARE(CaptionOf(w), text);
    QCOMPARE(w->isEnabled(), enabled);
}

void TestWindowLayout::listItems_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("index");
    for (const golden::TListItems& list : golden::kLists) {
        QStringList items;
        for (int i = 0; i < list.count; ++i) {
            items << FromUtf8(list.items[i]);
        }
        QTest::newRow(std::string(list.list).c_str()) << items << list.firstItem;
    }
}

void TestWindowLayout::listItems() {
    QFETCH(QStringList, items);
    QFETCH(int, index);
    TWindowFixture f;
    auto* list = f.get<QComboBox>(QTest::currentDataTag());
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) {
        shown << list->itemText(i);
    }
    QCOMPARE(shown, items);
    QCOMPARE(list->currentIndex(), index);
    QVERIFY(!list->isEditable());
    QCOMPARE(list->maxVisibleItems(), 8);
}

void TestWindowLayout::windowGeometry() {
    TWindowFixture f;
    QCOMPARE(f.form().size(), QSize(828, 537));
    // The designed place is kept on a screen the frame fits (CTest gives this
    // check the 1920 x 1080 screen the window is designed for).
    QVERIFY2(f.form().screen()->availableGeometry().contains(
                 QRect(QPoint(549, 309), f.form().frameGeometry().size())),
             "the screen is too small for the designed place");
    QCOMPARE(f.form().pos(), QPoint(549, 309));
    QCOMPARE(f.form().font().family(), QFontInfo(f.form().font()).family());
    QCOMPARE(f.form().font().pixelSize(), 11);
    QCOMPARE(f.get("RichEdit")->font().pixelSize(), 16);
    // The pane and the controls use the same face (Tahoma where it is installed).
    QCOMPARE(f.get("RichEdit")->font().family(), f.form().font().family());
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        QCOMPARE(QFontInfo(f.get("Edit_b")->font()).family(), QStringLiteral("Tahoma"));
    }
    // The first display: the focus in Edit_a with its text selected.
    QCOMPARE(NamedFocus(), QStringLiteral("Edit_a"));
    QCOMPARE(f.edit("Edit_a")->selectedText(), QStringLiteral("8"));
    QVERIFY(f.lines().isEmpty());
    QVERIFY(!f.get<TScrollBox>("ScrollBox1")->verticalBar()->isVisible());
    QCOMPARE(f.get<TScrollBox>("ScrollBox1")->stackHeight(), 528);
}

void TestWindowLayout::frameFitsTheScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("fitted");
    const QSize frame(830, 562);
    const QRect designed(QPoint(549, 309), frame);
    QTest::newRow("fits: designed place kept")
        << designed << QRect(0, 0, 1920, 1080) << designed.topLeft();
    QTest::newRow("touching both edges")
        << QRect(QPoint(1090, 518), frame) << QRect(0, 0, 1920, 1080) << QPoint(1090, 518);
    QTest::newRow("1366 x 768") << designed << QRect(0, 0, 1366, 768) << QPoint(536, 206);
    QTest::newRow("only too wide") << designed << QRect(0, 0, 1366, 1080) << QPoint(536, 309);
    QTest::newRow("only too low") << designed << QRect(0, 0, 1920, 768) << QPoint(549, 206);
    QTest::newRow("panel at the top")
        << QRect(QPoint(100, 0), frame) << QRect(0, 30, 1920, 1050) << QPoint(100, 30);
    QTest::newRow("panel at the left")
        << QRect(QPoint(0, 100), frame) << QRect(48, 0, 1872, 1080) << QPoint(48, 100);
    QTest::newRow("second screen")
        << QRect(QPoint(2469, 309), frame) << QRect(1920, 0, 1366, 768) << QPoint(2456, 206);
    // Larger than the area: the caption and the system menu stay reachable.
    QTest::newRow("larger than the area") << designed << QRect(0, 0, 800, 500) << QPoint(0, 0);
}

void TestWindowLayout::frameFitsTheScreen() {
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, fitted);
    QCOMPARE(FitFrame(frame, area), fitted);
    const QRect moved(fitted, frame.size());
    if (frame.width() <= area.width() && frame.height() <= area.height()) {
        QVERIFY(area.contains(moved));
    }
}

void TestWindowLayout::clientShrinksToTheArea_data() {
    QTest::addColumn<QSize>("designed");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("fitted");
    const QSize designed(828, 537);
    const QSize minimum(489, 0);
    const QMargins openbox(1, 21, 1, 1);
    QTest::newRow("fits: the designed size")
        << designed << openbox << QRect(0, 0, 1920, 1080) << minimum << designed;
    QTest::newRow("fits exactly") << designed << openbox << QRect(0, 0, 830, 559) << minimum
                                  << designed;
    // 1366 x 768 and 1024 x 768 at a scale of 1.5, a pixel kept in hand.
    QTest::newRow("1366 x 768 at 1.5")
        << designed << QMargins(1, 14, 1, 1) << QRect(0, 0, 909, 511) << minimum << QSize(828, 496);
    QTest::newRow("1024 x 768 at 1.5")
        << designed << QMargins(1, 14, 1, 1) << QRect(0, 0, 681, 511) << minimum << QSize(679, 496);
    QTest::newRow("a panel takes part of the height")
        << designed << openbox << QRect(0, 30, 1024, 500) << minimum << QSize(828, 478);
    QTest::newRow("no frame at all")
        << designed << QMargins() << QRect(0, 0, 800, 800) << minimum << QSize(800, 537);
    // Narrower than the column allows: the window keeps its least width and
    // the fit of its place keeps the caption on the screen.
    QTest::newRow("narrower than the least width")
        << designed << openbox << QRect(0, 0, 400, 300) << minimum << QSize(489, 278);
}

// The window is made smaller only where its frame would not fit the area,
// by the least that makes it fit, and never below its least size.
void TestWindowLayout::clientShrinksToTheArea() {
    QFETCH(QSize, designed);
    QFETCH(QMargins, margins);
    QFETCH(QRect, area);
    QFETCH(QSize, minimum);
    QFETCH(QSize, fitted);
    const QSize client = FitClient(designed, margins, area, minimum);
    QCOMPARE(client, fitted);
    const QRect frame(QPoint(0, 0), client.grownBy(margins));
    if (client.width() > minimum.width()) {
        QVERIFY(frame.width() <= area.width());
    }
    QVERIFY(frame.height() <= area.height());
    // Where the frame fits, a guess larger than the real frame shrinks the
    // window no further than the area asks.
    const QMargins guess = GuessedFrame(1.5);
    QVERIFY(guess.top() >= margins.top() && guess.left() >= margins.left());
}

// However narrow the user makes it, the window keeps the whole column: the
// site link, at the column's right, stays whole and inside the window.
void TestWindowLayout::windowIsNeverNarrowerThanTheColumn() {
    TWindowFixture f;
    auto* link = f.get<TLinkLabel>("LabelSite");
    const QRect whole = link->geometry();
    QCOMPARE(f.form().minimumWidth(), kColumnWidth);
    for (const int width : {828, 600, 489, 460, 300}) {
        f.form().resize(width, kFormClientSize.height());
        QCoreApplication::processEvents();
        QCOMPARE(f.form().width(), std::max(width, kColumnWidth));
        const QRect inWindow(link->mapTo(&f.form(), QPoint(0, 0)), link->size());
        QVERIFY2(f.form().rect().contains(inWindow),
                 qPrintable(QStringLiteral("at %1 the link lies at x %2 to %3")
                                .arg(width)
                                .arg(inWindow.left())
                                .arg(inWindow.right())));
        QCOMPARE(link->geometry(), whole);
        QCOMPARE(f.get("ScrollBox1")->width(), kColumnWidth);
    }
}

void TestWindowLayout::linkColourAndUnderlineOnThemes_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("link");
    QTest::addColumn<QColor>("expected");
    const QColor blue(Qt::blue);
    // Light themes: the design's blue, as drawn on the designed window.
    QTest::newRow("Fusion") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black)
                            << QColor(0x00, 0x00, 0xff) << blue;
    QTest::newRow("Adwaita") << QColor(0xf6, 0xf5, 0xf4) << QColor(0x2e, 0x34, 0x36)
                             << QColor(0x1b, 0x6a, 0xcb) << blue;
    QTest::newRow("Breeze") << QColor(0xef, 0xf0, 0xf1) << QColor(0x23, 0x26, 0x29)
                            << QColor(0x29, 0x80, 0xb9) << blue;
    // Dark themes: the theme's link colour falls short of 4.5:1 (Breeze
    // Dark's by a hair, 4.496), and the text colour is taken.
    QTest::newRow("Adwaita:dark") << QColor(0x32, 0x32, 0x32) << QColor(0xf0, 0xf0, 0xf0)
                                  << QColor(0x1b, 0x6a, 0xcb) << QColor(0xf0, 0xf0, 0xf0);
    QTest::newRow("Breeze Dark") << QColor(0x2a, 0x2e, 0x32) << QColor(0xfc, 0xfc, 0xfc)
                                 << QColor(0x1d, 0x99, 0xf3) << QColor(0xfc, 0xfc, 0xfc);
    QTest::newRow("dark with a light link") << QColor(Qt::black) << QColor(Qt::white)
                                            << QColor(0x4a, 0xa3, 0xff) << QColor(0x4a, 0xa3, 0xff);
}

// On every theme the link reads at 4.5:1; in any colour but the design's
// blue it is underlined, since it may then share the labels' colour.
void TestWindowLayout::linkColourAndUnderlineOnThemes() {
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QColor, link);
    QFETCH(QColor, expected);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Link, link);
    const QColor colour = LinkColour(p);
    QCOMPARE(colour, expected);
    QVERIFY(ContrastRatio(colour, window) >= kLinkContrast);
    QCOMPARE(LinkUnderlined(colour), expected != QColor(Qt::blue));
}

// The label itself: underlined on a dark theme, and not once the light one
// is back, when its whole font is the window's again.
void TestWindowLayout::linkUnderlineFollowsTheTheme() {
    TWindowFixture f;
    auto* link = f.get<TLinkLabel>("LabelSite");
    const QPalette before = QApplication::palette();
    QVERIFY(!link->font().underline());
    QCOMPARE(link->font(), f.form().font());
    QPalette p = before;
    p.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
    p.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
    p.setColor(QPalette::Link, QColor(0x1d, 0x99, 0xf3));
    QApplication::setPalette(p);
    QCoreApplication::processEvents();
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0xfc, 0xfc, 0xfc));
    QVERIFY(link->font().underline());
    QCOMPARE(link->font().family(), f.form().font().family());
    QCOMPARE(link->font().pixelSize(), f.form().font().pixelSize());
    QCOMPARE(link->width(), QFontMetrics(link->font()).horizontalAdvance(link->text()));
    QApplication::setPalette(before);
    QCoreApplication::processEvents();
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(!link->font().underline());
    QCOMPARE(link->font(), f.form().font());
}

void TestWindowLayout::tabOrderWalk() {
    TWindowFixture f;
    // Once round from Edit_a and back to it.
    QStringList expected;
    for (std::size_t i = 1; i <= std::size(golden::kTabOrder); ++i) {
        expected << FromUtf8(golden::kTabOrder[i % std::size(golden::kTabOrder)]);
    }
    QCOMPARE(NamedFocus(), QStringLiteral("Edit_a"));
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << NamedFocus();
    }
    QCOMPARE(visited, expected);
    // Entering an edit with the keyboard selects its whole text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(f.edit("Edit_b")->selectedText(), QStringLiteral("7"));
}

void TestWindowLayout::hints_data() {
    QTest::addColumn<QString>("hint");
    for (const golden::THint& hint : golden::kHints) {
        QTest::newRow(std::string(hint.control).c_str()) << FromUtf8(hint.text);
    }
}

void TestWindowLayout::hints() {
    QFETCH(QString, hint);
    TWindowFixture f;
    QCOMPARE(f.get(QTest::currentDataTag())->toolTip(), hint);
    // No other control has a hint.
    if (QByteArray(QTest::currentDataTag()) == "Edit_b") {
        QStringList hinted;
        for (QWidget* w : f.form().findChildren<QWidget*>()) {
            if (!w->toolTip().isEmpty()) {
                hinted << w->objectName();
            }
        }
        QCOMPARE(hinted.size(), static_cast<qsizetype>(std::size(golden::kHints)));
    }
}

void TestWindowLayout::hintTiming() {
    TWindowFixture f;
    QCOMPARE(Application->HintPause, 250);
    QCOMPARE(Application->HintHidePause, 5000);
    THintController& hints = f.form().Hints();
    QWidget* edit_b = f.get("Edit_b");
    QWidget* edit_h = f.get("Edit_h");

    QTest::mouseMove(edit_b, QPoint(10, 10));
    QTRY_VERIFY(hints.pauseTimer().isActive() || hints.shownFor() == edit_b);
    QCOMPARE(hints.pauseTimer().interval(), 250);
    QTRY_COMPARE_WITH_TIMEOUT(hints.shownFor(), edit_b, 3000);
    const THintWindow* hint = hints.hintWindow();
    QVERIFY(hint != nullptr);
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->text(), edit_b->toolTip());
    QVERIFY(hint->text().contains(QLatin1Char('\n')));
    QVERIFY(!QToolTip::isVisible());  // Qt's own tool tip stays away
    QVERIFY(hints.hideTimer().isActive());
    QCOMPARE(hints.hideTimer().interval(), 5000);
    // Below and right of the pointer, where a tool tip goes.
    const QPoint pointer = edit_b->mapToGlobal(QPoint(10, 10));
    QCOMPARE(hint->pos(), pointer + QPoint(2, 16));

    // On to another hinted control while the hint shows: at once.
    QTest::mouseMove(edit_h, QPoint(10, 10));
    QTRY_COMPARE_WITH_TIMEOUT(hints.shownFor(), edit_h, 3000);
    QCOMPARE(hints.pauseTimer().interval(), 0);
    QCOMPARE(hint->text(), edit_h->toolTip());
}

void TestWindowLayout::shortPauseOnlyWhileAHintShows_data() {
    QTest::addColumn<QString>("firstHint");
    QTest::addColumn<int>("pause");
    QTest::newRow("still shown") << "still shown" << 0;
    QTest::newRow("lingering over the gap") << "lingering over the gap" << 0;
    QTest::newRow("gone, the pointer left") << "gone, the pointer left" << 250;
    QTest::newRow("gone, timed out") << "gone, timed out" << 250;
    QTest::newRow("gone, clicked") << "gone, clicked" << 250;
    QTest::newRow("gone, key pressed") << "gone, key pressed" << 250;
}

// What becomes of Edit_b's hint before the pointer comes to Edit_h decides
// Edit_h's pause: the short one only while a hint is on the screen.
void TestWindowLayout::shortPauseOnlyWhileAHintShows() {
    QFETCH(QString, firstHint);
    QFETCH(int, pause);
    TWindowFixture f;
    THintController& hints = f.form().Hints();
    QWidget* edit_b = f.get("Edit_b");
    QWidget* edit_h = f.get("Edit_h");
    QWidget* pane = f.get("RichEdit");
    if (firstHint == QLatin1String("gone, timed out")) {
        Application->HintHidePause = 200;
    }

    QTest::mouseMove(pane, QPoint(20, 20));  // from a place without a hint
    QTest::mouseMove(edit_b, QPoint(10, 10));
    QTRY_COMPARE_WITH_TIMEOUT(hints.shownFor(), edit_b, 3000);
    if (firstHint == QLatin1String("lingering over the gap")) {
        // The group's background between two rows has no hint; the hint stays
        // for as long as crossing it takes.
        QTest::mouseMove(f.get("GroupBox1"), QPoint(8, 40));
        QVERIFY(hints.lingerTimer().isActive());
        QCOMPARE(hints.shownFor(), edit_b);
    } else if (firstHint == QLatin1String("gone, the pointer left")) {
        QTest::mouseMove(pane, QPoint(20, 20));
        QTRY_COMPARE(hints.shownFor(), nullptr);
        QVERIFY(!hints.hintWindow()->isVisible());
    } else if (firstHint == QLatin1String("gone, timed out")) {
        QTRY_COMPARE(hints.shownFor(), nullptr);
    } else if (firstHint == QLatin1String("gone, clicked")) {
        QTest::mouseClick(edit_b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(hints.shownFor(), nullptr);
    } else if (firstHint == QLatin1String("gone, key pressed")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(hints.shownFor(), nullptr);
    }
    QCOMPARE(hints.hintWindow()->isVisible(), pause == 0);

    QTest::mouseMove(edit_h, QPoint(10, 10));
    QTRY_COMPARE_WITH_TIMEOUT(hints.shownFor(), edit_h, 3000);
    QCOMPARE(hints.pauseTimer().interval(), pause);
    QCOMPARE(hints.hintWindow()->text(), edit_h->toolTip());
}

void TestWindowLayout::hintLooksAndSitsAsAToolTip_data() {
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QPoint>("pointer");
    // On the 1920 x 1080 screen of this check.
    QTest::newRow("mid-screen") << QByteArray("Edit_h") << QPoint(600, 400);
    QTest::newRow("right edge") << QByteArray("Edit_BrickWeight") << QPoint(1915, 400);
    QTest::newRow("bottom edge") << QByteArray("Edit_h") << QPoint(600, 1075);
    QTest::newRow("bottom right corner") << QByteArray("Edit_BrickWeight") << QPoint(1919, 1079);
}

// The hint window against Qt's own tool tip for the same text and pointer:
// the same place and size, the same pixels; and a window for output only.
void TestWindowLayout::hintLooksAndSitsAsAToolTip() {
    QFETCH(QByteArray, control);
    QFETCH(QPoint, pointer);
    TWindowFixture f;
    QWidget* hinted = f.get(control);
    const QString text = hinted->toolTip();

    THintWindow hint;
    hint.showFor(pointer, text, hinted);
    QVERIFY(QTest::qWaitForWindowExposed(&hint));
    QToolTip::showText(pointer, text, hinted);
    QLabel* tip = ShownQtToolTip();
    QVERIFY(tip != nullptr);

    QCOMPARE(hint.geometry(), tip->geometry());
    QVERIFY(hinted->screen()->geometry().contains(hint.geometry()));
    QCOMPARE(hint.text(), text);
    QCOMPARE(hint.textFormat(), Qt::PlainText);
    QCOMPARE(hint.font(), tip->font());
    for (const QPalette::ColorRole role : {QPalette::ToolTipBase, QPalette::ToolTipText}) {
        QCOMPARE(hint.palette().color(QPalette::Inactive, role),
                 tip->palette().color(QPalette::Inactive, role));
    }
    QCOMPARE(hint.margin(), tip->margin());
    QCOMPARE(hint.grab().toImage(), tip->grab().toImage());

    QCOMPARE(hint.windowType(), Qt::ToolTip);
    QVERIFY(hint.windowFlags().testFlag(Qt::WindowTransparentForInput));
    QVERIFY(hint.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));

    QToolTip::hideText();
    QTRY_VERIFY(ShownQtToolTip() == nullptr);
}

void TestWindowLayout::noHintOverAnOpenList() {
    TWindowFixture f;
    auto* list = f.get<QComboBox>("ComboBox_Brick");
    list->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(list, &enter);
    QVERIFY(!f.form().Hints().pauseTimer().isActive());
    QTest::qWait(400);
    QCOMPARE(f.form().Hints().shownFor(), nullptr);
    list->hidePopup();
}

void TestWindowLayout::everyEditKeepsALongText() {
    TWindowFixture f;
    // A number after 39,999 blanks: the count boxes read it as their count.
    const QString text = QString(39999, QLatin1Char(' ')) + QLatin1Char('1');
    QStringList cut;
    for (const TControlRow& row : FormLayout()) {
        if (row.kind != TControlKind::Edit && row.kind != TControlKind::SpinEdit) {
            continue;
        }
        QLineEdit* edit = EditOf(f.get(QByteArray(row.name.data(), qsizetype(row.name.size()))));
        QVERIFY(edit != nullptr);
        edit->setText(text);
        if (edit->text() != text) {
            cut << QString::fromUtf8(row.name.data(), qsizetype(row.name.size()));
        }
        QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(' '))));
}

void TestWindowLayout::pastedLongTextIsReadWhole_data() {
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readsAs");
    // Cut at 32,767 characters, the texts would be blanks alone: 0, and a
    // count box reset to "0".
    const QString blanks(39999, QLatin1Char(' '));
    QTest::newRow("Edit_b") << QByteArray("Edit_b") << blanks + QLatin1Char('7') << "7";
    QTest::newRow("Edit_h") << QByteArray("Edit_h") << blanks + QStringLiteral("2") << "2";
    QTest::newRow("CSpinEdit_FrontCount")
        << QByteArray("CSpinEdit_FrontCount") << blanks + QLatin1Char('2') << "2";
}

// A 40,000-character paste is kept whole, read whole by the calculation, and
// read by the engine's own rule: as the number it holds.
void TestWindowLayout::pastedLongTextIsReadWhole() {
    QFETCH(QByteArray, control);
    QFETCH(QString, text);
    QFETCH(QString, readsAs);
    QCOMPARE(text.size(), 40000);
    TWindowFixture f;
    QLineEdit* edit = EditOf(f.get(control));
    QApplication::clipboard()->setText(text);
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), text);

    TControlValues read = f.form().ReadControls();
    TControlValues typed = FirstDisplayValues();
    TControlValues pasted = FirstDisplayValues();
    auto field = [&control](TControlValues& values) -> std::string& {
        if (control == "Edit_b") {
            return values.Edit_b;
        }
        if (control == "Edit_h") {
            return values.Edit_h;
        }
        return values.CSpinEdit_FrontCount;
    };
    QCOMPARE(QString::fromStdString(field(read)), text);
    field(pasted) = text.toStdString();
    field(typed) = readsAs.toStdString();
    if (control == "CSpinEdit_FrontCount") {
        QCOMPARE(f.get("GroupBox_Front")->height(), 125);  // two gables: the group opens
    }

    f.clickCalc();
    QCOMPARE(f.lines(), EngineLines(pasted));
    QCOMPARE(f.lines(), EngineLines(typed));
    QCOMPARE(edit->text(), text);  // the calculation leaves the text alone
}

void TestWindowLayout::caption() {
    TWindowFixture f;
    // The test executable carries the build's version record, as the program does.
    QCOMPARE(f.form().windowTitle(), QStringLiteral("Калькулятор расчета количества кирпича ") +
                                         kSite.toUpper() + QStringLiteral(" версия 1.0.0.32"));
    QVERIFY(kSite.toUpper() != kSite);
}

void TestWindowLayout::errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Floating point overflow"
                            << "Floating point overflow.";
    QTest::newRow("cyrillic") << "Ошибка"
                              << "Ошибка.";
    QTest::newRow("digit") << "code 42"
                           << "code 42.";
    QTest::newRow("slash") << "a/"
                           << "a/.";
    QTest::newRow("point") << "Done."
                           << "Done.";
    QTest::newRow("bang") << "Stop!"
                          << "Stop!";
    QTest::newRow("paren") << "(x)"
                           << "(x)";
    QTest::newRow("blank") << "ends "
                           << "ends ";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("empty") << ""
                           << "";
}

void TestWindowLayout::errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

void TestWindowLayout::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/brickcalc"
                           << "brickcalc";
    QTest::newRow("upper") << "/opt/BRICKCALC"
                           << "Brickcalc";
    QTest::newRow("first dot") << "/x/Brick.Calc.exe"
                               << "Brick";
    QTest::newRow("mixed") << "/x/MyCalc.EXE"
                           << "Mycalc";
    QTest::newRow("cyrillic") << "/x/КИРПИЧ.bin"
                              << "Кирпич";
}

void TestWindowLayout::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TitleFromExecutable(path), title);
}

void TestWindowLayout::errorBoxShownAndWindowGoesOn() {
    TWindowFixture f;
    QCOMPARE(Application->Title, TitleFromExecutable(QCoreApplication::applicationFilePath()));
    QLineEdit* edit_b = f.edit("Edit_b");
    f.type(edit_b, QStringLiteral("2e4932"));
    const TShownBox box = CaptureErrorBox([&] { QTest::keyClick(edit_b, Qt::Key_Return); });
    QVERIFY(box.shown);
    QCOMPARE(box.count, 1);
    QCOMPARE(box.text, QStringLiteral("Floating point overflow."));
    QCOMPARE(box.title, Application->Title);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.modal);
    const QString rule(27, QLatin1Char('-'));
    QCOMPARE(box.copied, QStringList({rule, Application->Title, rule,
                                      QStringLiteral("Floating point overflow."), rule,
                                      QStringLiteral("OK"), rule, QString()})
                             .join(QLatin1Char('\n')));
    // The focus is back where it was, and the window goes on working.
    QTRY_COMPARE(NamedFocus(), QStringLiteral("Edit_b"));
    f.type(edit_b, QStringLiteral("7"));
    QTest::keyClick(edit_b, Qt::Key_Return);
    QCOMPARE(f.lines().size(), 27);
}

void TestWindowLayout::enterIsTheDefaultButton_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("edit") << "Edit_h";
    QTest::newRow("count box") << "CSpinEdit_DoorCount";
    QTest::newRow("closed list") << "ComboBox_Masonrymesh";
    QTest::newRow("check box") << "CheckBox_FrontS";
    QTest::newRow("calculate button") << "ButtonCalc";
}

void TestWindowLayout::enterIsTheDefaultButton() {
    QFETCH(QString, control);
    TWindowFixture f;
    if (control == QLatin1String("CheckBox_FrontS")) {
        f.type(f.spin("CSpinEdit_FrontCount"), QStringLiteral("1"));  // unfolds the group
    }
    QWidget* w = f.get(control.toLatin1().constData());
    QVERIFY(w->isEnabled());
    w->setFocus(Qt::TabFocusReason);
    QVERIFY(QApplication::focusWidget() != nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!f.lines().isEmpty());
    QCOMPARE(f.lines().first(), QStringLiteral("Периметр ограждающих конструкций: 30 м"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);  // the keypad's Enter too
    QVERIFY(!f.lines().isEmpty());
    // The focus stays where it was.
    QCOMPARE(NamedFocus(), control);
}

void TestWindowLayout::enterOnPrintButtonPrints() {
    // No printer is reachable in this test (see the CTest environment): the
    // print command's failure shows that Enter clicked ButtonPrint, and the
    // pane stays empty because the calculation did not run.
    TWindowFixture f;
    QWidget* print = f.get("ButtonPrint");
    print->setFocus(Qt::TabFocusReason);
    const TShownBox box = CaptureErrorBox([&] { QTest::keyClick(print, Qt::Key_Return); });
    QVERIFY(box.shown);
    QCOMPARE(box.text, QStringLiteral("There is no default printer currently selected."));
    QVERIFY(f.lines().isEmpty());
}

void TestWindowLayout::enterInThePaneDoesNothing() {
    TWindowFixture f;
    f.clickCalc();
    const QStringList before = f.lines();
    QCOMPARE(before.size(), 27);
    f.type(f.edit("Edit_b"), QStringLiteral("17"));
    QWidget* pane = f.get("RichEdit");
    pane->setFocus(Qt::TabFocusReason);
    const TShownBox box = CaptureErrorBox([&] {
        QTest::keyClick(pane, Qt::Key_Return);
        QTest::keyClick(pane, Qt::Key_Enter);
    });
    QVERIFY(!box.shown);
    QCOMPARE(f.lines(), before);
}

void TestWindowLayout::groupsCloseUpAndColumnScrolls() {
    TWindowFixture f;
    auto* column = f.get<TScrollBox>("ScrollBox1");
    QWidget* front = f.get("GroupBox_Front");
    QWidget* window = f.get("GroupBox_Window");
    QWidget* door = f.get("GroupBox_Door");
    QWidget* panel = f.get("Panel1");

    f.type(f.spin("CSpinEdit_FrontCount"), QStringLiteral("2"));
    QCOMPARE(front->height(), 125);
    QCOMPARE(window->y(), 5 + 99 + 265 + 125);
    QCOMPARE(panel->y(), 5 + 99 + 265 + 125 + 42 + 42);
    QVERIFY(column->verticalBar()->isVisible());  // 611 is taller than the column
    f.type(f.spin("CSpinEdit_WindowCount"), QStringLiteral("3"));
    f.type(f.spin("CSpinEdit_DoorCount"), QStringLiteral("1"));
    QCOMPARE(column->stackHeight(), 831);
    QVERIFY(column->verticalBar()->isVisible());
    for (QWidget* g : {f.get("GroupBox1"), f.get("GroupBox6"), front, window, door, panel}) {
        QCOMPARE(g->width(), 462);
    }

    // Scrolling moves the content; a taller window removes the bar and the
    // content returns to the top.
    column->verticalBar()->setValue(100);
    QCOMPARE(f.get("GroupBox1")->y(), 5 - 100);
    f.form().resize(828, 900);
    QTRY_VERIFY(!column->verticalBar()->isVisible());
    QCOMPARE(f.get("GroupBox1")->y(), 5);
    QCOMPARE(front->width(), 479);
    QCOMPARE(column->height(), 900);

    // Folding again closes the stack up.
    f.type(f.spin("CSpinEdit_WindowCount"), QStringLiteral("0"));
    QCOMPARE(window->height(), 42);
    QCOMPARE(door->y(), 5 + 99 + 265 + 125 + 42);
}

void TestWindowLayout::foldedGroupHidesItsRows() {
    TWindowFixture f;
    QWidget* width = f.get("Edit_FrontWidth");
    QWidget* count = f.get("CSpinEdit_FrontCount");
    QVERIFY(width->visibleRegion().isEmpty());
    QVERIFY(!count->visibleRegion().isEmpty());
    f.type(f.spin("CSpinEdit_FrontCount"), QStringLiteral("1"));
    QVERIFY(!width->visibleRegion().isEmpty());
}

void TestWindowLayout::widerWindowWidensOnlyThePane() {
    TWindowFixture f;
    f.form().resize(1200, 700);
    QTRY_COMPARE(f.get("RichEdit")->width(), 1200 - 489 - 5);
    QCOMPARE(f.get("ScrollBox1")->geometry(), QRect(0, 0, 489, 700));
    QCOMPARE(f.get("ScrollBox2")->geometry(), QRect(489, 0, 711, 700));
    QCOMPARE(f.get("RichEdit")->geometry(), QRect(0, 5, 706, 690));
    QCOMPARE(f.get("GroupBox1")->width(), 479);
}

void TestWindowLayout::listsArePickOnly() {
    TWindowFixture f;
    auto* list = f.get<QComboBox>("ComboBox_Brick");
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(list, QStringLiteral("zz"));
    QCOMPARE(list->count(), 7);
    QVERIFY(list->findText(QStringLiteral("zz")) < 0);
}

void TestWindowLayout::paneIsReadOnlyAndWraps() {
    TWindowFixture f;
    auto* pane = f.get<QTextEdit>("RichEdit");
    QVERIFY(pane->isReadOnly());
    QCOMPARE(pane->lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(!pane->verticalScrollBar()->isVisible());
    f.clickCalc();
    pane->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(pane, QStringLiteral("xyz"));
    QCOMPARE(f.lines().size(), 27);
    QVERIFY(!pane->toPlainText().contains(QStringLiteral("xyz")));
    // 39 lines of 16 px text are taller than the pane: the bar shows.
    f.enterFullExample();
    f.clickCalc();
    QCOMPARE(f.lines().size(), 39);
    QTRY_VERIFY(pane->verticalScrollBar()->isVisible());
}

// One window unfolds its group and the column's scroll bar comes, narrowing
// the column's stack: the site link moves left just enough to stay whole
// (its text at its full size), and goes back when the bar goes.
void TestWindowLayout::siteLinkStaysWholeBesideTheScrollBar() {
    TWindowFixture f;
    auto* link = f.get<TLinkLabel>("LabelSite");
    auto* column = f.get<TScrollBox>("ScrollBox1");
    const QRect designed = link->geometry();
    const QFont font = link->font();
    const int textWidth = QFontMetrics(link->font()).horizontalAdvance(link->text());
    QCOMPARE(designed.width(), textWidth);
    QVERIFY(!column->verticalBar()->isVisible());

    f.type(f.spin("CSpinEdit_WindowCount"), QStringLiteral("1"));
    QTRY_VERIFY(column->verticalBar()->isVisible());
    const QWidget* panel = link->parentWidget();
    QVERIFY2(designed.right() > panel->width() - 1, "the bar leaves room for the link");
    QCOMPARE(link->width(), textWidth);
    QCOMPARE(link->geometry().right(), panel->width() - 1);
    QCOMPARE(link->y(), designed.y());
    QCOMPARE(link->font(), font);

    f.type(f.spin("CSpinEdit_WindowCount"), QStringLiteral("0"));
    QTRY_VERIFY(!column->verticalBar()->isVisible());
    QCOMPARE(link->geometry(), designed);
}

void TestWindowLayout::ownColoursReadOnTheirBackground_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("the default light palette") << false;
    // GTK's Adwaita:dark as Qt's gtk3 theme hands it on: its link colour is
    // itself too dark on the window for text of the link's size.
    QTest::newRow("a dark palette") << true;
}

// Every text whose colour the program sets itself (the site link; the hints,
// which take the tool tip's colours) reads at 4.5:1 against the background it
// is drawn on; on a light window the link keeps the design's blue.
void TestWindowLayout::ownColoursReadOnTheirBackground() {
    QFETCH(bool, dark);
    TWindowFixture f;
    const QPalette before = QApplication::palette();
    if (dark) {
        QPalette p = before;
        p.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
        p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xec));
        p.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
        p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xec));
        p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xec));
        p.setColor(QPalette::Link, QColor(0x1b, 0x6a, 0xcb));
        QApplication::setPalette(p);
        // Qt hands a new application palette to the widgets through posted
        // events: until they are delivered the window still has the old one.
        QCoreApplication::processEvents();
        QCOMPARE(f.form().palette().color(QPalette::Window), p.color(QPalette::Window));
    }
    auto* link = f.get<TLinkLabel>("LabelSite");
    if (!dark) {
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }
    if (dark) {
        // So that the check reaches past the palette's own link colour.
        QVERIFY(ContrastRatio(QApplication::palette().color(QPalette::Link),
                              QApplication::palette().color(QPalette::Window)) < kLinkContrast);
    }
    QWidgetList checked;
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisibleTo(w->window()) ||
            !w->palette().isBrushSet(QPalette::Active, w->foregroundRole())) {
            continue;
        }
        // The background is the nearest one painted: the widget's own, or an
        // ancestor's, up to its window's.
        const QWidget* painted = w;
        while (!painted->autoFillBackground() && !painted->isWindow()) {
            painted = painted->parentWidget();
        }
        const QColor text = w->palette().color(w->foregroundRole());
        const QColor background = painted->palette().color(painted->backgroundRole());
        const double ratio = ContrastRatio(text, background);
        QVERIFY2(ratio >= kLinkContrast,
                 qPrintable(QStringLiteral("%1: %2 on %3 reads at %4:1")
                                .arg(w->objectName(), text.name(), background.name())
                                .arg(ratio, 0, 'f', 2)));
        checked << w;
    }
    QVERIFY(checked.contains(link));
    QApplication::setPalette(before);
}

// Where neither the design's blue nor the theme's link colour reads, the
// link takes the theme's text colour: the one of the theme now in force, not
// the one it took from the theme before.
void TestWindowLayout::linkFollowsTheThemeItIsGiven() {
    TWindowFixture f;
    auto* link = f.get<TLinkLabel>("LabelSite");
    const QPalette before = QApplication::palette();
    const auto dark = [&](QColor text) {
        QPalette p = before;
        p.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Link, QColor(0x1b, 0x6a, 0xcb));
        QApplication::setPalette(p);
        QCoreApplication::processEvents();
        return link->palette().color(QPalette::WindowText);
    };
    QCOMPARE(dark(QColor(0xee, 0xee, 0xec)), QColor(0xee, 0xee, 0xec));
    QCOMPARE(dark(QColor(0xff, 0xff, 0xff)), QColor(0xff, 0xff, 0xff));
    QApplication::setPalette(before);
    QCoreApplication::processEvents();
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

// The contrast that picks the link's colour is WCAG 2's, worked out here
// from its definition with the C library's pow: the program reckons the
// power its own way, and must land on the same ratios, to well below any
// difference that could move a colour across the 4.5:1 line.
void TestWindowLayout::contrastAsWcagDefinesIt_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("blue on the light window") << QColor(Qt::blue) << QColor(0xef, 0xef, 0xef);
    QTest::newRow("dark theme's link on its window")
        << QColor(0x1b, 0x6a, 0xcb) << QColor(0x32, 0x32, 0x32);
    QTest::newRow("dark theme's text on its window")
        << QColor(0xee, 0xee, 0xec) << QColor(0x32, 0x32, 0x32);
    QTest::newRow("just above the linear part") << QColor(11, 11, 11) << QColor(Qt::white);
    QTest::newRow("within the linear part") << QColor(10, 10, 10) << QColor(Qt::white);
    QTest::newRow("one channel each") << QColor(0xff, 0, 0) << QColor(0, 0x80, 0);
    QTest::newRow("sixteen-bit channels")
        << QColor::fromRgba64(12345, 54321, 33333) << QColor::fromRgba64(65535, 1, 40000);
    QTest::newRow("the same colour") << QColor(0x80, 0x40, 0xc0) << QColor(0x80, 0x40, 0xc0);
}

void TestWindowLayout::contrastAsWcagDefinesIt() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QVERIFY(ContrastMatchesWcag(a, b));
}

// Every grey of eight bits, against black and against white: the whole
// range of the power, at the steps a palette is usually given in.
void TestWindowLayout::contrastOfEveryGrey() {
    for (int level = 0; level < 256; ++level) {
        const QColor grey(level, level, level);
        QVERIFY2(ContrastMatchesWcag(grey, Qt::black), qPrintable(grey.name()));
        QVERIFY2(ContrastMatchesWcag(grey, Qt::white), qPrintable(grey.name()));
    }
}

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
