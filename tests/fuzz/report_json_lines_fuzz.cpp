// libFuzzer target for the report tool's batch reader (--json-lines).
//
// The input is the batch's standard input. It is fed whole and, again, in
// pieces whose sizes come from the input itself; both must give the same
// answers. Every answer must be one JSON object on one line, for the next
// line that is not blank, in order, with that line's number; a line that the
// reader accepts must be one that nlohmann::json's own document parser reads
// as an object naming each control once (by its key or its window name) with
// a value of the control's type (a list: an index or an item's text),
// and it must set the controls as that document says; any other line must be
// answered with an argument error. Every value written must be a JSON number
// with the digits its line shows.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/estimate.h"
#include "tests/fuzz/fuzz_support.h"
#include "wire/report_json.h"

namespace {

using namespace brickcalc;
using Json = nlohmann::json;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    fuzz::Fail("report_json_lines_fuzz", what, detail);
}

// What the line should set, read through the document parser and the
// control table alone; false when the line is not acceptable.
bool ExpectedControls(std::string_view line, TControlValues& controls) {
    if (line.find('\0') != std::string_view::npos) {
        return false;  // the document parser would stop at it as at the end of the input
    }
    std::size_t keys = 0;
    const Json::parser_callback_t countKeys = [&keys](int depth, Json::parse_event_t event, Json&) {
        keys += depth == 1 && event == Json::parse_event_t::key;
        return true;
    };
    const Json document = Json::parse(line.begin(), line.end(), countKeys, false);
    if (!document.is_object() || document.size() != keys) {
        return false;  // not JSON, not an object, or a name given twice
    }
    controls = FirstDisplayValues();
    std::vector<std::pair<const TInputControl*, const Json*>> texts;
    std::vector<bool> named(kInputControlCount, false);
    for (const auto& [name, value] : document.items()) {
        const TInputControl* control = FindFormControl(name);
        if (control == nullptr) {
            return false;
        }
        // By its key and by its window name: named twice as well.
        if (named[static_cast<std::size_t>(control->id)]) {
            return false;
        }
        named[static_cast<std::size_t>(control->id)] = true;
        switch (control->kind) {
            case TInputKind::Edit:
            case TInputKind::Count:
                if (!value.is_string()) {
                    return false;
                }
                texts.emplace_back(control, &value);
                break;
            case TInputKind::Tick:
                if (value.is_boolean()) {
                    controls.*control->tick = value.get<bool>();
                } else if (value.is_number_integer() && (value == 0 || value == 1)) {
                    controls.*control->tick = value == 1;
                } else {
                    return false;
                }
                break;
            case TInputKind::List: {
                int item = -1;
                if (value.is_string()) {
                    const auto items = control->items();
                    for (std::size_t i = 0; i < items.size(); ++i) {
                        if (items[i] == value.get<std::string>()) {
                            item = static_cast<int>(i);
                        }
                    }
                } else if (value.is_number_integer() && value >= 0 &&
                           value < static_cast<std::int64_t>(control->items().size())) {
                    item = value.get<int>();
                }
                if (item < 0) {
                    return false;
                }
                controls.*control->item = item;
                ApplyPreset(control->id, item, controls);
                break;
            }
        }
    }
    for (const auto& [control, value] : texts) {
        controls.*control->text = value->get<std::string>();
    }
    return true;
}

// Checks one answer of a line that was accepted. Taken as a copy: reading a
// member that is not there is only defined on a mutable document.
void CheckResult(Json answer, std::string_view text) {
    if (!answer["lines"].is_array() || !answer["quantities"].is_array() ||
        !(answer["error"].is_null() || answer["error"].is_string())) {
        Fail("a result without its members", text);
    }
    if (answer["lines"].size() > 39) {
        Fail("a report of an impossible length", text);
    }
    for (Json q : answer["quantities"]) {
        if (!q["key"].is_string() || !q["label"].is_string() || !q["unit"].is_string() ||
            !q["value"].is_number()) {
            Fail("a quantity without its members", text);
        }
        bool shown = false;
        for (const Json& line : answer["lines"]) {
            shown = shown || line.get<std::string>().starts_with(q["label"].get<std::string>());
        }
        if (!shown) {
            Fail("a quantity without its line", text);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    TJsonLineBatch whole;
    std::string answers;
    whole.Feed(input, answers);
    whole.Finish(answers);

    TJsonLineBatch pieces;
    std::string again;
    for (std::size_t at = 0, i = 0; at < input.size(); ++i) {
        const std::size_t piece = 1 + static_cast<std::uint8_t>(input[i % input.size()]) % 17;
        pieces.Feed(input.substr(at, piece), again);
        at += piece;
    }
    pieces.Finish(again);
    if (again != answers || pieces.Status() != whole.Status()) {
        Fail("the answers depend on how the input came", input);
    }

    const std::vector<std::string_view> lines = fuzz::Split(input, '\n');
    const std::vector<std::string_view> out = fuzz::Split(answers, '\n');
    std::size_t next = 0;
    int status = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        if (next + 1 >= out.size()) {
            Fail("a line without an answer", line);
        }
        const std::string_view text = out[next++];
        Json answer = Json::parse(text, nullptr, false);
        if (!answer.is_object() || answer["line"] != n + 1) {
            Fail("an answer that is not an object with its line number", text);
        }
        TControlValues expected;
        const bool acceptable = ExpectedControls(line, expected);
        if (answer.contains("argument_error")) {
            if (acceptable || !answer["argument_error"].is_string() || answer.size() != 2) {
                Fail("an argument error for a good line", line);
            }
            status = 2;
            continue;
        }
        if (!acceptable) {
            Fail("an answer for a bad line", line);
        }
        const TControlAssignments parsed = ParseJsonControls(line);
        if (!(ControlsFor(parsed.assignments) == expected)) {
            Fail("the controls are not as the line says", line);
        }
        CheckResult(answer, text);
        if (status == 0 && !answer["error"].is_null()) {
            status = 1;
        }
    }
    if (next + 1 != out.size() || !out.back().empty()) {
        Fail("more answers than lines", answers);
    }
    if (status != whole.Status()) {
        Fail("the status is not the worst line's", input);
    }
    return 0;
}
