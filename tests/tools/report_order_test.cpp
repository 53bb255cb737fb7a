// The order list and the spreadsheet in the report tool: the answers of
// the forms without an order stay as they were (golden files written by the
// tool before the order list existed), the order member and lines carry the
// engine's order, the order inputs are read or refused in every form, and
// the CSV has the layout spreadsheet programs read (LibreOffice reads it back
// in tests/tools/csv_calc_check.sh).

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/estimate.h"
#include "tests/tools/argument_cases.h"
#include "tests/tools/tool_run.h"
#include "tools/report_arguments.h"

namespace brickcalc {
namespace {

using Json = nlohmann::json;
using test::RunTool;
using test::SourceFile;
using test::ToolRun;

// The argument cases of tests/tools/golden/json_answers.jsonl, in its order.
const std::vector<std::vector<std::string>>& kGoldenCases = test::kArgumentCases;

// Breaks text into lines and puts back the "\n" that getline drops, so each element compares equal
// to a whole answer line of the tool. A last line without a newline still gets one. Empty text
// gives an empty vector. For example, "a\nb\n" gives {"a\n", "b\n"}.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line + "\n");
    }
    return lines;
}

// `first` is taken by value, so the caller's list is not changed. `rest` is appended after it,
// which puts an option such as `--json` before the case's own arguments.
std::vector<std::string> With(std::vector<std::string> first,
                              const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Each golden case is run with `--json` and compared with the line at the same position in the
// golden file. The size check comes first so that `answers[i]` stays in range. The batch form is
// then given the golden input text and must reproduce the golden answers byte for byte.
TEST(ReportOrder, AnswersWithoutAnOrderAreThoseOfBefore) {
    const std::vector<std::string> answers =
        Split(SourceFile("tests/tools/golden/json_answers.jsonl"));
    ASSERT_EQ(answers.size(), kGoldenCases.size());
    for (std::size_t i = 0; i < kGoldenCases.size(); ++i) {
        EXPECT_EQ(RunTool(With({"--json"}, kGoldenCases[i])).out, answers[i]) << "case " << i;
    }
    const ToolRun batch =
        RunTool({"--json-lines"}, SourceFile("tests/tools/golden/json_lines_input.jsonl"));
    EXPECT_EQ(batch.out, SourceFile("tests/tools/golden/json_lines_answers.jsonl"));
}

// The engine's order for the controls the arguments give.
TOrderList EngineOrder(const std::vector<std::string>& args, const TOrderInput& order) {
    // Parses the arguments with the tool's own parser, turns the assignments into controls and
    // reads them as the engine's input. The estimate is computed first because ComputeOrder takes
    // it along with the input and the order inputs.
    const TBrickInput in = ReadBrickInput(ControlsFor(
        ParseReportArguments(std::vector<std::string_view>(args.begin(), args.end())).assignments));
    return ComputeOrder(in, ComputeEstimate(in), order);
}

// With an order, the answer is the one without it and the "order" member,
// before "error"; null where the estimate ended in an error.
TEST(ReportOrder, TheOrderMemberIsAllThatAnOrderAdds) {
    // Runs every golden case twice, with and without `--order`. The second run must differ from
    // the first only by the order member.
    for (const std::vector<std::string>& args : kGoldenCases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ToolRun plain = RunTool(With({"--json"}, args));
        const ToolRun ordered = RunTool(With({"--json", "--order"}, args));
        EXPECT_EQ(ordered.status, plain.status);
        // The member is searched for with its leading comma, so it is never the first member.
        // rfind is used for "error" because the order object has an "error" member of its own,
        // placed before the top-level one.
        const std::size_t at = ordered.out.find(",\"order\":");
        ASSERT_NE(at, std::string::npos) << ordered.out;
        const std::size_t end = ordered.out.rfind(",\"error\":");
        ASSERT_LT(at, end);
        // Cutting out the text from the order member up to the top-level error must leave exactly
        // the plain answer. So nothing else moves or changes.
        EXPECT_EQ(ordered.out.substr(0, at) + ordered.out.substr(end), plain.out);
        const Json answer = Json::parse(ordered.out);
        if (!answer["error"].is_null()) {
            EXPECT_TRUE(answer["order"].is_null());
            continue;
        }
        const Json& order = answer["order"];
        EXPECT_TRUE(order["error"].is_null());
        // A default-constructed TOrderInput stands for an order with no order input given, as in
        // the tool run.
        const TOrderList engine = EngineOrder(args, {});
        ASSERT_EQ(order["lines"].size(), engine.values.size());
        ASSERT_EQ(order["quantities"].size(), engine.values.size());
        for (std::size_t i = 0; i < engine.values.size(); ++i) {
            const TOrderValue& v = engine.values[i];
            EXPECT_EQ(order["lines"][i], v.text);
            EXPECT_EQ(order["quantities"][i]["key"], v.line->key);
            EXPECT_EQ(order["quantities"][i]["label"], v.line->caption);
            EXPECT_EQ(order["quantities"][i]["unit"], v.line->unit);
            // `dump()` gives the JSON number as written, so the tool must print the engine's
            // number text unchanged.
            EXPECT_EQ(order["quantities"][i]["value"].dump(), v.number);
        }
        // The inputs used, in the table's order, as written.
        const std::size_t inputs = ordered.out.find("\"inputs\":[", at);
        // The slice runs from "inputs":[ to the first ']' after it, which works because the input
        // objects hold no ']'. The golden cases set no order input, so all three waste percentages
        // show 5.
        EXPECT_EQ(ordered.out.substr(inputs, ordered.out.find(']', inputs) + 1 - inputs),
                  R"("inputs":[{"key":"brick_waste_percent","caption":"Запас кирпича","value":5,)"
                  R"("unit":"%"},{"key":"mortar_waste_percent","caption":"Запас раствора",)"
                  R"("value":5,"unit":"%"},{"key":"mesh_waste_percent","caption":)"
                  R"("Запас кладочной сетки","value":5,"unit":"%"}])");
    }
}

TEST(ReportOrder, TheTextFormListsTheOrderUnderItsHeading) {
    // Only brick_price changes the report. The other arguments are order inputs, so the plain run
    // with brick_price alone gives the same report text. The order section is printed without
    // `--order`, because order inputs are named.
    const std::vector<std::string> args = {
        "brick_price=14,9", "bricks_per_pallet=480", "dry_mix_per_cubic_metre=1700",
        "bag_mass=25",      "mesh_piece_length=2,5", "brick_waste_percent=7,5"};
    const ToolRun plain = RunTool({"brick_price=14,9"});
    const ToolRun ordered = RunTool(args);
    EXPECT_EQ(ordered.status, 0);
    // The lines agree with each other. 4988 bricks on pallets of 480 need 11 pallets, and 11 × 480
    // − 4988 = 292. 1.842 m3 × 1700 = 3131.4 kg, and 3131.4 kg / 25 = 125.3, rounded up to 126
    // bags. 210 m / 2.5 = 84 pieces. 4988 × 14.9 = 74321.2.
    EXPECT_EQ(ordered.out, plain.out +
                               "Заказ материалов\n"
                               "Кирпич с запасом: 4988 шт\n"
                               "Поддонов: 11 шт\n"
                               "Остаток кирпича на последнем поддоне: 292 шт\n"
                               "Раствор с запасом: 1.842 м3\n"
                               "Мешков сухой смеси: 126 шт\n"
                               "Кладочная сетка с запасом: 210 м\n"
                               "Карт или рулонов сетки: 84 шт\n"
                               "Цена кирпича с запасом: 74321.2 р\n"
                               "\n");
    // An estimate that fails has no order list; one too large to order is
    // told as the report's errors are, after the complete report.
    const ToolRun failed = RunTool({"--order", "Edit_BrickLong=0"});
    // Where the estimate fails, `--order` changes neither the exit status nor the output.
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, RunTool({"Edit_BrickLong=0"}).out);
    const ToolRun huge = RunTool({"--order", "building_length=1e13", "brick_weight=0"});
    // The report itself completes here, so the output matches the run without `--order`. The
    // overflow of the order still gives status 1 and its message on standard error.
    EXPECT_EQ(huge.status, 1);
    EXPECT_EQ(huge.out, RunTool({"building_length=1e13", "brick_weight=0"}).out);
    EXPECT_EQ(huge.err, "Floating point overflow.\n");
    const Json answer =
        Json::parse(RunTool({"--json", "--order", "building_length=1e13", "brick_weight=0"}).out);
    // In JSON the overflow belongs to the order, not to the report. The top-level error stays
    // null, and the order carries the message with no lines.
    EXPECT_TRUE(answer["error"].is_null());
    EXPECT_EQ(answer["order"]["error"], "Floating point overflow.");
    EXPECT_EQ(answer["order"]["lines"].size(), 0u);
}

