// The report tool's JSON forms. --json against the text form and the engine:
// the same lines, every number of them as a keyed quantity with exactly the
// digits its line shows, the same error and exit code. --json-lines: each
// line answered as a separate --json run would answer it, malformed lines
// answered with their argument error while the batch goes on, input in any
// pieces, the exit status, and a failing output.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/report_keys.h"
#include "tests/engine/test_support.h"
#include "tests/tools/argument_cases.h"
#include "tests/tools/tool_run.h"
#include "tools/report_arguments.h"
#include "wire/report_json.h"

namespace brickcalc {
namespace {

using Json = nlohmann::json;
using namespace std::string_literals;
using test::Joined;
using test::kArgumentCases;
using test::Lines;
using test::RunTool;
using test::SeenQuantity;
using test::SourceFile;
using test::ToolRun;

// The text of every number that is the value of a "value" member, in order,
// as it stands in the JSON text: the DOM would keep only a double.
class ValueTexts final : public nlohmann::json_sax<Json> {
  public:
    std::vector<std::string> texts;

    bool null() override { return Other(); }
    bool boolean(bool) override { return Other(); }
    bool number_integer(number_integer_t v) override { return Number(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Number(std::to_string(v)); }
    // The lexer hands over its token with "." turned into the C locale's
    // decimal point (it reads it with strtod); the text had a ".".
    bool number_float(number_float_t, const string_t& text) override {
        std::string written = text;
        std::replace(written.begin(), written.end(), *std::localeconv()->decimal_point, '.');
        return Number(written);
    }
    bool string(string_t&) override { return Other(); }
    bool binary(binary_t&) override { return Other(); }
    bool start_object(std::size_t) override { return Other(); }
    bool key(string_t& k) override {
        inValue_ = k == "value";
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return Other(); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override {
        return false;
    }

  private:
    bool Number(std::string text) {
        if (inValue_) {
            texts.push_back(std::move(text));
        }
        inValue_ = false;
        return true;
    }
    bool Other() {
        inValue_ = false;
        return true;
    }
    bool inValue_ = false;
};

std::vector<std::string> ValueTextsOf(std::string_view json) {
    ValueTexts sax;
    EXPECT_TRUE(Json::sax_parse(json.begin(), json.end(), &sax)) << json;
    return sax.texts;
}

// One result object of the tool, read back.
struct Result {
    Json object;
    Lines lines;
    std::vector<SeenQuantity> quantities;
};

Result ReadResult(std::string_view text) {
    Result r;
    r.object = Json::parse(text, nullptr, false);
    if (!r.object.is_object()) {
        ADD_FAILURE() << "not a JSON object: " << text;
        return r;
    }
    if (!r.object.contains("lines") || !r.object.contains("quantities")) {
        return r;
    }
    for (const Json& line : r.object["lines"]) {
        r.lines.push_back(line.get<std::string>());
    }
    const std::vector<std::string> values = ValueTextsOf(text);
    EXPECT_EQ(values.size(), r.object["quantities"].size()) << text;
    std::size_t i = 0;
    for (const Json& q : r.object["quantities"]) {
        EXPECT_EQ(q.size(), 4u) << q.dump();
        EXPECT_TRUE(q["value"].is_number()) << q.dump();
        r.quantities.push_back({q["key"].get<std::string>(), q["label"].get<std::string>(),
                                i < values.size() ? values[i] : std::string(),
                                q["unit"].get<std::string>()});
        ++i;
    }
    return r;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        parts.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return parts;
}

// The engine's own report for the arguments, as the tool computes it.
TReportRecord EngineRecord(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    const TReportArguments parsed = ParseReportArguments(views);
    EXPECT_EQ(parsed.error, "");
    TEstimateResult result;
    RunEstimate(ControlsFor(parsed.assignments), result);
    return result.report;
}

// Whether the engine itself emptied its pane before these arguments' first
// error (or completed), watched on a sink of the test's own.
bool EnginePaneEmptied(const std::vector<std::string>& args) {
    struct Watch final : TReportSink {
        void Clear() override { emptied = true; }
        void Add(std::string_view) override {}
        bool emptied = false;
    } watch;
    const std::vector<std::string_view> views(args.begin(), args.end());
    try {
        RunCalculation(ReadBrickInput(ControlsFor(ParseReportArguments(views).assignments)), watch);
    } catch (const ArithmeticError&) {
    }
    return watch.emptied;
}

// The same controls as one JSON object: texts as strings, ticks as
// booleans, list items as integers.
std::string JsonLineFor(const std::vector<std::string>& args) {
    Json object = Json::object();
    for (const std::string& arg : args) {
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const std::string value = arg.substr(eq + 1);
        const TInputControl* control = FindFormControl(name);
        EXPECT_NE(control, nullptr) << arg;
        switch (control->kind) {
            case TInputKind::Edit:
            case TInputKind::Count:
                object[name] = value;
                break;
            case TInputKind::Tick:
                object[name] = value == "1";
                break;
            case TInputKind::List:
                object[name] = std::stoi(value);
                break;
        }
    }
    return object.dump();
}

std::string Named(const std::vector<std::string>& args) {
    std::string s = "[";
    for (const std::string& a : args) {
        s += a + " ";
    }
    return s + "]";
}

TEST(ReportJson, TheObjectHoldsTheTextFormsLinesAndEveryNumberOfThem) {
    for (const std::vector<std::string>& args : kArgumentCases) {
        const ToolRun text = RunTool(args);
        std::vector<std::string> jsonArgs = {"--json"};
        jsonArgs.insert(jsonArgs.end(), args.begin(), args.end());
        const ToolRun json = RunTool(jsonArgs);
        SCOPED_TRACE(Named(args));

        EXPECT_EQ(json.status, text.status);
        EXPECT_EQ(json.err, "");
        ASSERT_FALSE(json.out.empty());
        EXPECT_EQ(json.out.find('\n'), json.out.size() - 1) << "one line, a line feed after it";
        const Result r = ReadResult(json.out);
        // "pane_emptied" only where a window would keep its previous report.
        const bool emptied = EnginePaneEmptied(args);
        EXPECT_EQ(r.object.size(), emptied ? 3u : 4u);
        EXPECT_EQ(r.object.contains("pane_emptied"), !emptied);
        if (!emptied) {
            EXPECT_EQ(r.object["pane_emptied"], false);
            EXPECT_EQ(r.lines.size(), 0u);
            EXPECT_EQ(r.object["error"], "Floating point overflow.");
        }
        EXPECT_EQ(Joined(r.lines), text.out);
        if (text.status == 0) {
            EXPECT_TRUE(r.object["error"].is_null());
        } else {
            EXPECT_EQ(r.object["error"].get<std::string>() + "\n", text.err);
        }
        EXPECT_EQ(test::QuantitiesMismatch(r.lines, r.quantities), "");

        // Every value as the engine wrote it, and a JSON number of that value.
        const TReportRecord engine = EngineRecord(args);
        ASSERT_EQ(r.quantities.size(), engine.values.size());
        std::size_t i = 0;
        for (const Json& q : r.object["quantities"]) {
            EXPECT_EQ(r.quantities[i].number, engine.values[i].number);
            const std::string& number = engine.values[i].number;
            double value = 0;
            std::from_chars(number.data(), number.data() + number.size(), value);
            EXPECT_EQ(q["value"].get<double>(), value) << number;
            ++i;
        }
    }
}

// Both answers hold no line; only the first leaves a window's previous
// report in place, and only it says so.
TEST(ReportJson, AnErrorBeforeThePaneIsEmptiedIsTold) {
    EXPECT_EQ(RunTool({"--json", "Edit_b=1e308", "Edit_a=1e308"}).out,
              "{\"lines\":[],\"quantities\":[],\"pane_emptied\":false,"
              "\"error\":\"Floating point overflow.\"}\n");
    EXPECT_EQ(RunTool({"--json", "Edit_b=1e400"}).out,
              "{\"lines\":[],\"quantities\":[],\"error\":\"Invalid floating point operation.\"}\n");
    const ToolRun batch = RunTool(
        {"--json-lines"}, "{\"building_length\":\"1e308\",\"building_width\":\"1e308\"}\n{}\n");
    const std::vector<std::string> answers = Split(batch.out);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].starts_with(
        "{\"line\":1,\"lines\":[],\"quantities\":[],\"pane_emptied\":false,"))
        << answers[0];
    EXPECT_EQ(answers[1].find("pane_emptied"), std::string::npos) << "reset for the next line";
}

TEST(ReportJson, BadArgumentsGiveAnArgumentErrorObject) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--json", "Edit_x=1"}, "unknown control \"Edit_x\" in argument \"Edit_x=1\""},
        {{"Edit_b", "--json"}, "argument \"Edit_b\" is not NAME=TEXT"},
        {{"--json", "ComboBox_Brick=7"},
         "argument \"ComboBox_Brick=7\": ComboBox_Brick has no such item (its items are 0 to 6)"},
        {{"--json", "CheckBox_DoorS=yes"},
         "argument \"CheckBox_DoorS=yes\": the tick of CheckBox_DoorS is 0 or 1"},
        {{"--json", "Edit_b=\"\\\xff"}, "unknown control"},  // see below
        {{"--json", "--json-lines"}, "--json and --json-lines exclude each other"},
        {{"--json-lines", "--json"}, "--json and --json-lines exclude each other"},
        {{"--json-lines", "Edit_b=1"},
         "argument \"Edit_b=1\": --json-lines reads the controls from standard input only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Named(c.args));
        const ToolRun r = RunTool(c.args, "{}\n");
        if (std::string_view(c.error) == "unknown control") {
            // A good argument whose text is no UTF-8: the estimate is made.
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(ReadResult(r.out).object["error"].is_null());
            continue;
        }
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "");
        const Json object = Json::parse(r.out);
        EXPECT_EQ(object, Json({{"argument_error", c.error}}));
        EXPECT_EQ(r.out, object.dump() + "\n");
    }
    // Bytes that are not UTF-8 in a bad argument are replaced, not passed on.
    const ToolRun r = RunTool({"--json", "Edit_\xff=1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(Json::parse(r.out)["argument_error"].get<std::string>(),
              "unknown control \"Edit_\xEF\xBF\xBD\" in argument \"Edit_\xEF\xBF\xBD=1\"");
}

