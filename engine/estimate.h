// The estimate engine: from what the window's controls hold to the lines of
// the report. It knows nothing of any window system.
//
//   TControlValues --ReadBrickInput--> TBrickInput             (input.h)
//   TBrickInput --ComputeAreas / ComputeMasonry--> TBrickEstimate (formulas.h)
//   TBrickEstimate --BuildAreaBlock / BuildMasonryBlock--> lines  (report.h)
//
// `RunCalculation` strings the last two together in the order the calculate
// command needs. Numbers become text only through `RoundHalfAway` and
// `FormatNumber` (format.h); arithmetic failures are `ArithmeticError`s
// (arith.h); list items, presets and first-display values are in form_data.h.
#pragma once

#include "arith.h"
#include "form_data.h"
#include "format.h"
#include "formulas.h"
#include "input.h"
#include "report.h"
