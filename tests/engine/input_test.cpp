// Reading the controls into the input record; the lists, presets and the
// values of the first display.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/engine/test_support.h"

namespace brickcalc {
namespace {

using test::Controls;
using test::SameDouble;

// One control set to a text, and the field it must feed.
struct EditCase {
    // Each case names one edit and the one input field it feeds, both as pointers to members, so a
    // single test body can serve every row.
    const char* control;
    // Pointer to the text member of TControlValues that the case writes.
    std::string TControlValues::*edit;
    // Pointer to the decimal field of TBrickInput that must pick up the text.
    double TBrickInput::*field;
    const char* text;
    double expected;
};

// Lets each parameter print as "control=text" in test names and failure messages instead of raw
// bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.control << "=" << c.text;
}

class EditFeedsField : public ::testing::TestWithParam<EditCase> {};

// Sets one edit on top of the default controls and checks that only its own field moves, so a row
// routed to the wrong field fails here.
TEST_P(EditFeedsField, AndNoOtherField) {
    const EditCase& c = GetParam();
    // The baseline is read from untouched controls; every other field is compared against it
    // below.
    const TBrickInput before = ReadBrickInput(Controls());
    TControlValues controls = Controls();
    // Writes the text through the member pointer, leaving all other controls at their
    // first-display values.
    controls.*c.edit = c.text;
    const TBrickInput in = ReadBrickInput(controls);
    EXPECT_TRUE(SameDouble(in.*c.field, c.expected)) << in.*c.field;
    // Every other decimal field keeps its first-display value.
    const std::vector<double TBrickInput::*> all = {
        &TBrickInput::BuildingLength, &TBrickInput::BuildingWidth,   &TBrickInput::CornerHeight,
        &TBrickInput::GableWidth,     &TBrickInput::GableHeight,     &TBrickInput::GableTotalArea,
        &TBrickInput::WindowHeight,   &TBrickInput::WindowWidth,     &TBrickInput::WindowTotalArea,
        &TBrickInput::DoorHeight,     &TBrickInput::DoorWidth,       &TBrickInput::DoorTotalArea,
        &TBrickInput::WallThickness,  &TBrickInput::MortarThickness, &TBrickInput::BrickLength,
        &TBrickInput::BrickWidth,     &TBrickInput::BrickHeight,     &TBrickInput::BrickWeight,
        &TBrickInput::BrickPrice};
    // The list holds every decimal field; skipping the case's own field leaves the rest, which
    // must stay bit-for-bit as before.
    for (double TBrickInput::*f : all) {
        if (f != c.field) {
            EXPECT_TRUE(SameDouble(in.*f, before.*f));
        }
    }
}

// Stringizes the control name for printing and builds both member pointers from the same tokens,
// so a row cannot pair a label with a different edit.
#define EDIT(control, field, text, expected)                                    \
    EditCase {                                                                  \
#control, &TControlValues::control, &TBrickInput::field, text, expected \
    }

// Comma and point both parse as the decimal mark. Trailing text such as " мм" is dropped, an empty
// text reads 0, and a lone "-" reads -0.0. Reading stops before a second comma, so "12,34,56"
// gives 12.34, and an overflowing exponent gives infinity.
INSTANTIATE_TEST_SUITE_P(Controls, EditFeedsField,
                         ::testing::Values(EDIT(Edit_b, BuildingLength, "1,5", 1.5),
                                           EDIT(Edit_a, BuildingWidth, "2.5", 2.5),
                                           EDIT(Edit_h, CornerHeight, "3,25", 3.25),
                                           EDIT(Edit_FrontWidth, GableWidth, "4,5", 4.5),
                                           EDIT(Edit_FrontLong, GableHeight, "5,5", 5.5),
                                           EDIT(Edit_FrontS, GableTotalArea, "6,5", 6.5),
                                           EDIT(Edit_WindowHeight, WindowHeight, "7,5", 7.5),
                                           EDIT(Edit_WindowWidth, WindowWidth, "8,5", 8.5),
                                           EDIT(Edit_WindowS, WindowTotalArea, "9,5", 9.5),
                                           EDIT(Edit_DoorHeight, DoorHeight, "10,5", 10.5),
                                           EDIT(Edit_DoorWidth, DoorWidth, "11,5", 11.5),
                                           EDIT(Edit_DoorS, DoorTotalArea, "12,5", 12.5),
                                           // millimetres become metres by x 0.001
                                           EDIT(Edit_BrickLong, BrickLength, "65,5", 0.0655),
                                           EDIT(Edit_BrickLong, BrickLength, "250 мм", 0.25),
                                           EDIT(Edit_BrickLong, BrickLength, "", 0.0),
                                           EDIT(Edit_BrickLong, BrickLength, "-", -0.0),
                                           EDIT(Edit_BrickWidth, BrickWidth, "88", 88 * 0.001),
                                           EDIT(Edit_BrickHeight, BrickHeight, "138", 138 * 0.001),
                                           EDIT(Edit_BrickHeight, BrickHeight, "1e400", INFINITY),
                                           EDIT(Edit_BrickWeight, BrickWeight, "4,7", 4.7),
                                           EDIT(Edit_BrickPrice, BrickPrice, "12,34", 12.34),
                                           EDIT(Edit_BrickPrice, BrickPrice, "12,34,56", 12.34)));

// The count reading accepts a leading space, a sign and a "$" hexadecimal form ("$1F" is 31). Any
// trailing character, a decimal point or an empty text reads 0.
TEST(ReadBrickInput, CountsAreReadByTheSpinRule) {
    const struct {
        const char* text;
        std::int32_t count;
    } cases[] = {{"12", 12}, {" 7", 7},  {"-3", -3}, {"$1F", 31}, {"12345", 12345},
                 {"12a", 0}, {"1.5", 0}, {"", 0},    {"7 ", 0}};
    for (const auto& c : cases) {
        // Each text goes into each of the three boxes in turn. The other two boxes keep their
        // default "0", so they must read 0.
        for (int kind = 0; kind < 3; ++kind) {
            TControlValues controls = Controls();
            std::string* box[] = {&controls.CSpinEdit_FrontCount, &controls.CSpinEdit_WindowCount,
                                  &controls.CSpinEdit_DoorCount};
            *box[kind] = c.text;
            const TBrickInput in = ReadBrickInput(controls);
            const std::int32_t counts[] = {in.GableCount, in.WindowCount, in.DoorCount};
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(counts[k], k == kind ? c.count : 0) << c.text << " in box " << kind;
            }
        }
    }
}

