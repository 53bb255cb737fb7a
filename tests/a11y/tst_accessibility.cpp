// The window's accessible interfaces as Qt hands them to a platform bridge:
// every control's role, name and description against the layout table, the
// count boxes as spin buttons (their value, its writing, the editor that
// holds the focus), the lists, the pictures' names as the lists change, the
// link and the pane. Qt sends events to a bridge only while a reader
// listens, which no offscreen run has: the events, and the same interfaces
// over AT-SPI, are the business of tst_a11y_atspi.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QUrl>

#include <cmath>
#include <limits>

#include "engine/form_data.h"
#include "tests/a11y/expected.h"
#include "tests/ui/window_fixture.h"
#include "ui/layout_table.h"
#include "ui/version_text.h"

using namespace brickcalc;
using namespace brickcalc::test;

namespace {

QAccessibleInterface* Iface(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface == nullptr) {
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    }
    return iface;
}

QAccessible::Role RoleOf(TControlKind kind) {
    switch (kind) {
        case TControlKind::Edit:
        case TControlKind::RichEdit:
            return QAccessible::EditableText;
        case TControlKind::SpinEdit:
            return QAccessible::SpinBox;
        case TControlKind::ComboBox:
            return QAccessible::ComboBox;
        case TControlKind::CheckBox:
            return QAccessible::CheckBox;
        case TControlKind::Button:
            return QAccessible::Button;
        case TControlKind::LinkLabel:
            return QAccessible::Link;
        case TControlKind::Label:
        case TControlKind::UnitLabel:
            return QAccessible::StaticText;
        case TControlKind::Image:
            return QAccessible::Graphic;
        case TControlKind::Bevel:
            return QAccessible::Separator;
        case TControlKind::Panel:
            return QAccessible::Pane;
        case TControlKind::GroupBox:
            return QAccessible::Grouping;
        case TControlKind::ScrollBox:
            return QAccessible::Client;
    }
    return QAccessible::NoRole;
}

// Where the link's address goes instead of the desktop's browser.
class TUrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

  private slots:
    void everyControl_data();
    void everyControl();
    void inputNames_data();
    void inputNames();
    void countBoxIsOneSpinButton();
    void countValueWritesTheText_data();
    void countValueWritesTheText();
    void countValueFollowsTheText();
    void textIsWholeLines_data();
    void textIsWholeLines();
    void listNameAndValue();
    void listsArePickOnly();
    void pictureNamesFollowTheLists_data();
    void pictureNamesFollowTheLists();
    void linkAndButtons();
    void paneHoldsTheReport();
    void reportIsNoticed();
    void windowAndFrames();
};

void TestAccessibility::everyControl_data() {
    QTest::addColumn<QString>("control");
    for (const TControlRow& row : FormLayout()) {
        QTest::newRow(row.name.data()) << FromUtf8(row.name);
    }
}

void TestAccessibility::everyControl() {
    QFETCH(QString, control);
    TWindowFixture f;
    const TControlRow& row = *FindControlRow(control.toStdString());
    QWidget* w = f.get(control.toLatin1());
    QAccessibleInterface* iface = Iface(w);

    QCOMPARE(iface->role(), RoleOf(row.kind));
    QCOMPARE(iface->text(QAccessible::Name), a11y::ExpectedName(row));
    QCOMPARE(iface->text(QAccessible::Description), a11y::ExpectedDescription(row));
}

void TestAccessibility::inputNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("edit") << "Edit_b" << QStringLiteral("Длина строения, м");
    QTest::newRow("brick edit") << "Edit_BrickLong" << QStringLiteral("Длина кирпича, мм");
    QTest::newRow("count") << "CSpinEdit_DoorCount" << QStringLiteral("Количество дверей, шт");
    QTest::newRow("list") << "ComboBox_WallThickness" << QStringLiteral("Толщина стен, кирп.");
    QTest::newRow("list without unit") << "ComboBox_Door" << QStringLiteral("Размеры дверей");
    QTest::newRow("tick") << "CheckBox_FrontS" << QStringLiteral("Ввести общую площадь фронтонов");
    QTest::newRow("total area") << "Edit_WindowS"
                                << QStringLiteral("Ввести общую площадь окон, м2");
}

