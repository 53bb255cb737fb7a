// Presets, pictures and the three states of the optional groups, driven
// through the window as a user drives it.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

#include "engine/form_data.h"
#include "engine/form_model.h"
#include "tests/ui/window_fixture.h"
#include "ui/layout_table.h"

using namespace brickcalc;
using namespace brickcalc::test;

namespace {

// Picks an item from the list's drop-down with the mouse, as a user does.
void Pick(QComboBox* list, int index) {
    // Opening the popup and clicking the item's rectangle makes the list emit the signals a user's
    // choice emits, which setCurrentIndex alone would not. The QTRY waits let the popup finish
    // showing before the click and finish hiding before the check.
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QRect item = view->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!view->isVisible());
    // Confirms the click landed on the intended row; a miscomputed rectangle would otherwise pick
    // a neighbour without any failure.
    QCOMPARE(list->currentIndex(), index);
}

// The picture a box should show: picture `index` of `list` over white.
QImage Expected(const TImageList& list, int index) {
    // QImage equality compares size, format and pixels, so the canvas size and format here must
    // match what Shown converts the label's pixmap to. A smaller picture leaves white around it
    // and a larger one is clipped.
    QImage expected(114, 114, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    QPainter p(&expected);
    // Drawing at the origin over a white fill turns every transparent part of the picture white.
    p.drawImage(0, 0, list.picture(index));
    return expected;
}

// Returns a null QImage when the label has no pixmap, so comparing with QImage() tests for "no
// picture". Converting to the same premultiplied format as Expected makes the comparison pixel by
// pixel instead of failing on format alone.
QImage Shown(QLabel* box) {
    const QPixmap pixmap = box->pixmap();
    return pixmap.isNull() ? QImage()
                           : pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

// Each slot builds its own TWindowFixture, so no test sees another's typed texts or picks. Each
// _data slot feeds rows to the slot of the same name without the suffix.
class TestWindowPresets : public QObject {
    Q_OBJECT

  private slots:
    void brickPresets_data();
    void brickPresets();
    void customBrickKeepsTypedSizes();
    void wallPictures_data();
    void wallPictures();
    void windowPresets_data();
    void windowPresets();
    void doorPresets_data();
    void doorPresets();
    void groupStates_data();
    void groupStates();
    void typedTextsSurviveFoldingAndTicking();
    void unreadableCountFoldsAtOnce();
    void imageListsBuiltOnce();
    void widgetsShowTheModelsState();
};

// One row per golden brick preset, named after it. The four fields are length, width, height and
// weight, in the order brickPresets reads the edits back.
void TestWindowPresets::brickPresets_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("picture");
    for (const golden::TBrickPreset& p : golden::kBrickPresets) {
        // The std::string temporary lives until the end of the full expression, so the pointer
        // newRow receives stays valid for the whole call.
        QTest::newRow(std::string(p.name).c_str())
            << p.item
            << QStringList{FromUtf8(p.length), FromUtf8(p.width), FromUtf8(p.height),
                           FromUtf8(p.weight)}
            << p.picture;
    }
}

void TestWindowPresets::brickPresets() {
    QFETCH(int, item);
    QFETCH(QStringList, fields);
    QFETCH(int, picture);
    TWindowFixture f;
    // The price is typed to prove a preset never touches it, and 999 in the length to prove the
    // preset overwrites what was there.
    f.type(f.edit("Edit_BrickPrice"), QStringLiteral("12,5"));
    f.type(f.edit("Edit_BrickLong"), QStringLiteral("999"));
    Pick(f.get<QComboBox>("ComboBox_Brick"), item);
    const QStringList shown = {f.edit("Edit_BrickLong")->text(), f.edit("Edit_BrickWidth")->text(),
                               f.edit("Edit_BrickHeight")->text(),
                               f.edit("Edit_BrickWeight")->text()};
    QCOMPARE(shown, fields);
    QCOMPARE(f.edit("Edit_BrickPrice")->text(), QStringLiteral("12,5"));  // never touched
    auto* box = f.get<QLabel>("ImageBrick");
    // The box must show exactly the row's picture index over white, pixel for pixel.
    QCOMPARE(Shown(box), Expected(f.form().ImageListBrick(), picture));
    // White where the art is transparent: the top-left corner of every picture.
    QCOMPARE(Shown(box).pixelColor(0, 0), QColor(Qt::white));
    // For item 6 the test also picks item 5 and expects an identical image.
    if (item == 6) {
        // The modular and the silicate brick share one picture.
        const QImage silicate = Shown(box);
        Pick(f.get<QComboBox>("ComboBox_Brick"), 5);
        QCOMPARE(Shown(box), silicate);
    }
}

// Item 0 is the custom entry: picking it keeps whatever the size edits hold and clears the
// picture. Picking a preset overwrites all four sizes.
void TestWindowPresets::customBrickKeepsTypedSizes() {
    TWindowFixture f;
    auto* list = f.get<QComboBox>("ComboBox_Brick");
    auto* box = f.get<QLabel>("ImageBrick");
    // At start a preset is selected and a picture shown, so the later null check proves the custom
    // pick removed it.
    QVERIFY(!box->pixmap().isNull());
    f.type(f.edit("Edit_BrickHeight"), QStringLiteral("71"));
    Pick(list, 0);
    QCOMPARE(f.edit("Edit_BrickLong")->text(), QStringLiteral("250"));
    QCOMPARE(f.edit("Edit_BrickHeight")->text(), QStringLiteral("71"));
    QCOMPARE(f.edit("Edit_BrickWeight")->text(), QStringLiteral("3.6"));
    // The defaults 250 and 3.6 and the typed 71 all survive the custom pick.
    QVERIFY(box->pixmap().isNull());
    // Typing does not change the list; picking a preset afterwards overwrites.
    f.type(f.edit("Edit_BrickLong"), QStringLiteral("300"));
    // Typing a size while custom is selected leaves the list where it is.
    QCOMPARE(list->currentIndex(), 0);
    // Preset 4 then replaces the typed 300 with 250 and sets width 85.
    Pick(list, 4);
    QCOMPARE(f.edit("Edit_BrickLong")->text(), QStringLiteral("250"));
    QCOMPARE(f.edit("Edit_BrickWidth")->text(), QStringLiteral("85"));
    f.type(f.edit("Edit_BrickWidth"), QStringLiteral("90"));
    // Editing a size after a preset does not move the list back to custom either.
    QCOMPARE(list->currentIndex(), 4);
}

// Items 0 to 3 show the picture of the same index; item 4 has none.
void TestWindowPresets::wallPictures_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("picture");  // -1: none
    QTest::newRow("0,5") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("1,5") << 2 << 2;
    QTest::newRow("2") << 3 << 3;
    QTest::newRow("2,5") << 4 << -1;
}