TEST(ReportJson, HelpDocumentsBothFormsAndEveryKeyWithItsUnit) {
    const ToolRun r = RunTool({"--help", "--json"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: brickcalc-report [NAME=TEXT]...\n"
                          "       brickcalc-report --json [NAME=TEXT]...\n"
                          "       brickcalc-report --json-lines\n",
                          0),
              0u)
        << r.out;
    for (const auto& [label, keys] : test::KeysByLabel()) {
        for (const std::string& key : keys.keys) {
            const std::size_t at = r.out.find("\n  " + key + " ");
            ASSERT_NE(at, std::string::npos) << key;
            const std::string row = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
            EXPECT_NE(row.find(" " + keys.unit + " "), std::string::npos) << row;
            EXPECT_TRUE(row.ends_with(" " + label)) << row;
        }
    }
}

// The man page and the README list every key of the report's table with its
// unit and its line's label.
TEST(ReportJson, TheManPageAndTheReadmeListEveryKey) {
    const std::string man = SourceFile("packaging/brickcalc-report.1.in");
    const std::string readme = SourceFile("README.md");
    for (const TReportRow& row : ReportRows()) {
        if (row.count == 0) {
            continue;
        }
        const std::string label(row.label.substr(0, row.label.size() - 2));
        const std::string unit(row.unit.substr(1));
        for (std::size_t i = 0; i < row.count; ++i) {
            const std::string key(row.numbers[i].key);
            EXPECT_NE(man.find(".B " + key + "\n" + unit + ", \\(lq" + label + "\\(rq\n"),
                      std::string::npos)
                << key;
            EXPECT_NE(readme.find("| `" + key + "` | " + unit + " | " + label + " |\n"),
                      std::string::npos)
                << key;
        }
    }
}