// Ticking one box must set its own use-total flag and leave the other two false.
TEST(ReadBrickInput, TicksFeedTheirFlagsOnly) {
    for (int kind = 0; kind < 3; ++kind) {
        TControlValues controls = Controls();
        bool* tick[] = {&controls.CheckBox_FrontS, &controls.CheckBox_WindowS,
                        &controls.CheckBox_DoorS};
        *tick[kind] = true;
        const TBrickInput in = ReadBrickInput(controls);
        EXPECT_EQ(in.GableUseTotal, kind == 0);
        EXPECT_EQ(in.WindowUseTotal, kind == 1);
        EXPECT_EQ(in.DoorUseTotal, kind == 2);
    }
}

// A list's value is parsed from the text of its selected item, so index i gives the number shown
// at that position, not i itself.
TEST(ReadBrickInput, ListsAreReadThroughTheirItemTexts) {
    const double thickness[] = {0.5, 1, 1.5, 2, 2.5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ReadBrickInput(Controls([&](TControlValues& c) {
                      c.ComboBox_WallThickness = i;
                  })).WallThickness,
                  thickness[i]);
    }
    const double mortarMm[] = {5, 7, 10, 15, 20};
    for (int i = 0; i < 5; ++i) {
        // Stored in a volatile so the expected product is a double times the double 0.001,
        // matching the reading even where doubles are evaluated in wider registers.
        volatile double mm = mortarMm[i];  // a double multiplication by the double 0.001
        EXPECT_EQ(ReadBrickInput(Controls([&](TControlValues& c) {
                      c.ComboBox_SolutionThickness = i;
                  })).MortarThickness,
                  mm * 0.001);
    }
    // The mesh list reads as its index plus one: index 0 gives 1 and index 5 gives 6.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ReadBrickInput(Controls([&](TControlValues& c) {
                      c.ComboBox_Masonrymesh = i;
                  })).MeshStep,
                  i + 1);
    }
    // An index without an item (no selection) reads an empty text.
    const TBrickInput none = ReadBrickInput(Controls([](TControlValues& c) {
        c.ComboBox_WallThickness = -1;
        // The mortar list has items at indexes 0 to 4, so 5 selects no item, just as -1 does for
        // the other two lists.
        c.ComboBox_SolutionThickness = 5;
        c.ComboBox_Masonrymesh = -1;
    }));
    EXPECT_EQ(none.WallThickness, 0);
    EXPECT_EQ(none.MortarThickness, 0);
    EXPECT_EQ(none.MeshStep, 0);
}

