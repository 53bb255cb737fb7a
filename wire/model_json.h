// The form model (engine/form_model.h) as the web page's module hands it over:
// the state as one JSON object, one user event read from a JSON object, and a
// link's assignments turned into events from the first display.
//
//   {"kind":"text","key":"building_length","text":"12,5"} --ParseFormEventJson-->
//       TFormEvent --ApplyFormEvent--> TFormState --FormStateJson--> JSON text
//   [["building_length","12,5"],...] --OpenLinkJson--> events from
//       FirstDisplayState() --> {"state":..., "notices":[...], "named":N}
//
// A control is named by its key or by its objectName. The state names every
// control by key, in the form's order: "values" (texts, ticks, item
// indexes), "enabled", "folded" by group key, "pictures" (the index of the
// picture each image box shows, -1 for none), "lines" (the pane) and "error"
// (the error box's text, null for none). The page draws exactly this.
#pragma once

#include <string>
#include <string_view>

#include "engine/form_model.h"

namespace brickcalc {

std::string FormStateJson(const TFormState& state);

// Reads one event; false with `error` saying why when the text is no event
// of this form (unknown kind or control, a value of the wrong type, an item
// that the list does not have, a step other than +1 or -1).
bool ParseFormEventJson(std::string_view json, TFormEvent& event, std::string& error);

// A link: `assignments` is a JSON array of [name, value] pairs of strings, in
// the link's order. `state` becomes the first display with every value named
// applied as the user would give it: the lists' items first (their presets),
// then the texts and counts, then the ticks. A list takes an item's text, or
// else an item's index (under its objectName the index first, as old callers
// mean it); ticks take 1, 0, true or false; a count takes a whole number. Every name or value that
// cannot be applied gives one notice (Russian, for the page to show) and is
// left out. Returns {"state":..., "notices":[...], "named":N}, N the number
// of assignments applied; on a text that is no such array, the state is the
// first display and the one notice says so.
std::string OpenLinkJson(std::string_view assignments, TFormState& state);

}  // namespace brickcalc
