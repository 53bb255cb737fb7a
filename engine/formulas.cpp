#include "engine/formulas.h"

#include "engine/arith.h"
#include "engine/openings.h"

namespace brickcalc {

using X = Extended;

double ComputePerimeter(const TBrickInput& in) {
    return Store((X(in.BuildingWidth) + in.BuildingLength) * 2);
}

double ComputeWallArea(const TBrickInput& in, double perimeter) {
    return Store(X(perimeter) * in.CornerHeight);
}

double GablePieceArea(const TBrickInput& in) {
    return Store(X(0.5) * in.GableWidth * in.GableHeight);
}

double WindowPieceArea(const TBrickInput& in) {
    return Store(X(in.WindowHeight) * in.WindowWidth);
}

double DoorPieceArea(const TBrickInput& in) {
    return Store(X(in.DoorHeight) * in.DoorWidth);
}

void ComputeOpening(const TOpening& opening, const TBrickInput& in, TBrickEstimate& e) {
    const std::int32_t count = in.*opening.count;
    const bool useTotal = in.*opening.useTotal;
    const double area = opening.pieceArea(in);
    // Formed and checked even where the typed total area replaces it; `e` is
    // written only once every value of the kind is there.
    double total = Store(X(area) * count);
    if (count > 0 && useTotal) {
        total = in.*opening.totalArea;
    }
    e.*opening.area = area;
    e.*opening.total = total;
    e.*opening.shown = count > 0;
    e.*opening.pieces = count > 0 && !useTotal;
}

double NetWallAreaOver(std::span<const TOpening> openings, const TBrickInput& in,
                       const TBrickEstimate& e) {
    // The wall area is formed again in extended, not read back from its double;
    // each total is added or subtracted as it stands, never multiplied by its
    // sign, so the sum takes the same operations as the formula written out.
    X area = X(e.Perimeter) * in.CornerHeight;
    for (const TOpening& opening : openings) {
        const double total = e.*opening.total;
        area = opening.areaSign > 0 ? area + total : area - total;
    }
    return Store(area);
}

double ComputeNetWallArea(const TBrickInput& in, const TBrickEstimate& e) {
    return NetWallAreaOver(kOpenings, in, e);
}

void ComputeAreas(const TBrickInput& in, TBrickEstimate& e,
                  const std::function<void(TAreaStep)>& afterStep) {
    const Float80Scope scope;
    const auto step = [&afterStep](TAreaStep done) {
        if (afterStep) {
            afterStep(done);
        }
    };
    e.Perimeter = ComputePerimeter(in);
    step(TAreaStep::Perimeter);
    e.WallArea = ComputeWallArea(in, e.Perimeter);
    step(TAreaStep::WallArea);
    for (const TOpening& opening : kOpenings) {
        ComputeOpening(opening, in, e);
        step(opening.step);
    }
    e.NetWallArea = ComputeNetWallArea(in, e);
    step(TAreaStep::NetWallArea);
}

TBrickEstimate ComputeAreas(const TBrickInput& in) {
    TBrickEstimate e;
    ComputeAreas(in, e, {});
    return e;
}

void ComputeMasonry(const TBrickInput& in, TBrickEstimate& e) {
    const Float80Scope scope;
    // Every result of this stage is shown as it is, so a NaN operand (a typed
    // "+NAN") is an invalid operation here rather than a value passed on.
    using X = NanCheckedExtended;
    const X L = in.BrickLength;
    const X W = in.BrickWidth;
    const X H = in.BrickHeight;
    const X m = in.MortarThickness;
    const X T = in.WallThickness;

    e.FaceArea = Store(L * H);
    // One bed joint and one head joint, without the square where they meet.
    e.JointArea = Store(L * m + H * m);
    // Bed and head joint through one brick's width, plus the longitudinal
    // joints: 2T - 1 of them for every 2T half-brick layers.
    e.MortarPerBrick = Store((L * m * W + H * m * W) + ((T * 2 - 1) / (T * 2)) * (L * m * H));
    // The sum of the two stored areas stays in extended.
    e.BrickCount = Store(X(e.NetWallArea) / (X(e.FaceArea) + e.JointArea) * (T * 2));
    e.BrickMass = Store(X(in.BrickWeight) * e.BrickCount);
    e.BrickCost = Store(X(in.BrickPrice) * e.BrickCount);
    e.MortarVolume = Store(X(e.MortarPerBrick) * e.BrickCount);
    e.MortarMass = Store(X(1900) * e.MortarVolume);  // mortar density, kg/m³
    e.TotalMass = Store(X(e.BrickMass) + e.MortarMass);
    e.WallThicknessMm = Store((T * 2 - 1) * m * 1000 + T * W * 2 * 1000);
    e.BrickVolume = Store(L * W * H * e.BrickCount);
    e.BricksPerCubicMetre = Store(X(1) / (L * W * H));
    e.MassPerCubicMetre = Store(X(e.BricksPerCubicMetre) * in.BrickWeight);
    e.RowCount = Store(X(in.CornerHeight) / (H + m));
    e.OptimalHeightMm = Store((H * 1000 + m * 1000) * e.RowCount);
    // Millimetres times metres times 10 is the footprint in cm².
    e.FoundationLoad = Store(X(e.TotalMass) / (X(e.WallThicknessMm) * e.Perimeter * 10));
    e.MeshLength = Store(X(e.Perimeter) * e.RowCount / in.MeshStep);
}

TBrickEstimate ComputeEstimate(const TBrickInput& in) {
    TBrickEstimate e = ComputeAreas(in);
    ComputeMasonry(in, e);
    return e;
}

}  // namespace brickcalc