TEST(ReportOrder, BadOrderValuesAreRefusedInEveryForm) {
    struct Case {
        std::string arg;
        std::string why;
    };
    // Each order input is tested for a case out of its range or form: above 100, not whole, empty
    // and negative.
    const Case cases[] = {
        {"brick_waste_percent=101",
         "argument \"brick_waste_percent=101\": brick_waste_percent takes a percentage from 0 to "
         "100 (at most 3 decimals after \",\" or \".\"), not \"101\""},
        {"bricks_per_pallet=12,5",
         "argument \"bricks_per_pallet=12,5\": bricks_per_pallet takes a whole number from 1 to "
         "1000000, not \"12,5\""},
        {"bag_mass=",
         "argument \"bag_mass=\": bag_mass takes a number above 0 and at most 1000000 "
         "(at most 3 decimals after \",\" or \".\"), not \"\""},
        {"mesh_piece_length=-2",
         "argument \"mesh_piece_length=-2\": mesh_piece_length takes a "
         "number above 0 and at most 1000000 (at most 3 decimals after "
         "\",\" or \".\"), not \"-2\""},
    };
    // Every form exits with status 2. The text form prints the message with the tool's prefix on
    // standard error. JSON puts it under "argument_error" with neither the prefix nor the newline.
    // CSV writes nothing to standard output.
    for (const Case& c : cases) {
        const ToolRun text = RunTool({c.arg});
        EXPECT_EQ(text.status, 2);
        EXPECT_EQ(text.out, "");
        EXPECT_EQ(text.err, "brickcalc-report: " + c.why + "\n");
        const ToolRun json = RunTool({"--json", c.arg});
        EXPECT_EQ(json.status, 2);
        EXPECT_EQ(Json::parse(json.out)["argument_error"], c.why);
        const ToolRun csv = RunTool({"--csv", c.arg});
        EXPECT_EQ(csv.status, 2);
        EXPECT_EQ(csv.out, "");
    }
    // The CSV form cannot be combined with a JSON form.
    EXPECT_EQ(RunTool({"--json", "--csv"}).err,
              "brickcalc-report: --csv excludes --json and --json-lines\n");
}

