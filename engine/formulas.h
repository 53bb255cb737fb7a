// The quantity formulas, in two stages.
//
// Stage 1 (`ComputeAreas`) gives the wall areas with gables, windows and
// doors; stage 2 (`ComputeMasonry`) gives from the net wall area every brick,
// mortar, mesh and load figure. Each formula is evaluated left to right in
// extended precision and rounded to a double only when its named quantity is
// stored; later formulas read the stored double. A zero divisor, an invalid
// operation or an overflow throws `ArithmeticError` at the first value that
// meets it.
//
// Stage 1 reports each step as it is stored (`ComputeAreas` with a callback):
// the report's area block shows each value right after it is computed and
// before the next one is, so that an error leaves exactly the lines before it.
// The order of the steps is written once, in `ComputeAreas`.
#pragma once

#include <functional>

#include "engine/input.h"

namespace brickcalc {

struct TBrickEstimate {
    // Stage 1.
    double Perimeter = 0;
    double WallArea = 0;
    double GableArea = 0;
    double GablesTotal = 0;
    double WindowArea = 0;
    double WindowsTotal = 0;
    double DoorArea = 0;
    double DoorsTotal = 0;
    double NetWallArea = 0;
    bool ShowGables = false;       // the gable section appears
    bool ShowGablePieces = false;  // ... with its count and single-gable lines
    bool ShowWindows = false;
    bool ShowWindowPieces = false;
    bool ShowDoors = false;
    bool ShowDoorPieces = false;

    // Stage 2.
    double FaceArea = 0;
    double JointArea = 0;
    double MortarPerBrick = 0;
    double BrickCount = 0;
    double BrickMass = 0;
    double BrickCost = 0;
    double MortarVolume = 0;
    double MortarMass = 0;
    double TotalMass = 0;
    double WallThicknessMm = 0;
    double BrickVolume = 0;
    double BricksPerCubicMetre = 0;
    double MassPerCubicMetre = 0;
    double RowCount = 0;
    double OptimalHeightMm = 0;
    double FoundationLoad = 0;
    double MeshLength = 0;
};

// The stage-1 formulas.
double ComputePerimeter(const TBrickInput& in);
double ComputeWallArea(const TBrickInput& in, double perimeter);
// Each kind of opening is computed from its entry in openings.h
// (`ComputeOpening`); the net wall area sums the kinds' totals over that
// table, each by its sign.
double ComputeNetWallArea(const TBrickInput& in, const TBrickEstimate& e);

// The stage-1 steps, in the order the calculation meets them.
enum class TAreaStep { Perimeter, WallArea, Gables, Windows, Doors, NetWallArea };

// Stage 1: every step in order, each stored into `e`; `afterStep` runs after
// each one. An error, in a formula or in `afterStep`, ends the stage there.
void ComputeAreas(const TBrickInput& in, TBrickEstimate& e,
                  const std::function<void(TAreaStep)>& afterStep);

// Stage 1 at once.
TBrickEstimate ComputeAreas(const TBrickInput& in);

// Stage 2, from the stored stage-1 fields of `e`; fills the stage-2 fields.
void ComputeMasonry(const TBrickInput& in, TBrickEstimate& e);

// Both stages in sequence.
TBrickEstimate ComputeEstimate(const TBrickInput& in);

}  // namespace brickcalc
