#include "wire/report_order.h"

#include <nlohmann/json.hpp>

namespace brickcalc {
namespace {

void AppendString(std::string& out, std::string_view text) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void RunOrder(const TBrickInput& in, const TBrickEstimate& e,
              const std::optional<TOrderInput>& order, TEstimateResult& result) {
    NoOrder(order, result);
    if (!order) {
        return;
    }
    try {
        result.order = ComputeOrder(in, e, *order);
    } catch (const ArithmeticError& error) {
        result.orderError = ErrorBoxText(error.what());
    }
}

void NoOrder(const std::optional<TOrderInput>& order, TEstimateResult& result) {
    result.orderAsked = order.has_value();
    result.order.reset();
    result.orderError.clear();
    if (order) {
        result.orderInputs = *order;
    }
}

int EstimateStatus(const TEstimateResult& result) {
    return result.error.empty() && result.orderError.empty() ? 0 : kExitArithmetic;
}

std::vector<TOrderInputValue> OrderInputValues(const TOrderInput& order) {
    std::vector<TOrderInputValue> values;
    for (const TOrderInputRow& input : OrderInputs()) {
        if (const std::optional<TDecimal> v = order.Value(input.id)) {
            values.push_back(
                {&input, OrderNumberText(static_cast<std::int64_t>(v->units), v->scale)});
        }
    }
    return values;
}

void AppendOrderJson(std::string& out, const TEstimateResult& result) {
    if (!result.orderAsked) {
        return;
    }
    out += ",\"order\":";
    if (!result.error.empty()) {
        out += "null";
        return;
    }
    out += "{\"inputs\":[";
    bool first = true;
    for (const TOrderInputValue& v : OrderInputValues(result.orderInputs)) {
        out += first ? "" : ",";
        first = false;
        out += "{\"key\":";
        AppendString(out, v.input->key);
        out += ",\"caption\":";
        AppendString(out, v.input->caption);
        out += ",\"value\":";
        out += v.number;
        out += ",\"unit\":";
        AppendString(out, v.input->unit);
        out += '}';
    }
    out += "],\"lines\":[";
    if (result.order) {
        first = true;
        for (const TOrderValue& v : result.order->values) {
            out += first ? "" : ",";
            first = false;
            AppendString(out, v.text);
        }
    }
    out += "],\"quantities\":[";
    if (result.order) {
        first = true;
        for (const TOrderValue& v : result.order->values) {
            out += first ? "" : ",";
            first = false;
            out += "{\"key\":";
            AppendString(out, v.line->key);
            out += ",\"label\":";
            AppendString(out, v.line->caption);
            out += ",\"value\":";
            out += v.number;
            out += ",\"unit\":";
            AppendString(out, v.line->unit);
            out += '}';
        }
    }
    out += "],\"error\":";
    if (result.orderError.empty()) {
        out += "null";
    } else {
        AppendString(out, result.orderError);
    }
    out += '}';
}

std::vector<std::string> OrderTextLines(const TEstimateResult& result) {
    std::vector<std::string> lines;
    if (!result.order) {
        return lines;
    }
    lines.emplace_back(kOrderHeading);
    for (const TOrderValue& v : result.order->values) {
        lines.push_back(v.text);
    }
    lines.emplace_back();
    return lines;
}

std::string DescribeOrderJson() {
    using Json = nlohmann::ordered_json;
    Json inputs = Json::array();
    for (const TOrderInputRow& i : OrderInputs()) {
        const char* rule = "percent";
        if (i.rule == TOrderInputRule::Whole) {
            rule = "whole";
        } else if (i.rule == TOrderInputRule::Positive) {
            rule = "positive";
        }
        Json value = nullptr;
        if (!i.defaultText.empty()) {
            value = i.defaultText;
        }
        inputs.push_back({{"key", i.key},
                          {"caption", i.caption},
                          {"unit", i.unit},
                          {"accepts", rule},
                          {"rule", OrderRuleText(i.rule)},
                          {"default", value}});
    }
    Json lines = Json::array();
    for (const TOrderLineRow& l : OrderLines()) {
        Json needs = Json::array();
        for (std::size_t n = 0; n < l.needCount; ++n) {
            needs.push_back(OrderInput(l.needs[n]).key);
        }
        lines.push_back({{"key", l.key},
                         {"caption", l.caption},
                         {"unit", l.unit},
                         {"decimals", l.decimals},
                         {"rounding", l.rounding == TOrderRounding::Up ? "up" : "half_away"},
                         {"needs", needs}});
    }
    return Json({{"heading", kOrderHeading}, {"inputs", inputs}, {"lines", lines}}).dump();
}

}  // namespace brickcalc