TEST(ReportOrder, JsonLinesTakeTheOrderInputsAsTexts) {
    // There are six input lines. The first is a valid text, and the next four fail: a JSON number,
    // a key named twice, a zero length and an object. The last is empty. One failing line is
    // enough for status 2, yet every line still gets its own answer.
    const ToolRun r = RunTool({"--json-lines"},
                              "{\"brick_waste_percent\":\"0\",\"building_length\":\"9\"}\n"
                              "{\"bag_mass\":25}\n"
                              "{\"bag_mass\":\"1\",\"bag_mass\":\"2\"}\n"
                              "{\"mesh_piece_length\":\"0\"}\n"
                              "{\"bricks_per_pallet\":{\"a\":1}}\n"
                              "{}\n");
    EXPECT_EQ(r.status, 2);
    const std::vector<std::string> answers = Split(r.out);
    ASSERT_EQ(answers.size(), 6u);
    const Json first = Json::parse(answers[0]);
    const TOrderList engine = [] {
        TOrderInput order;
        // FindOrderInput is dereferenced, so the key must be in the table. The expected order is
        // built from the same text "0" that the first line gives.
        order.Set(*FindOrderInput("brick_waste_percent"), "0");
        return EngineOrder({"building_length=9"}, order);
    }();
    ASSERT_EQ(first["order"]["lines"].size(), engine.values.size());
    EXPECT_EQ(first["order"]["lines"][0], engine.values[0].text);
    // The text "0" comes back as the JSON number 0 among the inputs used.
    EXPECT_EQ(first["order"]["inputs"][0]["value"], 0);
    EXPECT_EQ(Json::parse(answers[1])["argument_error"], "bag_mass takes a text (a JSON string)");
    EXPECT_EQ(Json::parse(answers[2])["argument_error"], "\"bag_mass\" is named twice");
    EXPECT_EQ(Json::parse(answers[3])["argument_error"],
              "mesh_piece_length takes a number above 0 and at most 1000000 (at most 3 decimals "
              "after \",\" or \".\"), not \"0\"");
    EXPECT_EQ(Json::parse(answers[4])["argument_error"],
              "bricks_per_pallet takes a text (a JSON string)");
    // A line that names no order input gets no "order" member at all.
    EXPECT_FALSE(Json::parse(answers[5]).contains("order"));
}

