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

namespace {

using namespace brickcalc;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "engine_fuzz: %s: \"%.*s\"\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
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

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

void FuzzCalculation(std::string_view text) {
    TControlValues c = FirstDisplayValues();
    std::string* texts[] = {&c.Edit_b,
                            &c.Edit_a,
                            &c.Edit_h,
                            &c.Edit_BrickLong,
                            &c.Edit_BrickWidth,
                            &c.Edit_BrickHeight,
                            &c.Edit_BrickWeight,
                            &c.Edit_BrickPrice,
                            &c.Edit_FrontWidth,
                            &c.Edit_FrontLong,
                            &c.Edit_FrontS,
                            &c.Edit_WindowHeight,
                            &c.Edit_WindowWidth,
                            &c.Edit_WindowS,
                            &c.Edit_DoorHeight,
                            &c.Edit_DoorWidth,
                            &c.Edit_DoorS,
                            &c.CSpinEdit_FrontCount,
                            &c.CSpinEdit_WindowCount,
                            &c.CSpinEdit_DoorCount};
    bool* ticks[] = {&c.CheckBox_FrontS, &c.CheckBox_WindowS, &c.CheckBox_DoorS};
    int* lists[] = {&c.ComboBox_Brick,
                    &c.ComboBox_Window,
                    &c.ComboBox_Door,
                    &c.ComboBox_WallThickness,
                    &c.ComboBox_SolutionThickness,
                    &c.ComboBox_Masonrymesh};
    void (*presets[])(int, TControlValues&) = {ApplyBrickPreset, ApplyWindowPreset,
                                               ApplyDoorPreset};

    const std::vector<std::string_view> fields = SplitLines(text);
    std::size_t f = 0;
    // Lists first, as a user picks presets before typing over them; any
    // integer, in the list or not.
    for (std::size_t i = 0; i < std::size(lists) && f < fields.size(); ++i, ++f) {
        *lists[i] = ReadSpinText(fields[f]).Value;
        if (i < std::size(presets)) {
            presets[i](*lists[i], c);
        }
    }
    for (std::size_t i = 0; i < std::size(ticks) && f < fields.size(); ++i, ++f) {
        *ticks[i] = !fields[f].empty() && (fields[f][0] & 1) != 0;
    }
    for (std::size_t i = 0; i < std::size(texts) && f < fields.size(); ++i, ++f) {
        *texts[i] = fields[f];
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzNumberRules(text);
    FuzzCalculation(text);
    return 0;
}
