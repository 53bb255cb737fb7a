// The golden values (form_golden.h) as the engine takes them: control texts
// applied to a `TControlValues` as a user sets them, and report lines as a
// list of strings.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/form_data.h"
#include "tests/support/form_golden.h"

namespace brickcalc::golden {

// Sets each control to its text; a list takes the text as its item index
// and, as picking the item does, writes the item's preset.
inline void SetControls(std::span<const TControlText> texts, TControlValues& controls) {
    for (const TControlText& t : texts) {
        const TInputControl* control = FindFormControl(t.control);
        if (control == nullptr) {
            continue;  // a name the form does not have: the comparison that follows fails
        }
        switch (control->kind) {
            case TInputKind::Edit:
            case TInputKind::Count:
                controls.*control->text = t.text;
                break;
            case TInputKind::Tick:
                controls.*control->tick = t.text == "1";
                break;
            case TInputKind::List:
                controls.*control->item = std::stoi(std::string(t.text));
                ApplyPreset(control->id, controls.*control->item, controls);
                break;
        }
    }
}

// The first-display values with the 39-line example's changes.
inline TControlValues OpeningsExampleControls() {
    TControlValues c = FirstDisplayValues();
    SetControls(kOpeningsExample, c);
    return c;
}

inline std::vector<std::string> Lines(std::span<const std::string_view> lines) {
    return {lines.begin(), lines.end()};
}

}  // namespace brickcalc::golden
