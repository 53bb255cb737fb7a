// The form as data: `brickcalc-report --describe` against the designed form
// (tests/support/form_golden.h) and the engine's tables, and the controls
// named by their keys as by their window names.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/form_data.h"
#include "tests/support/form_golden.h"
#include "tests/tools/tool_run.h"
#include "tools/report_arguments.h"
#include "wire/report_json.h"

namespace brickcalc {
namespace {

using Json = nlohmann::json;
using test::RunTool;
using test::SourceFile;
using test::ToolRun;

// The keys programs rely on, written out once more: a key, once published,
// never changes.
const std::map<std::string, std::string> kKeyOf = {
    {"Edit_b", "building_length"},
    {"Edit_a", "building_width"},
    {"Edit_h", "corner_height"},
    {"Edit_BrickLong", "brick_length"},
    {"Edit_BrickWidth", "brick_width"},
    {"Edit_BrickHeight", "brick_height"},
    {"Edit_BrickWeight", "brick_weight"},
    {"Edit_BrickPrice", "brick_price"},
    {"Edit_FrontWidth", "gable_width"},
    {"Edit_FrontLong", "gable_height"},
    {"Edit_FrontS", "gables_total_area"},
    {"Edit_WindowHeight", "window_height"},
    {"Edit_WindowWidth", "window_width"},
    {"Edit_WindowS", "windows_total_area"},
    {"Edit_DoorHeight", "door_height"},
    {"Edit_DoorWidth", "door_width"},
    {"Edit_DoorS", "doors_total_area"},
    {"CSpinEdit_FrontCount", "gable_count"},
    {"CSpinEdit_WindowCount", "window_count"},
    {"CSpinEdit_DoorCount", "door_count"},
    {"CheckBox_FrontS", "gables_by_total_area"},
    {"CheckBox_WindowS", "windows_by_total_area"},
    {"CheckBox_DoorS", "doors_by_total_area"},
    {"ComboBox_Brick", "brick_size"},
    {"ComboBox_Window", "window_size"},
    {"ComboBox_Door", "door_size"},
    {"ComboBox_WallThickness", "wall_thickness"},
    {"ComboBox_SolutionThickness", "mortar_thickness"},
    {"ComboBox_Masonrymesh", "mesh_every_rows"},
};

// Runs `--describe` once for the whole suite and shares the exit status, both streams and the
// parsed form with every test through static members.
class FormDescription : public ::testing::Test {
  protected:
    // Parsing with exceptions turned off gives a discarded value instead of throwing on output
    // that is not JSON, so the first test can fail with the raw text shown.
    static void SetUpTestSuite() {
        const ToolRun r = RunTool({"--describe"});
        status_ = r.status;
        out_ = r.out;
        err_ = r.err;
        form_ = Json::parse(r.out, nullptr, /*allow_exceptions=*/false);
    }

    // The description's control with this window name; null when there is none.
    static const Json* Control(std::string_view name) {
        // Returns the first control whose name matches, in description order; the pointer stays
        // valid because form_ is not changed after SetUpTestSuite.
        for (const Json& c : form_["controls"]) {
            if (c["name"] == name) {
                return &c;
            }
        }
        return nullptr;
    }