void TestWindowPresets::wallPictures() {
    QFETCH(int, item);
    QFETCH(int, picture);
    TWindowFixture f;
    auto* list = f.get<QComboBox>("ComboBox_WallThickness");
    auto* box = f.get<QLabel>("ImageWall");
    // Before any pick the wall box already shows picture 0.
    QCOMPARE(Shown(box), Expected(f.form().ImageListWall(), 0));
    Pick(list, item);
    // For the item without a picture, picking item 1 afterwards must bring a picture back, so
    // clearing is not sticky.
    if (picture < 0) {
        QVERIFY(box->pixmap().isNull());
        Pick(list, 1);  // and another item shows a picture again
        QCOMPARE(Shown(box), Expected(f.form().ImageListWall(), 1));
    } else {
        QCOMPARE(Shown(box), Expected(f.form().ImageListWall(), picture));
    }
}

// The custom row expects the typed 3,3 and 4,4 to remain; each preset row expects its golden
// sizes.
void TestWindowPresets::windowPresets_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::newRow("custom") << 0 << "3,3"
                            << "4,4";
    for (const golden::TWindowPreset& p : golden::kWindowPresets) {
        QTest::newRow(std::to_string(p.item).c_str())
            << p.item << FromUtf8(p.width) << FromUtf8(p.height);
    }
}

