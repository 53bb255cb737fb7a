// The report: the lines of the result pane, in two blocks.
//
// `RunCalculation` is the whole calculate command after the controls have been
// read, and the one path by which both the window and the report tool produce
// a report:
//
//   ComputeAreas: perimeter -> sink.Clear(), then each further step -> its lines
//   ComputeMasonry -> masonry block, line by line
//
// Every line comes from one row of the report's table (`ReportRows`): when it
// is added, whether it is shown, its label, the numbers it shows with the
// stable key of each, their rounding and the unit. A line goes to a
// `TReportSink` as its text together with the numbers it shows, so the text
// and the keyed quantities of the report tool's data forms are one thing.
// An `ArithmeticError` ends the calculation where it is met and leaves in the
// sink exactly the lines added before it; a perimeter overflow is met before
// the sink is cleared, so the previous report stays.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formulas.h"
#include "engine/input.h"
#include "engine/openings.h"

namespace brickcalc {

struct TReportRow;

// One number that a report line shows, with the row of the report's table
// that made the line: the line is that row's label, its numbers with
// kReportNumberSeparator between them, and its unit, nothing else. The key,
// label and unit are the row's own literals (they live as long as the
// program); the number is the text of the line, a view into the line being
// added.
struct TReportQuantity {
    const TReportRow* row = nullptr;
    std::size_t index = 0;    // which of the row's numbers
    std::string_view key;     // English snake_case, one per quantity of the report
    std::string_view label;   // the line's label without its ": "
    std::string_view number;  // as `FormatNumber` wrote it
    std::string_view unit;    // without its leading blank; "" where the line has none
    bool finite = true;       // false for "INF", "-INF" and "NAN"
};

class TReportSink {
  public:
    virtual ~TReportSink() = default;
    virtual void Clear() = 0;
    virtual void Add(std::string_view line) = 0;  // UTF-8; an empty line is a blank line
    // A line that shows numbers, with them in the order the line shows them
    // (views that last for the call). A sink that keeps only the text need
    // not override it.
    virtual void AddValues(std::string_view line, std::span<const TReportQuantity> numbers) {
        static_cast<void>(numbers);
        Add(line);
    }
};

// A sink that keeps the lines, for the report tool, the tests and benchmarks.
class TReportLines final : public TReportSink {
  public:
    void Clear() override { lines.clear(); }
    void Add(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// One quantity as kept by `TReportRecord`.
struct TReportValue {
    const TReportRow* row = nullptr;  // as in `TReportQuantity`
    std::size_t index = 0;
    std::string_view key;  // static, as in `TReportQuantity`
    std::string_view label;
    std::string number;
    std::string_view unit;
    bool finite = true;
    std::size_t line = 0;  // index of its line in `TReportRecord::lines`
};

// A sink that keeps the lines and, beside them, the quantities they show, in
// report order: the report tool's data forms.
class TReportRecord final : public TReportSink {
  public:
    void Clear() override {
        lines.clear();
        values.clear();
    }
    void Add(std::string_view line) override { lines.emplace_back(line); }
    void AddValues(std::string_view line, std::span<const TReportQuantity> numbers) override;
    std::vector<std::string> lines;
    std::vector<TReportValue> values;
};

// Whether a row's line is shown: always, or with the section of its opening
// kind (openings.h).
enum class TReportShown : std::uint8_t {
    Always,
    Section,        // its opening kind's count > 0
    SectionPieces,  // ... and that kind counted piece by piece
};

// A number of a row: its key and where its value comes from.
struct TReportNumber {
    std::string_view key;
    double (*value)(const TBrickInput&, const TBrickEstimate&) = nullptr;
};

// What stands between two numbers of one line: the Cyrillic "х" (U+0445).
inline constexpr std::string_view kReportNumberSeparator = "х";

inline constexpr int kAsStored = -1;  // the value goes to FormatNumber unrounded

// One line of the report.
struct TReportRow {
    std::optional<TAreaStep> afterStep;  // stage-1 step that adds it; none: the masonry block
    TReportShown shown = TReportShown::Always;
    std::string_view label;                // ends in ": "; empty for a blank line
    std::array<TReportNumber, 3> numbers;  // the first `count`, with kReportNumberSeparator between
    std::size_t count = 0;                 // 0 for a blank line
    int decimals = kAsStored;              // RoundHalfAway's decimals
    std::string_view unit;                 // begins with a blank
    TOpeningKind opening{};                // whose section a Section(Pieces) row is in
};

// Every line the report can hold, in report order.
std::span<const TReportRow> ReportRows();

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