// --- The batch --------------------------------------------------------------

std::string Batch(std::string_view input) {
    TJsonLineBatch batch;
    std::string out;
    batch.Feed(input, out);
    batch.Finish(out);
    return out;
}

TEST(ReportJsonLines, EachLineIsAnsweredAsASeparateJsonRunWould) {
    std::string input;
    std::vector<std::string> expected;  // by line number, from 1; "" for a blank line
    for (const std::vector<std::string>& args : kArgumentCases) {
        input += JsonLineFor(args) + "\n";
        std::vector<std::string> jsonArgs = {"--json"};
        jsonArgs.insert(jsonArgs.end(), args.begin(), args.end());
        expected.push_back(RunTool(jsonArgs).out);
        input += expected.size() % 3 == 0 ? "\n" : " \t\r\n";  // blank lines between
        expected.push_back("");
    }
    const ToolRun r = RunTool({"--json-lines"}, input);
    EXPECT_EQ(r.status, 1);  // some estimates end in an arithmetic error
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> answers = Split(r.out);
    ASSERT_EQ(answers.size(), kArgumentCases.size());
    std::size_t a = 0;
    for (std::size_t line = 1; line <= expected.size(); ++line) {
        if (expected[line - 1].empty()) {
            continue;
        }
        const std::string prefix = "{\"line\":" + std::to_string(line) + ",";
        ASSERT_TRUE(answers[a].starts_with(prefix)) << answers[a];
        EXPECT_EQ("{" + answers[a].substr(prefix.size()) + "\n", expected[line - 1]);
        ++a;
    }
    EXPECT_EQ(Batch(input), r.out);
}

// A line of 1 MB: one string far beyond the line limit.
std::string Megabyte() {
    return "{\"Edit_b\": \"" + std::string(1 << 20, '7') + "\"}";
}

constexpr const char* kNulByte =
    "the line holds a NUL byte (in a JSON string it is written \\u0000)";

struct MalformedLine {
    std::string line;
    std::string error;  // the whole message, or its start when it ends in "..."
};

