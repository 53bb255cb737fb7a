/*
 * Connects the form model to the web page through JSON. FormStateJson writes a whole TFormState as
 * one string built by hand. ParseFormEventJson reads one event object into a TFormEvent.
 * OpenLinkJson resets the state to the first display, sorts a link's name/value pairs into list
 * picks, texts and ticks, and applies them as events in that order. It then reports how many were
 * applied, with a notice for each one refused. FormStateJson indexes the escaped keys in StateKeys
 * in parallel with FormControls() and kOpenings, so the tables and those sequences must keep the
 * same order.
 */
#include "wire/model_json.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "wire/control_assignments.h"
#include "wire/json_text.h"

namespace brickcalc {

namespace {

using Json = nlohmann::ordered_json;

// The link's notices, in one place: what the page shows above the form.
namespace notice {
constexpr std::string_view kUnknown = "Ссылка: неизвестный параметр «{name}»";
constexpr std::string_view kNoItem = "Ссылка: в списке «{control}» нет пункта «{value}»";
constexpr std::string_view kRefused = "Ссылка: значение «{value}» не подходит для «{control}»";
constexpr std::string_view kUnavailable =
    "Ссылка: «{control}» сейчас недоступно, значение «{value}» не применено";
constexpr std::string_view kUnreadable = "Ссылка не прочитана";
}  // namespace notice

// Replaces only the first occurrence of each field, and `name` fills both {name} and {control}
// because each pattern uses one or the other. A pattern without fields, such as kUnreadable, comes
// back unchanged.
std::string Fill(std::string_view pattern, std::string_view name, std::string_view value) {
    std::string out(pattern);
    const auto put = [&out](std::string_view field, std::string_view text) {
        const std::size_t at = out.find(field);
        if (at != std::string::npos) {
            out.replace(at, field.size(), text);
        }
    };
    put("{name}", name);
    put("{control}", name);
    put("{value}", value);
    return out;
}

// A value of a link as the page shows it in a notice: whole, unless it is long.
std::string Shown(std::string_view value) {
    constexpr std::size_t kShown = 40;
    if (value.size() <= kShown) {
        return std::string(value);
    }
    // A value over 40 bytes is cut at byte 40, moved back to a UTF-8 lead byte, and given an
    // ellipsis. If byte 40 is the second byte of a two-byte letter, cut becomes 39, and that
    // letter is dropped whole.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) {
        --cut;  // not inside a UTF-8 sequence
    }
    return std::string(value.substr(0, cut)) + "…";
}

int ShownPicture(int index, int count) {
    // Any index outside 0 to count-1 becomes -1, the state's value for no picture.
    return index >= 0 && index < count ? index : -1;
}

int ItemCount(const TInputControl& list) {
    return static_cast<int>(list.items().size());
}

// Accepts only one to four ASCII digits, so the result is at most 9999 and cannot overflow. A
// sign, a space or an empty text gives none, and "007" reads as 7.
std::optional<int> PlainIndex(std::string_view text) {
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        value = value * 10 + (ch - '0');
    }
    return value;
}

// Only these four exact spellings are accepted; "True" or "yes" give none.
std::optional<bool> TickValue(std::string_view text) {
    if (text == "1" || text == "true") {
        return true;
    }
    if (text == "0" || text == "false") {
        return false;
    }
    return std::nullopt;
}

}  // namespace

// The state is written straight into one string: building an ordered_json
// tree of some hundred nodes and dumping it cost more than the estimate
// itself. The text is the one that tree's dump(-1, ' ', false, replace) gives.
namespace {

void AppendInt(std::string& out, int value) {
    out += std::to_string(value);
}

void AppendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

// `"key":` of every control in the form's order and of every opening's
// group, escaped once.
struct TStateKeys {
    std::vector<std::string> controls;
    std::vector<std::string> groups;
};

const TStateKeys& StateKeys() {
    // Built once on first use. Each entry is the escaped key followed by a colon, such as
    // "building_length" in quotes and then ":".
    static const TStateKeys keys = [] {
        TStateKeys k;
        for (const TInputControl& c : FormControls()) {
            std::string key;
            AppendJsonString(key, c.key);
            k.controls.push_back(key + ':');
        }
        for (const TOpening& opening : kOpenings) {
            std::string key;
            AppendJsonString(key, FormGroup(opening.group).key);
            k.groups.push_back(key + ':');
        }
        return k;
    }();
    return keys;
}

}  // namespace