    // -1 until the tool has run, so a missing run fails the status check instead of passing.
    static inline int status_ = -1;
    static inline std::string out_;
    static inline std::string err_;
    static inline Json form_;
};

// The output must be DescribeFormJson's text plus a single newline, with the tool exiting 0 and
// writing nothing to stderr.
TEST_F(FormDescription, IsOneLineOfJsonAndTheLibrarysText) {
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(err_, "");
    EXPECT_EQ(out_, DescribeFormJson() + "\n");
    // find returns the first newline; if it is at size() - 1, that newline is the last character
    // and the only one, so the output is exactly one line.
    EXPECT_EQ(out_.find('\n'), out_.size() - 1);
    ASSERT_TRUE(form_.is_object()) << out_;
    // --describe takes no other argument, but yields to --help; an argument
    // beside it is refused in the form asked for.
    EXPECT_EQ(RunTool({"--describe", "--describe"}).out, out_);
    // --help wins even when it comes after --describe, and gives the usage text.
    EXPECT_EQ(RunTool({"--describe", "--help"}).out, ReportUsage());
    // Status 2 marks an argument error. With --json the refusal is a JSON object on stdout and
    // stderr stays empty. The argument named is Edit_b=1, not --json.
    const ToolRun both = RunTool({"Edit_b=1", "--describe", "--json"});
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.out,
              "{\"argument_error\":\"argument \\\"Edit_b=1\\\": --describe takes no other "
              "argument\"}\n");
    EXPECT_EQ(both.err, "");
    // --json-lines both picks the JSON form of the refusal and is itself the argument that is
    // refused.
    const ToolRun lines = RunTool({"--json-lines", "--describe"});
    EXPECT_EQ(lines.status, 2);
    EXPECT_EQ(lines.out,
              "{\"argument_error\":\"argument \\\"--json-lines\\\": --describe takes no other "
              "argument\"}\n");
}

// Equal sizes, together with names that are unique and all found in kKeyOf, mean the description
// holds exactly kKeyOf's controls, each once. FindFormControl must resolve the window name and the
// key to the same engine control.
TEST_F(FormDescription, NamesEveryControlOnceByItsKey) {
    ASSERT_TRUE(form_["controls"].is_array());
    EXPECT_EQ(form_["controls"].size(), kKeyOf.size());
    std::set<std::string> names;
    for (const Json& c : form_["controls"]) {
        const std::string name = c["name"];
        // insert(...).second is false for a name seen before.
        EXPECT_TRUE(names.insert(name).second) << name;
        ASSERT_TRUE(kKeyOf.contains(name)) << name;
        EXPECT_EQ(c["key"], kKeyOf.at(name));
        const TInputControl* control = FindFormControl(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(FindFormControl(kKeyOf.at(name)), control) << name;
        // The kind string comes from the engine's TInputKind, and any kind other than the first
        // three maps to "list".
        EXPECT_EQ(c["kind"], control->kind == TInputKind::Edit    ? "edit"
                             : control->kind == TInputKind::Count ? "count"
                             : control->kind == TInputKind::Tick  ? "tick"
                                                                  : "list")
            << name;
    }
}

// The controls stand in the window's Tab order: those that the first display
// reaches with Tab in its order, each folded group's controls right after its
// count box, and every control inside its group.
TEST_F(FormDescription, ListsTheControlsInTabOrder) {
    // First half: the description is filtered down to the controls in kTabOrder, in description
    // order. Entries of kTabOrder that are not in kKeyOf are dropped from the expected list, so
    // only input controls are compared.
    std::vector<std::string> reached;
    std::set<std::string_view> enabled(std::begin(golden::kTabOrder), std::end(golden::kTabOrder));
    for (const Json& c : form_["controls"]) {
        if (enabled.contains(c["name"].get<std::string>())) {
            reached.push_back(c["name"]);
        }
    }
    std::vector<std::string> expected;
    for (const std::string_view name : golden::kTabOrder) {
        if (kKeyOf.contains(std::string(name))) {
            expected.emplace_back(name);
        }
    }
    EXPECT_EQ(reached, expected);

    // Second half: walking the groups in order and collecting each group's controls in description
    // order must rebuild the full control list. That holds only if each control belongs to a
    // group, each group's controls are contiguous and the groups come in order.
    std::vector<std::string> byGroups;
    for (const Json& g : form_["groups"]) {
        std::set<std::string> members;
        for (const Json& key : g["controls"]) {
            members.insert(key);
        }
        for (const Json& c : form_["controls"]) {
            if (c["group"] == g["key"]) {
                // erase returns 1 only when the control also appears in the group's own list;
                // anything left over afterwards is a listed control that does not point back to
                // the group.
                EXPECT_TRUE(members.erase(c["key"])) << c["key"];
                byGroups.push_back(c["key"]);
            }
        }
        EXPECT_TRUE(members.empty()) << g["key"];
    }
    std::vector<std::string> all;
    for (const Json& c : form_["controls"]) {
        all.push_back(c["key"]);
    }
    EXPECT_EQ(byGroups, all) << "a group's controls stand together, groups top to bottom";
}

TEST_F(FormDescription, GivesTheGroupsButtonsAndPaneOfTheWindow) {
    // The group keys with their window names, in the order the description must give them.
    const std::vector<std::pair<std::string, std::string>> groups = {
        {"perimeter", "GroupBox1"},     {"brick", "GroupBox6"},     {"gables", "GroupBox_Front"},
        {"windows", "GroupBox_Window"}, {"doors", "GroupBox_Door"},
    };
    ASSERT_EQ(form_["groups"].size(), groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(form_["groups"][i]["key"], groups[i].first);
        EXPECT_EQ(form_["groups"][i]["name"], groups[i].second);
    }
    // Index 3 is the windows group in the table above; its opening block names the count, tick,
    // total-area and per-piece controls by key.
    EXPECT_EQ(form_["groups"][0]["controls"],
              Json({"building_length", "building_width", "corner_height"}));
    EXPECT_EQ(form_["groups"][3]["opening"],
              Json({{"count", "window_count"},
                    {"by_total_area", "windows_by_total_area"},
                    {"total_area", "windows_total_area"},
                    {"pieces", {"window_size", "window_width", "window_height"}}}));
    // The button texts, pane title and window title are the window's Russian captions, compared
    // exactly.
    EXPECT_EQ(form_["buttons"], Json::parse(R"([{"key":"calculate","name":"ButtonCalc",)"
                                            R"("text":"Расчитать"},{"key":"print",)"
                                            R"("name":"ButtonPrint","text":"Печать"}])"));
    EXPECT_EQ(form_["pane"], Json({{"name", "RichEdit"}, {"title", "Результат расчета"}}));
    EXPECT_EQ(form_["title"], "Калькулятор расчета количества кирпича");
    // The version is read from the output itself, so the test passes for any version number while
    // the caption and the site link must both agree with it.
    const std::string version = form_["version"];
    EXPECT_EQ(form_["caption"],
              "Калькулятор расчета количества кирпича WWW.MARVOLT.RU версия " + version);
    EXPECT_TRUE(form_["site"]["address"].get<std::string>().ends_with("utm_term=" + version));
}

// For each golden list, the items are index/text objects in item order, and value is the
// first-display item.
TEST_F(FormDescription, GivesEveryListsItemsAndFirstItem) {
    for (const golden::TListItems& list : golden::kLists) {
        SCOPED_TRACE(list.list);
        const Json* c = Control(list.list);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ((*c)["value"], list.firstItem);
        // ASSERT, so that the loop below never indexes past the items array.
        ASSERT_EQ((*c)["items"].size(), static_cast<std::size_t>(list.count));
        for (int i = 0; i < list.count; ++i) {
            EXPECT_EQ((*c)["items"][i], Json({{"index", i}, {"text", list.items[i]}}));
        }
    }
}

// The expected presets are built from the golden tables with their fields in a fixed order: brick
// length, width, height and weight; window width then height; door height then width. Because
// "texts" is an array, that order is checked too.
TEST_F(FormDescription, GivesThePresetTextsEachItemWrites) {
    Json brick = Json::array();
    for (const golden::TBrickPreset& p : golden::kBrickPresets) {
        brick.push_back({{"index", p.item},
                         {"texts",
                          {{{"key", "brick_length"}, {"text", p.length}},
                           {{"key", "brick_width"}, {"text", p.width}},
                           {{"key", "brick_height"}, {"text", p.height}},
                           {{"key", "brick_weight"}, {"text", p.weight}}}}});
    }
    Json window = Json::array();
    for (const golden::TWindowPreset& p : golden::kWindowPresets) {
        window.push_back({{"index", p.item},
                          {"texts",
                           {{{"key", "window_width"}, {"text", p.width}},
                            {{"key", "window_height"}, {"text", p.height}}}}});
    }
    Json door = Json::array();
    for (const golden::TDoorPreset& p : golden::kDoorPresets) {
        door.push_back({{"index", p.item},
                        {"texts",
                         {{{"key", "door_height"}, {"text", p.height}},
                          {{"key", "door_width"}, {"text", p.width}}}}});
    }
    EXPECT_EQ((*Control("ComboBox_Brick"))["presets"], brick);
    EXPECT_EQ((*Control("ComboBox_Window"))["presets"], window);
    EXPECT_EQ((*Control("ComboBox_Door"))["presets"], door);
    // These three lists write no preset, so the key must be absent altogether, not just empty.
    for (const char* list :
         {"ComboBox_WallThickness", "ComboBox_SolutionThickness", "ComboBox_Masonrymesh"}) {
        EXPECT_FALSE(Control(list)->contains("presets")) << list;
    }
    // Brick item k shows picture k - 1; item 0 none.
    Json brickPictures = {nullptr};
    for (const golden::TBrickPreset& p : golden::kBrickPresets) {
        brickPictures.push_back(p.picture);
    }
    EXPECT_EQ(form_["pictures"]["brick_for_item"], brickPictures);
    EXPECT_EQ(form_["pictures"]["brick"][0]["name"], "Кирпич: 250*120*65 1 НФ (одинарный)");
    EXPECT_EQ(form_["pictures"]["wall"][0]["name"], "Толщина стен: 0,5 кирп.");
}

// A control with a golden hint must carry exactly that text, and every other control must carry a
// null hint.
TEST_F(FormDescription, GivesEveryHintAndNoOther) {
    std::map<std::string, std::string> hints;
    for (const golden::THint& h : golden::kHints) {
        // If kHints names a control twice, emplace keeps the first hint.
        hints.emplace(h.control, h.text);
    }
    for (const Json& c : form_["controls"]) {
        const std::string name = c["name"];
        if (hints.contains(name)) {
            EXPECT_EQ(c["hint"], hints.at(name)) << name;
        } else {
            EXPECT_TRUE(c["hint"].is_null()) << name;
        }
    }
}

// Each engine control's first-display value, caption, unit and screen-reader name is compared with
// the description. Ticks all start unchecked, and an empty unit becomes JSON null.
TEST_F(FormDescription, GivesTheFirstDisplayValuesAndTheCaptionsOfTheTable) {
    const TControlValues first = FirstDisplayValues();
    for (const TInputControl& control : FormControls()) {
        SCOPED_TRACE(control.name);
        const Json* c = Control(control.name);
        ASSERT_NE(c, nullptr);
        switch (control.kind) {
            case TInputKind::Edit:
            case TInputKind::Count:
                EXPECT_EQ((*c)["value"], first.*control.text);
                break;
            case TInputKind::Tick:
                EXPECT_EQ((*c)["value"], false);
                break;
            case TInputKind::List:
                EXPECT_EQ((*c)["value"], first.*control.item);
                break;
        }
        EXPECT_EQ((*c)["caption"], control.texts->caption);
        EXPECT_EQ((*c)["unit"],
                  control.texts->unit.empty() ? Json(nullptr) : Json(control.texts->unit));
        EXPECT_EQ((*c)["name_for_screen_reader"], ScreenReaderName(*control.texts));
    }
    // The brick of the first display has written its preset.
    EXPECT_EQ((*Control("Edit_BrickLong"))["value"], golden::kBrickPresets[0].length);
    EXPECT_EQ((*Control("Edit_BrickWeight"))["value"], golden::kBrickPresets[0].weight);
    // Of the count boxes, only the door count's maximum is pinned here.
    EXPECT_EQ((*Control("CSpinEdit_DoorCount"))["maximum"], 9999);
    // The screen-reader name joins the caption and the unit with a comma.
    EXPECT_EQ((*Control("Edit_BrickLong"))["name_for_screen_reader"], "Длина кирпича, мм");
}

// --- Names ----------------------------------------------------------------------

TControlValues Controls(const std::vector<std::string_view>& args) {
    // Uses EXPECT rather than ASSERT, so a parse error fails the test, but values are still built
    // from whatever was parsed.
    const TReportArguments parsed = ParseReportArguments(args);
    EXPECT_EQ(parsed.error, "");
    return ControlsFor(parsed.assignments);
}

// The JSON counterpart: the object is passed to the parser as its dumped text.
TControlValues JsonControls(const Json& line) {
    const TControlAssignments parsed = ParseJsonControls(line.dump());
    EXPECT_EQ(parsed.error, "") << line.dump();
    return ControlsFor(parsed.assignments);
}

// A value of each kind that is not the control's first-display value.
std::string OtherValue(const TInputControl& c) {
    // The edit and count texts are fixed. A list takes the item after its built item, wrapping
    // round: a five-item list built at 4 gives "0".
    switch (c.kind) {
        case TInputKind::Edit:
            return "4,5";
        case TInputKind::Count:
            return "2";
        case TInputKind::Tick:
            return "1";
        case TInputKind::List:
            return std::to_string((c.builtItem + 1) % static_cast<int>(c.items().size()));
    }
    return {};
}

// The same value as a key takes it: a list's item by its text.
std::string OtherValueByKey(const TInputControl& c) {
    if (c.kind == TInputKind::List) {
        // The index that OtherValue picks selects the item whose text is then used by key.
        return std::string(c.items()[std::stoi(OtherValue(c))]);
    }
    return OtherValue(c);
}

// For each control, the other value given by window name must change the first display, or the
// later equalities would prove nothing. The same value given by key, as an argument and in JSON,
// must give the same values.
TEST(FormNames, AKeyNamesTheSameControlAsItsWindowName) {
    for (const TInputControl& c : FormControls()) {
        SCOPED_TRACE(c.name);
        const std::string value = OtherValue(c);
        const std::string byName = std::string(c.name) + "=" + value;
        const std::string byKey = std::string(c.key) + "=" + OtherValueByKey(c);
        const TControlValues expected = Controls({byName});
        EXPECT_NE(expected, FirstDisplayValues());
        EXPECT_EQ(Controls({byKey}), expected);

        Json line;
        // In JSON a tick takes true, a list a numeric index, and the rest their text.
        line[std::string(c.key)] = c.kind == TInputKind::Tick   ? Json(true)
                                   : c.kind == TInputKind::List ? Json(std::stoi(value))
                                                                : Json(value);
        EXPECT_EQ(JsonControls(line), expected);
        if (c.kind == TInputKind::List) {
            EXPECT_EQ(JsonControls({{std::string(c.key), OtherValueByKey(c)}}), expected);
        }
    }
    // The whole report, through the tool.
    EXPECT_EQ(RunTool({"building_length=10,5", "window_count=2",
                       "window_size=1,15 х 1,90 м Двустворчатые"})
                  .out,
              RunTool({"Edit_b=10,5", "CSpinEdit_WindowCount=2", "ComboBox_Window=3"}).out);
}

// By its key a list takes an item's exact text, as the form shows it; by its
// window name an index (or a text that is no integer), as older callers
// expect. In JSON a string is a text and a number an index, by either name.
TEST(FormNames, AListTakesItsItemsTextByKeyAndItsIndexByWindowName) {
    for (const TInputControl& c : FormControls()) {
        if (c.kind != TInputKind::List) {
            continue;
        }
        const auto items = c.items();
        // For each item i, six ways of naming it must all land on index i: window name with index,
        // key with text, JSON key with text or number, and JSON window name with number or text.
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(std::string(c.key) + " item " + std::to_string(i));
            const TControlValues byIndex =
                Controls({std::string(c.name) + "=" + std::to_string(i)});
            EXPECT_EQ(byIndex.*c.item, static_cast<int>(i));
            EXPECT_EQ(Controls({std::string(c.key) + "=" + std::string(items[i])}), byIndex);
            EXPECT_EQ(JsonControls({{std::string(c.key), items[i]}}), byIndex);
            EXPECT_EQ(JsonControls({{std::string(c.key), i}}), byIndex);
            EXPECT_EQ(JsonControls({{std::string(c.name), i}}), byIndex);
            EXPECT_EQ(JsonControls({{std::string(c.name), items[i]}}), byIndex);
            // By its window name, a text that is an integer is an index.
            if (items[i].find_first_not_of("0123456789") != std::string_view::npos) {
                // Skipped for item texts that are all digits, which by window name would be read
                // as an index.
                EXPECT_EQ(Controls({std::string(c.name) + "=" + std::string(items[i])}), byIndex);
            }
        }
    }
    // "2" is the item "2" (index 3) by its key, as an argument and as a JSON
    // string, and item 2 ("1,5") by its window name.
    EXPECT_EQ(Controls({"wall_thickness=2"}).ComboBox_WallThickness, 3);
    EXPECT_EQ(JsonControls({{"wall_thickness", "2"}}).ComboBox_WallThickness, 3);
    EXPECT_EQ(Controls({"ComboBox_WallThickness=2"}).ComboBox_WallThickness, 2);
    // "1,5" is the text of the wall list's item 2; "10" and "15" below are the texts of the mortar
    // list's items 2 and 3.
    EXPECT_EQ(Controls({"wall_thickness=1,5"}).ComboBox_WallThickness, 2);
    EXPECT_EQ(Controls({"mortar_thickness=10"}).ComboBox_SolutionThickness, 2);
    EXPECT_EQ(Controls({"mortar_thickness=15"}).ComboBox_SolutionThickness, 3);
    EXPECT_EQ(Controls({"mesh_every_rows=Через 2 ряда"}).ComboBox_Masonrymesh, 2);
    // The report shows what was named: 2 bricks, 10 mm.
    const std::string shown = RunTool({"wall_thickness=2", "mortar_thickness=10"}).out;
    // Each line is searched for between newlines, so it must be a whole line of the report.
    for (const char* line :
         {"Толщина стен: 2 кирп.", "Толщина раствора в кладке: 0.01 м", "Толщина стены: 510 мм"}) {
        EXPECT_NE(shown.find("\n" + std::string(line) + "\n"), std::string::npos) << line;
    }
    // An integer by the window name is an index, whatever item reads so.
    const ToolRun r = RunTool({"ComboBox_SolutionThickness=15"});
    // Without --json, the refusal goes to stderr with status 2. The message gives the valid index
    // range and points to the item whose text matched.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "brickcalc-report: argument \"ComboBox_SolutionThickness=15\": "
              "ComboBox_SolutionThickness has no such item (its items are 0 to 4); \"15\" is the "
              "text of item 3, but an integer is an index\n");
    // Picking a brick by its text writes its preset, as by its index.
    EXPECT_EQ(Controls({"brick_size=250*85*65 0,7 НФ (евро)"}).Edit_BrickWidth, "85");
    // A custom brick chosen by its text with its own sizes, and the same choice by window names
    // and indexes, must give identical reports.
    EXPECT_EQ(RunTool({"brick_size=Свои размеры", "brick_length=300", "brick_width=140",
                       "brick_height=70", "mortar_thickness=15"})
                  .out,
              RunTool({"ComboBox_Brick=0", "Edit_BrickLong=300", "Edit_BrickWidth=140",
                       "Edit_BrickHeight=70", "ComboBox_SolutionThickness=3"})
                  .out);
}