void TestWindowPresets::windowPresets() {
    QFETCH(int, item);
    QFETCH(QString, width);
    QFETCH(QString, height);
    TWindowFixture f;
    // A count of 1 opens the window group, which enables the size edits that are typed into next.
    f.type(f.spin("CSpinEdit_WindowCount"), QStringLiteral("1"));
    f.type(f.edit("Edit_WindowWidth"), QStringLiteral("3,3"));
    f.type(f.edit("Edit_WindowHeight"), QStringLiteral("4,4"));
    // For the custom row the list first moves to preset 2, which overwrites the sizes, and the
    // texts are retyped. The final pick of item 0 is then a real change of selection that must
    // keep them.
    if (item == 0) {
        Pick(f.get<QComboBox>("ComboBox_Window"), 2);
        f.type(f.edit("Edit_WindowWidth"), QStringLiteral("3,3"));
        f.type(f.edit("Edit_WindowHeight"), QStringLiteral("4,4"));
    }
    Pick(f.get<QComboBox>("ComboBox_Window"), item);
    QCOMPARE(f.edit("Edit_WindowWidth")->text(), width);
    QCOMPARE(f.edit("Edit_WindowHeight")->text(), height);
}

// Rows are named by door width; the custom row expects the typed sizes to stay.
void TestWindowPresets::doorPresets_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::newRow("custom") << 0 << "2,2"
                            << "1,1";
    for (const golden::TDoorPreset& p : golden::kDoorPresets) {
        QTest::newRow(std::string(p.width).c_str())
            << p.item << FromUtf8(p.height) << FromUtf8(p.width);
    }
}

void TestWindowPresets::doorPresets() {
    QFETCH(int, item);
    QFETCH(QString, height);
    QFETCH(QString, width);
    TWindowFixture f;
    // A count of 2 opens the door group so its list and size edits are enabled.
    f.type(f.spin("CSpinEdit_DoorCount"), QStringLiteral("2"));
    // For custom, preset 3 is picked first, so the final pick of 0 changes the selection.
    if (item == 0) {
        Pick(f.get<QComboBox>("ComboBox_Door"), 3);
    }
    // The sizes are typed after any earlier pick. The final pick must then keep them for custom
    // and overwrite them for a preset.
    f.type(f.edit("Edit_DoorHeight"), QStringLiteral("2,2"));
    f.type(f.edit("Edit_DoorWidth"), QStringLiteral("1,1"));
    Pick(f.get<QComboBox>("ComboBox_Door"), item);
    QCOMPARE(f.edit("Edit_DoorHeight")->text(), height);
    QCOMPARE(f.edit("Edit_DoorWidth")->text(), width);
}

// A sequence of user actions on one optional group, then its state:
//   "=T"  select the count box's text and type T
//   "+"   press Up in the count box,  "-" press Down
//   "H-"  press Home and type "-" (turns 5 into -5)
//   "tick" click the total-area box
//   "leave" move the focus out of the count box
void TestWindowPresets::groupStates_data() {
    // The group name is spliced into widget object names, so it must be Front, Window or Door
    // exactly.
    QTest::addColumn<QString>("group");  // Front, Window or Door
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("count");  // count box text afterwards
    QTest::addColumn<QString>("state");  // folded, pieces or total

    QTest::newRow("front 0 to 3") << "Front" << QStringList{"=3"} << "3"
                                  << "pieces";
    QTest::newRow("front 3 to 5") << "Front" << QStringList{"=3", "=5"} << "5"
                                  << "pieces";
    QTest::newRow("front 5 to 0") << "Front" << QStringList{"=5", "=0"} << "0"
                                  << "folded";
    QTest::newRow("front up arrow") << "Front" << QStringList{"+"} << "1"
                                    << "pieces";
    QTest::newRow("front down to 0") << "Front" << QStringList{"+", "-"} << "0"
                                     << "folded";
    QTest::newRow("front tick") << "Front" << QStringList{"=2", "tick"} << "2"
                                << "total";
    QTest::newRow("front untick") << "Front" << QStringList{"=2", "tick", "tick"} << "2"
                                  << "pieces";
    QTest::newRow("window tick") << "Window" << QStringList{"=4", "tick"} << "4"
                                 << "total";
    QTest::newRow("window untick") << "Window" << QStringList{"=4", "tick", "tick"} << "4"
                                   << "pieces";
    QTest::newRow("door tick") << "Door" << QStringList{"=1", "tick"} << "1"
                               << "total";
    QTest::newRow("door 7 then 0") << "Door" << QStringList{"=7", "=0"} << "0"
                                   << "folded";
    // A count that is not a number shows 0 and folds the group.
    QTest::newRow("window unreadable") << "Window" << QStringList{"=3", "=abc"} << "0"
                                       << "folded";
    // A negative count leaves the group open while the focus stays in the box. Leaving clamps it
    // to 0 and folds the group.
    QTest::newRow("door negative stays open") << "Door" << QStringList{"=5", "H-"} << "-5"
                                              << "pieces";
    QTest::newRow("door negative folds on leave")
        << "Door" << QStringList{"=5", "H-", "leave"} << "0"
        << "folded";
    // Leaving the box turns 12345 into 9999 and the group stays open.
    QTest::newRow("front 12345 clamps on leave")
        << "Front" << QStringList{"=12345", "leave"} << "9999"
        << "pieces";
}