std::string FormStateJson(const TFormState& state) {
    const TStateKeys& keys = StateKeys();
    const auto controls = FormControls();
    std::string out;
    // The reserve is only an estimate. It allows 1024 bytes of fixed text, 64 per control, the
    // error's size, and each pane line plus 8 for quotes, comma and escapes. A longer text simply
    // makes the string grow.
    std::size_t guess = 1024 + 64 * controls.size() + state.error.size();
    for (const std::string& line : state.lines) {
        guess += line.size() + 8;
    }
    out.reserve(guess);
    out += "{\"values\":{";
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TInputControl& c = controls[i];
        if (i != 0) {
            out += ',';
        }
        // keys.controls[i] belongs to controls[i] because StateKeys built it by walking the same
        // FormControls() sequence.
        out += keys.controls[i];
        switch (c.kind) {
            case TInputKind::Edit:
            case TInputKind::Count:
                AppendJsonString(out, state.values.*c.text);
                break;
            case TInputKind::Tick:
                AppendBool(out, state.values.*c.tick);
                break;
            case TInputKind::List:
                AppendInt(out, state.values.*c.item);
                break;
        }
    }
    out += "},\"enabled\":{";
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        out += keys.controls[i];
        AppendBool(out, state.Enabled(controls[i].id));
    }
    out += "},\"folded\":{";
    std::size_t g = 0;
    for (const TOpening& opening : kOpenings) {
        if (g != 0) {
            out += ',';
        }
        // The running counter g pairs each opening with the key StateKeys escaped for it while
        // walking kOpenings in the same order.
        out += keys.groups[g++];
        AppendBool(out, state.Folded(opening.kind));
    }
    out += "},\"pictures\":{\"brick\":";
    AppendInt(out, ShownPicture(state.brickPicture, kBrickPictureCount));
    out += ",\"wall\":";
    AppendInt(out, ShownPicture(state.wallPicture, kWallPictureCount));
    out += "},\"lines\":[";
    for (std::size_t i = 0; i < state.lines.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        AppendJsonString(out, state.lines[i]);
    }
    out += "],\"error\":";
    // An empty error is written as null, not as an empty string.
    if (state.error.empty()) {
        out += "null";
    } else {
        AppendJsonString(out, state.error);
    }
    // False when the last calculation failed before it emptied the pane (a
    // perimeter overflow): the lines are then an earlier report's.
    out += ",\"pane_cleared\":";
    AppendBool(out, state.paneCleared);
    out += '}';
    return out;
}

bool ParseFormEventJson(std::string_view json, TFormEvent& event, std::string& error) {
    // With exceptions off, malformed text yields a discarded value rather than throwing, and it is
    // rejected with the same message as a non-object.
    const Json in = Json::parse(json, nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        error = "an event is a JSON object";
        return false;
    }
    const auto kindField = in.find("kind");
    if (kindField == in.end() || !kindField->is_string()) {
        error = "the event has no \"kind\"";
        return false;
    }
    const std::string kind = kindField->get<std::string>();
    // A calculate event needs no control, so it returns before the key is looked up. Every other
    // kind must name a form control.
    if (kind == "calculate") {
        event = CalculateEvent();
        return true;
    }
    const auto keyField = in.find("key");
    const TInputControl* control = keyField != in.end() && keyField->is_string()
                                       ? FindFormControl(keyField->get_ref<const std::string&>())
                                       : nullptr;
    if (control == nullptr) {
        error = "the event names no control of the form";
        return false;
    }
    // A missing member gives a null Json, which fails every type test below and so reaches that
    // kind's error message.
    const auto field = [&in](const char* name) {
        const auto it = in.find(name);
        return it == in.end() ? Json() : *it;
    };
    const bool count = control->kind == TInputKind::Count;
    if (kind == "text" && (control->kind == TInputKind::Edit || count)) {
        const Json text = field("text");
        if (text.is_string()) {
            event = TextEvent(control->id, text.get<std::string>());
            return true;
        }
        error = "a text event needs a string \"text\"";
    } else if (kind == "pick" && control->kind == TInputKind::List) {
        const Json item = field("item");
        // The range is checked as long long before get<int>, so an item such as 5000000000 is
        // refused rather than narrowed. For a list of three items, 0 to 2 pass.
        if (item.is_number_integer() && item.get<long long>() >= 0 &&
            item.get<long long>() < ItemCount(*control)) {
            event = PickEvent(control->id, item.get<int>());
            return true;
        }
        error = "a pick event needs an item of the list";
    } else if (kind == "tick" && control->kind == TInputKind::Tick) {
        const Json ticked = field("ticked");
        if (ticked.is_boolean()) {
            event = TickEvent(control->id, ticked.get<bool>());
            return true;
        }
        error = "a tick event needs a boolean \"ticked\"";
    } else if (kind == "step" && count) {
        const Json by = field("by");
        // Only exactly 1 or -1 passes; 0 or 2 reach the error below.
        if (by.is_number_integer() && (by.get<long long>() == 1 || by.get<long long>() == -1)) {
            event = StepEvent(control->id, by.get<int>());
            return true;
        }
        error = "a step event needs \"by\" 1 or -1";
    } else if (kind == "leave" && count) {
        event = LeaveEvent(control->id);
        return true;
    } else {
        // Reached for an unknown kind, or for a kind that does not match the control, such as a
        // pick on a tick box.
        error = "the control takes no event of this kind";
    }
    return false;
}