TEST(ReportOrder, TheDescriptionListsTheOrderInputsAndLines) {
    // The description must list the order inputs and lines in the order of the engine's tables and
    // with their texts.
    const Json form = Json::parse(RunTool({"--describe"}).out);
    const Json& order = form["order"];
    EXPECT_EQ(order["heading"], kOrderHeading);
    ASSERT_EQ(order["inputs"].size(), OrderInputs().size());
    for (std::size_t i = 0; i < OrderInputs().size(); ++i) {
        const TOrderInputRow& input = OrderInputs()[i];
        EXPECT_EQ(order["inputs"][i]["key"], input.key);
        EXPECT_EQ(order["inputs"][i]["caption"], input.caption);
        EXPECT_EQ(order["inputs"][i]["unit"], input.unit);
        // The "default" member is null exactly when the table row has an empty default text.
        EXPECT_EQ(order["inputs"][i]["default"].is_null(), input.defaultText.empty());
    }
    ASSERT_EQ(order["lines"].size(), OrderLines().size());
    for (std::size_t i = 0; i < OrderLines().size(); ++i) {
        EXPECT_EQ(order["lines"][i]["key"], OrderLines()[i].key);
        EXPECT_EQ(order["lines"][i]["caption"], OrderLines()[i].caption);
    }
    // The second order line, the pallet count, depends on the pallet size.
    EXPECT_EQ(order["lines"][1]["needs"], Json::array({"bricks_per_pallet"}));
}

// Fields of one CSV row; the file's own quoting undone (RFC 4180).
std::vector<std::string> Fields(const std::string& row, char separator) {
    // The row starts with one empty field, so a row with no separator gives one field and an empty
    // row gives {""}. Inside quotes, a doubled quote adds one quote and a single quote ends the
    // quoting. For example, `a;"b;""c"""` with ';' gives {"a", "b;\"c\""}.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::string> Rows(const std::string& csv) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    // Rows are split only at CR LF, so a bare "\n" stays inside a row.
    for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
        rows.push_back(csv.substr(start, end - start));
    }
    // Text after the last CR LF is not taken as a row; this check flags it.
    EXPECT_EQ(start, csv.size()) << "every row ends in CR LF";
    return rows;
}