// A key's help row starts with four spaces after a newline. The row must contain the window name
// between spaces and end with the screen-reader name. A list's row must be followed by its item 0
// line, indented eight spaces.
TEST(FormNames, HelpListsEveryKeyWithItsCaptionUnitAndWindowName) {
    const std::string help = ReportUsage();
    for (const TInputControl& c : FormControls()) {
        const std::size_t at = help.find("\n    " + std::string(c.key) + " ");
        ASSERT_NE(at, std::string::npos) << c.key;
        // row runs from the start of the indentation up to the next newline, without that newline.
        const std::string row = help.substr(at + 1, help.find('\n', at + 1) - at - 1);
        EXPECT_NE(row.find(" " + std::string(c.name) + " "), std::string::npos) << row;
        EXPECT_TRUE(row.ends_with(" " + ScreenReaderName(*c.texts))) << row;
        if (c.kind == TInputKind::List) {
            const auto items = c.items();
            EXPECT_NE(help.find(row + "\n        0   " + std::string(items[0]) + "\n"),
                      std::string::npos)
                << row;
        }
    }
    // One full row pins the column widths of the help table.
    EXPECT_NE(
        help.find("    building_length         Edit_b                      Длина строения, м\n"),
        std::string::npos);
}

// The man page and the README list every control by key, with its window
// name, caption and unit.
TEST(FormNames, TheManPageAndTheReadmeListEveryControlsKey) {
    const std::string man = SourceFile("packaging/brickcalc-report.1.in");
    const std::string readme = SourceFile("README.md");
    for (const TInputControl& c : FormControls()) {
        const std::string key(c.key);
        const std::string name(c.name);
        const std::string said = ScreenReaderName(*c.texts);
        // The man page gives ".B key", then the window name and screen-reader name on the next
        // line; the README gives a table row with the key and window name in backticks.
        EXPECT_NE(man.find(".B " + key + "\n" + name + ": " + said), std::string::npos) << key;
        EXPECT_NE(readme.find("| `" + key + "` | `" + name + "` | " + said + " | "),
                  std::string::npos)
            << key;
    }
}

}  // namespace
}  // namespace brickcalc