const std::vector<MalformedLine> kMalformed = {
    {R"({"Edit_b": "10,5")",
     "not valid JSON: parse error at line 1, column 18: syntax error while parsing object - "
     "unexpected end of input; expected '}'"},
    {R"({"Edit_b": "10)", "not valid JSON: parse error at line 1, column 15: ..."},
    {R"({"Edit_b" "1"})", "not valid JSON: ..."},
    {R"({"Edit_b": "1",})", "not valid JSON: ..."},
    {R"({"Edit_b": "1"} {})", "not valid JSON: ..."},
    {R"({"Edit_b": '1'})", "not valid JSON: ..."},
    {"{\"Edit_b\": \"\xff\"}", "not valid JSON: ..."},
    {"{\"Edit_b\": \"\xc0\xaf\"}", "not valid JSON: ..."},      // an overlong "/"
    {"{\"Edit_b\": \"\xed\xa0\x80\"}", "not valid JSON: ..."},  // a UTF-16 surrogate
    {"{\"Edit_b\xe2\x82\": \"1\"}", "not valid JSON: ..."},     // a cut-off character
    {R"({"Edit_b": "\ud800"})", "not valid JSON: ..."},
    {"{\"Edit_b\": \"1\n\"}", "not valid JSON: ..."},  // split by the line feed: two lines
    {R"({"Edit_b": 10.5})",
     "Edit_b takes a text (a JSON string), not a number with a fraction or an exponent"},
    {R"({"Edit_b": 1e999})", "not valid JSON: number overflow parsing '1e999'"},
    {R"({"Edit_b": 10})", "Edit_b takes a text (a JSON string), not the number 10"},
    {R"({"CSpinEdit_WindowCount": 2})",
     "CSpinEdit_WindowCount takes a text (a JSON string), not the number 2"},
    {R"({"Edit_b": null})", "Edit_b takes a text (a JSON string), not null"},
    {R"({"Edit_b": ["1"]})", "Edit_b takes a text (a JSON string), not an array"},
    {R"({"Edit_b": {"text": "1"}})", "Edit_b takes a text (a JSON string), not an object"},
    {R"({"Edit_b": true})", "Edit_b takes a text (a JSON string), not a boolean"},
    {R"({"CheckBox_WindowS": "true"})",
     "CheckBox_WindowS takes a tick (true, false, 0 or 1), not a string"},
    {R"({"CheckBox_WindowS": 2})",
     "CheckBox_WindowS takes a tick (true, false, 0 or 1), not the number 2"},
    {R"({"CheckBox_WindowS": 1.0})",
     "CheckBox_WindowS takes a tick (true, false, 0 or 1), not a number with a fraction or an "
     "exponent"},
    {R"({"CheckBox_WindowS": -1})",
     "CheckBox_WindowS takes a tick (true, false, 0 or 1), not the number -1"},
    // A string names an item by its exact text: "1" is none of the window items.
    {R"({"ComboBox_Window": "1"})",
     "ComboBox_Window has no item \"1\" (its items are 0 to 6, or their texts)"},
    {R"({"window_size": "1,15 x 1,90 м Одностворчатые"})",  // a Latin "x"
     "window_size has no item \"1,15 x 1,90 м Одностворчатые\" (its items are 0 to 6, or "
     "their texts)"},
    {R"({"ComboBox_Window": 1.5})",
     "ComboBox_Window takes an item index (an integer) or an item's text, not a number with a "
     "fraction or an exponent"},
    {R"({"ComboBox_Window": false})",
     "ComboBox_Window takes an item index (an integer) or an item's text, not a boolean"},
    {R"({"window_size": null})",
     "window_size takes an item index (an integer) or an item's text, not null"},
    {R"({"door_size": 4})", "door_size has no such item (its items are 0 to 3)"},
    {R"({"building_length": 10})",
     "building_length takes a text (a JSON string), not the number 10"},
    {R"({"gables_by_total_area": "1"})",
     "gables_by_total_area takes a tick (true, false, 0 or 1), not a string"},
    {R"({"ComboBox_Window": 7})", "ComboBox_Window has no such item (its items are 0 to 6)"},
    {R"({"ComboBox_Door": -1})", "ComboBox_Door has no such item (its items are 0 to 3)"},
    {R"({"ComboBox_Door": 18446744073709551615})",
     "ComboBox_Door has no such item (its items are 0 to 3)"},
    {R"({"Edit_x": "1"})", "unknown control \"Edit_x\""},
    {R"({"edit_b": "1"})", "unknown control \"edit_b\""},
    {R"({"": "1"})", "unknown control \"\""},
    {R"({"Edit_b": "1", "Edit_b": "2"})", "control \"Edit_b\" is named twice"},
    {R"({"building_length": "1", "building_length": "2"})",
     "control \"building_length\" is named twice"},
    // The same control by its key and by its window name: which value counts?
    {R"({"building_length": "1", "Edit_b": "2"})",
     "control \"Edit_b\" is named twice, as \"building_length\" and as \"Edit_b\""},
    {R"({"ComboBox_Door": 1, "door_size": 1})",
     "control \"door_size\" is named twice, as \"door_size\" and as \"ComboBox_Door\""},
    {R"({"Building_length": "1"})", "unknown control \"Building_length\""},
    {R"({"building_length ": "1"})", "unknown control \"building_length \""},
    {R"(["Edit_b", "1"])", "the line is not a JSON object"},
    {R"("Edit_b=1")", "the line is not a JSON object"},
    {R"(7)", "the line is not a JSON object"},
    {R"(null)", "the line is not a JSON object"},
    {Megabyte(), "the line is longer than 65536 bytes"},
    // A raw NUL byte, wherever it stands: what follows it is never ignored.
    {"{\"Edit_b\": \"10,5\"}\0, \"Edit_a\": \"99\"}"s, kNulByte},
    {"{\"Edit_b\": \"10,5\"}\0garbage"s, kNulByte},
    {"{\"Edit_b\": \"10,5\0\"}"s, kNulByte},
    {"\0{}"s, kNulByte},
    {"{}\0"s, kNulByte},
    {"\0"s, kNulByte},
};

