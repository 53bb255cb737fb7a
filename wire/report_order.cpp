/*
 * Fills in and writes the order-list part of an estimate. RunOrder runs after the report
 * completes: it resets the order fields through NoOrder, then computes the list and turns an
 * ArithmeticError into orderError, so the report stays whole. When the report itself fails, only
 * NoOrder runs. EstimateStatus, AppendOrderJson and OrderTextLines then read those fields, and
 * DescribeOrderJson writes the order tables themselves as JSON.
 */
#include "wire/report_order.h"

#include <nlohmann/json.hpp>

#include "wire/json_text.h"

namespace brickcalc {

void RunOrder(const TBrickInput& in, const TBrickEstimate& e,
              const std::optional<TOrderInput>& order, TEstimateResult& result) {
    // Reset first, because the result may still hold a previous estimate's order; if ComputeOrder
    // then fails, order stays empty.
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
    // orderInputs is overwritten only when an order was asked for; otherwise the old copy stays,
    // but orderAsked is false, and AppendOrderJson and ReportCsv both test orderAsked before
    // reading it.
    result.orderAsked = order.has_value();
    result.order.reset();
    result.orderError.clear();
    if (order) {
        result.orderInputs = *order;
    }
}

int EstimateStatus(const TEstimateResult& result) {
    // A complete report whose order list failed still gives kExitArithmetic.
    return result.error.empty() && result.orderError.empty() ? 0 : kExitArithmetic;
}

std::vector<TOrderInputValue> OrderInputValues(const TOrderInput& order) {
    // Inputs follow the table's order, and those without a value are left out; each number is
    // written from the decimal's units and scale.
    std::vector<TOrderInputValue> values;
    for (const TOrderInputRow& input : OrderInputs()) {
        if (const std::optional<TDecimal> v = order.Value(input.id)) {
            values.push_back(
                {&input, OrderNumberText(static_cast<std::int64_t>(v->units), v->scale)});
        }
    }
    return values;
}

namespace {

// One value of the order as an object: its key, its text under `name`, the
// number as the line writes it (no double between) and the unit.
void AppendQuantity(std::string& out, std::string_view key, std::string_view name,
                    std::string_view text, std::string_view number, std::string_view unit) {
    out += "{\"key\":";
    AppendJsonString(out, key);
    out += ",\"";
    out += name;
    out += "\":";
    AppendJsonString(out, text);
    out += ",\"value\":";
    out += number;
    out += ",\"unit\":";
    AppendJsonString(out, unit);
    out += '}';
}

}  // namespace

void AppendOrderJson(std::string& out, const TEstimateResult& result) {
    // Without an order asked for, no member is written. The member starts with a comma, so it must
    // follow another member.
    if (!result.orderAsked) {
        return;
    }
    out += ",\"order\":";
    // A failed report gives null. A failed order list instead gives an object with the inputs,
    // empty lines and quantities, and the error text.
    if (!result.error.empty()) {
        out += "null";
        return;
    }
    out += "{\"inputs\":[";
    bool first = true;
    for (const TOrderInputValue& v : OrderInputValues(result.orderInputs)) {
        out += first ? "" : ",";
        first = false;
        AppendQuantity(out, v.input->key, "caption", v.input->caption, v.number, v.input->unit);
    }
    out += "],\"lines\":[";
    if (result.order) {
        first = true;
        for (const TOrderValue& v : result.order->values) {
            out += first ? "" : ",";
            first = false;
            AppendJsonString(out, v.text);
        }
    }
    out += "],\"quantities\":[";
    if (result.order) {
        first = true;
        for (const TOrderValue& v : result.order->values) {
            out += first ? "" : ",";
            first = false;
            AppendQuantity(out, v.line->key, "label", v.line->caption, v.number, v.line->unit);
        }
    }
    out += "],\"error\":";
    if (result.orderError.empty()) {
        out += "null";
    } else {
        AppendJsonString(out, result.orderError);
    }
    out += '}';
}

std::vector<std::string> OrderTextLines(const TEstimateResult& result) {
    std::vector<std::string> lines;
    // With no list there are no lines at all, not even the heading. Otherwise the heading comes
    // first, then each line's text, then an empty line that ends the block.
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
        // Any rule other than Whole or Positive is reported as "percent".
        const char* rule = "percent";
        if (i.rule == TOrderInputRule::Whole) {
            rule = "whole";
        } else if (i.rule == TOrderInputRule::Positive) {
            rule = "positive";
        }
        // An empty default text is written as null rather than as an empty string.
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
    // ordered_json keeps the keys in insertion order, and dump() with no indent gives a single
    // line.
    return Json({{"heading", kOrderHeading}, {"inputs", inputs}, {"lines", lines}}).dump();
}

}  // namespace brickcalc