std::string OpenLinkJson(std::string_view assignments, TFormState& state) {
    // The state is reset before parsing, so even an unreadable link leaves the first display.
    state = FirstDisplayState();
    std::vector<std::string> notices;
    int named = 0;
    const Json in = Json::parse(assignments, nullptr, false);
    if (in.is_discarded() || !in.is_array()) {
        notices.emplace_back(notice::kUnreadable);
    } else {
        struct TGiven {
            const TInputControl* control;
            std::string value;
        };
        // Pairs are only collected here and applied after all are read: picks first, so their
        // presets are in place, then texts, then ticks, whatever the link's order.
        std::vector<TGiven> picks, texts, ticks;
        for (const Json& pair : in) {
            // A malformed pair adds one kUnreadable notice, and the remaining pairs are still
            // read.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string()) {
                notices.emplace_back(notice::kUnreadable);
                continue;
            }
            const std::string& name = pair[0].get_ref<const std::string&>();
            const std::string& value = pair[1].get_ref<const std::string&>();
            const TInputControl* c = FindFormControl(name);
            if (c == nullptr) {
                notices.push_back(Fill(notice::kUnknown, Shown(name), ""));
                continue;
            }
            const std::string caption = ScreenReaderName(*c->texts);
            switch (c->kind) {
                case TInputKind::List: {
                    // An item's text, as the page writes its links; else a
                    // plain index of an item, as the report tool's old names
                    // and the page's earlier links give it. Under an old name
                    // the index comes first, as it always has.
                    std::optional<int> index = PlainIndex(value);
                    if (index && *index >= ItemCount(*c)) {
                        index.reset();
                    }
                    // Under the control's objectName, a valid index wins over item text. Under its
                    // key, the text is tried first and the index is the fallback. For items "1"
                    // and "0,5", the value "1" picks index 1 under the objectName and item 0 under
                    // the key.
                    std::optional<int> item = name == c->name ? index : std::nullopt;
                    if (!item) {
                        item = FindItem(*c, value);
                    }
                    if (!item) {
                        item = index;
                    }
                    if (!item) {
                        notices.push_back(Fill(notice::kNoItem, caption, Shown(value)));
                        continue;
                    }
                    // The item is kept as decimal text so all three groups share TGiven, and stoi
                    // reads it back below.
                    picks.push_back({c, std::to_string(*item)});
                    break;
                }
                case TInputKind::Tick:
                    if (!TickValue(value)) {
                        notices.push_back(Fill(notice::kRefused, caption, Shown(value)));
                        continue;
                    }
                    ticks.push_back({c, value});
                    break;
                case TInputKind::Count:
                    // The box would show "0" for any other text: not what was given.
                    if (!ReadSpinText(value).WholeNumber) {
                        notices.push_back(Fill(notice::kRefused, caption, Shown(value)));
                        continue;
                    }
                    texts.push_back({c, value});
                    break;
                case TInputKind::Edit:
                    texts.push_back({c, value});
                    break;
            }
        }
        for (const TGiven& g : picks) {
            // `named` counts each assignment applied, picks, texts and ticks alike.
            ApplyFormEvent(state, PickEvent(g.control->id, std::stoi(g.value)));
            ++named;
        }
        for (const TGiven& g : texts) {
            ApplyFormEvent(state, TextEvent(g.control->id, g.value));
            ++named;
        }
        for (const TGiven& g : ticks) {
            const bool ticked = *TickValue(g.value);
            // A tick already in the wanted state counts as applied without checking whether its
            // box is enabled.
            if (ticked == state.values.*g.control->tick) {
                ++named;
                continue;
            }
            // A box the form does not offer now (its group folded) is not ticked.
            if (!state.Enabled(g.control->id)) {
                // Here g.value is one of the four accepted spellings, so it is shown without going
                // through Shown.
                notices.push_back(
                    Fill(notice::kUnavailable, ScreenReaderName(*g.control->texts), g.value));
                continue;
            }
            ApplyFormEvent(state, TickEvent(g.control->id, ticked));
            ++named;
        }
    }
    // The state's text as it stands: it is that object's JSON already.
    std::string out = "{\"state\":" + FormStateJson(state) + ",\"notices\":";
    // Notices are dumped with replace, so invalid UTF-8 from a name or value becomes U+FFFD
    // instead of throwing.
    out += Json(notices).dump(-1, ' ', false, Json::error_handler_t::replace);
    // `named` can be lower than the number of pairs, and it is 0 for an unreadable link.
    out += ",\"named\":" + std::to_string(named) + "}";
    return out;
}

}  // namespace brickcalc
