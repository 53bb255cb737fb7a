// The estimate as a spreadsheet: brickcalc-report --csv.
//
//   TControlValues + TEstimateResult (report_json.h) --ReportCsv--> CSV text
//
// Rows of four fields: caption or label, value, unit, key. The form's groups
// come first, each under its title with its controls (the value as the
// calculation reads it), then the order inputs used, then the report's
// numbers under the pane's title, then the order list under its heading.
// Written as a Russian spreadsheet program reads a file by default: UTF-8
// with a byte-order mark, ";" between fields and a decimal comma, or, in the
// comma style, "," and a decimal point. Numbers are bare (a spreadsheet reads
// them as numbers), texts are quoted only where RFC 4180 needs it, and rows
// end in CR LF. Every number is the engine's text of it, its point swapped.
#pragma once

#include <string>

#include "engine/form_data.h"
#include "wire/report_json.h"

namespace brickcalc {

// The spreadsheet's dialect: ";" and a decimal comma (what Russian spreadsheet
// programs read by default), or "," and a decimal point.
enum class TCsvStyle { Semicolon, Comma };

std::string ReportCsv(const TControlValues& controls, const TEstimateResult& result,
                      TCsvStyle style);

}  // namespace brickcalc