void TestAccessibility::inputNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    TWindowFixture f;
    QCOMPARE(Iface(f.get(control.toLatin1()))->text(QAccessible::Name), name);

    // No two inputs sound alike.
    QSet<QString> names;
    for (const TInputControl& input : FormControls()) {
        const QString said =
            Iface(f.get(QByteArray(input.name.data(), static_cast<qsizetype>(input.name.size()))))
                ->text(QAccessible::Name);
        QVERIFY2(!said.isEmpty() && !names.contains(said), qPrintable(said));
        names.insert(said);
    }
}

void TestAccessibility::countBoxIsOneSpinButton() {
    TWindowFixture f;
    TCSpinEdit* box = f.spin("CSpinEdit_WindowCount");
    QAccessibleInterface* spin = Iface(box);
    QAccessibleInterface* editor = Iface(box->editor());

    // The tree holds the box without its editor and arrows; the editor,
    // where the focus lands, answers as the same spin button.
    QCOMPARE(spin->childCount(), 0);
    QCOMPARE(spin->parent()->object(), box->parentWidget());
    QVERIFY(spin->parent()->indexOfChild(spin) >= 0);
    QCOMPARE(editor->parent()->object(), box->parentWidget());
    for (QAccessibleInterface* iface : {spin, editor}) {
        QCOMPARE(iface->role(), QAccessible::SpinBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Количество окон, шт"));
        QCOMPARE(iface->text(QAccessible::Description), box->toolTip());
        QVERIFY(!box->toolTip().isEmpty());
        QAccessibleValueInterface* value = iface->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 9999);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        QVERIFY(iface->textInterface() != nullptr);
        QVERIFY(iface->editableTextInterface() != nullptr);
    }

    box->setFocus(Qt::TabFocusReason);
    QVERIFY(editor->state().focused);
    QVERIFY(spin->state().focused);

    // The arrows' steps as actions, within the range.
    QAccessibleActionInterface* actions = editor->actionInterface();
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(box->text(), QStringLiteral("2"));
    QCOMPARE(f.get("ComboBox_Window")->isEnabled(), true);
    for (int i = 0; i < 3; ++i) {
        actions->doAction(QAccessibleActionInterface::decreaseAction());
    }
    QCOMPARE(box->text(), QStringLiteral("0"));
    QCOMPARE(f.get("ComboBox_Window")->isEnabled(), false);

    // Ticked total area: the box is disabled and takes nothing from outside.
    f.spin("CSpinEdit_DoorCount")->setText(QStringLiteral("1"));
    QTest::mouseClick(f.get<QCheckBox>("CheckBox_DoorS"), Qt::LeftButton, {}, QPoint(8, 8));
    QAccessibleInterface* doors = Iface(f.spin("CSpinEdit_DoorCount"));
    QVERIFY(doors->state().disabled);
    QVERIFY(!doors->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::increaseAction()));
    doors->valueInterface()->setCurrentValue(5);
    doors->editableTextInterface()->insertText(0, QStringLiteral("7"));
    QCOMPARE(f.spin("CSpinEdit_DoorCount")->text(), QStringLiteral("1"));
}