bool MatchesError(const std::string& error, const std::string& expected) {
    if (expected.ends_with("...")) {
        return error.starts_with(expected.substr(0, expected.size() - 3));
    }
    return error == expected;
}

TEST(ReportJsonLines, MalformedLinesGetTheirErrorAndTheNextLineIsStillAnswered) {
    const std::string good = JsonLineFor(kArgumentCases[3]);
    const std::string goodAnswer = RunTool({"--json", "Edit_b=10,5", "CSpinEdit_WindowCount=2",
                                            "ComboBox_Window=1", "Edit_BrickPrice=14,9"})
                                       .out.substr(1);
    std::string input;
    std::size_t lines = 0;
    for (const MalformedLine& m : kMalformed) {
        input += m.line + "\n" + good + "\n";
        lines += 2 + std::count(m.line.begin(), m.line.end(), '\n');
    }
    const ToolRun r = RunTool({"--json-lines"}, input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Batch(input), r.out);

    const std::vector<std::string> answers = Split(r.out);
    std::size_t a = 0;
    std::size_t line = 1;
    for (const MalformedLine& m : kMalformed) {
        SCOPED_TRACE(m.line.substr(0, 60));
        // A line feed inside the text makes two bad lines.
        const std::size_t parts = 1 + std::count(m.line.begin(), m.line.end(), '\n');
        for (std::size_t p = 0; p < parts; ++p, ++line, ++a) {
            ASSERT_LT(a, answers.size());
            const Json answer = Json::parse(answers[a]);
            EXPECT_EQ(answer.size(), 2u);
            EXPECT_EQ(answer["line"], line);
            ASSERT_TRUE(answer["argument_error"].is_string()) << answers[a];
            if (p == 0) {
                EXPECT_TRUE(MatchesError(answer["argument_error"], m.error))
                    << answer["argument_error"];
            }
        }
        ASSERT_LT(a, answers.size());
        EXPECT_EQ(answers[a] + "\n", "{\"line\":" + std::to_string(line) + "," + goodAnswer);
        ++a;
        ++line;
    }
    EXPECT_EQ(a, answers.size());
    EXPECT_EQ(line - 1, lines);
}