void TestWindowPresets::groupStates() {
    QFETCH(QString, group);
    QFETCH(QStringList, steps);
    QFETCH(QString, count);
    QFETCH(QString, state);
    TWindowFixture f;
    // Object names are QByteArray, so the group name is converted once and concatenated into each
    // widget name.
    const QByteArray g = group.toLatin1();
    auto* spin = f.spin("CSpinEdit_" + g + "Count");
    auto* box = f.get<QCheckBox>("CheckBox_" + g + "S");
    auto* total = f.edit("Edit_" + g + "S");
    auto* groupBox = f.get<QGroupBox>("GroupBox_" + g);
    const bool front = group == QLatin1String("Front");
    QList<QWidget*> dims;
    // The front group has two size edits and no preset list; the window and door groups have a
    // list plus height and width edits.
    if (front) {
        dims = {f.get("Edit_FrontWidth"), f.get("Edit_FrontLong")};
    } else {
        dims = {f.get("ComboBox_" + g), f.get("Edit_" + g + "Height"),
                f.get("Edit_" + g + "Width")};
    }

    for (const QString& step : steps) {
        if (step.startsWith(QLatin1Char('='))) {
            f.type(spin, step.mid(1));
        } else if (step == QLatin1String("+")) {
            // The focus is set first so the keys reach the editor as after tabbing in; Up and Down
            // step the count by one.
            spin->setFocus(Qt::TabFocusReason);
            QTest::keyClick(spin->editor(), Qt::Key_Up);
        } else if (step == QLatin1String("-")) {
            spin->setFocus(Qt::TabFocusReason);
            QTest::keyClick(spin->editor(), Qt::Key_Down);
        } else if (step == QLatin1String("H-")) {
            spin->setFocus(Qt::TabFocusReason);
            // Home moves the cursor before the digits, so the typed minus becomes a leading sign
            // and 5 turns into -5.
            QTest::keyClick(spin->editor(), Qt::Key_Home);
            QTest::keyClicks(spin->editor(), QStringLiteral("-"));
        } else if (step == QLatin1String("tick")) {
            // Clicks near the left edge at mid height, where the indicator sits in a left-to-right
            // layout, rather than at the box's centre.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        } else if (step == QLatin1String("leave")) {
            // Focusing Edit_b takes the focus out of the count box, which is when the box clamps
            // its text.
            f.edit("Edit_b")->setFocus(Qt::TabFocusReason);
        }
    }

    QCOMPARE(spin->text(), count);
    // Open heights differ between the front group and the other two; folded groups are 42 high in
    // every case below.
    const int open = front ? 125 : 152;
    // Folded keeps the count enabled so the group can be reopened. Every other control is disabled
    // and the box is unticked.
    if (state == QLatin1String("folded")) {
        QCOMPARE(groupBox->height(), 42);
        QVERIFY(spin->isEnabled());
        for (QWidget* w : dims) {
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        }
        QVERIFY(!box->isEnabled());
        QVERIFY(!total->isEnabled());
        QVERIFY(!box->isChecked());
    } else if (state == QLatin1String("pieces")) {
        QCOMPARE(groupBox->height(), open);
        QVERIFY(spin->isEnabled());
        for (QWidget* w : dims) {
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        }
        QVERIFY(box->isEnabled());
        QVERIFY(!box->isChecked());
        QVERIFY(!total->isEnabled());
    } else {
        // The total state is the group open with the box ticked: only the tick box and the
        // total-area edit are enabled, while the count and sizes are disabled.
        QCOMPARE(groupBox->height(), open);
        QVERIFY(!spin->isEnabled());
        for (QWidget* w : dims) {
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        }
        QVERIFY(box->isEnabled());
        QVERIFY(box->isChecked());
        QVERIFY(total->isEnabled());
    }
}

