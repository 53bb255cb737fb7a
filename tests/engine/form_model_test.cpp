// The form model: each event's effect on the state, against the tables it is
// built on and the figures the window has always shown.
#include "engine/form_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/arith.h"
#include "engine/estimate.h"
#include "tests/engine/test_support.h"

namespace brickcalc {
namespace {

using enum TControlId;
using test::Lines;

// The first-display state with events applied.
TFormState After(std::initializer_list<TFormEvent> events, TFormState s = FirstDisplayState()) {
    // Events go to the copy taken by value, in list order, so each event sees the effect of those
    // before it, and neither the caller's state nor FirstDisplayState() is touched.
    for (const TFormEvent& e : events) {
        ApplyFormEvent(s, e);
    }
    return s;
}

const TOpeningControls& ControlsOf(TOpeningKind kind) {
    // Follows the opening kind to its form group and takes that group's opening controls; the
    // tests call it only for kinds listed in kOpenings.
    return *FormGroup(Opening(kind).group).opening;
}

// The group's controls but its count box and total-area edit: what folding
// disables and opening enables.
std::vector<TControlId> FoldedControls(TOpeningKind kind) {
    const TFormGroup& g = FormGroup(Opening(kind).group);
    std::vector<TControlId> ids;
    // Walking tabOrder keeps the group's Tab order. JunkInACountIsResetAndItsHandlerRunsTwice
    // expects the fold's Enabled writes in that order.
    for (const TControlId id : g.tabOrder) {
        if (id != g.opening->count && id != g.opening->totalArea) {
            ids.push_back(id);
        }
    }
    return ids;
}

// The three states of an opening group, as the enabled states of its
// controls: folded, per piece, by total area.
enum class GroupState { Folded, PerPiece, TotalArea };

// Each state fixes every flag. Folded leaves only the count box enabled. Per piece enables the
// count box, the tick box and the pieces. Total area enables only the total-area edit and the tick
// box.
void ExpectGroup(const TFormState& s, TOpeningKind kind, GroupState want) {
    const TOpeningControls& c = ControlsOf(kind);
    // Names the group, so a failure inside the loops over kOpenings says which group broke.
    SCOPED_TRACE(std::string(FormGroup(Opening(kind).group).name));
    EXPECT_EQ(s.Folded(kind), want == GroupState::Folded);
    EXPECT_EQ(s.Enabled(c.count), want != GroupState::TotalArea);
    EXPECT_EQ(s.Enabled(c.totalArea), want == GroupState::TotalArea);
    EXPECT_EQ(s.Enabled(c.byTotalArea), want != GroupState::Folded);
    for (const TControlId id : c.pieces) {
        EXPECT_EQ(s.Enabled(id), want == GroupState::PerPiece) << FormControl(id).name;
    }
}

TEST(FormModel, FirstDisplayIsTheStartupHandlersAppliedToTheBuiltForm) {
    // The built state is the form before any startup handler has run: every control is enabled and
    // both picture indices are -1.
    const TFormState built = BuiltState();
    EXPECT_EQ(built.values, BuiltValues());
    EXPECT_TRUE(std::all_of(built.enabled.begin(), built.enabled.end(), [](bool b) { return b; }));
    EXPECT_EQ(built.brickPicture, -1);
    EXPECT_EQ(built.wallPicture, -1);

    const TFormState s = FirstDisplayState();
    EXPECT_EQ(s.values, FirstDisplayValues());
    // The startup count handlers leave every opening group folded.
    for (const TOpening& opening : kOpenings) {
        ExpectGroup(s, opening.kind, GroupState::Folded);
    }
    // The brick picture of item 1, the wall picture of item 0.
    EXPECT_EQ(s.brickPicture, 0);
    EXPECT_EQ(s.wallPicture, 0);
    EXPECT_TRUE(s.lines.empty());
    EXPECT_TRUE(s.error.empty());
    EXPECT_FALSE(s.paneCleared);
    // Every control outside the opening groups stays enabled.
    for (const TFormGroup& group : kFormGroups) {
        // Groups without opening controls are not touched by folding or ticking, so their controls
        // keep the built state's enabled flag.
        if (group.opening == nullptr) {
            for (const TControlId id : group.controls) {
                EXPECT_TRUE(s.Enabled(id)) << FormControl(id).name;
            }
        }
    }

    // The handlers in the order the window runs them, each a total-area box,
    // a list or a count box, and every opening's boxes among them.
    const std::vector<TControlId> expected = {
        CheckBox_WindowS,       CheckBox_DoorS,       CheckBox_FrontS,       ComboBox_Brick,
        ComboBox_WallThickness, CSpinEdit_FrontCount, CSpinEdit_WindowCount, CSpinEdit_DoorCount};
    const auto startup = StartupHandlers();
    // StartupHandlers returns a range; copying it into a vector lets EXPECT_EQ compare it and
    // print both sides.
    EXPECT_EQ(std::vector<TControlId>(startup.begin(), startup.end()), expected);
}

TEST(FormModel, StartupWritesInTheOrderTheHandlersDo) {
    TFormState s = BuiltState();
    TFormChanges changes;
    for (const TControlId id : StartupHandlers()) {
        // Passing a change list makes ApplyFormEvent record each write it makes, in order, as it
        // updates the state.
        ApplyFormEvent(s, HandlerEvent(id), &changes);
    }
    using K = TFormChangeKind;
    // Each of the three tick handlers disables its total-area edit and enables the count box and
    // pieces, although the built state already has them enabled, so a write is listed whether or
    // not it changes a flag. Then the brick list writes four texts and its picture, and the wall
    // list writes its picture. Finally each count handler folds its group and disables its pieces
    // and tick box, gables first as the handler order has it.
    const std::vector<TFormChange> expected = {
        {K::Enabled, Edit_WindowS, {}, false},
        {K::Enabled, CSpinEdit_WindowCount, {}, true},
        {K::Enabled, ComboBox_Window, {}, true},
        {K::Enabled, Edit_WindowHeight, {}, true},
        {K::Enabled, Edit_WindowWidth, {}, true},
        {K::Enabled, Edit_DoorS, {}, false},
        {K::Enabled, CSpinEdit_DoorCount, {}, true},
        {K::Enabled, ComboBox_Door, {}, true},
        {K::Enabled, Edit_DoorHeight, {}, true},
        {K::Enabled, Edit_DoorWidth, {}, true},
        {K::Enabled, Edit_FrontS, {}, false},
        {K::Enabled, CSpinEdit_FrontCount, {}, true},
        {K::Enabled, Edit_FrontWidth, {}, true},
        {K::Enabled, Edit_FrontLong, {}, true},
        {K::Text, Edit_BrickLong},
        {K::Text, Edit_BrickWidth},
        {K::Text, Edit_BrickHeight},
        {K::Text, Edit_BrickWeight},
        {K::Picture, ComboBox_Brick},
        {K::Picture, ComboBox_WallThickness},
        {K::Fold, {}, TOpeningKind::Gables, true},
        {K::Enabled, Edit_FrontWidth, {}, false},
        {K::Enabled, Edit_FrontLong, {}, false},
        {K::Enabled, CheckBox_FrontS, {}, false},
        {K::Fold, {}, TOpeningKind::Windows, true},
        {K::Enabled, ComboBox_Window, {}, false},
        {K::Enabled, Edit_WindowHeight, {}, false},
        {K::Enabled, Edit_WindowWidth, {}, false},
        {K::Enabled, CheckBox_WindowS, {}, false},
        {K::Fold, {}, TOpeningKind::Doors, true},
        {K::Enabled, ComboBox_Door, {}, false},
        {K::Enabled, Edit_DoorHeight, {}, false},
        {K::Enabled, Edit_DoorWidth, {}, false},
        {K::Enabled, CheckBox_DoorS, {}, false},
    };
    EXPECT_EQ(changes, expected);
    // The recorded run must land on exactly the state FirstDisplayState() returns, so the two
    // paths cannot drift apart.
    EXPECT_EQ(s, FirstDisplayState());
}

// Picking an item writes its preset texts (by the preset table) and the
// list's picture; the other edits keep what they held.
struct PickCase {
    // The list picked and the index of the item picked.
    TControlId list;
    int item;
    std::vector<std::pair<TControlId, std::string>> texts;  // empty: none written
    // The expected picture indices afterwards. By the table the brick picture is the item minus
    // one (item 2 gives 1, item 0 gives -1), and the wall picture is the item itself.
    int brickPicture;
    int wallPicture;
};

TEST(FormModel, PickingAnItemWritesItsPresetAndPicture) {
    // Items with an empty text list, such as brick item 0, window item 0 or door item 4, change
    // only the list's item and, for the two picture lists, the picture.
    const std::vector<PickCase> cases = {
        {ComboBox_Brick, 0, {}, -1, 0},
        {ComboBox_Brick,
         2,
         {{Edit_BrickLong, "250"},
          {Edit_BrickWidth, "120"},
          {Edit_BrickHeight, "88"},
          {Edit_BrickWeight, "4.3"}},
         1,
         0},
        {ComboBox_Brick,
         5,
         {{Edit_BrickLong, "288"},
          {Edit_BrickWidth, "138"},
          {Edit_BrickHeight, "63"},
          {Edit_BrickWeight, "4.7"}},
         4,
         0},
        {ComboBox_Brick,
         6,
         {{Edit_BrickLong, "250"},
          {Edit_BrickWidth, "120"},
          {Edit_BrickHeight, "138"},
          {Edit_BrickWeight, "5.9"}},
         5,
         0},
        {ComboBox_WallThickness, 3, {}, 0, 3},
        {ComboBox_WallThickness, 4, {}, 0, 4},  // one past the pictures: none shown
        {ComboBox_Window, 0, {}, 0, 0},
        {ComboBox_Window, 2, {{Edit_WindowWidth, "0.85"}, {Edit_WindowHeight, "1.15"}}, 0, 0},
        {ComboBox_Window, 3, {{Edit_WindowWidth, "1.15"}, {Edit_WindowHeight, "1.90"}}, 0, 0},
        {ComboBox_Window, 6, {{Edit_WindowWidth, "2.40"}, {Edit_WindowHeight, "2.10"}}, 0, 0},
        {ComboBox_Door, 1, {{Edit_DoorHeight, "2"}, {Edit_DoorWidth, "0.6"}}, 0, 0},
        {ComboBox_Door, 3, {{Edit_DoorHeight, "2"}, {Edit_DoorWidth, "0.8"}}, 0, 0},
        {ComboBox_Door, 4, {}, 0, 0},
        {ComboBox_SolutionThickness, 4, {}, 0, 0},
        {ComboBox_Masonrymesh, 0, {}, 0, 0},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(std::string(FormControl(c.list).name) + " item " + std::to_string(c.item));
        // Every edit the preset could write holds a typed text first.
        TFormState before = FirstDisplayState();
        // Filling every edit with "typed" makes each preset write visible and shows that an edit
        // the preset does not name keeps its text.
        for (const TInputControl& control : FormControls()) {
            if (control.kind == TInputKind::Edit) {
                ApplyFormEvent(before, TextEvent(control.id, "typed"));
            }
        }
        TFormState s = before;
        TFormChanges changes;
        ApplyFormEvent(s, PickEvent(c.list, c.item), &changes);

        TFormState expected = before;
        // The member pointer held by the control's descriptor picks the field of values that the
        // list stores its item in, so one loop builds the expected state for any list.
        expected.values.*FormControl(c.list).item = c.item;
        std::vector<TFormChange> writes;
        for (const auto& [edit, text] : c.texts) {
            expected.values.*FormControl(edit).text = text;
            writes.push_back({TFormChangeKind::Text, edit});
        }
        // Only the brick and wall-thickness lists record a Picture change; the other lists leave
        // both picture fields at the first display's 0.
        if (c.list == ComboBox_Brick || c.list == ComboBox_WallThickness) {
            writes.push_back({TFormChangeKind::Picture, c.list});
        }
        expected.brickPicture = c.brickPicture;
        expected.wallPicture = c.wallPicture;
        EXPECT_EQ(s, expected);
        // Changes must come in order: the preset texts as listed, then the picture.
        EXPECT_EQ(changes, writes);
    }
}

TEST(FormModel, EditsKeepWhatIsTypedAndRunNoHandler) {
    TFormState s = FirstDisplayState();
    TFormChanges changes;
    // Typing stores the text verbatim, without parsing it or checking the number.
    ApplyFormEvent(s, TextEvent(Edit_BrickLong, "1,5e3 junk"), &changes);
    EXPECT_EQ(s.values.Edit_BrickLong, "1,5e3 junk");
    // Editing a brick dimension does not move the list off its item.
    EXPECT_EQ(s.values.ComboBox_Brick, 1);  // the list still shows its preset
    // A plain edit runs no handler, so nothing is recorded.
    EXPECT_TRUE(changes.empty());
    TFormState expected = FirstDisplayState();
    expected.values.Edit_BrickLong = "1,5e3 junk";
    EXPECT_EQ(s, expected);
}

// A count typed into a box: the count rule and then the group's folding.
struct CountCase {
    std::string typed;
    std::string shown;  // the box's text afterwards
    // Whether the group ends per piece rather than folded.
    bool open;
};

TEST(FormModel, TypedCountsFoldAndOpenTheirGroup) {
    // By this table, a text the count rule can read is kept as typed and opens the group when its
    // value is nonzero, negatives included; leading spaces and a $-prefixed hex form are read. An
    // empty text, letters, a decimal point, a trailing space or a value as large as 99999999999 is
    // replaced by "0" and folds the group. "0x0" reads as zero, so it is kept and folds.
    const std::vector<CountCase> cases = {
        {"3", "3", true},
        {"0", "0", false},
        {"-5", "-5", true},
        {"12345", "12345", true},
        {"  7", "  7", true},
        {"$1F", "$1F", true},
        {"0x0", "0x0", false},
        {"", "0", false},
        {"abc", "0", false},
        {"3.5", "0", false},
        {"7 ", "0", false},
        {"99999999999", "0", false},
        {"-2147483648", "-2147483648", true},
    };
    for (const TOpening& opening : kOpenings) {
        const TControlId count = ControlsOf(opening.kind).count;
        for (const CountCase& c : cases) {
            SCOPED_TRACE(std::string(FormControl(count).name) + " typed \"" + c.typed + "\"");
            // Starting from "5" leaves the group open, so a fold caused by the typed text shows.
            TFormState s = After({TextEvent(count, "5")});
            ApplyFormEvent(s, TextEvent(count, c.typed));
            EXPECT_EQ(s.values.*FormControl(count).text, c.shown);
            ExpectGroup(s, opening.kind, c.open ? GroupState::PerPiece : GroupState::Folded);
            // The other groups stay folded.
            for (const TOpening& other : kOpenings) {
                if (other.kind != opening.kind) {
                    ExpectGroup(s, other.kind, GroupState::Folded);
                }
            }
        }
    }
}

TEST(FormModel, JunkInACountIsResetAndItsHandlerRunsTwice) {
    TFormState s = After({TextEvent(CSpinEdit_WindowCount, "4")});
    TFormChanges changes;
    // "x" cannot be read, so the box is reset to "0". That write itself runs the count handler,
    // and then the handler for the original typing runs too.
    ApplyFormEvent(s, TextEvent(CSpinEdit_WindowCount, "x"), &changes);
    EXPECT_EQ(s.values.CSpinEdit_WindowCount, "0");
    using K = TFormChangeKind;
    std::vector<TFormChange> fold = {{K::Fold, {}, TOpeningKind::Windows, true}};
    for (const TControlId id : FoldedControls(TOpeningKind::Windows)) {
        fold.push_back({K::Enabled, id, {}, false});
    }
    // The reset text comes first, then two identical fold lists: the one the reset triggered and
    // the one for the typed event. The second is recorded although it changes no flag.
    std::vector<TFormChange> expected = {{K::Text, CSpinEdit_WindowCount}};
    expected.insert(expected.end(), fold.begin(), fold.end());  // the inner run
    expected.insert(expected.end(), fold.begin(), fold.end());  // the outer run
    EXPECT_EQ(changes, expected);
}

TEST(FormModel, FoldingKeepsTextsPresetsAndTicks) {
    // Door item 2 writes its preset width "0.7", the total area gets a typed text, and a count of
    // "0" then folds the group.
    TFormState s = After({TextEvent(CSpinEdit_DoorCount, "2"), PickEvent(ComboBox_Door, 2),
                          TextEvent(Edit_DoorS, "4.5"), TextEvent(CSpinEdit_DoorCount, "0")});
    ExpectGroup(s, TOpeningKind::Doors, GroupState::Folded);
    EXPECT_EQ(s.values.ComboBox_Door, 2);
    EXPECT_EQ(s.values.Edit_DoorWidth, "0.7");
    EXPECT_EQ(s.values.Edit_DoorS, "4.5");
    // Reopening brings back per piece, with the preset texts untouched by the fold.
    ApplyFormEvent(s, TextEvent(CSpinEdit_DoorCount, "1"));
    ExpectGroup(s, TOpeningKind::Doors, GroupState::PerPiece);
    EXPECT_EQ(s.values.Edit_DoorHeight, "2");
    EXPECT_EQ(s.values.Edit_DoorWidth, "0.7");
}

TEST(FormModel, TickingSwitchesAGroupToItsTotalAreaAndBack) {
    for (const TOpening& opening : kOpenings) {
        const TOpeningControls& c = ControlsOf(opening.kind);
        // A count of 3 opens the group per piece before the tick.
        TFormState s = After({TextEvent(c.count, "3")});
        // A snapshot of the open state, compared against once the tick is cleared.
        const TFormState open = s;
        TFormChanges changes;
        ApplyFormEvent(s, TickEvent(c.byTotalArea, true), &changes);
        ExpectGroup(s, opening.kind, GroupState::TotalArea);
        EXPECT_TRUE(s.values.*FormControl(c.byTotalArea).tick);
        // The total-area edit first, then the rest of the group in Tab order.
        ASSERT_FALSE(changes.empty());
        // The total-area edit is enabled before anything else is disabled.
        EXPECT_EQ(changes.front(), (TFormChange{TFormChangeKind::Enabled, c.totalArea, {}, true}));
        std::vector<TControlId> order;
        for (const TFormChange& change : changes) {
            order.push_back(change.control);
        }
        std::vector<TControlId> expected = {c.totalArea};
        // The rest follows the group's Tab order, leaving out the tick box and the total-area edit
        // already written.
        for (const TControlId id : FormGroup(opening.group).tabOrder) {
            if (id != c.byTotalArea && id != c.totalArea) {
                expected.push_back(id);
            }
        }
        EXPECT_EQ(order, expected);

        ApplyFormEvent(s, TickEvent(c.byTotalArea, false));
        // Unticking restores every flag and the tick value, so the whole state equals the
        // snapshot.
        EXPECT_EQ(s, open);  // the count shown before ticking, every text kept
    }
}

// Steps from the value read, within 0..9999; a step that changes nothing
// writes nothing.
struct StepCase {
    std::string before;
    // Added to the value read. LeavingACountClampsItToItsRange uses 0 here, where no step is
    // taken.
    int delta;
    std::string after;
    // Whether any change is recorded.
    bool written;
};

TEST(FormModel, StepsMoveTheCountWithinItsRange) {
    // The value read is stepped and then held within 0..9999. So "12345" -1 gives 12344 and then
    // 9999, "-5" +1 gives -4 and then 0, and "2147483647" +1 gives 9999. "$10" reads as 16, so +1
    // shows "17", and "007" -1 shows "6". "0" -1 and "9999" +1 leave the text as it was and record
    // nothing.
    const std::vector<StepCase> cases = {
        {"0", +1, "1", true},        {"1", -1, "0", true},
        {"0", -1, "0", false},       {"9999", +1, "9999", false},
        {"9998", +1, "9999", true},  {"12345", +1, "9999", true},
        {"12345", -1, "9999", true}, {"-5", +1, "0", true},
        {"-5", -1, "0", true},       {"2147483647", +1, "9999", true},
        {"$10", +1, "17", true},     {"007", -1, "6", true},
    };
    const TControlId count = CSpinEdit_FrontCount;
    for (const StepCase& c : cases) {
        SCOPED_TRACE("\"" + c.before + "\" " + std::to_string(c.delta));
        TFormState s = After({TextEvent(count, c.before)});
        TFormChanges changes;
        ApplyFormEvent(s, StepEvent(count, c.delta), &changes);
        EXPECT_EQ(s.values.CSpinEdit_FrontCount, c.after);
        // The group folds exactly when the step leaves "0".
        ExpectGroup(s, TOpeningKind::Gables,
                    c.after == "0" ? GroupState::Folded : GroupState::PerPiece);
        EXPECT_EQ(!changes.empty(), c.written);
        if (c.written) {
            // When anything is written, the count's text comes first, before any fold write.
            EXPECT_EQ(changes.front(), (TFormChange{TFormChangeKind::Text, count}));
        }
    }
}

TEST(FormModel, LeavingACountClampsItToItsRange) {
    // Leaving clamps only out-of-range values: "-5" becomes "0" and "+10000" becomes "9999". A
    // text whose value is in range stays as typed, so "-0" is not rewritten to "0" and records
    // nothing.
    const std::vector<StepCase> cases = {
        {"-5", 0, "0", true},        {"12345", 0, "9999", true}, {"9999", 0, "9999", false},
        {"0", 0, "0", false},        {"42", 0, "42", false},     {"-0", 0, "-0", false},
        {"+10000", 0, "9999", true},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE("\"" + c.before + "\"");
        TFormState s = After({TextEvent(CSpinEdit_DoorCount, c.before)});
        TFormChanges changes;
        ApplyFormEvent(s, LeaveEvent(CSpinEdit_DoorCount), &changes);
        EXPECT_EQ(s.values.CSpinEdit_DoorCount, c.after);
        EXPECT_EQ(!changes.empty(), c.written);
        // The fold follows the value read, not the text, so "-0" folds like "0".
        ExpectGroup(s, TOpeningKind::Doors,
                    ReadSpinText(c.after).Value == 0 ? GroupState::Folded : GroupState::PerPiece);
    }
}

TEST(FormModel, CalculateFillsThePaneAsTheReportDoes) {
    TFormState s = FirstDisplayState();
    TFormChanges changes;
    ApplyFormEvent(s, CalculateEvent(), &changes);
    // The report helper is the reference for the pane's lines.
    const Lines report = test::Calculate(FirstDisplayValues()).lines;
    EXPECT_EQ(report.size(), 27u);
    EXPECT_EQ(s.lines, report);
    EXPECT_TRUE(s.paneCleared);
    EXPECT_TRUE(s.error.empty());
    // One Pane change stands for the whole rewrite of the pane.
    EXPECT_EQ(changes, (std::vector<TFormChange>{{TFormChangeKind::Pane}}));

    // A second click leaves the same lines, not twice as many.
    const TFormState once = s;
    // The pane is emptied before lines are written, so a second run yields the same state.
    ApplyFormEvent(s, CalculateEvent());
    EXPECT_EQ(s, once);
}

// An arithmetic error ends the calculation: the lines so far stay, the
// message as the error box shows it.
struct ErrorCase {
    TControlId edit;
    std::string text;
    // The error text the box is expected to show.
    std::string box;
    std::size_t lines;  // in the pane afterwards
    // Whether the pane was emptied before the error stopped the run.
    bool cleared;
};

TEST(FormModel, AnArithmeticErrorKeepsTheLinesSoFar) {
    // A zero brick length stops after 5 lines, and 1e400 stops before any line, both after the
    // pane was emptied. The 1e308 pair and 2e4932 fail before the pane is emptied, so the previous
    // 27 lines stay.
    const std::vector<ErrorCase> cases = {
        {Edit_BrickLong, "0", "Floating point division by zero.", 5, true},
        {Edit_b, "1e400", "Invalid floating point operation.", 0, true},
        // Before the pane is emptied: the previous report stays.
        {Edit_b, "1e308", "Floating point overflow.", 27, false},
        // An unreadable number fails while the controls are read.
        {Edit_h, "2e4932", "Floating point overflow.", 27, false},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(std::string(FormControl(c.edit).name) + " = " + c.text);
        // A first calculation fills the pane with 27 lines, so a kept pane can be told from an
        // emptied one.
        TFormState s = After({CalculateEvent(), TextEvent(c.edit, c.text)});
        if (c.edit == Edit_b && c.text == "1e308") {
            // This case needs both entries at 1e308 to reach the overflow.
            ApplyFormEvent(s, TextEvent(Edit_a, "1e308"));
        }
        const Lines previous = s.lines;
        TFormChanges changes;
        ApplyFormEvent(s, CalculateEvent(), &changes);
        EXPECT_EQ(s.error, c.box);
        EXPECT_EQ(s.paneCleared, c.cleared);
        EXPECT_EQ(s.lines.size(), c.lines);
        // Given the previous lines, the helper stops at the same point and leaves the same lines.
        EXPECT_EQ(s.lines, test::Calculate(s.values, previous).lines);
        // The Pane change is recorded only when the pane was emptied.
        EXPECT_EQ(changes.size(), c.cleared ? 1u : 0u);

        // The next event raises no error; the pane keeps its lines.
        const Lines kept = s.lines;
        // The error text belongs to that one calculation; any following event clears it without
        // touching the pane.
        ApplyFormEvent(s, TextEvent(c.edit, "7"));
        EXPECT_TRUE(s.error.empty());
        EXPECT_EQ(s.lines, kept);
    }
}

TEST(FormModel, CalculateReadsOpeningsAndCountsTypedBeyondTheRange) {
    // Typed and confirmed at once: the count is taken as typed.
    TFormState s = After({TextEvent(CSpinEdit_FrontCount, "12345"), CalculateEvent()});
    // Neither typing nor calculating clamps the count, so 12345 stays in the box.
    EXPECT_EQ(s.values.CSpinEdit_FrontCount, "12345");
    ASSERT_GE(s.lines.size(), 4u);
    // The fourth report line gives the gables count as typed.
    EXPECT_EQ(s.lines[3], "Фронтоны: 12345 шт");

    // A total area typed for windows is taken in place of the pieces.
    s = After({TextEvent(CSpinEdit_WindowCount, "2"), TickEvent(CheckBox_WindowS, true),
               TextEvent(Edit_WindowS, "5"), CalculateEvent()});
    EXPECT_EQ(s.lines, test::Calculate(s.values).lines);
    // With the tick set, the report's windows line takes the typed total area of 5.
    EXPECT_NE(std::find(s.lines.begin(), s.lines.end(), "Общая площадь окон: 5 м2"), s.lines.end());
}

TEST(FormModel, AppliedEventLeavesItsArgumentAlone) {
    const TFormState first = FirstDisplayState();
    // AppliedFormEvent works on a copy and returns it, so the argument must still equal the first
    // display.
    const TFormState s = AppliedFormEvent(first, TextEvent(CSpinEdit_FrontCount, "2"));
    EXPECT_EQ(first, FirstDisplayState());
    ExpectGroup(s, TOpeningKind::Gables, GroupState::PerPiece);
    // An event for no control changes nothing.
    EXPECT_EQ(AppliedFormEvent(first, TextEvent(static_cast<TControlId>(kInputControlCount), "1")),
              first);
}

}  // namespace
}  // namespace brickcalc