// Out-of-range indexes read an empty item text and give 0. The mesh step is index plus one, so the
// largest int wraps to the lowest int32.
TEST(ReadBrickInput, ExtremeListIndexesDoNotBreakTheReading) {
    const TBrickInput in = ReadBrickInput(Controls([](TControlValues& c) {
        c.ComboBox_WallThickness = std::numeric_limits<int>::max();
        c.ComboBox_SolutionThickness = std::numeric_limits<int>::min();
        c.ComboBox_Masonrymesh = std::numeric_limits<int>::max();
    }));
    EXPECT_EQ(in.WallThickness, 0);
    EXPECT_EQ(in.MortarThickness, 0);
    EXPECT_EQ(in.MeshStep, std::numeric_limits<std::int32_t>::min());
}

// The six list functions, the golden tables and the form's control table must all agree item for
// item. The product array must follow the order of golden::kLists, which the size assertion only
// partly guards.
TEST(FormData, ListItems) {
    using V = std::vector<std::string_view>;
    auto items = [](std::span<const std::string_view> s) { return V(s.begin(), s.end()); };
    const std::span<const std::string_view> product[] = {
        BrickItems(),       WallThicknessItems(), SolutionThicknessItems(),
        MasonryMeshItems(), WindowItems(),        DoorItems()};
    // The loop indexes both arrays by the same i, so a length mismatch would read past one of
    // them.
    ASSERT_EQ(std::size(product), std::size(golden::kLists));
    for (std::size_t i = 0; i < std::size(product); ++i) {
        const golden::TListItems& list = golden::kLists[i];
        EXPECT_EQ(items(product[i]), V(list.items, list.items + list.count)) << list.list;
        // The form's table holds the same items for the list of that name.
        const TInputControl* control = FindFormControl(list.list);
        ASSERT_NE(control, nullptr) << list.list;
        EXPECT_EQ(items(control->items()), items(product[i])) << list.list;
        // The item the form is built with must be the golden first item of that list.
        EXPECT_EQ(control->builtItem, list.firstItem) << list.list;
    }
}

// The four size edits start as "x" and the price as "9", so any edit a preset leaves unwritten, or
// the price if it were written, shows up as a mismatch.
TEST(FormData, BrickPresetsFillTheFourEditsAndNotThePrice) {
    for (const golden::TBrickPreset& p : golden::kBrickPresets) {
        TControlValues c = Controls([](TControlValues& c) {
            c.Edit_BrickPrice = "9";
            c.Edit_BrickLong = c.Edit_BrickWidth = c.Edit_BrickHeight = c.Edit_BrickWeight = "x";
        });
        ApplyPreset(TControlId::ComboBox_Brick, p.item, c);
        EXPECT_EQ(c.Edit_BrickLong, p.length) << p.item;
        EXPECT_EQ(c.Edit_BrickWidth, p.width) << p.item;
        EXPECT_EQ(c.Edit_BrickHeight, p.height) << p.item;
        EXPECT_EQ(c.Edit_BrickWeight, p.weight) << p.item;
        EXPECT_EQ(c.Edit_BrickPrice, "9");
        EXPECT_EQ(BrickPictureIndex(p.item), p.picture);
    }
    // Brick item 0 has no picture and reports -1.
    EXPECT_EQ(BrickPictureIndex(0), -1);
    // Wall item 4 returns one past the last picture index rather than -1.
    EXPECT_EQ(WallPictureIndex(4), kWallPictureCount);  // no picture for 2,5 bricks
}