// Window count 3, preset 4, width 1,7 and total 14,5 are entered, the box is ticked and unticked,
// and the group is folded to 0 and reopened at 2. The preset, the typed texts and the unticked box
// must all survive.
void TestWindowPresets::typedTextsSurviveFoldingAndTicking() {
    TWindowFixture f;
    f.type(f.spin("CSpinEdit_WindowCount"), QStringLiteral("3"));
    Pick(f.get<QComboBox>("ComboBox_Window"), 4);
    f.type(f.edit("Edit_WindowWidth"), QStringLiteral("1,7"));
    auto* box = f.get<QCheckBox>("CheckBox_WindowS");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    f.type(f.edit("Edit_WindowS"), QStringLiteral("14,5"));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    f.type(f.spin("CSpinEdit_WindowCount"), QStringLiteral("0"));
    QCOMPARE(f.get("GroupBox_Window")->height(), 42);
    f.type(f.spin("CSpinEdit_WindowCount"), QStringLiteral("2"));
    QCOMPARE(f.get("GroupBox_Window")->height(), 152);
    QCOMPARE(f.get<QComboBox>("ComboBox_Window")->currentIndex(), 4);
    QCOMPARE(f.edit("Edit_WindowWidth")->text(), QStringLiteral("1,7"));
    // The height was never typed, so it still holds preset 4's text, written with a point.
    QCOMPARE(f.edit("Edit_WindowHeight")->text(), QStringLiteral("2.20"));
    QCOMPARE(f.edit("Edit_WindowS")->text(), QStringLiteral("14,5"));
    QVERIFY(!box->isChecked());
}

// Unlike the negative count in groupStates, an empty or unreadable count folds at once, without
// waiting for the focus to leave.
void TestWindowPresets::unreadableCountFoldsAtOnce() {
    TWindowFixture f;
    auto* spin = f.spin("CSpinEdit_FrontCount");
    f.type(spin, QStringLiteral("4"));
    QCOMPARE(f.get("GroupBox_Front")->height(), 125);
    // Deleting the whole text: the box shows "0" at once and the group folds.
    spin->setFocus(Qt::TabFocusReason);
    // Selecting all and pressing Backspace empties the text; the box must show 0 immediately.
    spin->editor()->selectAll();
    QTest::keyClick(spin->editor(), Qt::Key_Backspace);
    QCOMPARE(spin->text(), QStringLiteral("0"));
    QCOMPARE(f.get("GroupBox_Front")->height(), 42);
    QVERIFY(!f.get("Edit_FrontWidth")->isEnabled());
    // A pasted-in text that is not a whole number does the same.
    f.type(spin, QStringLiteral("4"));
    // setText puts the whole text in at once, as a paste does. 1.5 is not a whole number, so it
    // reads as 0.
    spin->setText(QStringLiteral("1.5"));
    QCOMPARE(spin->text(), QStringLiteral("0"));
    QCOMPARE(f.get("GroupBox_Front")->height(), 42);
}

// Both lists must hold their expected picture counts.
void TestWindowPresets::imageListsBuiltOnce() {
    TWindowFixture f;
    QCOMPARE(f.form().ImageListBrick().count(), kBrickPictureCount);
    QCOMPARE(f.form().ImageListWall().count(), kWallPictureCount);
    // A QImage's cacheKey changes when its data is replaced, so an equal key after two picks shows
    // picture 0 was not rebuilt.
    const qint64 key = f.form().ImageListBrick().picture(0).cacheKey();
    Pick(f.get<QComboBox>("ComboBox_Brick"), 3);
    Pick(f.get<QComboBox>("ComboBox_Brick"), 1);
    QCOMPARE(f.form().ImageListBrick().picture(0).cacheKey(), key);
}

