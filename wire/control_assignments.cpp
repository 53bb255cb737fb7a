/*
 * Finds list items by their exact text, builds the phrases that messages use to describe a list's
 * items, and turns a set of assignments into control values. ControlsFor starts from the first
 * display's values and makes two passes. The first applies ticks and list items, and each list
 * item also applies its preset. The second writes edit and count texts, so they come after every
 * preset.
 */
#include "wire/control_assignments.h"

namespace brickcalc {

std::optional<int> FindItem(const TInputControl& list, std::string_view text) {
    const auto items = list.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::string ItemsAre(const TInputControl& list) {
    // For a list of three items this gives "its items are 0 to 2".
    return "its items are 0 to " + std::to_string(list.items().size() - 1);
}

std::string ItemTextsAre(const TInputControl& list) {
    std::string texts = "its items are";
    const auto items = list.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first text follows a space and each later one a comma and space, so items A and B
        // give: its items are "A", "B".
        texts += i > 0 ? ", \"" : " \"";
        texts += items[i];
        texts += '"';
    }
    return texts;
}

TControlValues ControlsFor(std::span<const TReportAssignment> assignments) {
    TControlValues controls = FirstDisplayValues();
    for (const TReportAssignment& a : assignments) {
        if (a.control->kind == TInputKind::Tick) {
            controls.*a.control->tick = a.tick;
        } else if (a.control->kind == TInputKind::List) {
            controls.*a.control->item = a.item;
            ApplyPreset(a.control->id, a.item, controls);
        }
    }
    // Typed last: an edit given explicitly wins over any preset.
    for (const TReportAssignment& a : assignments) {
        if (a.control->kind == TInputKind::Edit || a.control->kind == TInputKind::Count) {
            controls.*a.control->text = a.text;
        }
    }
    return controls;
}

}  // namespace brickcalc
