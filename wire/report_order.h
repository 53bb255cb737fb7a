// The order list in the report tool's forms.
//
//   TOrderInput (report_arguments.h, or a --json-lines line)
//   --RunEstimate (report_json.h) --> RunOrder--> TEstimateResult::order
//   --AppendOrderJson--> "order" member of the answer (only when asked for)
//   --OrderTextLines--> the heading and lines after the pane's lines
//
// Every key, caption and unit is the engine's (engine/order.h); every digit
// is the engine's exact order number, written as it is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/estimate.h"
#include "wire/report_json.h"

namespace brickcalc {

// The order of a complete estimate into `result`, or none (`order` none:
// not asked for).
void RunOrder(const TBrickInput& in, const TBrickEstimate& e,
              const std::optional<TOrderInput>& order, TEstimateResult& result);
// An estimate that ended in an error has no order list.
void NoOrder(const std::optional<TOrderInput>& order, TEstimateResult& result);

// 0 when the report and any order asked for are complete, else kExitArithmetic.
int EstimateStatus(const TEstimateResult& result);

// ,"order":{"inputs":[...],"lines":[...],"quantities":[...],"error":...} when
// the order was asked for (null when the estimate failed); nothing otherwise.
void AppendOrderJson(std::string& out, const TEstimateResult& result);

// The heading and the order's lines, for the text form; empty when no order
// list was made.
std::vector<std::string> OrderTextLines(const TEstimateResult& result);

// The order inputs actually used: those given, else their defaults; the
// ones with no value are left out.
struct TOrderInputValue {
    const TOrderInputRow* input = nullptr;
    std::string number;  // "." as the point
};
std::vector<TOrderInputValue> OrderInputValues(const TOrderInput& order);

// The order inputs and lines as --describe lists them: one JSON object.
std::string DescribeOrderJson();

}  // namespace brickcalc
