// brickcalc-report run as a program: what it prints, where, and its exit code.
// The expected reports come from the engine library, fed with the controls
// built by hand, and from the worked reports. Its JSON forms:
// report_json_test.cpp.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/test_support.h"
#include "tests/tools/tool_run.h"

namespace brickcalc {
namespace {

using test::Joined;
using test::Lines;
using test::RunTool;
using test::ToolRun;

// Keeps the first n lines of the default report. These are the lines printed before an arithmetic
// error stops the pane.
Lines FirstLines(std::size_t n) {
    Lines all = test::DefaultReport();
    all.resize(n);
    return all;
}

// What the engine gives for the same controls, as the tool must print it.
std::string EngineReport(const TControlValues& c) {
    // The engine writes the report into a line sink. Joining the lines gives the exact text the
    // tool must print for these controls.
    TReportLines sink;
    RunCalculation(ReadBrickInput(c), sink);
    return Joined(sink.lines);
}

TEST(ReportTool, DefaultsPrintTheTwentySevenLines) {
    // Without arguments the tool prints the default report, writes nothing to standard error and
    // exits with status 0.
    const ToolRun r = RunTool({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Joined(test::DefaultReport()));
    EXPECT_EQ(r.err, "");
}

TEST(ReportTool, ArgumentsDriveTheThirtyNineLineExample) {
    const ToolRun r = RunTool({"CSpinEdit_FrontCount=2", "Edit_FrontWidth=3", "Edit_FrontLong=2",
                               "CSpinEdit_WindowCount=4", "ComboBox_Window=1",
                               "CSpinEdit_DoorCount=1", "ComboBox_Door=3"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Joined(test::OpeningsExampleReport()));
    EXPECT_EQ(r.err, "");
}

TEST(ReportTool, ExplicitEditWinsOverAPresetGivenAfterIt) {
    // The presets come after the edits among the arguments, yet the edits win. The expected
    // controls are built by applying each preset first and then the edits. Brick item 5 is
    // 288*138*63, so overriding the length with 300 gives 0.3х0.138х0.063 m.
    const ToolRun r = RunTool({"Edit_BrickLong=300", "Edit_WindowHeight=1,5", "ComboBox_Brick=5",
                               "ComboBox_Window=4", "CSpinEdit_WindowCount=1"});
    TControlValues c = FirstDisplayValues();
    c.ComboBox_Brick = 5;
    ApplyPreset(TControlId::ComboBox_Brick, 5, c);
    c.ComboBox_Window = 4;
    ApplyPreset(TControlId::ComboBox_Window, 4, c);
    c.Edit_BrickLong = "300";
    c.Edit_WindowHeight = "1,5";
    c.CSpinEdit_WindowCount = "1";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, EngineReport(c));
    EXPECT_NE(r.out.find("Размер кирпича: 0.3х0.138х0.063 м\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Площадь окна: 1.95 м2\n"), std::string::npos) << r.out;  // 1.30 x 1.5
}

TEST(ReportTool, ControlsReachTheirFields) {
    // Each case pairs the arguments with a function that sets the same fields on the first display
    // values. The texts are kept verbatim, "70 мм" and "$2" included, because the engine reads
    // them as the window's texts.
    const struct {
        std::vector<std::string> args;
        void (*set)(TControlValues&);
    } cases[] = {
        {{"Edit_b=7,5", "Edit_a=8.25", "Edit_h=2,8"},
         [](TControlValues& c) {
             c.Edit_b = "7,5";
             c.Edit_a = "8.25";
             c.Edit_h = "2,8";
         }},
        {{"ComboBox_Brick=0", "Edit_BrickHeight=70 мм", "Edit_BrickWeight=3", "Edit_BrickPrice=12",
          "ComboBox_WallThickness=3", "ComboBox_SolutionThickness=0", "ComboBox_Masonrymesh=0"},
         [](TControlValues& c) {
             c.ComboBox_Brick = 0;
             c.Edit_BrickHeight = "70 мм";
             c.Edit_BrickWeight = "3";
             c.Edit_BrickPrice = "12";
             c.ComboBox_WallThickness = 3;
             c.ComboBox_SolutionThickness = 0;
             c.ComboBox_Masonrymesh = 0;
         }},
        {{"CSpinEdit_FrontCount=$2", "CheckBox_FrontS=1", "Edit_FrontS=7", "CSpinEdit_DoorCount=3",
          "Edit_DoorHeight=2", "Edit_DoorWidth=0,9", "CheckBox_DoorS=0",
          "CSpinEdit_WindowCount=12345", "CheckBox_WindowS=1", "Edit_WindowS=3"},
         [](TControlValues& c) {
             c.CSpinEdit_FrontCount = "$2";
             c.CheckBox_FrontS = true;
             c.Edit_FrontS = "7";
             c.CSpinEdit_DoorCount = "3";
             c.Edit_DoorHeight = "2";
             c.Edit_DoorWidth = "0,9";
             c.CSpinEdit_WindowCount = "12345";
             c.CheckBox_WindowS = true;
             c.Edit_WindowS = "3";
         }},
        {{"CSpinEdit_FrontCount=1", "Edit_FrontWidth=5,3", "Edit_FrontLong=3,1",
          "CSpinEdit_DoorCount=1", "ComboBox_Door=1", "Edit_DoorWidth=1"},
         [](TControlValues& c) {
             c.CSpinEdit_FrontCount = "1";
             c.Edit_FrontWidth = "5,3";
             c.Edit_FrontLong = "3,1";
             c.CSpinEdit_DoorCount = "1";
             c.ComboBox_Door = 1;
             // As in the tool, the door preset is applied first, and the width given after it
             // overrides the preset's width.
             ApplyPreset(TControlId::ComboBox_Door, 1, c);
             c.Edit_DoorWidth = "1";
         }},
    };
    // Each case starts from the first display values, so a field the case does not set keeps its
    // default.
    for (const auto& c : cases) {
        TControlValues controls = FirstDisplayValues();
        c.set(controls);
        const ToolRun r = RunTool(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_EQ(r.out, EngineReport(controls)) << c.args[0];
        EXPECT_EQ(r.err, "");
        // A case that leaves the report at its default would show that its controls reach nothing.
        // So each case must change it.
        EXPECT_NE(r.out, Joined(test::DefaultReport()));
    }
}

TEST(ReportTool, ArithmeticErrorsPrintThePaneAndTheErrorBoxText) {
    // Each case gives the lines printed before the error, which are empty when it comes before the
    // first line, and the text of the error box.
    const struct {
        std::vector<std::string> args;
        Lines lines;
        const char* err;
    } cases[] = {
        {{"Edit_BrickLong=0"}, FirstLines(5), "Floating point division by zero.\n"},
        {{"Edit_b=0", "Edit_a=0"},
         {"Периметр ограждающих конструкций: 0 м", "Площадь стен: 0 м2", "",
          "Общая площадь стен: 0 м2", ""},
         "Invalid floating point operation.\n"},
        {{"Edit_b=1e400"}, {}, "Invalid floating point operation.\n"},
        {{"Edit_b=1e308", "Edit_a=1e308"}, {}, "Floating point overflow.\n"},  // a fresh pane
        {{"Edit_b=2e4932"}, {}, "Floating point overflow.\n"},
        {{"Edit_BrickPrice=1e17"}, FirstLines(14), "Invalid floating point operation.\n"},
        // No NaN reaches the line of brick sizes.
        {{"Edit_BrickLong=+NAN"}, FirstLines(5), "Invalid floating point operation.\n"},
    };
    // An arithmetic error exits with status 1. The lines already printed stay on standard output.
    for (const auto& c : cases) {
        const ToolRun r = RunTool(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_EQ(r.out, Joined(c.lines)) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
    }
}

// Each case must exit with status 2, print nothing on standard output and name the bad argument on
// standard error. Control names are matched case by case: "edit_b" and "building_Length" are
// unknown.
TEST(ReportTool, BadArgumentsAreNamedAndNothingIsPrinted) {
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"Edit_x=1"}, "brickcalc-report: unknown control \"Edit_x\" in argument \"Edit_x=1\"\n"},
        {{"edit_b=1"}, "brickcalc-report: unknown control \"edit_b\" in argument \"edit_b=1\"\n"},
        {{"=1"}, "brickcalc-report: unknown control \"\" in argument \"=1\"\n"},
        {{"Edit_b"}, "brickcalc-report: argument \"Edit_b\" is not NAME=TEXT\n"},
        {{"Edit_b=7", "7"}, "brickcalc-report: argument \"7\" is not NAME=TEXT\n"},
        {{"ComboBox_Brick=7"},
         "brickcalc-report: argument \"ComboBox_Brick=7\": ComboBox_Brick has no such item "
         "(its items are 0 to 6)\n"},
        {{"ComboBox_Door=-1"},
         "brickcalc-report: argument \"ComboBox_Door=-1\": ComboBox_Door has no such item "
         "(its items are 0 to 3)\n"},
        {{"ComboBox_Masonrymesh=99999999999999999999"},
         "brickcalc-report: argument \"ComboBox_Masonrymesh=99999999999999999999\": "
         "ComboBox_Masonrymesh has no such item (its items are 0 to 5)\n"},
        // Neither an index nor an item's exact text.
        {{"ComboBox_WallThickness=abc"},
         "brickcalc-report: argument \"ComboBox_WallThickness=abc\": ComboBox_WallThickness has "
         "no item \"abc\" (its items are 0 to 4, or their texts)\n"},
        {{"ComboBox_Window="},
         "brickcalc-report: argument \"ComboBox_Window=\": ComboBox_Window has no item \"\" "
         "(its items are 0 to 6, or their texts)\n"},
        {{"ComboBox_SolutionThickness=1.5"},
         "brickcalc-report: argument \"ComboBox_SolutionThickness=1.5\": "
         "ComboBox_SolutionThickness has no item \"1.5\" (its items are 0 to 4, or their "
         "texts)\n"},
        {{"ComboBox_Brick= 1"},
         "brickcalc-report: argument \"ComboBox_Brick= 1\": ComboBox_Brick has no item \" 1\" "
         "(its items are 0 to 6, or their texts)\n"},
        // By its key a list takes an item's exact text, never an index.
        {{"wall_thickness=0.5"},
         "brickcalc-report: argument \"wall_thickness=0.5\": wall_thickness has no item "
         "\"0.5\" (its items are \"0,5\", \"1\", \"1,5\", \"2\", \"2,5\"; an item's index "
         "goes with the window name, ComboBox_WallThickness=N)\n"},
        {{"wall_thickness=3"},
         "brickcalc-report: argument \"wall_thickness=3\": wall_thickness has no item "
         "\"3\" (its items are \"0,5\", \"1\", \"1,5\", \"2\", \"2,5\"; an item's index "
         "goes with the window name, ComboBox_WallThickness=N)\n"},
        {{"mortar_thickness=2"},
         "brickcalc-report: argument \"mortar_thickness=2\": mortar_thickness has no item "
         "\"2\" (its items are \"5\", \"7\", \"10\", \"15\", \"20\"; an item's index goes "
         "with the window name, ComboBox_SolutionThickness=N)\n"},
        {{"mesh_every_rows=5"},
         "brickcalc-report: argument \"mesh_every_rows=5\": mesh_every_rows has no item "
         "\"5\" (its items are \"Каждый ряд\", \"Через 1 ряд\", \"Через 2 ряда\", \"Через 3 "
         "ряда\", \"Через 4 ряда\", \"Через 5 рядов\"; an item's index goes with the window "
         "name, ComboBox_Masonrymesh=N)\n"},
        {{"door_size=0.6 x 2 "},
         "brickcalc-report: argument \"door_size=0.6 x 2 \": door_size has no item \"0.6 x 2 "
         "\" (its items are \"Свои размеры\", \"0.6 x 2\", \"0.7 x 2\", \"0.8 x 2\"; an item's "
         "index goes with the window name, ComboBox_Door=N)\n"},
        {{"window_size="},
         "brickcalc-report: argument \"window_size=\": window_size has no item \"\" (its items "
         "are \"Свои размеры\", \"1,15 х 1,90 м Одностворчатые\", \"0,85 х 1,15 м "
         "Одностворчатые\", \"1,15 х 1,90 м Двустворчатые\", \"1,30 х 2,20 м Двустворчатые\", "
         "\"1,50 х 1,90 м Двустворчатые\", \"2,40 х 2,10 м Трехстворчатые\"; an item's index "
         "goes with the window name, ComboBox_Window=N)\n"},
        {{"brick_size=7"},
         "brickcalc-report: argument \"brick_size=7\": brick_size has no item \"7\" (its items "
         "are \"Свои размеры\", \"250*120*65 1 НФ (одинарный)\", \"250*120*88 1,4 НФ "
         "(полуторный)\", \"250*120*140 2,1 НФ (двойной)\", \"250*85*65 0,7 НФ (евро)\", "
         "\"288*138*63 1,3 НФ (модульный одинарный)\", \"250*120*138 (силикатный 3х "
         "пустотный)\"; an item's index goes with the window name, ComboBox_Brick=N)\n"},
        // The form is the same whatever else is given: nothing beside it.
        {{"--describe", "Edit_b=1"},
         "brickcalc-report: argument \"Edit_b=1\": --describe takes no other argument\n"},
        {{"Edit_b=1", "--describe"},
         "brickcalc-report: argument \"Edit_b=1\": --describe takes no other argument\n"},
        {{"--describe", "--bogus"},
         "brickcalc-report: argument \"--bogus\": --describe takes no other argument\n"},
        {{"building_Length=7"},
         "brickcalc-report: unknown control \"building_Length\" in argument "
         "\"building_Length=7\"\n"},
        {{"gables_by_total_area=true"},
         "brickcalc-report: argument \"gables_by_total_area=true\": the tick of "
         "gables_by_total_area is 0 or 1\n"},
        {{"CheckBox_FrontS=2"},
         "brickcalc-report: argument \"CheckBox_FrontS=2\": the tick of CheckBox_FrontS is 0 "
         "or 1\n"},
        {{"CheckBox_WindowS=yes"},
         "brickcalc-report: argument \"CheckBox_WindowS=yes\": the tick of CheckBox_WindowS "
         "is 0 or 1\n"},
        {{"CheckBox_DoorS="},
         "brickcalc-report: argument \"CheckBox_DoorS=\": the tick of CheckBox_DoorS is 0 or "
         "1\n"},
        // reported even when the calculation itself would fail
        {{"Edit_BrickLong=0", "Bogus=1"},
         "brickcalc-report: unknown control \"Bogus\" in argument \"Bogus=1\"\n"},
    };
    // The trace shows the last argument, which is the offending one in the cases that give more
    // than one.
    for (const auto& c : cases) {
        const ToolRun r = RunTool(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        EXPECT_EQ(r.out, "") << c.args.back();
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(ReportTool, ListIndexesWithinTheirListsAreAccepted) {
    // The highest index of each list is accepted, and so is a leading '+', as in "+0".
    for (const std::string arg : {"ComboBox_Brick=6", "ComboBox_Brick=+0", "ComboBox_Door=3",
                                  "ComboBox_WallThickness=4", "ComboBox_Masonrymesh=0"}) {
        EXPECT_EQ(RunTool({arg}).status, 0) << arg;
    }
}

TEST(ReportTool, HelpPrintsTheUsage) {
    const ToolRun r = RunTool({"--help"});
    EXPECT_EQ(r.status, 0);
    // rfind starting at position 0 can only match at the start, so the usage line must open the
    // output.
    EXPECT_EQ(r.out.rfind("Usage: brickcalc-report [NAME=TEXT]...\n", 0), 0u) << r.out;
    for (const char* name : {"Edit_b",
                             "Edit_a",
                             "Edit_h",
                             "Edit_BrickLong",
                             "Edit_BrickWidth",
                             "Edit_BrickHeight",
                             "Edit_BrickWeight",
                             "Edit_BrickPrice",
                             "Edit_FrontWidth",
                             "Edit_FrontLong",
                             "Edit_FrontS",
                             "Edit_WindowHeight",
                             "Edit_WindowWidth",
                             "Edit_WindowS",
                             "Edit_DoorHeight",
                             "Edit_DoorWidth",
                             "Edit_DoorS",
                             "CSpinEdit_FrontCount",
                             "CSpinEdit_WindowCount",
                             "CSpinEdit_DoorCount",
                             "CheckBox_FrontS",
                             "CheckBox_WindowS",
                             "CheckBox_DoorS",
                             "ComboBox_Brick",
                             "ComboBox_Window",
                             "ComboBox_Door",
                             "ComboBox_WallThickness",
                             "ComboBox_SolutionThickness",
                             "ComboBox_Masonrymesh"}) {
        // Each control name must appear after two spaces, the indentation of the usage's list of
        // names.
        EXPECT_NE(r.out.find(std::string("  ") + name), std::string::npos) << name;
    }
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace brickcalc
