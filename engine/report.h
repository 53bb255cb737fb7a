// The report: the lines of the result pane, in two blocks.
//
// `RunCalculation` is the whole calculate command after the controls have been
// read, and the one path by which both the window and the report tool produce
// a report:
//
//   ComputeAreas: perimeter -> sink.Clear(), then each further step -> its lines
//   ComputeMasonry -> masonry block, line by line
//
// Lines go to a `TReportSink` one at a time. An `ArithmeticError` ends the
// calculation where it is met and leaves in the sink exactly the lines added
// before it; a perimeter overflow is met before the sink is cleared, so the
// previous report stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/formulas.h"
#include "engine/input.h"

namespace brickcalc {

class TReportSink {
  public:
    virtual ~TReportSink() = default;
    virtual void Clear() = 0;
    virtual void Add(std::string_view line) = 0;  // UTF-8; an empty line is a blank line
};

// A sink that keeps the lines, for the report tool, the tests and benchmarks.
class TReportLines final : public TReportSink {
  public:
    void Clear() override { lines.clear(); }
    void Add(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// The area-block lines that show the values of one stage-1 step (none for the
// perimeter: its line comes with the wall area's).
void AddAreaLines(TAreaStep step, const TBrickInput& in, const TBrickEstimate& e, TReportSink& out);

// Lines 1 to 17: stage 1 into `e`, each step's lines added as it is stored.
void BuildAreaBlock(const TBrickInput& in, TBrickEstimate& e, TReportSink& out);

// Lines 18 to 39, from a complete estimate.
void BuildMasonryBlock(const TBrickInput& in, const TBrickEstimate& e, TReportSink& out);

// The calculation as the calculate command runs it; returns the estimate.
TBrickEstimate RunCalculation(const TBrickInput& in, TReportSink& out);

}  // namespace brickcalc