void TestAccessibility::countValueWritesTheText_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("open");
    QTest::newRow("three unfolds") << QVariant(3.0) << QStringLiteral("3") << true;
    QTest::newRow("over the range, kept as typed")
        << QVariant(12345) << QStringLiteral("12345") << true;
    QTest::newRow("negative, kept as typed") << QVariant(-2) << QStringLiteral("-2") << true;
    QTest::newRow("fraction rounds") << QVariant(2.6) << QStringLiteral("3") << true;
    QTest::newRow("zero folds") << QVariant(0) << QStringLiteral("0") << false;
    QTest::newRow("huge stays a 32-bit count")
        << QVariant(1e300) << QStringLiteral("2147483647") << true;
    QTest::newRow("not a number is ignored")
        << QVariant(std::numeric_limits<double>::quiet_NaN()) << QStringLiteral("5") << true;
    QTest::newRow("infinity is ignored")
        << QVariant(std::numeric_limits<double>::infinity()) << QStringLiteral("5") << true;
    QTest::newRow("text is ignored")
        << QVariant(QStringLiteral("abc")) << QStringLiteral("5") << true;
}

void TestAccessibility::countValueWritesTheText() {
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(bool, open);
    TWindowFixture f;
    TCSpinEdit* box = f.spin("CSpinEdit_FrontCount");
    box->setText(QStringLiteral("5"));
    Iface(box->editor())->valueInterface()->setCurrentValue(value);
    QCOMPARE(box->text(), text);
    // The count handler ran as for typing: the group is folded or open.
    QCOMPARE(f.get<QGroupBox>("GroupBox_Front")->height(), open ? kFrontOpenHeight : kFoldedHeight);
    QCOMPARE(f.get("Edit_FrontWidth")->isEnabled(), open);
}

void TestAccessibility::countValueFollowsTheText() {
    TWindowFixture f;
    TCSpinEdit* box = f.spin("CSpinEdit_WindowCount");
    QAccessibleInterface* spin = Iface(box);
    box->setText(QStringLiteral("$1F"));
    QCOMPARE(spin->valueInterface()->currentValue().toInt(), 31);
    QCOMPARE(spin->textInterface()->text(0, -1), QStringLiteral("$1F"));
    QCOMPARE(spin->text(QAccessible::Value), QStringLiteral("$1F"));

    // Asking for the value of a text that is no count reads 0 and leaves the
    // text alone: resetting it is the reading's, which the window's handler
    // does (a box of its own, without one, keeps the text).
    TCSpinEdit lone;
    lone.setText(QStringLiteral("12a"));
    QCOMPARE(Iface(&lone)->valueInterface()->currentValue().toInt(), 0);
    QCOMPARE(lone.text(), QStringLiteral("12a"));

    // Editing through the text interface is typing.
    spin->editableTextInterface()->replaceText(0, -1, QStringLiteral("4"));
    QCOMPARE(box->text(), QStringLiteral("4"));
    QVERIFY(f.get("ComboBox_Window")->isEnabled());
    spin->editableTextInterface()->deleteText(0, 1);
    QCOMPARE(box->text(), QStringLiteral("0"));  // an empty count shows "0" at once
    QVERIFY(!f.get("ComboBox_Window")->isEnabled());
}

void TestAccessibility::textIsWholeLines_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("one character") << "Edit_a" << QStringLiteral("8");
    QTest::newRow("brick length") << "Edit_BrickLong" << QStringLiteral("250");
    QTest::newRow("decimal point") << "Edit_BrickWeight" << QStringLiteral("3.6");
    QTest::newRow("count") << "CSpinEdit_WindowCount" << QStringLiteral("0");
    QTest::newRow("typed, long") << "Edit_h" << QStringLiteral("12345678901234567890,5 м");
}

void TestAccessibility::textIsWholeLines() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    TWindowFixture f;
    QWidget* w = f.get(control.toLatin1());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    }
    const int length = static_cast<int>(text.size());
    // The box and its editor answer alike.
    QList<QAccessibleInterface*> ifaces{Iface(w)};
    if (auto* box = qobject_cast<TCSpinEdit*>(w)) {
        ifaces << Iface(box->editor());
    }
    for (QAccessibleInterface* iface : ifaces) {
        QAccessibleTextInterface* t = iface->textInterface();
        QVERIFY(t != nullptr);
        QVERIFY(iface->editableTextInterface() != nullptr);
        QVERIFY(iface->state().editable);
        QCOMPARE(t->characterCount(), length);
        QCOMPARE(t->text(0, length), text);
        // One run of attributes over the whole line, asked at any offset.
        for (int offset : {0, length - 1, length}) {
            int start = -1;
            int end = -1;
            t->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, length);
        }
        // The line at any offset, and at the caret (AT-SPI's -2), is all of it.
        t->setCursorPosition(length / 2);
        for (int offset : {0, length - 1, -2}) {
            int start = -1;
            int end = -1;
            QCOMPARE(t->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), text);
            QCOMPARE(start, 0);
            QCOMPARE(end, length);
        }
    }
}