TEST(FormData, WindowAndDoorPresets) {
    for (const golden::TWindowPreset& p : golden::kWindowPresets) {
        TControlValues c = Controls();
        ApplyPreset(TControlId::ComboBox_Window, p.item, c);
        EXPECT_EQ(c.Edit_WindowWidth, p.width) << p.item;
        EXPECT_EQ(c.Edit_WindowHeight, p.height) << p.item;
    }
    for (const golden::TDoorPreset& p : golden::kDoorPresets) {
        TControlValues c = Controls();
        ApplyPreset(TControlId::ComboBox_Door, p.item, c);
        EXPECT_EQ(c.Edit_DoorHeight, p.height) << p.item;
        EXPECT_EQ(c.Edit_DoorWidth, p.width) << p.item;
    }
}

// The order in which picking an item writes its edits is the order of its
// list's handler: the window and the report tool apply the same list.
TEST(FormData, PresetsWriteTheirEditsInTheHandlersOrder) {
    // Turns a preset's list of edit texts into the controls' names, in write order, so the order
    // itself is compared.
    const auto edits = [](TControlId list, int item) {
        std::vector<std::string_view> names;
        for (const TPresetText& p : PresetTexts(list, item)) {
            names.push_back(FormControl(p.edit).name);
        }
        return names;
    };
    using V = std::vector<std::string_view>;
    for (int item = 1; item <= 6; ++item) {
        EXPECT_EQ(edits(TControlId::ComboBox_Brick, item),
                  (V{"Edit_BrickLong", "Edit_BrickWidth", "Edit_BrickHeight", "Edit_BrickWeight"}));
        EXPECT_EQ(edits(TControlId::ComboBox_Window, item),
                  (V{"Edit_WindowWidth", "Edit_WindowHeight"}));
    }
    for (int item = 1; item <= 3; ++item) {
        EXPECT_EQ(edits(TControlId::ComboBox_Door, item), (V{"Edit_DoorHeight", "Edit_DoorWidth"}));
    }
    // Controls that are not preset lists give no texts, even for an item index that the preset
    // lists do use.
    for (TControlId other : {TControlId::ComboBox_WallThickness, TControlId::Edit_b}) {
        EXPECT_TRUE(PresetTexts(other, 1).empty());
    }
}

TEST(FormData, ItemsWithoutPresetChangeNothing) {
    const TControlValues typed = Controls([](TControlValues& c) {
        c.Edit_BrickLong = c.Edit_BrickWidth = c.Edit_BrickHeight = c.Edit_BrickWeight = "1";
        c.Edit_WindowWidth = c.Edit_WindowHeight = "2";
        c.Edit_DoorWidth = c.Edit_DoorHeight = "3";
    });
    // Covers no selection, negative indexes and indexes past the last preset. For doors 4 stands
    // in for 7, since door presets stop at item 3.
    for (int item : {0, -1, 7, 100, std::numeric_limits<int>::min()}) {
        TControlValues c = typed;
        ApplyPreset(TControlId::ComboBox_Brick, item, c);
        ApplyPreset(TControlId::ComboBox_Window, item, c);
        // Windows and doors are applied too, so one pass checks all three preset lists against the
        // same typed values.
        ApplyPreset(TControlId::ComboBox_Door, item == 7 ? 4 : item, c);
        EXPECT_EQ(ReadBrickInput(c).BrickLength, ReadBrickInput(typed).BrickLength);
        EXPECT_EQ(c.Edit_BrickWeight, "1");
        EXPECT_EQ(c.Edit_WindowHeight, "2");
        EXPECT_EQ(c.Edit_DoorHeight, "3");
        EXPECT_TRUE(PresetTexts(TControlId::ComboBox_Brick, item).empty());
        EXPECT_TRUE(PresetTexts(TControlId::ComboBox_Window, item).empty());
        EXPECT_TRUE(PresetTexts(TControlId::ComboBox_Door, item == 7 ? 4 : item).empty());
    }
}