TEST(ReportOrder, TheSpreadsheetHoldsInputsReportAndOrder) {
    const std::vector<std::string> args = {"window_count=2", "ComboBox_Window=1",
                                           "bricks_per_pallet=480", "brick_price=14,9"};
    // There are two passes. The default `--csv` separates fields with ';' and writes a decimal
    // comma. `--csv=comma` separates with ',' and writes a decimal point.
    for (const bool comma : {false, true}) {
        const char separator = comma ? ',' : ';';
        const ToolRun r = RunTool(With({comma ? "--csv=comma" : "--csv"}, args));
        ASSERT_EQ(r.status, 0) << r.err;
        // The UTF-8 byte order mark must come first. It is cut off before splitting, so that the
        // first row compares as text.
        ASSERT_TRUE(r.out.starts_with("\xEF\xBB\xBF"));
        const std::vector<std::string> rows = Rows(r.out.substr(3));
        // The row of a key, in the section under `heading` when one is given:
        // an input and a report number may share a key (brick_length).
        const auto find = [&](std::string_view key,
                              std::string_view heading = {}) -> std::vector<std::string> {
            // Data rows have four fields: label, value, unit and key. Rows with another count,
            // such as headings, are skipped. When a row is missing, four empty fields come back,
            // so the caller's `[1]` stays in range while the test fails.
            auto from = rows.begin();
            if (!heading.empty()) {
                // A heading is a row made only of its text, so it is matched as a whole row.
                from = std::find(rows.begin(), rows.end(), heading);
                EXPECT_NE(from, rows.end()) << heading;
            }
            for (auto row = from; row != rows.end(); ++row) {
                std::vector<std::string> f = Fields(*row, separator);
                if (f.size() == 4 && f[3] == key) {
                    return f;
                }
            }
            ADD_FAILURE() << "no row of " << key;
            return {"", "", "", ""};
        };
        // The file opens with this row alone, ahead of every data row.
        EXPECT_EQ(rows[0], "Периметр ограждающих конструкций");
        EXPECT_EQ(find("building_length"),
                  (std::vector<std::string>{"Длина строения", "7", "м", "building_length"}));
        // Without a heading, the first row of the key wins, and that is the input row, not the
        // report number.
        EXPECT_EQ(find("brick_length")[1], "250");  // in its control's unit, millimetres
        // The decimal mark is the one the separator leaves free.
        EXPECT_EQ(find("brick_weight")[1], comma ? "3.6" : "3,6");
        EXPECT_EQ(find("window_size")[1], "1,15 х 1,90 м Одностворчатые");
        EXPECT_EQ(find("mesh_every_rows")[1], "Через 5 рядов");
        EXPECT_EQ(find("windows_by_total_area")[1], "0");
        EXPECT_EQ(find("bricks_per_pallet"), (std::vector<std::string>{"Кирпичей на поддоне", "480",
                                                                       "шт", "bricks_per_pallet"}));
        // The item text with commas is quoted where "," separates fields.
        EXPECT_NE(r.out.find(comma ? ",\"1,15 х 1,90 м Одностворчатые\"," : ";1,15 х 1,90 м "),
                  std::string::npos);

        // Every number of the report, in order, with its label and unit.
        const Json answer = Json::parse(RunTool(With({"--json", "--order"}, args)).out);
        // Each report number must sit under the pane title. Its JSON text gets its '.' turned into
        // ',' where ';' separates fields.
        for (const Json& q : answer["quantities"]) {
            std::string number = q["value"].dump();
            if (!comma) {
                std::replace(number.begin(), number.end(), '.', ',');
            }
            const std::string key = q["key"];
            EXPECT_EQ(find(key, kPaneTitle),
                      (std::vector<std::string>{q["label"], number, q["unit"], key}));
        }
        // This run has no `--order`, yet naming bricks_per_pallet is enough for the order member
        // to appear.
        const Json ordered = Json::parse(RunTool(With({"--json"}, args)).out);
        for (const Json& q : ordered["order"]["quantities"]) {
            std::string number = q["value"].dump();
            if (!comma) {
                std::replace(number.begin(), number.end(), '.', ',');
            }
            // The key is converted explicitly because `find` takes a string_view.
            EXPECT_EQ(find(q["key"].get<std::string>(), kOrderHeading),
                      (std::vector<std::string>{q["label"], number, q["unit"], q["key"]}));
        }
    }
    // An error: the rows so far, its message on standard error.
    const ToolRun failed = RunTool({"--csv", "Edit_BrickLong=0"});
    // Division by zero stops the rows where the report stops. The wall area row is there, and
    // nothing from brick_count on is written.
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "Floating point division by zero.\n");
    EXPECT_NE(failed.out.find("Общая площадь стен;90;м2;net_wall_area\r\n"), std::string::npos);
    EXPECT_EQ(failed.out.find("brick_count"), std::string::npos);
}

// The man page and the README document every order input and line.
TEST(ReportOrder, TheManPageAndTheReadmeListTheOrder) {
    // Each order key must appear in the man page as a ".B key" line and in the README as a table
    // cell in backquotes.
    const std::string man = SourceFile("packaging/brickcalc-report.1.in");
    const std::string readme = SourceFile("README.md");
    for (const TOrderInputRow& i : OrderInputs()) {
        EXPECT_NE(man.find(".B " + std::string(i.key) + "\n"), std::string::npos) << i.key;
        EXPECT_NE(readme.find("| `" + std::string(i.key) + "` |"), std::string::npos) << i.key;
    }
    for (const TOrderLineRow& l : OrderLines()) {
        EXPECT_NE(man.find(".B " + std::string(l.key) + "\n"), std::string::npos) << l.key;
        EXPECT_NE(readme.find("| `" + std::string(l.key) + "` |"), std::string::npos) << l.key;
    }
    // roff writes each "-" of an option as "\-".
    for (const std::string option : {"csv", "csv=comma", "order"}) {
        // The usage text printed by the tool must name each option as well.
        EXPECT_NE(ReportUsage().find("--" + option), std::string::npos) << option;
        EXPECT_NE(man.find("\\-\\-" + option), std::string::npos) << option;
        EXPECT_NE(readme.find("`--" + option + "`"), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace brickcalc
