// The report tool's data forms: one estimate as a JSON object (--json), and
// the batch that reads one JSON object of control values per input line and
// answers each with such an object (--json-lines).
//
//   --json:       assignments --ControlsFor--> RunEstimate --> TEstimateResult
//                 --AppendResultJson--> one line of JSON
//   --json-lines: bytes --TJsonLineBatch::Feed--> input lines --ParseJsonControls-->
//                 TControlAssignments --> (as --json, with the line number)
//   web module:   one object --AnswerJsonLine--> (as one line of --json-lines)
//
// The lines and the quantities are the engine's (`TReportRecord`): every label,
// key, unit and digit comes from the report's table. nlohmann::json reads all
// JSON text and escapes every string written; a "value" goes out as the text
// its line shows, never through a double.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/report.h"
#include "wire/control_assignments.h"

namespace brickcalc {

// One estimate: what the pane holds afterwards and the error box's text.
struct TEstimateResult {
    TReportRecord report;
    std::string error;  // empty when the calculation completed
    // False only when the error came before the engine emptied the pane (a
    // perimeter overflow): a window would then still show its previous
    // report, which `report` cannot hold.
    bool paneEmptied = true;
    // The order list, when one was asked for and the report completed; an
    // error in it (a line too large to write) is `orderError`, the report
    // then still being whole. report_order.h writes both.
    bool orderAsked = false;
    TOrderInput orderInputs;
    std::optional<TOrderList> order;
    std::string orderError;
};

// Calculates into `result`, which may hold a previous estimate (its storage is
// reused); the pane starts empty, as in a fresh window. With `order`, the
// order list of the estimate too.
void RunEstimate(const TControlValues& controls, TEstimateResult& result,
                 const std::optional<TOrderInput>& order = std::nullopt);

// The longest line that --json-lines reads, in bytes: far more than a line
// naming every control needs, and a bound on what one line can hold in memory.
inline constexpr std::size_t kJsonLineLimit = 65536;

// The assignments one input line of the batch names, or in `error` why it
// cannot be read.
TControlAssignments ParseJsonControls(std::string_view line);

// Append one JSON object and a line feed; `line` is the batch's input line.
void AppendResultJson(std::string& out, const TEstimateResult& result,
                      std::optional<std::size_t> line = std::nullopt);
void AppendArgumentErrorJson(std::string& out, std::string_view message,
                             std::optional<std::size_t> line = std::nullopt);

// The form as data, one JSON object on one line (no line feed): every input
// control in the window's Tab order with its key, objectName, kind, caption,
// unit, hint, first-display value and, for a list, its items and the texts
// each item writes; the groups, buttons, pane, pictures, title and site. All
// of it comes from the engine's form tables, which the window's layout reads
// too. What `brickcalc-report --describe` prints.
std::string DescribeFormJson();

// Exit codes of the tool, shared by all forms.
inline constexpr int kExitArithmetic = 1;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitOutputFailed = 3;

// The answer the batch gives to one input line that is not blank: an
// argument error for a line it cannot read (or one longer than
// `kJsonLineLimit`), else the estimate's object; `result` is reused as in
// RunEstimate. Returns the line's exit code (0, kExitArithmetic or
// kExitBadArguments). The web module answers its calls with it too.
int AnswerJsonLine(std::string_view line, TEstimateResult& result, std::string& out,
                   std::optional<std::size_t> lineNumber = std::nullopt);

// The batch. Input comes in pieces of any size; each complete line is
// answered as soon as its line feed arrives, in order. Lines are numbered
// from 1, blank ones (nothing but blanks, tabs and carriage returns) counted
// but not answered; a line longer than `kJsonLineLimit` bytes is answered
// with an argument error without being kept.
class TJsonLineBatch {
  public:
    void Feed(std::string_view bytes, std::string& out);
    // The end of the input: answers a last line that has no line feed.
    void Finish(std::string& out);
    // 0 when every line got a complete report, else the highest of
    // kExitArithmetic and kExitBadArguments met.
    int Status() const { return status_; }
    std::size_t LinesRead() const { return lineNumber_; }

  private:
    void EndLine(std::string_view line, std::string& out);

    std::string pending_;  // the start of a line whose line feed has not come
    bool overlong_ = false;
    std::size_t lineNumber_ = 0;  // lines ended so far
    int status_ = 0;
    TEstimateResult result_;  // reused from line to line
};

}  // namespace brickcalc
