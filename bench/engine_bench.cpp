// Engine benchmarks: the estimate alone, the full reports as the calculate
// command produces them, and the "formatting floor": glibc's exact
// snprintf("%.17Le") of as many numbers as the 39-line report formats. The
// full 39-line report is meant to stay within 1.5x of that floor.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/estimate.h"
#include "tests/support/form_values.h"
#include "tests/support/long_double_oracle.h"

namespace {

using namespace brickcalc;

// The 39-line example: every section of the report is shown.
TControlValues OpeningsControls() {
    return golden::OpeningsExampleControls();
}

void BM_ComputeEstimate(benchmark::State& state) {
    TBrickInput in = ReadBrickInput(OpeningsControls());
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        TBrickEstimate e = ComputeEstimate(in);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_ComputeEstimate);

// The pane lives on between clicks, as the window's does.
void RunReport(benchmark::State& state, const TControlValues& controls, std::size_t lines) {
    TReportLines pane;
    for (auto _ : state) {
        RunCalculation(ReadBrickInput(controls), pane);
        benchmark::DoNotOptimize(pane.lines.data());
    }
    if (pane.lines.size() != lines) {
        state.SkipWithError("unexpected report length");
    }
}

void BM_Report27(benchmark::State& state) {
    RunReport(state, FirstDisplayValues(), 27);
}
BENCHMARK(BM_Report27);

void BM_Report39(benchmark::State& state) {
    RunReport(state, OpeningsControls(), 39);
}
BENCHMARK(BM_Report39);

// The numbers the 39-line report formats, in its order: rounded values as
// RoundHalfAway gives them, the brick size, thickness, joint and counts as
// they are.
std::vector<Float80> ReportNumbers() {
    const TBrickInput in = ReadBrickInput(OpeningsControls());
    const TBrickEstimate e = ComputeEstimate(in);
    auto r = [](double v, int d) { return RoundHalfAway(v, d); };
    return {r(e.Perimeter, 2),
            r(e.WallArea, 2),
            Float80(in.GableCount),
            r(e.GableArea, 2),
            r(e.GablesTotal, 2),
            Float80(in.WindowCount),
            r(e.WindowArea, 2),
            r(e.WindowsTotal, 2),
            Float80(in.DoorCount),
            r(e.DoorArea, 2),
            r(e.DoorsTotal, 2),
            r(e.NetWallArea, 2),
            in.BrickLength,
            in.BrickWidth,
            in.BrickHeight,
            in.WallThickness,
            in.MortarThickness,
            r(e.BrickCount, 0),
            r(e.BrickMass, 3),
            r(e.BrickVolume, 3),
            r(e.BricksPerCubicMetre, 0),
            r(e.MassPerCubicMetre, 3),
            r(e.BrickCost, 2),
            r(e.MortarVolume, 3),
            r(e.MortarMass, 3),
            r(e.TotalMass, 3),
            r(e.WallThicknessMm, 2),
            r(e.RowCount, 0),
            r(e.MeshLength, 2),
            r(e.OptimalHeightMm, 0),
            r(e.FoundationLoad, 3)};
}

void BM_FormattingFloor39(benchmark::State& state) {
    std::vector<long double> numbers;
    for (Float80 x : ReportNumbers()) {
        numbers.push_back(brickcalc::testing::ToLongDouble(x));
    }
    char buf[64];
    for (auto _ : state) {
        for (long double x : numbers) {
            std::snprintf(buf, sizeof buf, "%.17Le", x);
            benchmark::DoNotOptimize(buf);
        }
    }
    state.counters["numbers"] = static_cast<double>(numbers.size());
}
BENCHMARK(BM_FormattingFloor39);

// FormatNumber alone over the same numbers, for comparison with the floor.
void BM_FormatNumber39(benchmark::State& state) {
    const std::vector<Float80> numbers = ReportNumbers();
    std::string out;
    for (auto _ : state) {
        for (Float80 x : numbers) {
            out.clear();
            AppendNumber(out, x);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_FormatNumber39);

}  // namespace

BENCHMARK_MAIN();
