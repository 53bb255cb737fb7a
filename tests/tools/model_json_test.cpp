// The form model's state as JSON text (wire/model_json.h) is written
// directly, not through a JSON library's tree: its text must be the one
// nlohmann::ordered_json's dump(-1, ' ', false, replace) gives for the same
// state, whatever the texts hold (quotes, control characters, every length of
// UTF-8 sequence, and bytes that are not UTF-8, which become U+FFFD).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/form_model.h"
#include "engine/input.h"
#include "wire/model_json.h"

namespace brickcalc {
namespace {

using Json = nlohmann::ordered_json;

// The state built as a tree and dumped: the reference text.
std::string TreeJson(const TFormState& state) {
    Json values = Json::object();
    Json enabled = Json::object();
    for (const TInputControl& c : FormControls()) {
        const std::string key(c.key);
        switch (c.kind) {
            case TInputKind::Edit:
            case TInputKind::Count:
                values[key] = state.values.*c.text;
                break;
            case TInputKind::Tick:
                values[key] = state.values.*c.tick;
                break;
            case TInputKind::List:
                values[key] = state.values.*c.item;
                break;
        }
        enabled[key] = state.Enabled(c.id);
    }
    Json folded = Json::object();
    for (const TOpening& opening : kOpenings) {
        folded[std::string(FormGroup(opening.group).key)] = state.Folded(opening.kind);
    }
    const auto shown = [](int index, int count) {
        return index >= 0 && index < count ? index : -1;
    };
    Json out = Json::object();
    out["values"] = std::move(values);
    out["enabled"] = std::move(enabled);
    out["folded"] = std::move(folded);
    out["pictures"] = {{"brick", shown(state.brickPicture, kBrickPictureCount)},
                       {"wall", shown(state.wallPicture, kWallPictureCount)}};
    out["lines"] = state.lines;
    out["error"] = state.error.empty() ? Json(nullptr) : Json(state.error);
    out["pane_cleared"] = state.paneCleared;
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Texts that a field, a line or the error box might hold.
const std::vector<std::string> kTexts = {
    "",
    "12,5",
    "Кирпич одинарный",
    "\"quoted\" \\ back/slash",
    std::string("nul\0inside", 10),
    "\x01\x07\x08\x09\x0a\x0b\x0c\x0d\x1b\x1f\x7f",
    "\xc2\x80 \xc2\xa0 \xdf\xbf",                           // two-byte, at both ends
    "\xe0\xa0\x80 \xe2\x82\xac \xed\x9f\xbf \xef\xbf\xbf",  // three-byte
    "\xf0\x90\x80\x80 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf",   // four-byte
    "\xff",
    "ab\xc3",  // cut short at the end
    "\xc3(",   // a lead byte without its continuation
    "\x80\x80 lone continuations",
    "\xc0\xaf overlong slash",
    "\xe0\x80\xaf overlong three",
    "\xed\xa0\x80 surrogate",
    "\xf4\x90\x80\x80 above U+10FFFF",
    "\xf5\x80\x80\x80",
    "\xf0\x9f\x98",  // four-byte cut after three
    "мм\xd0 \xd1\x8f\xe2\x82",
};

TEST(ModelJson, StateTextIsTheTreeDumpOfTheSameState) {
    const TFormState first = FirstDisplayState();
    EXPECT_EQ(FormStateJson(first), TreeJson(first));

    TFormState calculated = first;
    ApplyFormEvent(calculated, CalculateEvent());
    ASSERT_FALSE(calculated.lines.empty());
    EXPECT_EQ(FormStateJson(calculated), TreeJson(calculated));

    // Every text in every edit and count box, in the pane and the error box;
    // pictures outside their lists; each flag both ways.
    for (std::size_t t = 0; t < kTexts.size(); ++t) {
        SCOPED_TRACE(testing::Message() << "text " << t);
        TFormState state = calculated;
        int n = 0;
        for (const TInputControl& c : FormControls()) {
            if (c.kind == TInputKind::Edit || c.kind == TInputKind::Count) {
                state.values.*c.text = kTexts[(t + n) % kTexts.size()];
            }
            state.enabled[static_cast<std::size_t>(c.id)] = (t + n) % 3 != 0;
            ++n;
        }
        for (std::size_t k = 0; k < state.folded.size(); ++k) {
            state.folded[k] = (t + k) % 2 == 0;
        }
        state.lines.push_back(kTexts[t]);
        state.lines.push_back(kTexts[t] + kTexts[(t + 1) % kTexts.size()]);
        state.error = kTexts[t];
        state.brickPicture = static_cast<int>(t % 4) - 2 + (t % 5 == 0 ? kBrickPictureCount : 0);
        state.wallPicture = static_cast<int>(t) - 3;
        state.paneCleared = t % 2 == 0;
        EXPECT_EQ(FormStateJson(state), TreeJson(state));
    }
}

// Every single byte, and every pair of bytes after a lead byte, in a field:
// the replacement of what is not UTF-8 matches nlohmann's byte for byte.
TEST(ModelJson, EveryByteEscapedOrReplacedAsTheLibraryDoes) {
    TFormState state = FirstDisplayState();
    const TInputControl* edit = nullptr;
    for (const TInputControl& c : FormControls()) {
        if (c.kind == TInputKind::Edit) {
            edit = &c;
            break;
        }
    }
    ASSERT_NE(edit, nullptr);
    for (int a = 0; a < 256; ++a) {
        for (int b = 0x70; b < 0xC8; b += 3) {
            std::string text = "x";
            text += static_cast<char>(a);
            text += static_cast<char>(b);
            text += static_cast<char>(0xBF);
            text += "y";
            state.values.*edit->text = text;
            state.error = text.substr(1, 1);
            ASSERT_EQ(FormStateJson(state), TreeJson(state)) << "bytes " << a << ", " << b;
        }
    }
}

}  // namespace
}  // namespace brickcalc
