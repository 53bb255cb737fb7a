// The engine for the web page: the entry points of brickcalc.wasm, which
// web/engine.js wraps (the page sees only that file).
//
//   describe()      --> DescribeFormJson(): the form as the report tool's
//                       --describe prints it
//   estimate(json)  --> AnswerJsonLine(): the object the tool's --json-lines
//                       gives to that one line, without its line number
//   readCount(text) --> ReadSpinText(): what a count box's text reads as
//   isWholeCount(text) --> ReadSpinText(): whether it is a whole number (a
//                       box whose text is not is reset to "0")
//   state()         --> the form model's state (wire/model_json.h), from the
//                       first display on
//   reset()         --> back to the first display's state
//   apply(json)     --> one user event applied to the state; the new state,
//                       or {"event_error": ...} with the state left alone
//   openLink(json)  --> the state a link's assignments make from the first
//                       display, and the notices about what it could not apply
//
// Strings cross as UTF-8 in the module's memory: the caller's are its to
// free, and an answer stays valid until the next call of the same function
// (state, reset, apply and openLink share one answer).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/form_model.h"
#include "engine/input.h"
#include "wire/model_json.h"
#include "wire/report_json.h"

namespace {

// The last answer of each function, kept for the caller to copy out.
std::string g_description;
std::string g_answer;
brickcalc::TEstimateResult g_result;  // reused from call to call, as in the batch
std::string g_model_answer;

// The page's form: one state, changed only by the events the page hands over.
brickcalc::TFormState& FormState() {
    static brickcalc::TFormState state = brickcalc::FirstDisplayState();
    return state;
}

const char* Answer(std::string text) {
    g_model_answer = std::move(text);
    return g_model_answer.c_str();
}

}  // namespace

extern "C" {

const char* brickcalc_describe() {
    if (g_description.empty()) {
        g_description = brickcalc::DescribeFormJson();
    }
    return g_description.c_str();
}

const char* brickcalc_estimate(const char* json, std::uint32_t size) {
    g_answer.clear();
    brickcalc::AnswerJsonLine(std::string_view(json, size), g_result, g_answer);
    // The object alone, as the page parses it: the batch ends each with a
    // line feed.
    if (!g_answer.empty() && g_answer.back() == '\n') {
        g_answer.pop_back();
    }
    return g_answer.c_str();
}

std::int32_t brickcalc_read_count(const char* text, std::uint32_t size) {
    return brickcalc::ReadSpinText(std::string_view(text, size)).Value;
}

// 1 when the text is a whole number by the same rule; a box whose text is
// not is reset to "0".
std::int32_t brickcalc_count_is_whole(const char* text, std::uint32_t size) {
    return brickcalc::ReadSpinText(std::string_view(text, size)).WholeNumber ? 1 : 0;
}

const char* brickcalc_state() {
    return Answer(brickcalc::FormStateJson(FormState()));
}

const char* brickcalc_reset() {
    FormState() = brickcalc::FirstDisplayState();
    return brickcalc_state();
}

const char* brickcalc_apply(const char* json, std::uint32_t size) {
    brickcalc::TFormEvent event;
    std::string error;
    if (!brickcalc::ParseFormEventJson(std::string_view(json, size), event, error)) {
        nlohmann::json answer = {{"event_error", error}};
        return Answer(answer.dump());
    }
    brickcalc::ApplyFormEvent(FormState(), event);
    return brickcalc_state();
}

const char* brickcalc_open_link(const char* json, std::uint32_t size) {
    return Answer(brickcalc::OpenLinkJson(std::string_view(json, size), FormState()));
}

}  // extern "C"
