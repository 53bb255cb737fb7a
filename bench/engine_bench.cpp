// Engine benchmarks: the estimate alone, the full reports as the calculate
// command produces them, and the "formatting floor": glibc's exact
// snprintf("%.17Le") of as many numbers as the 39-line report formats. The
// full 39-line report is meant to stay within 1.5x of that floor. Beside
// them, one line of the report tool's batch (--json-lines), meant to stay
// within 1.5x of the 27-line report it answers with.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/estimate.h"
#include "tests/support/form_values.h"
#include "tests/support/long_double_oracle.h"
#include "wire/report_json.h"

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

// One input line of the batch: read, calculated, answered. The lines name
// controls at their first-display values, so the answer is the 27-line report.
void RunJsonLine(benchmark::State& state, std::string line) {
    line += '\n';
    TJsonLineBatch batch;
    std::string out;
    for (auto _ : state) {
        out.clear();
        batch.Feed(line, out);
        benchmark::DoNotOptimize(out.data());
    }
    if (batch.Status() != 0 || out.find("\"error\":null}") == std::string::npos ||
        out.find("\"key\":\"foundation_load\"") == std::string::npos) {
        state.SkipWithError("unexpected answer");
    }
    state.counters["bytes_out"] = static_cast<double>(out.size());
}

// A line as a script sends it: a few controls.
void BM_JsonLine27(benchmark::State& state) {
    RunJsonLine(state, R"({"Edit_b": "7", "Edit_a": "8", "Edit_h": "3", "ComboBox_Brick": 1, )"
                       R"("CSpinEdit_WindowCount": "0", "CheckBox_WindowS": false})");
}
BENCHMARK(BM_JsonLine27);

// Every control named.
void BM_JsonLineAllControls27(benchmark::State& state) {
    RunJsonLine(
        state,
        R"({"Edit_b":"7","Edit_a":"8","Edit_h":"3","Edit_BrickLong":"250","Edit_BrickWidth":"120",)"
        R"("Edit_BrickHeight":"65","Edit_BrickWeight":"3.6","Edit_BrickPrice":"0",)"
        R"("Edit_FrontWidth":"0","Edit_FrontLong":"0","Edit_FrontS":"0","Edit_WindowHeight":"0",)"
        R"("Edit_WindowWidth":"0","Edit_WindowS":"0","Edit_DoorHeight":"0","Edit_DoorWidth":"0",)"
        R"("Edit_DoorS":"0","CSpinEdit_FrontCount":"0","CSpinEdit_WindowCount":"0",)"
        R"("CSpinEdit_DoorCount":"0","CheckBox_FrontS":false,"CheckBox_WindowS":false,)"
        R"("CheckBox_DoorS":false,"ComboBox_Brick":1,"ComboBox_Window":0,"ComboBox_Door":0,)"
        R"("ComboBox_WallThickness":0,"ComboBox_SolutionThickness":2,"ComboBox_Masonrymesh":5})");
}
BENCHMARK(BM_JsonLineAllControls27);

// Every control named by its key, at its first-display value.
constexpr char kAllKeysLine[] =
    R"({"building_length":"7","building_width":"8","corner_height":"3",)"
    R"("brick_length":"250","brick_width":"120","brick_height":"65","brick_weight":"3.6",)"
    R"("brick_price":"0","gable_width":"0","gable_height":"0","gables_total_area":"0",)"
    R"("window_height":"0","window_width":"0","windows_total_area":"0","door_height":"0",)"
    R"("door_width":"0","doors_total_area":"0","gable_count":"0","window_count":"0",)"
    R"("door_count":"0","gables_by_total_area":false,"windows_by_total_area":false,)"
    R"("doors_by_total_area":false,"brick_size":1,"window_size":0,"door_size":0,)"
    R"("wall_thickness":0,"mortar_thickness":2,"mesh_every_rows":5})";

void BM_JsonLineAllKeys27(benchmark::State& state) {
    RunJsonLine(state, kAllKeysLine);
}
BENCHMARK(BM_JsonLineAllKeys27);

// The reading of one line alone, all 29 controls by key: the JSON and the
// names, no estimate.
void BM_ParseAllKeys(benchmark::State& state) {
    for (auto _ : state) {
        TControlAssignments parsed = ParseJsonControls(kAllKeysLine);
        benchmark::DoNotOptimize(parsed.assignments.data());
    }
}
BENCHMARK(BM_ParseAllKeys);

// Looking up the 29 keys and the 29 window names.
void BM_FindFormControl58(benchmark::State& state) {
    std::vector<std::string> names;
    for (const TInputControl& c : FormControls()) {
        names.emplace_back(c.key);
        names.emplace_back(c.name);
    }
    for (auto _ : state) {
        for (const std::string& name : names) {
            benchmark::DoNotOptimize(FindFormControl(name));
        }
    }
}
BENCHMARK(BM_FindFormControl58);

// The form's description, as --describe prints it.
void BM_DescribeForm(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = DescribeFormJson();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_DescribeForm);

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
        numbers.push_back(brickcalc::test::ToLongDouble(x));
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
