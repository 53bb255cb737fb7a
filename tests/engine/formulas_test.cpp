// The quantity formulas: the figures of the worked cases, held as the stored
// doubles the report rounds.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/arith.h"
#include "engine/openings.h"
#include "tests/engine/test_support.h"

namespace brickcalc {
namespace {

using test::Controls;

TBrickEstimate Estimate(const TControlValues& c) {
    return ComputeEstimate(ReadBrickInput(c));
}

TEST(Formulas, DefaultEstimate) {
    const TBrickEstimate e = Estimate(Controls());
    EXPECT_EQ(e.Perimeter, 30);
    EXPECT_EQ(e.WallArea, 90);
    EXPECT_EQ(e.NetWallArea, 90);
    EXPECT_EQ(e.GablesTotal, 0);
    EXPECT_EQ(e.WindowsTotal, 0);
    EXPECT_EQ(e.DoorsTotal, 0);
    EXPECT_DOUBLE_EQ(e.FaceArea, 0.01625);
    EXPECT_DOUBLE_EQ(e.JointArea, 0.00315);
    EXPECT_EQ(e.BrickCount, 4639.1752577319585);  // the stored double, exactly
    EXPECT_NEAR(e.BrickMass, 16701.03, 0.005);
    EXPECT_NEAR(e.BrickVolume, 9.0464, 0.00005);
    EXPECT_NEAR(e.BricksPerCubicMetre, 512.82, 0.005);
    EXPECT_NEAR(e.MassPerCubicMetre, 1846.15, 0.005);
    EXPECT_EQ(e.BrickCost, 0);
    EXPECT_DOUBLE_EQ(e.MortarPerBrick, 0.000378);
    EXPECT_NEAR(e.MortarVolume, 1.7536, 0.00005);
    EXPECT_NEAR(e.MortarMass, 3331.86, 0.005);
    EXPECT_NEAR(e.TotalMass, 20032.89, 0.005);
    EXPECT_DOUBLE_EQ(e.WallThicknessMm, 120);
    EXPECT_DOUBLE_EQ(e.RowCount, 40);
    EXPECT_DOUBLE_EQ(e.OptimalHeightMm, 3000);
    EXPECT_DOUBLE_EQ(e.MeshLength, 200);
    EXPECT_NEAR(e.FoundationLoad, 0.5565, 0.00005);
    EXPECT_FALSE(e.ShowGables || e.ShowWindows || e.ShowDoors);
}

// H + m is held in extended as 0.16000000000000001374...: the quotient is
// stored just below 12.5. In plain doubles the same division gives 12.5.
TEST(Formulas, RowCountIsFormedInExtendedPrecision) {
    const TControlValues c = Controls([](TControlValues& c) {
        c.Edit_h = "2";
        c.ComboBox_Brick = 3;
        ApplyPreset(TControlId::ComboBox_Brick, 3, c);  // 250 x 120 x 140
        c.ComboBox_SolutionThickness = 4;               // 20 mm
    });
    const TBrickInput in = ReadBrickInput(c);
    const TBrickEstimate e = ComputeEstimate(in);
    EXPECT_EQ(e.RowCount, 12.499999999999998);
    // Each step stored, so that it is rounded to a double even where the
    // compiler evaluates doubles in x87 registers (i386).
    volatile double h = in.BrickHeight;
    volatile double m = in.MortarThickness;
    volatile double sum = h + m;
    volatile double quotient = in.CornerHeight / sum;
    EXPECT_EQ(quotient, 12.5) << "the case no longer tells the precisions apart";
    EXPECT_EQ(FormatNumber(RoundHalfAway(e.RowCount, 0)), "12");
}

TEST(Formulas, ThicknessOneBrickDoublesTheBricks) {
    const TBrickEstimate half = Estimate(Controls());
    const TBrickEstimate one =
        Estimate(Controls([](TControlValues& c) { c.ComboBox_WallThickness = 1; }));
    EXPECT_DOUBLE_EQ(one.WallThicknessMm, 250);
    EXPECT_EQ(one.BrickCount, 2 * half.BrickCount);
    // The longitudinal joint appears: (2T - 1) / 2T = 1/2 of L * m * H.
    EXPECT_DOUBLE_EQ(one.MortarPerBrick, 0.000378 + 0.5 * 0.25 * 0.01 * 0.065);
}

TEST(Formulas, HalfBrickWallHasNoLongitudinalJoint) {
    const TBrickEstimate e =
        Estimate(Controls([](TControlValues& c) { c.Edit_BrickWidth = "100"; }));
    EXPECT_DOUBLE_EQ(e.WallThicknessMm, 100);
    EXPECT_DOUBLE_EQ(e.MortarPerBrick, 0.25 * 0.01 * 0.1 + 0.065 * 0.01 * 0.1);
}

struct GableCase {
    const char* name;
    const char* count;
    const char* width;
    const char* height;
    bool useTotal;
    const char* totalArea;
    double gablesTotal;
    double netWallArea;
    bool shown;
    bool pieces;
};

void PrintTo(const GableCase& c, std::ostream* os) {
    *os << c.name;
}

class GableAreas : public ::testing::TestWithParam<GableCase> {};

TEST_P(GableAreas, AddToTheWallArea) {
    const GableCase& g = GetParam();
    const TBrickEstimate e = Estimate(Controls([&](TControlValues& c) {
        c.CSpinEdit_FrontCount = g.count;
        c.Edit_FrontWidth = g.width;
        c.Edit_FrontLong = g.height;
        c.CheckBox_FrontS = g.useTotal;
        c.Edit_FrontS = g.totalArea;
    }));
    EXPECT_EQ(e.GablesTotal, g.gablesTotal);
    EXPECT_EQ(e.NetWallArea, g.netWallArea);
    EXPECT_EQ(e.ShowGables, g.shown);
    EXPECT_EQ(e.ShowGablePieces, g.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GableAreas,
    ::testing::Values(GableCase{"two_3x2", "2", "3", "2", false, "0", 6, 96, true, true},
                      GableCase{"total_10", "2", "3", "2", true, "10", 10, 100, true, false},
                      GableCase{"count0_total", "0", "3", "2", true, "10", 0, 90, false, false},
                      GableCase{"count_minus2", "-2", "3", "2", false, "0", -6, 84, false, false},
                      GableCase{"minus2_total", "-2", "3", "2", true, "10", -6, 84, false, false}));

TEST(Formulas, OpeningsAreRemovedFromTheWallArea) {
    TControlValues c = Controls(test::SetOpeningsExample);
    const TBrickEstimate e = Estimate(c);
    EXPECT_EQ(e.GableArea, 3);
    EXPECT_EQ(e.GablesTotal, 6);
    EXPECT_DOUBLE_EQ(e.WindowArea, 1.15 * 1.90);
    EXPECT_DOUBLE_EQ(e.WindowsTotal, 4 * 1.15 * 1.90);
    EXPECT_DOUBLE_EQ(e.DoorArea, 1.6);
    EXPECT_DOUBLE_EQ(e.DoorsTotal, 1.6);
    EXPECT_DOUBLE_EQ(e.NetWallArea, 90 + 6 - 8.74 - 1.6);
    // Windows by total area: the typed area replaces area x count.
    c.CheckBox_WindowS = true;
    c.Edit_WindowS = "5,5";
    EXPECT_EQ(Estimate(c).WindowsTotal, 5.5);
    // A folded group with sizes left in it still counts its pieces as 0.
    c.CSpinEdit_DoorCount = "0";
    EXPECT_EQ(Estimate(c).DoorsTotal, 0);
}

TEST(Formulas, OpeningsLargerThanTheWallsGiveNegativeFigures) {
    const TBrickEstimate e = Estimate(Controls([](TControlValues& c) {
        c.CSpinEdit_WindowCount = "100";
        c.Edit_WindowHeight = "1";
        c.Edit_WindowWidth = "1";
    }));
    EXPECT_EQ(e.NetWallArea, -10);
    EXPECT_LT(e.BrickCount, 0);
    EXPECT_LT(e.TotalMass, 0);
}

// 0.5 x 5.3 x 3.1 is stored as 8.21499999999999986...
TEST(Formulas, GableAreaIsStoredBelowTheHalf) {
    const TBrickEstimate e = Estimate(Controls([](TControlValues& c) {
        c.CSpinEdit_FrontCount = "1";
        c.Edit_FrontWidth = "5,3";
        c.Edit_FrontLong = "3,1";
    }));
    EXPECT_LT(Float80(e.GableArea), 8.215_x);  // the decimal, not its double
    EXPECT_EQ(FormatNumber(RoundHalfAway(e.GableArea, 2)), "8.21");
}

TEST(Formulas, StagesInSequenceEqualTheWholeEstimate) {
    const TBrickInput in = ReadBrickInput(Controls(test::SetOpeningsExample));
    TBrickEstimate staged = ComputeAreas(in);
    ComputeMasonry(in, staged);
    const TBrickEstimate whole = ComputeEstimate(in);
    TReportLines sink;
    const TBrickEstimate run = RunCalculation(in, sink);
    const TBrickEstimate* results[] = {&staged, &run};
    for (const TBrickEstimate* e : results) {
        EXPECT_EQ(e->NetWallArea, whole.NetWallArea);
        EXPECT_EQ(e->BrickCount, whole.BrickCount);
        EXPECT_EQ(e->FoundationLoad, whole.FoundationLoad);
        EXPECT_EQ(e->MeshLength, whole.MeshLength);
    }
}

// --- Openings summed over their table ------------------------------------------

// The net wall area as the formula is written out for the three kinds,
// evaluated in extended and stored once.
double WrittenOutNetWallArea(const TBrickInput& in, const TBrickEstimate& e) {
    const Float80Scope scope;
    return Store(Extended(e.Perimeter) * in.CornerHeight + e.GablesTotal - e.WindowsTotal -
                 e.DoorsTotal);
}

// Decimal texts such as a user types: up to 6 digits, a comma somewhere.
std::string TypedNumber(std::mt19937_64& random) {
    std::string digits = std::to_string(random() % 1000000);
    const std::size_t comma = random() % (digits.size() + 1);
    if (comma < digits.size()) {
        digits.insert(digits.size() - comma, 1, ',');
    }
    return (random() % 8 == 0 ? "-" : "") + digits;
}

// Summed over kOpenings by each entry's sign, every digit stays that of
// gables added and windows and doors taken away, in that order: on the worked
// cases and on a seeded sample of typed sizes, counts and total areas.
TEST(Openings, TheTableSumsAsGablesPlusWindowsAndDoorsMinus) {
    std::vector<TControlValues> cases = {Controls(), Controls(test::SetOpeningsExample)};
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 2000; ++i) {
        cases.push_back(Controls([&random](TControlValues& c) {
            c.Edit_b = TypedNumber(random);
            c.Edit_a = TypedNumber(random);
            c.Edit_h = TypedNumber(random);
            std::string* sizes[] = {&c.Edit_FrontWidth,   &c.Edit_FrontLong,   &c.Edit_FrontS,
                                    &c.Edit_WindowHeight, &c.Edit_WindowWidth, &c.Edit_WindowS,
                                    &c.Edit_DoorHeight,   &c.Edit_DoorWidth,   &c.Edit_DoorS};
            for (std::string* size : sizes) {
                *size = TypedNumber(random);
            }
            c.CSpinEdit_FrontCount = std::to_string(static_cast<int>(random() % 40) - 4);
            c.CSpinEdit_WindowCount = std::to_string(random() % 40);
            c.CSpinEdit_DoorCount = std::to_string(random() % 40);
            c.CheckBox_FrontS = random() % 2 == 0;
            c.CheckBox_WindowS = random() % 2 == 0;
            c.CheckBox_DoorS = random() % 2 == 0;
        }));
    }
    for (const TControlValues& c : cases) {
        const TBrickInput in = ReadBrickInput(c);
        const TBrickEstimate e = ComputeAreas(in);
        const double written = WrittenOutNetWallArea(in, e);
        ASSERT_TRUE(test::SameDouble(e.NetWallArea, written))
            << c.Edit_b << " " << c.Edit_a << " " << c.Edit_h << ": " << e.NetWallArea
            << " != " << written;
        const Float80Scope scope;
        EXPECT_TRUE(test::SameDouble(NetWallAreaOver(kOpenings, in, e), written));
    }
}

// A fourth kind of opening is one more entry of the table, and the sum takes
// it in by its sign: a balcony door of 2.2 m² taken from the default walls'
// 90 m² leaves 87.8 m², and a kind that adds 2.2 m² gives 92.2 m². The test
// kind reads its total from a stage-2 field that stage 1 leaves alone.
TEST(Openings, AFourthKindIsSummedBySign) {
    struct Case {
        int sign;
        double net;
        const char* shown;
    };
    const Case cases[] = {{-1, 87.8, "87.8"}, {+1, 92.2, "92.2"}};
    for (const Case& c : cases) {
        std::vector<TOpening> table(std::begin(kOpenings), std::end(kOpenings));
        TOpening fourth = Opening(TOpeningKind::Doors);
        fourth.total = &TBrickEstimate::FaceArea;
        fourth.areaSign = c.sign;
        table.push_back(fourth);

        const TBrickInput in = ReadBrickInput(Controls());
        TBrickEstimate e = ComputeAreas(in);
        ASSERT_EQ(e.NetWallArea, 90);
        e.FaceArea = 2.2;
        const Float80Scope scope;
        const double net = NetWallAreaOver(table, in, e);
        EXPECT_EQ(net, c.net) << c.sign;
        EXPECT_EQ(FormatNumber(RoundHalfAway(net, 2)), c.shown) << c.sign;
        // Without the fourth entry the table is the program's own.
        EXPECT_EQ(NetWallAreaOver(std::span(table).first(kOpeningCount), in, e), 90);
    }
}

// Each kind's total enters by its own sign, whichever kind it is: a table of
// one kind alone gives the wall area plus or minus that kind's total.
TEST(Openings, EachKindEntersByItsSign) {
    const TBrickInput in = ReadBrickInput(Controls(test::SetOpeningsExample));
    const TBrickEstimate e = ComputeAreas(in);
    struct Kind {
        double net;
        const char* shown;
    };
    // The two gables, the four windows, the door.
    const Kind kinds[] = {{90 + 6, "96"}, {90 - 4 * 1.15 * 1.90, "81.26"}, {90 - 1.6, "88.4"}};
    for (std::size_t i = 0; i < kOpeningCount; ++i) {
        const Float80Scope scope;
        const double net = NetWallAreaOver(std::span(kOpenings).subspan(i, 1), in, e);
        EXPECT_DOUBLE_EQ(net, kinds[i].net) << i;
        EXPECT_EQ(FormatNumber(RoundHalfAway(net, 2)), kinds[i].shown) << i;
    }
}

}  // namespace
}  // namespace brickcalc