void TestAccessibility::listsArePickOnly() {
    TWindowFixture f;
    for (const TInputControl& input : FormControls()) {
        if (input.kind != TInputKind::List) {
            continue;
        }
        auto* list = f.get<QComboBox>(
            QByteArray(input.name.data(), static_cast<qsizetype>(input.name.size())));
        QAccessibleInterface* iface = Iface(list);
        QVERIFY2(!iface->state().editable, input.name.data());
        // The item shown is the list's selected text, whole.
        QAccessibleTextInterface* t = iface->textInterface();
        QCOMPARE(t->selectionCount(), 1);
        int start = -1;
        int end = -1;
        t->selection(0, &start, &end);
        QCOMPARE(t->text(start, end), list->currentText());
        QCOMPARE(start, 0);
        QVERIFY(iface->editableTextInterface() == nullptr);
    }
}

void TestAccessibility::listNameAndValue() {
    TWindowFixture f;
    auto* list = f.get<QComboBox>("ComboBox_Brick");
    QAccessibleInterface* iface = Iface(list);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Размеры кирпича"));
    QCOMPARE(iface->text(QAccessible::Value), FromUtf8(BrickItems()[1]));
    QCOMPARE(iface->textInterface()->text(0, -1), FromUtf8(BrickItems()[1]));
    QCOMPARE(iface->childCount(), 1);
    QCOMPARE(iface->child(0)->childCount(), static_cast<int>(BrickItems().size()));

    // An arrow key on the closed list picks the next item, preset and all.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(iface->text(QAccessible::Value), FromUtf8(BrickItems()[2]));
    QCOMPARE(iface->textInterface()->text(0, -1), FromUtf8(BrickItems()[2]));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Размеры кирпича"));
    QCOMPARE(f.edit("Edit_BrickHeight")->text(), QStringLiteral("88"));

    // Its press opens the drop-down, and again closes it.
    QVERIFY(!iface->state().expanded);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(list->view()->isVisible());
    QVERIFY(iface->state().expanded);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!list->view()->isVisible());
}

void TestAccessibility::pictureNamesFollowTheLists_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("name");
    QTest::newRow("brick 6") << "ComboBox_Brick"
                             << "ImageBrick" << 6
                             << QStringLiteral("Кирпич: 250*120*138 (силикатный 3х пустотный)");
    QTest::newRow("own brick, no picture") << "ComboBox_Brick"
                                           << "ImageBrick" << 0 << QStringLiteral("Кирпич");
    QTest::newRow("wall 2") << "ComboBox_WallThickness"
                            << "ImageWall" << 3 << QStringLiteral("Толщина стен: 2 кирп.");
    QTest::newRow("wall 2,5, no picture") << "ComboBox_WallThickness"
                                          << "ImageWall" << 4 << QStringLiteral("Толщина стен");
}

void TestAccessibility::pictureNamesFollowTheLists() {
    QFETCH(QString, list);
    QFETCH(QString, image);
    QFETCH(int, item);
    QFETCH(QString, name);
    TWindowFixture f;
    auto* box = f.get<QComboBox>(list.toLatin1());
    auto* picture = f.get<QLabel>(image.toLatin1());
    // Picked with the keys on the closed list, as a keyboard user does.
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < item; ++i) {
        QTest::keyClick(box, Qt::Key_Down);
    }
    QCOMPARE(box->currentIndex(), item);
    QCOMPARE(picture->pixmap().isNull(), name.indexOf(QLatin1Char(':')) < 0);
    QCOMPARE(Iface(picture)->text(QAccessible::Name), name);
}

