// libFuzzer target for the engine.
//
// One input is read two ways. As one text it goes through the number rules:
// ParseNumber, ReadSpinText, FormatNumber of the parsed value and of its
// roundings. Split at line feeds it fills the window's controls in a fixed
// order (missing fields keep their first-display values) and runs the whole
// calculation, as the calculate command does. The only failure allowed is an
// ArithmeticError; anything else, and every broken invariant below, aborts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/estimate.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace brickcalc;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    fuzz::Fail("engine_fuzz", what, detail);
}

void CheckNumberText(std::string_view text, std::string_view source) {
    if (text.empty()) {
        Fail("empty number text", source);
    }
    for (char c : text) {
        if (std::string_view("0123456789.-EINAF").find(c) == std::string_view::npos) {
            Fail("unexpected character in a number text", text);
        }
    }
}

void FuzzNumberRules(std::string_view text) {
    const TSpinReading spin = ReadSpinText(text);
    if (!spin.WholeNumber && spin.Value != 0) {
        Fail("a text that is not a whole number read as a count", text);
    }
    double v = 0;
    try {
        v = ParseNumber(text);
    } catch (const ArithmeticError&) {
        return;
    }
    const std::string s = FormatNumber(v);
    CheckNumberText(s, text);
    // Fifteen digits are read back to the same fifteen digits wherever the
    // double keeps at least that many.
    if (std::isfinite(v) && std::fabs(v) > 1e-300 && std::fabs(v) < 1e300) {
        if (FormatNumber(ParseNumber(s)) != s) {
            Fail("formatted text does not read back to itself", s);
        }
    }
    for (int d : {0, 2, 3}) {
        try {
            CheckNumberText(FormatNumber(RoundHalfAway(v, d)), text);
        } catch (const ArithmeticError&) {
        }
    }
}

void FuzzCalculation(std::string_view text) {
    // Lines fill the controls in the form's order of kinds: lists first, as a
    // user picks presets before typing over them (any integer, in the list or
    // not), then ticks, then edit and count texts.
    TControlValues c = FirstDisplayValues();
    const std::vector<std::string_view> fields = fuzz::Split(text, '\n');
    std::size_t f = 0;
    for (TInputKind kind :
         {TInputKind::List, TInputKind::Tick, TInputKind::Edit, TInputKind::Count}) {
        for (const TInputControl& control : FormControls()) {
            if (control.kind != kind || f >= fields.size()) {
                continue;
            }
            const std::string_view field = fields[f++];
            switch (kind) {
                case TInputKind::List:
                    c.*control.item = ReadSpinText(field).Value;
                    ApplyPreset(control.id, c.*control.item, c);
                    break;
                case TInputKind::Tick:
                    c.*control.tick = !field.empty() && (field[0] & 1) != 0;
                    break;
                case TInputKind::Edit:
                case TInputKind::Count:
                    c.*control.text = field;
                    break;
            }
        }
    }

    TReportLines pane;
    pane.lines = {"previous"};
    bool completed = false;
    try {
        RunCalculation(ReadBrickInput(c), pane);
        completed = true;
    } catch (const ArithmeticError&) {
    }
    if (pane.lines.size() > 39 || (completed && pane.lines.size() < 27)) {
        Fail("report of an impossible length", text);
    }
    // A value that is not a number never reaches the report: the stage or
    // the rounding that meets it fails first.
    for (const std::string& line : pane.lines) {
        if (line.find("NAN") != std::string::npos || line.find("INF") != std::string::npos) {
            Fail("a report line shows a value that is not a number", line);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzNumberRules(text);
    FuzzCalculation(text);
    return 0;
}
