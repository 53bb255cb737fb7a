// The estimate engine: from what the window's controls hold to the lines of
// the report. It knows nothing of any window system.
//
//   TControlValues --ReadBrickInput--> TBrickInput             (form_data.h)
//   TBrickInput --ComputeAreas / ComputeMasonry--> TBrickEstimate (formulas.h)
//   TBrickEstimate --BuildAreaBlock / BuildMasonryBlock--> lines  (report.h)
//
// `RunCalculation` strings the last two together in the order the calculate
// command needs. Numbers become text only through `RoundHalfAway` and
// `FormatNumber` (format.h); arithmetic failures are `ArithmeticError`s
// (arith.h), whose extended values are `Float80`s (float80.h), the x87
// format computed alike on every processor; the input controls, their lists,
// presets and first-display values are declared once, in form_data.h; and
// gables, windows and doors, each a group of the form with its area formula
// and its report lines, once each in openings.h.
#pragma once

#include "engine/arith.h"
#include "engine/form_data.h"
#include "engine/format.h"
#include "engine/formulas.h"
#include "engine/input.h"
#include "engine/openings.h"
#include "engine/order.h"
#include "engine/report.h"