void TestAccessibility::linkAndButtons() {
    TWindowFixture f;
    QAccessibleInterface* link = Iface(f.get("LabelSite"));
    const QString address = a11y::SiteLink();
    QVERIFY(address.startsWith(QStringLiteral("http://")));
    QCOMPARE(link->text(QAccessible::Description), address);
    QCOMPARE(link->text(QAccessible::Value), address);
    QVERIFY(link->state().linked);
    QVERIFY(!link->state().focusable);  // as on the screen: reached by the pointer or a reader

    // Pressed by its action, the link opens the address as a click does.
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened[0].toString(), address);

    // The calculate button's press is a click.
    QAccessibleInterface* calc = Iface(f.get("ButtonCalc"));
    QCOMPARE(calc->text(QAccessible::Name), QStringLiteral("Расчитать"));
    calc->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(f.lines().size(), 27);
}

void TestAccessibility::paneHoldsTheReport() {
    TWindowFixture f;
    auto* pane = f.get<QTextEdit>("RichEdit");
    QAccessibleInterface* iface = Iface(pane);
    QVERIFY(iface->state().readOnly);
    QVERIFY(iface->state().multiLine);
    QVERIFY(iface->state().focusable);
    QCOMPARE(iface->textInterface()->characterCount(), 0);
    f.clickCalc();
    QCOMPARE(f.lines().size(), 27);
    QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()),
             f.lines().join(QLatin1Char('\n')));
}

void TestAccessibility::reportIsNoticed() {
    TWindowFixture f;
    auto* pane = f.get<QTextEdit>("RichEdit");
    QCOMPARE(Iface(pane)->text(QAccessible::Name), QStringLiteral("Результат расчета"));
    // Made for assistive technology only, and as well for one that comes
    // after the window: here a screen reader starts once the window is up.
    QVERIFY(pane->findChildren<QWidget*>(QStringLiteral("ReportNotice")).isEmpty());
    QAccessible::setActive(true);
    const QList<QWidget*> notices = pane->findChildren<QWidget*>(QStringLiteral("ReportNotice"));
    QCOMPARE(notices.size(), 1);
    // A reader that stops and starts again finds the same one notice.
    QAccessible::setActive(false);
    QAccessible::setActive(true);
    QCOMPARE(pane->findChildren<QWidget*>(QStringLiteral("ReportNotice")).size(), 1);
    QWidget* notice = notices.first();
    QAccessibleInterface* iface = Iface(notice);
    QCOMPARE(iface->role(), QAccessible::Notification);
    // In the tree at its index in the pane, and never drawn or focused.
    QCOMPARE(iface->parent()->object(), pane);
    QCOMPARE(iface->parent()->child(iface->parent()->indexOfChild(iface)), iface);
    QVERIFY(notice->size().isEmpty());
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
    QVERIFY(!notice->isVisible());

    // Each calculation brings it up again, with the report's first line,
    // and the focus stays where it is.
    pane->setFocus(Qt::TabFocusReason);
    QWidget* focused = QApplication::focusWidget();
    QAccessibleActionInterface* calc = Iface(f.get("ButtonCalc"))->actionInterface();
    for (const char* length : {"7", "10"}) {
        f.edit("Edit_b")->setText(QString::fromLatin1(length));
        notice->hide();
        calc->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Результат расчета"));
        QCOMPARE(iface->text(QAccessible::Description), f.lines().first());
        QCOMPARE(QApplication::focusWidget(), focused);
    }
}

void TestAccessibility::windowAndFrames() {
    TWindowFixture f;
    QAccessibleInterface* window = Iface(&f.form());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), f.form().windowTitle());
    // A line lends no group caption: it has no name.
    QCOMPARE(Iface(f.get("Bevel1"))->text(QAccessible::Name), QString());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