TEST(ReportJsonLines, ValuesReachTheirControls) {
    const struct {
        const char* line;
        void (*set)(TControlValues&);
    } cases[] = {
        {R"({"Edit_b": "10,5", "CSpinEdit_WindowCount": "2", "ComboBox_Window": 1,)"
         R"( "CheckBox_WindowS": true})",
         [](TControlValues& c) {
             c.Edit_b = "10,5";
             c.CSpinEdit_WindowCount = "2";
             c.ComboBox_Window = 1;
             ApplyPreset(TControlId::ComboBox_Window, 1, c);
             c.CheckBox_WindowS = true;
         }},
        // Edits win over presets whatever the order; ticks as 0 and 1.
        {R"({"Edit_BrickLong": "300", "ComboBox_Brick": 5, "CheckBox_DoorS": 1,)"
         R"( "CheckBox_FrontS": 0, "CheckBox_WindowS": false, "ComboBox_Masonrymesh": 0})",
         [](TControlValues& c) {
             c.ComboBox_Brick = 5;
             ApplyPreset(TControlId::ComboBox_Brick, 5, c);
             c.Edit_BrickLong = "300";
             c.CheckBox_DoorS = true;
             c.ComboBox_Masonrymesh = 0;
         }},
        // Texts as typed, whatever they hold: escapes, other scripts, blanks.
        {R"({"Edit_h": "\u0033\t", "Edit_a": "восемь", "CSpinEdit_DoorCount": "$1",)"
         R"( "Edit_DoorS": ""})",
         [](TControlValues& c) {
             c.Edit_h = "3\t";
             c.Edit_a = "восемь";
             c.CSpinEdit_DoorCount = "$1";
             c.Edit_DoorS = "";
         }},
        {"\xEF\xBB\xBF{}", [](TControlValues&) {}},  // a byte-order mark
        {" { } \r", [](TControlValues&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TControlAssignments parsed = ParseJsonControls(c.line);
        EXPECT_EQ(parsed.error, "");
        TControlValues expected = FirstDisplayValues();
        c.set(expected);
        EXPECT_EQ(ControlsFor(parsed.assignments), expected);
    }
}

TEST(ReportJsonLines, InputInAnyPiecesGivesTheSameAnswers) {
    std::string input = "\n" + JsonLineFor(kArgumentCases[1]) + "\n{\"Edit_b\": 5}\n";
    input += Megabyte() + "\n\r\n" + JsonLineFor(kArgumentCases[6]) + "\n";
    input += std::string(70000, ' ') + "\n";  // blank, but too long to be kept
    input += "{\"Edit_h\": \"4\"}";           // no line feed at the end
    const std::string whole = Batch(input);
    EXPECT_EQ(Split(whole).size(), 6u);
    for (std::size_t piece : {1, 2, 3, 7, 4096, 65536, 65537}) {
        TJsonLineBatch batch;
        std::string out;
        for (std::size_t at = 0; at < input.size(); at += piece) {
            batch.Feed(std::string_view(input).substr(at, piece), out);
        }
        batch.Finish(out);
        EXPECT_EQ(out, whole) << piece;
        EXPECT_EQ(batch.Status(), 2);
        EXPECT_EQ(batch.LinesRead(), 8u);
    }
    EXPECT_EQ(Batch(""), "");
    EXPECT_EQ(Batch("\n\n"), "");
}

// A line of exactly kJsonLineLimit bytes is read; one byte more is refused,
// whether the line comes whole, in pieces that leave it pending, straight to
// the module's entry point, or through the tool.
TEST(ReportJsonLines, ALineOfExactlyTheLimitIsReadAndOneByteMoreIsNot) {
    ASSERT_EQ(kJsonLineLimit, 65536u);
    const std::string head = "{\"building_length\": \"10,5\"";
    const auto padded = [&head](std::size_t size) {
        return head + std::string(size - head.size() - 1, ' ') + "}";
    };
    TEstimateResult result;
    std::string expected;
    ASSERT_EQ(AnswerJsonLine(head + "}", result, expected, 1), 0);
    const std::string refused =
        "{\"line\":1,\"argument_error\":\"the line is longer than 65536 bytes\"}\n";
    const struct {
        std::size_t size;
        bool read;
    } cases[] = {{65535, true}, {65536, true}, {65537, false}, {65538, false}};
    for (const auto& c : cases) {
        const std::string line = padded(c.size);
        ASSERT_EQ(line.size(), c.size);
        ASSERT_TRUE(Json::parse(line).is_object());
        const std::string& answer = c.read ? expected : refused;
        for (std::size_t piece : {c.size + 1, std::size_t{1}, std::size_t{4096}, c.size}) {
            TJsonLineBatch batch;
            std::string out;
            const std::string input = line + "\n";
            for (std::size_t at = 0; at < input.size(); at += piece) {
                batch.Feed(std::string_view(input).substr(at, piece), out);
            }
            batch.Finish(out);
            EXPECT_EQ(out, answer) << c.size << " in pieces of " << piece;
            EXPECT_EQ(batch.Status(), c.read ? 0 : 2) << c.size << " in pieces of " << piece;
        }
        // The last line, without its line feed.
        TJsonLineBatch unended;
        std::string out;
        unended.Feed(line, out);
        EXPECT_EQ(out, "");
        unended.Finish(out);
        EXPECT_EQ(out, answer) << c.size << " without a line feed";
        // The module's entry point, one object without its line number.
        std::string alone;
        EXPECT_EQ(AnswerJsonLine(line, result, alone), c.read ? 0 : 2) << c.size;
        EXPECT_EQ(alone.starts_with("{\"argument_error\""), !c.read) << c.size;
        // The tool, reading its standard input.
        const ToolRun r = RunTool({"--json-lines"}, line + "\n");
        EXPECT_EQ(r.status, c.read ? 0 : 2) << c.size;
        EXPECT_EQ(r.out, answer) << c.size;
    }
}

TEST(ReportJsonLines, ExitStatusIsTheWorstLineAndStandardErrorStaysEmpty) {
    const struct {
        std::string input;
        int status;
    } cases[] = {
        {"", 0},
        {"{}\n\n{\"Edit_b\": \"9\"}\n", 0},
        {"{}\n{\"Edit_BrickLong\": \"0\"}\n{}\n", 1},
        {"{\"Edit_BrickLong\": \"0\"}\n{\"Edit_x\": 1}\n", 2},
        {"{\"Edit_x\": 1}\n{\"Edit_BrickLong\": \"0\"}", 2},
        {"{\"Edit_b\": \"10,5\"}\0, \"Edit_a\": \"99\"}\n{}\n"s, 2},
        {"{}\n{\"Edit_b\": \"10,5\"}\0garbage"s, 2},
    };
    for (const auto& c : cases) {
        const ToolRun r = RunTool({"--json-lines"}, c.input);
        EXPECT_EQ(r.status, c.status) << c.input;
        EXPECT_EQ(r.err, "") << c.input;
    }
}

// The batch on the descriptors given; the child holds only those.
pid_t StartBatch(int input, int output, std::initializer_list<int> closeInChild) {
    return test::StartTool({"--json-lines"}, input, output, -1, closeInChild);
}

// The batch between two pipes: the test writes its input to `toTool` and
// reads its answers from `fromTool`.
struct PipedBatch {
    int toTool = -1;
    int fromTool = -1;
    pid_t pid = -1;
};

PipedBatch StartPipedBatch() {
    int in[2];
    int out[2];
    PipedBatch b;
    if (pipe(in) != 0 || pipe(out) != 0) {
        return b;
    }
    b.pid = StartBatch(in[0], out[1], {in[0], in[1], out[0], out[1]});
    close(in[0]);
    close(out[1]);
    b.toTool = in[1];
    b.fromTool = out[0];
    return b;
}

// A program that writes one line and waits for its answer before it writes
// the next gets each answer while the tool waits for more input.
TEST(ReportJsonLines, EachAnswerComesBeforeTheNextLineIsRead) {
    const PipedBatch batch = StartPipedBatch();
    ASSERT_GT(batch.pid, 0);

    // Reads one answer; a tool that keeps it back would leave the read
    // waiting, which the poll ends after a long grace (never a measure of speed).
    auto answer = [&]() {
        std::string line;
        char c = 0;
        while (line.empty() || line.back() != '\n') {
            pollfd p{batch.fromTool, POLLIN, 0};
            if (poll(&p, 1, 60000) != 1 || read(batch.fromTool, &c, 1) != 1) {
                return line + "<no answer>";
            }
            line += c;
        }
        return line;
    };
    std::string sent;
    for (const std::string& line :
         {std::string("{}"), JsonLineFor(kArgumentCases[1]), std::string("{\"Edit_x\": 1}")}) {
        const std::string request = line + "\n";
        ASSERT_EQ(write(batch.toTool, request.data(), request.size()),
                  static_cast<ssize_t>(request.size()));
        sent += request;
        EXPECT_EQ(answer(), Split(Batch(sent)).back() + "\n") << line;
    }
    close(batch.toTool);
    EXPECT_EQ(answer(), "<no answer>");  // the end of the input ends the batch
    close(batch.fromTool);
    int status = 0;
    waitpid(batch.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// SIGTERM, SIGINT or SIGHUP while a long batch is being written to a reader
// that reads a little at a time: the tool ends by that signal, and what was
// read is whole answers, numbered on from 1. The signal comes while the tool
// waits for the reader (the batch is far longer than a pipe holds), at places
// of its output that vary from run to run; killed there, a tool would leave a
// line cut short nearly every time.
TEST(ReportJsonLines, AStopSignalEndsTheOutputAtALineBoundary) {
#if BRICKCALC_REPORT_TOOL_UNDER_NODE
    // A signal never reaches a WebAssembly program: node ends on it itself,
    // wherever the program's write stands.
    GTEST_SKIP() << "the tool runs under node";
#endif
    constexpr int kLines = 3000;  // answers of about 3 KB each
    std::string batch;
    for (int i = 0; i < kLines; ++i) {
        batch += i % 2 ? "{}\n" : JsonLineFor(kArgumentCases[1]) + "\n";
    }
    const int input = test::TempFile();
    ASSERT_GE(input, 0);
    ASSERT_TRUE(test::WriteAll(input, batch));
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        for (int run = 0; run < 5; ++run) {
            SCOPED_TRACE(std::string(strsignal(signo)) + ", run " + std::to_string(run));
            ASSERT_EQ(lseek(input, 0, SEEK_SET), 0);
            int fromTool[2];
            ASSERT_EQ(pipe(fromTool), 0);
            const pid_t pid = StartBatch(input, fromTool[1], {fromTool[0], fromTool[1]});
            ASSERT_GT(pid, 0);
            close(fromTool[1]);
            std::string out;
            char buf[1000];
            const std::size_t before = 20'000 + 6'113 * static_cast<std::size_t>(run + signo);
            ssize_t n = 0;
            while (out.size() < before && (n = read(fromTool[0], buf, sizeof buf)) > 0) {
                out.append(buf, static_cast<std::size_t>(n));
            }
            kill(pid, signo);
            while ((n = read(fromTool[0], buf, sizeof buf)) > 0) {
                out.append(buf, static_cast<std::size_t>(n));
            }
            close(fromTool[0]);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << status;

            ASSERT_FALSE(out.empty());
            EXPECT_EQ(out.back(), '\n') << "cut after " << out.size() << " bytes";
            const std::vector<std::string> answers = Split(out);
            EXPECT_LT(answers.size(), static_cast<std::size_t>(kLines));
            for (std::size_t i = 0; i < answers.size(); ++i) {
                const Json answer = Json::parse(answers[i], nullptr, false);
                if (!answer.is_object() || !answer.contains("quantities")) {
                    ADD_FAILURE() << "answer " << i + 1 << " of " << answers.size() << " is "
                                  << answers[i].size() << " bytes of no answer";
                    break;
                }
                EXPECT_EQ(answer["line"], i + 1);
            }
        }
    }
    close(input);
}

// The signal while the tool waits for input: the answers so far, and the end.
TEST(ReportJsonLines, AStopSignalWhileWaitingForInputEndsTheBatch) {
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signo));
        const PipedBatch batch = StartPipedBatch();
        ASSERT_GT(batch.pid, 0);
        ASSERT_EQ(write(batch.toTool, "{}\n", 3), 3);
        std::string out;
        char c = 0;
        while ((out.empty() || out.back() != '\n') && read(batch.fromTool, &c, 1) == 1) {
            out += c;
        }
        kill(batch.pid, signo);
        std::string rest;
        while (read(batch.fromTool, &c, 1) == 1) {
            rest += c;
        }
        close(batch.toTool);
        close(batch.fromTool);
        int status = 0;
        ASSERT_EQ(waitpid(batch.pid, &status, 0), batch.pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << status;
        EXPECT_EQ(out, Batch("{}\n"));
        EXPECT_EQ(rest, "");
    }
}

TEST(ReportJsonLines, AnOutputThatCannotBeWrittenEndsTheBatchWithStatus3) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--json-lines"}, {"--json"}, {}}) {
        const ToolRun r = RunTool(args, "{}\n{}\n", test::Output::DevFull);
        EXPECT_EQ(r.status, 3) << Named(args);
        EXPECT_EQ(r.err, "brickcalc-report: cannot write the report\n") << Named(args);
    }
}

