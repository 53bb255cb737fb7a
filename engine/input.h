// The input record and the reading rules that fill it.
//
// The window (and the report tool, which stands in for it) hands over what its
// controls hold as a `TControlValues` (form_data.h): the edit and count-box
// texts as typed, list item indexes and ticks. `ReadBrickInput` (beside the
// control table, form_data.h) turns that into a `TBrickInput` in the units the
// formulas use. Texts become numbers
// through `ParseNumber`, counts through `ReadSpinText`; nothing is validated,
// so text that is not a number reads 0 and the calculation goes ahead with it.
#pragma once

#include <cstdint>
#include <string_view>

namespace brickcalc {

struct TBrickInput {
    double BuildingLength = 0;  // m
    double BuildingWidth = 0;   // m
    double CornerHeight = 0;    // m
    std::int32_t GableCount = 0;
    double GableWidth = 0;      // m
    double GableHeight = 0;     // m
    double GableTotalArea = 0;  // m²
    bool GableUseTotal = false;
    std::int32_t WindowCount = 0;
    double WindowHeight = 0;     // m
    double WindowWidth = 0;      // m
    double WindowTotalArea = 0;  // m²
    bool WindowUseTotal = false;
    std::int32_t DoorCount = 0;
    double DoorHeight = 0;     // m
    double DoorWidth = 0;      // m
    double DoorTotalArea = 0;  // m²
    bool DoorUseTotal = false;
    double WallThickness = 0;    // bricks
    double MortarThickness = 0;  // m
    double BrickLength = 0;      // m
    double BrickWidth = 0;       // m
    double BrickHeight = 0;      // m
    double BrickWeight = 0;      // kg per brick
    double BrickPrice = 0;       // roubles per brick
    std::int32_t MeshStep = 0;   // rows sharing one layer of mesh
};

// Reads a decimal text the way every decimal input is read: ASCII only, "," as
// ".", one optional sign, INF and NAN only right after an explicit sign, the
// first 19 significant digits scaled in extended precision and then rounded to
// a double. Text that holds no number gives 0 (-0 after a "-").
//
// Never fails but in one case: a value beyond the extended range with an
// exponent of at most 4932 (2e4932) throws the overflow `ArithmeticError`.
double ParseNumber(std::string_view text);

// The count boxes' reading rule: optional leading blanks, one optional sign,
// then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or
// "0X", and nothing after them. Decimal values must fit an int32; hexadecimal
// ones are 32-bit patterns (up to FFFFFFFF). Any other text is not a whole
// number: it reads 0 and the box it came from is to be reset to "0".
struct TSpinReading {
    std::int32_t Value = 0;
    bool WholeNumber = false;
};
TSpinReading ReadSpinText(std::string_view text);

}  // namespace brickcalc