// Pins the text of each control on the first display; the formula tests' default estimate rests on
// these values.
TEST(FormData, FirstDisplayValues) {
    const TControlValues c = FirstDisplayValues();
    EXPECT_EQ(c.Edit_b, "7");
    EXPECT_EQ(c.Edit_a, "8");
    EXPECT_EQ(c.Edit_h, "3");
    EXPECT_EQ(c.ComboBox_Brick, 1);
    EXPECT_EQ(c.Edit_BrickLong, "250");
    EXPECT_EQ(c.Edit_BrickWidth, "120");
    EXPECT_EQ(c.Edit_BrickHeight, "65");
    EXPECT_EQ(c.Edit_BrickWeight, "3.6");
    EXPECT_EQ(c.Edit_BrickPrice, "0");
    EXPECT_EQ(c.ComboBox_WallThickness, 0);
    EXPECT_EQ(c.ComboBox_SolutionThickness, 2);
    EXPECT_EQ(c.ComboBox_Masonrymesh, 5);
    EXPECT_EQ(c.ComboBox_Window, 0);
    EXPECT_EQ(c.ComboBox_Door, 0);
    for (const std::string* s :
         {&c.Edit_FrontWidth, &c.Edit_FrontLong, &c.Edit_FrontS, &c.Edit_WindowHeight,
          &c.Edit_WindowWidth, &c.Edit_WindowS, &c.Edit_DoorHeight, &c.Edit_DoorWidth,
          &c.Edit_DoorS, &c.CSpinEdit_FrontCount, &c.CSpinEdit_WindowCount,
          &c.CSpinEdit_DoorCount}) {
        EXPECT_EQ(*s, "0");
    }
    EXPECT_FALSE(c.CheckBox_FrontS || c.CheckBox_WindowS || c.CheckBox_DoorS);
}

// The window is built with "0" in the brick's sizes; the start-up's brick
// handler writes the preset of the built item before the window shows.
TEST(FormData, FirstDisplayIsTheBuiltFormWithItsBrickPreset) {
    // The built form carries "0" in three brick sizes but "3.6" as the weight, so the first
    // display differs from it only by the preset that the start-up brick handler writes.
    const TControlValues built = BuiltValues();
    EXPECT_EQ(built.Edit_BrickLong, "0");
    EXPECT_EQ(built.Edit_BrickWidth, "0");
    EXPECT_EQ(built.Edit_BrickHeight, "0");
    EXPECT_EQ(built.Edit_BrickWeight, "3.6");
    TControlValues expected = built;
    ApplyPreset(TControlId::ComboBox_Brick, built.ComboBox_Brick, expected);
    // Applying the built item's preset to the built values must reproduce the first display
    // exactly; the next check shows the preset really changes something.
    EXPECT_EQ(FirstDisplayValues(), expected);
    EXPECT_NE(FirstDisplayValues(), built);
}

// Row i of the control table must carry id i, be found by both id and name, and have a unique
// name. Exactly the pointers matching its kind and reading are set.
TEST(FormControls, EachRowIsItsControlWithTheMembersOfItsKind) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < FormControls().size(); ++i) {
        const TInputControl& c = FormControls()[i];
        EXPECT_EQ(static_cast<std::size_t>(c.id), i) << c.name;
        EXPECT_EQ(&FormControl(c.id), &c) << c.name;
        EXPECT_EQ(FindFormControl(c.name), &c) << c.name;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        const bool text = c.kind == TInputKind::Edit || c.kind == TInputKind::Count;
        EXPECT_EQ(c.text != nullptr, text) << c.name;
        EXPECT_EQ(c.tick != nullptr, c.kind == TInputKind::Tick) << c.name;
        EXPECT_EQ(c.item != nullptr, c.kind == TInputKind::List) << c.name;
        EXPECT_EQ(c.items != nullptr, c.kind == TInputKind::List) << c.name;
        // Every control feeds the field its reading names, and only lists of
        // presets feed none.
        const bool decimal = c.reading == TReading::Number || c.reading == TReading::Millimetres;
        const bool whole = c.reading == TReading::Count || c.reading == TReading::ItemPlusOne;
        EXPECT_EQ(c.number != nullptr, decimal) << c.name;
        EXPECT_EQ(c.whole != nullptr, whole) << c.name;
        EXPECT_EQ(c.flag != nullptr, c.reading == TReading::Tick) << c.name;
        // Only lists that fill edits by preset have no reading of their own, and every control
        // that has a reading is not such a list.
        EXPECT_EQ(c.reading == TReading::None, c.fillsEdits) << c.name;
    }
    // With unique names, the set size equals the row count, so this checks that the table length
    // matches kInputControlCount.
    EXPECT_EQ(names.size(), kInputControlCount);
    EXPECT_EQ(FindFormControl("Edit_x"), nullptr);
    EXPECT_EQ(FindFormControl(""), nullptr);
}

}  // namespace
}  // namespace brickcalc