namespace {

// Whether every widget shows what the window's state says, and the state is
// the model's after the same events; the first difference, or "".
QString StateDifference(TWindowFixture& f, const TFormState& model) {
    // The checks run in a fixed order: the whole state, the values the controls show, enabled
    // flags, group heights, pictures, then pane lines. The first mismatch is described, and an
    // empty string means agreement.
    const TFormState& s = f.form().State();
    if (s != model) {
        return QStringLiteral("the window's state is not the model's: ") +
               Differences(s.values, model.values);
    }
    // ReadControls reads the widgets back, which catches a state updated without its widget being
    // written.
    const TControlValues shown = f.form().ReadControls();
    if (shown != s.values) {
        return QStringLiteral("the controls show ") + Differences(shown, s.values);
    }
    for (const TInputControl& c : FormControls()) {
        // The widget name is built from data and size, so no terminating null is assumed.
        if (f.get(QByteArray(c.name.data(), static_cast<int>(c.name.size())))->isEnabled() !=
            s.Enabled(c.id)) {
            return QStringLiteral("%1 is not enabled as the state says").arg(FromUtf8(c.name));
        }
    }
    for (const TOpening& opening : kOpenings) {
        const TFormGroup& g = FormGroup(opening.group);
        // The layout row of the count's parent, which is the group, gives the open height; a
        // folded group must instead be kFoldedHeight high.
        const TControlRow& row = *FindControlRow(FindControlRow(g.opening->count)->parent);
        const int height =
            f.get(QByteArray(g.name.data(), static_cast<int>(g.name.size())))->height();
        if (height != (s.Folded(opening.kind) ? kFoldedHeight : row.rect.height())) {
            return QStringLiteral("%1 is %2 high").arg(FromUtf8(g.name)).arg(height);
        }
    }
    // An index out of range, such as -1, means the box must show no picture, which Shown returns
    // as a null image.
    const bool brick = s.brickPicture >= 0 && s.brickPicture < kBrickPictureCount;
    const bool wall = s.wallPicture >= 0 && s.wallPicture < kWallPictureCount;
    if (Shown(f.get<QLabel>("ImageBrick")) !=
            (brick ? Expected(f.form().ImageListBrick(), s.brickPicture) : QImage()) ||
        Shown(f.get<QLabel>("ImageWall")) !=
            (wall ? Expected(f.form().ImageListWall(), s.wallPicture) : QImage())) {
        return QStringLiteral("a picture is not the state's");
    }
    // The pane must hold the state's lines in the same order.
    QStringList lines;
    for (const std::string& line : s.lines) {
        lines << QString::fromStdString(line);
    }
    if (f.lines() != lines) {
        return QStringLiteral("the pane is not the state's");
    }
    return {};
}

}  // namespace