// A directory as standard input: it opens, but cannot be read.
TEST(ReportJsonLines, AnInputThatCannotBeReadEndsTheBatchWithStatus3) {
    std::string command;
    for (const std::string& word : test::ToolCommand()) {
        command += "'" + word + "' ";
    }
    command += "--json-lines < / 2>&1; echo \"$?\"";
    FILE* shell = popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    std::string out;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, shell)) > 0;) {
        out.append(buf, n);
    }
    pclose(shell);
    EXPECT_EQ(out, "brickcalc-report: cannot read standard input\n3\n");
}

// --- What the engine's quantities could hold but a calculation never gives --

// A quantity of the report's table as the engine records it, with its row.
TReportValue ValueOf(std::string_view key, std::string number, bool finite, std::size_t line) {
    for (const TReportRow& row : ReportRows()) {
        for (std::size_t i = 0; i < row.count; ++i) {
            if (row.numbers[i].key == key) {
                return {&row,
                        i,
                        row.numbers[i].key,
                        row.label.substr(0, row.label.size() - 2),
                        std::move(number),
                        row.unit.substr(1),
                        finite,
                        line};
            }
        }
    }
    ADD_FAILURE() << "no quantity " << key;
    return {};
}

TEST(ReportJson, AValueThatIsNotFiniteIsNullWithItsText) {
    TEstimateResult result;
    result.report.lines = {"Периметр ограждающих конструкций: INF м", "",
                           "Размер кирпича: 0.25х-INFхNAN м"};
    result.report.values = {
        ValueOf("perimeter", "INF", false, 0),
        ValueOf("brick_length", "0.25", true, 2),
        ValueOf("brick_width", "-INF", false, 2),
        ValueOf("brick_height", "NAN", false, 2),
    };
    std::string out;
    AppendResultJson(out, result, 4);
    const Json object = Json::parse(out);
    EXPECT_EQ(object["line"], 4);
    EXPECT_EQ(object["lines"], Json(result.report.lines));
    const Json& q = object["quantities"];
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0], Json({{"key", "perimeter"},
                          {"label", "Периметр ограждающих конструкций"},
                          {"value", nullptr},
                          {"text", "INF"},
                          {"unit", "м"}}));
    EXPECT_EQ(ValueTextsOf(out), std::vector<std::string>{"0.25"});
    EXPECT_TRUE(q[2]["value"].is_null());
    EXPECT_EQ(q[2]["text"], "-INF");
    EXPECT_EQ(q[3]["text"], "NAN");
    EXPECT_TRUE(object["error"].is_null());
}

// A line that shows no number is escaped as it stands: quotes, backslashes,
// control characters, and bytes that are not UTF-8 (replaced, never an
// exception).
TEST(ReportJson, LinesWithoutNumbersAreEscapedAsTheyStand) {
    TEstimateResult result;
    result.report.lines = {"Периметр ограждающих конструкций: 30 м", "Площадь \"стен\": 90 м2\\",
                           "Общий вес: 1\t2 кг", "\x01", "\xff"};
    result.report.values = {ValueOf("perimeter", "30", true, 0)};
    result.error = "Floating point overflow.";
    std::string out;
    AppendResultJson(out, result);
    const Json object = Json::parse(out);
    result.report.lines.back() = "\xEF\xBF\xBD";
    EXPECT_EQ(object["lines"], Json(result.report.lines));
    EXPECT_EQ(object["quantities"].size(), 1u);
    EXPECT_EQ(object["error"], "Floating point overflow.");
    EXPECT_FALSE(object.contains("line"));
}

}  // namespace
}  // namespace brickcalc