// The widgets a user drives and the model given the same events agree after
// every one: presets, pictures, folding, ticking, junk counts, steps, the
// clamp on leaving a count, a calculation, its error and a kept report.
void TestWindowPresets::widgetsShowTheModelsState() {
    // FirstDisplayState is the model's state at first display, and the window must agree with it
    // before any event.
    TWindowFixture f;
    TFormState model = FirstDisplayState();
    QCOMPARE(StateDifference(f, model), QString());

    using enum TControlId;
    auto* frontCount = f.spin("CSpinEdit_FrontCount");
    auto* doorCount = f.spin("CSpinEdit_DoorCount");
    // Each step pairs a user action with the model events it must cause. Typing produces one text
    // event per character, so 1,2 gives 1, 1, and 1,2.
    const std::vector<std::pair<std::function<void()>, std::vector<TFormEvent>>> steps = {
        {[&] { Pick(f.get<QComboBox>("ComboBox_Brick"), 0); }, {PickEvent(ComboBox_Brick, 0)}},
        {[&] { Pick(f.get<QComboBox>("ComboBox_WallThickness"), 4); },
         {PickEvent(ComboBox_WallThickness, 4)}},
        {[&] { Pick(f.get<QComboBox>("ComboBox_Brick"), 3); }, {PickEvent(ComboBox_Brick, 3)}},
        {[&] { f.type(f.spin("CSpinEdit_WindowCount"), QStringLiteral("4")); },
         {TextEvent(CSpinEdit_WindowCount, "4")}},
        {[&] { Pick(f.get<QComboBox>("ComboBox_Window"), 6); }, {PickEvent(ComboBox_Window, 6)}},
        {[&] { f.type(f.edit("Edit_WindowWidth"), QStringLiteral("1,2")); },
         {TextEvent(Edit_WindowWidth, "1"), TextEvent(Edit_WindowWidth, "1,"),
          TextEvent(Edit_WindowWidth, "1,2")}},
        {[&] { QTest::mouseClick(f.get<QCheckBox>("CheckBox_WindowS"), Qt::LeftButton); },
         {TickEvent(CheckBox_WindowS, true)}},
        {[&] { f.type(f.edit("Edit_WindowS"), QStringLiteral("3")); },
         {TextEvent(Edit_WindowS, "3")}},
        {[&] { f.type(frontCount, QStringLiteral("x")); }, {TextEvent(CSpinEdit_FrontCount, "x")}},
        {[&] {
             // One Up press while focused is a single step of +1 on the count.
             frontCount->setFocus(Qt::TabFocusReason);
             QTest::keyClick(frontCount->editor(), Qt::Key_Up);
         },
         {StepEvent(CSpinEdit_FrontCount, 1)}},
        // Edited into a negative count, which only leaving the box clamps.
        {[&] {
             // Setting the editor's text puts -5 in as one text event, and the focus stays, so no
             // clamp happens yet.
             doorCount->setFocus(Qt::TabFocusReason);
             doorCount->editor()->setText(QStringLiteral("-5"));
         },
         {TextEvent(CSpinEdit_DoorCount, "-5")}},
        {[&] { f.edit("Edit_b")->setFocus(Qt::TabFocusReason); },
         {LeaveEvent(CSpinEdit_DoorCount)}},
        {[&] { QVERIFY(!CaptureErrorBox([&] { f.clickCalc(); }).shown); }, {CalculateEvent()}},
        {[&] { f.type(f.edit("Edit_BrickLong"), QStringLiteral("0")); },
         {TextEvent(Edit_BrickLong, "0")}},
        {[&] { CaptureErrorBox([&] { f.clickCalc(); }); }, {CalculateEvent()}},
        {[&] { f.type(f.edit("Edit_b"), QStringLiteral("1e308")); },
         {TextEvent(Edit_b, "1"), TextEvent(Edit_b, "1e"), TextEvent(Edit_b, "1e3"),
          TextEvent(Edit_b, "1e30"), TextEvent(Edit_b, "1e308")}},
        {[&] { f.type(f.edit("Edit_a"), QStringLiteral("1e308")); },
         {TextEvent(Edit_a, "1"), TextEvent(Edit_a, "1e"), TextEvent(Edit_a, "1e3"),
          TextEvent(Edit_a, "1e30"), TextEvent(Edit_a, "1e308")}},
        {[&] {
             // Both edits at 1e308 make the calculation overflow, and the error box must say so.
             const TShownBox box = CaptureErrorBox([&] { f.clickCalc(); });
             QCOMPARE(box.text, QStringLiteral("Floating point overflow."));
         },
         {CalculateEvent()}},
    };
    // Step number, reported with any mismatch.
    int n = 0;
    std::vector<std::string> failedLines;  // what the division by zero left
    for (const auto& [act, events] : steps) {
        act();
        for (const TFormEvent& e : events) {
            // The model receives the same events in the same order as the window did.
            ApplyFormEvent(model, e);
        }
        const QString difference = StateDifference(f, model);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("step %1: ").arg(n) + difference));
        // Records the model's lines while its error is division by zero; the overflow later
        // replaces the error, so the last such lines are kept.
        if (model.error == "Floating point division by zero.") {
            failedLines = model.lines;
        }
        ++n;
    }
    // The overflow kept the lines of the calculation before it.
    QVERIFY(!failedLines.empty());
    // The overflow did not clear the pane, so it still holds the lines left before it.
    QVERIFY(!model.paneCleared);
    QCOMPARE(model.error, std::string("Floating point overflow."));
    QCOMPARE(model.lines, failedLines);
}

// Creates the application object and runs every private slot, with the _data rows.
QTEST_MAIN(TestWindowPresets)
#include "tst_window_presets.moc"
