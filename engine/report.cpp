/*
 * Builds the estimate's text report from one compile-time table of rows: the head rows, one
 * section per opening kind, then the masonry rows. Each row names its numbers by key and by a
 * source function that reads a field of the input or of the estimate. `RowsAreSound` checks the
 * table when it is built, and `AddRow` turns one row into a text line plus per-number values for a
 * `TReportSink`. Rows tied to an area step are written from `ComputeAreas`'s callback as each step
 * is reached. Rows with no step are written after `ComputeMasonry`, so `RunCalculation` keeps that
 * order.
 */
#include "engine/report.h"

#include <cmath>
#include <utility>

#include "engine/format.h"

namespace brickcalc {
namespace {

// `Computed` and `Given` turn a member pointer into a plain function with the one signature every
// number source shares, so a row can point at an estimate field or an input field alike.
template <double TBrickEstimate::*field>
double Computed(const TBrickInput&, const TBrickEstimate& e) {
    return e.*field;
}
template <double TBrickInput::*field>
double Given(const TBrickInput& in, const TBrickEstimate&) {
    return in.*field;
}

using enum TReportShown;
using E = TBrickEstimate;
using I = TBrickInput;
// Rows with an empty step are never matched by `AddAreaLines`, because an empty optional never
// equals a step; only `BuildMasonryBlock` writes them.
constexpr std::optional<TAreaStep> kMasonry = std::nullopt;

// `Line` builds a row with one number. `Blank` builds a row with no label, no unit and a count of
// 0, which `RowsAreSound` requires of unlabeled rows and `AddRow` writes as an empty line.
constexpr TReportRow Line(std::optional<TAreaStep> step, TReportShown shown, std::string_view label,
                          TReportNumber number, int decimals, std::string_view unit,
                          TOpeningKind opening = {}) {
    return {step, shown, label, {number}, 1, decimals, unit, opening};
}
constexpr TReportRow Blank(std::optional<TAreaStep> step, TReportShown shown = Always,
                           TOpeningKind opening = {}) {
    return {step, shown, {}, {}, 0, kAsStored, {}, opening};
}

// Labels end in ": " and units begin with a blank; nothing is added between.
constexpr TReportRow kHeadRows[] = {
    Line(TAreaStep::WallArea, Always,
         "Периметр ограждающих конструкций: ", {"perimeter", &Computed<&E::Perimeter>}, 2, " м"),
    Line(TAreaStep::WallArea, Always, "Площадь стен: ", {"wall_area", &Computed<&E::WallArea>}, 2,
         " м2"),
    Blank(TAreaStep::WallArea),
};

// The numbers of the opening kind at `index` of kOpenings.
template <std::size_t index>
double OpeningCount(const TBrickInput& in, const TBrickEstimate&) {
    // The index is a template argument, so each opening kind gets its own function whose address
    // can sit in a constexpr row.
    return in.*kOpenings[index].count;
}
template <std::size_t index>
double OpeningArea(const TBrickInput&, const TBrickEstimate& e) {
    return e.*kOpenings[index].area;
}
template <std::size_t index>
double OpeningTotal(const TBrickInput&, const TBrickEstimate& e) {
    return e.*kOpenings[index].total;
}

// An opening kind's section: its count and single-piece area (only when
// counted piece by piece), its total and a blank line.
constexpr std::size_t kOpeningRowCount = 4;
// The count and single-area rows are shown only when the kind is counted piece by piece. The total
// row and the blank row are shown whenever the kind's section is.
template <std::size_t index>
constexpr std::array<TReportRow, kOpeningRowCount> OpeningRows() {
    constexpr const TOpening& o = kOpenings[index];
    constexpr const TOpeningReport& r = o.report;
    return {
        Line(o.step, SectionPieces, r.countLabel, {r.countKey, &OpeningCount<index>}, kAsStored,
             " шт", o.kind),
        Line(o.step, SectionPieces, r.areaLabel, {r.areaKey, &OpeningArea<index>}, 2, " м2",
             o.kind),
        Line(o.step, Section, r.totalLabel, {r.totalKey, &OpeningTotal<index>}, 2, " м2", o.kind),
        Blank(o.step, Section, o.kind),
    };
}

constexpr TReportRow kTailRows[] = {
    Line(TAreaStep::NetWallArea, Always,
         "Общая площадь стен: ", {"net_wall_area", &Computed<&E::NetWallArea>}, 2, " м2"),
    Blank(TAreaStep::NetWallArea),

    // The brick's sizes as read, in metres.
    {kMasonry,
     Always,
     "Размер кирпича: ",
     {{{"brick_length", &Given<&I::BrickLength>},
       {"brick_width", &Given<&I::BrickWidth>},
       {"brick_height", &Given<&I::BrickHeight>}}},
     3,
     kAsStored,
     " м"},
    Line(kMasonry, Always, "Толщина стен: ", {"wall_thickness_bricks", &Given<&I::WallThickness>},
         kAsStored, " кирп."),
    Line(kMasonry, Always, "Толщина раствора в кладке: ",
         {"mortar_thickness", &Given<&I::MortarThickness>}, kAsStored, " м"),
    Blank(kMasonry),
    Line(kMasonry, Always, "Общее количество кирпича: ", {"brick_count", &Computed<&E::BrickCount>},
         0, " шт"),
    Line(kMasonry, Always, "Общий вес кирпича: ", {"brick_mass", &Computed<&E::BrickMass>}, 3,
         " кг"),
    Line(kMasonry, Always, "Общий объем кирпича: ", {"brick_volume", &Computed<&E::BrickVolume>}, 3,
         " м3"),
    Line(kMasonry, Always, "Количество кирпичей в 1 м3: ",
         {"bricks_per_cubic_metre", &Computed<&E::BricksPerCubicMetre>}, 0, " шт"),
    Line(kMasonry, Always, "Вес 1 м3 кирпича: ",
         {"brick_mass_per_cubic_metre", &Computed<&E::MassPerCubicMetre>}, 3, " кг"),
    Line(kMasonry, Always, "Общая цена кирпича: ", {"brick_cost", &Computed<&E::BrickCost>}, 2,
         " р"),
    Blank(kMasonry),
    Line(kMasonry, Always,
         "Общее количество раствора: ", {"mortar_volume", &Computed<&E::MortarVolume>}, 3, " м3"),
    Line(kMasonry, Always, "Общий вес раствора: ", {"mortar_mass", &Computed<&E::MortarMass>}, 3,
         " кг"),
    Blank(kMasonry),
    Line(kMasonry, Always, "Общий вес: ", {"total_mass", &Computed<&E::TotalMass>}, 3, " кг"),
    Blank(kMasonry),
    Line(kMasonry, Always, "Толщина стены: ", {"wall_thickness_mm", &Computed<&E::WallThicknessMm>},
         2, " мм"),
    Line(kMasonry, Always,
         "Количество рядов с учетом швов: ", {"row_count", &Computed<&E::RowCount>}, 0, " шт"),
    Line(kMasonry, Always,
         "Количество кладочной сетки: ", {"mesh_length", &Computed<&E::MeshLength>}, 2, " м"),
    Line(kMasonry, Always, "Оптимальная высота стен: ",
         {"optimal_wall_height", &Computed<&E::OptimalHeightMm>}, 0, " мм"),
    Line(kMasonry, Always, "Нагрузка на фундамент от стен: ",
         {"foundation_load", &Computed<&E::FoundationLoad>}, 3, " кг/см2"),
    Blank(kMasonry),
};

// Every line, in report order: the head, the openings' sections in the order
// of kOpenings, the rest.
template <std::size_t... index>
constexpr auto AllRows(std::index_sequence<index...>) {
    // The array's size is the sum of the three parts, so the appends fill it exactly. The fold
    // expression appends the opening sections in index order 0, 1, and so on.
    std::array<TReportRow,
               std::size(kHeadRows) + kOpeningCount * kOpeningRowCount + std::size(kTailRows)>
        rows{};
    std::size_t n = 0;
    const auto append = [&rows, &n](const auto& part) {
        for (const TReportRow& row : part) {
            rows[n++] = row;
        }
    };
    append(kHeadRows);
    (append(OpeningRows<index>()), ...);
    append(kTailRows);
    return rows;
}
// Built at compile time, so `ReportRows()` and the static check below see the same table the
// report walks.
constexpr auto kRows = AllRows(std::make_index_sequence<kOpeningCount>());

// "wall_area" and "row_count2" pass. "_area", "area_", "wall__area" and "Area" fail.
constexpr bool IsSnakeCase(std::string_view key) {
    if (key.empty() || key.front() == '_' || key.back() == '_') {
        return false;
    }
    for (char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return key.find("__") == std::string_view::npos;
}

// What the data forms rely on: a line shows numbers exactly when it has a
// label, each number has a key of its own and a source, and the label and
// unit can be cut off the line's text as written.
constexpr bool RowsAreSound() {
    // Unlabeled rows may carry neither numbers nor a unit; everything else is checked only for
    // labeled rows.
    for (std::size_t r = 0; r < std::size(kRows); ++r) {
        const TReportRow& row = kRows[r];
        if (row.label.empty()) {
            if (row.count != 0 || !row.unit.empty()) {
                return false;
            }
            continue;
        }
        // A size of at least 3 leaves a non-empty caption once `AddRow` cuts the trailing ": ". A
        // non-empty unit must start with a blank, since `AddRow` drops its first character.
        if (row.count < 1 || row.count > row.numbers.size() || !row.label.ends_with(": ") ||
            row.label.size() < 3 || (!row.unit.empty() && !row.unit.starts_with(' '))) {
            return false;
        }
        for (std::size_t i = 0; i < row.count; ++i) {
            if (!IsSnakeCase(row.numbers[i].key) || row.numbers[i].value == nullptr) {
                return false;
            }
            // Each key is compared with every key of the earlier rows and with the earlier numbers
            // of its own row (up to `i`), so a duplicate anywhere fails the build.
            for (std::size_t r2 = 0; r2 <= r; ++r2) {
                const std::size_t last = r2 == r ? i : kRows[r2].count;
                for (std::size_t j = 0; j < last; ++j) {
                    if (kRows[r2].numbers[j].key == row.numbers[i].key) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}
static_assert(RowsAreSound(), "every report line with a label needs its own keys");

// `Section` and `SectionPieces` read the opening kind's flags in the estimate. The final `false`
// covers a value outside the enum.
bool IsShown(const TReportRow& row, const TBrickEstimate& e) {
    switch (row.shown) {
        case Always:
            return true;
        case Section:
            return e.*Opening(row.opening).shown;
        case SectionPieces:
            return e.*Opening(row.opening).pieces;
    }
    return false;
}

// Every number is rounded and written before the line is added: if a
// rounding fails, the line is not added.
void AddRow(const TReportRow& row, const TBrickInput& in, const TBrickEstimate& e,
            TReportSink& out) {
    // A blank row still goes to the sink as an empty line, so spacing in the pane follows the
    // table.
    if (row.count == 0) {
        out.Add({});
        return;
    }
    std::string line;
    // The reserve is only a size guess of 24 characters per number; a longer line simply grows.
    line.reserve(row.label.size() + 24 * row.count + row.unit.size());
    line += row.label;
    std::array<TReportQuantity, 3> quantities;
    std::array<std::size_t, 3> starts{};
    for (std::size_t i = 0; i < row.count; ++i) {
        if (i > 0) {
            line += kReportNumberSeparator;
        }
        // `kAsStored` writes the stored double as it is, widened to `Float80`. Any other decimals
        // value rounds it through `RoundHalfAway` first. Rounding and writing happen before
        // anything reaches the sink, so a failure adds nothing.
        const double stored = row.numbers[i].value(in, e);
        const Float80 value =
            row.decimals == kAsStored ? Float80(stored) : RoundHalfAway(stored, row.decimals);
        // Offsets are kept instead of views because later appends may reallocate `line`; the views
        // are cut only once the line is complete.
        starts[i] = line.size();
        AppendNumber(line, value);
        quantities[i].finite = IsFinite(value);
    }
    const std::size_t end = line.size();
    line += row.unit;
    // The views in `quantities` point into `line` and live only for the `AddValues` call; a sink
    // that keeps them must copy.
    const std::string_view text = line;
    for (std::size_t i = 0; i < row.count; ++i) {
        // A number ends where the next one's separator or the unit begins.
        const std::size_t stop =
            i + 1 < row.count ? starts[i + 1] - kReportNumberSeparator.size() : end;
        quantities[i].row = &row;
        quantities[i].index = i;
        quantities[i].key = row.numbers[i].key;
        // Cuts the ": " that `RowsAreSound` guarantees, and the unit's leading blank, so the data
        // forms get the bare caption and unit.
        quantities[i].label = row.label.substr(0, row.label.size() - 2);
        quantities[i].number = text.substr(starts[i], stop - starts[i]);
        quantities[i].unit = row.unit.empty() ? row.unit : row.unit.substr(1);
    }
    out.AddValues(text, std::span(quantities.data(), row.count));
}

}  // namespace

// Each value records `lines.size()` before the line is pushed, which is the index its line will
// have. The number is copied because the view points into the caller's buffer.
void TReportRecord::AddValues(std::string_view line, std::span<const TReportQuantity> numbers) {
    for (const TReportQuantity& q : numbers) {
        values.push_back({q.row, q.index, q.key, q.label, std::string(q.number), q.unit, q.finite,
                          lines.size()});
    }
    lines.emplace_back(line);
}

std::span<const TReportRow> ReportRows() {
    return kRows;
}

// Writes, in table order, every shown row that belongs to this area step.
void AddAreaLines(TAreaStep step, const TBrickInput& in, const TBrickEstimate& e,
                  TReportSink& out) {
    for (const TReportRow& row : kRows) {
        if (row.afterStep == step && IsShown(row, e)) {
            AddRow(row, in, e, out);
        }
    }
}

// `e` is filled by `ComputeAreas`, and each step's lines are written as soon as that step's values
// exist.
void BuildAreaBlock(const TBrickInput& in, TBrickEstimate& e, TReportSink& out) {
    ComputeAreas(in, e, [&](TAreaStep step) { AddAreaLines(step, in, e, out); });
}

void BuildMasonryBlock(const TBrickInput& in, const TBrickEstimate& e, TReportSink& out) {
    for (const TReportRow& row : kRows) {
        if (!row.afterStep && IsShown(row, e)) {
            AddRow(row, in, e, out);
        }
    }
}

// The `Float80Scope` is held across both computing and formatting. `out` is cleared only once the
// perimeter step is reached.
TBrickEstimate RunCalculation(const TBrickInput& in, TReportSink& out) {
    const Float80Scope scope;
    TBrickEstimate e;
    ComputeAreas(in, e, [&](TAreaStep step) {
        if (step == TAreaStep::Perimeter) {
            // Only now is the pane emptied: a perimeter overflow keeps the old report.
            out.Clear();
        }
        AddAreaLines(step, in, e, out);
    });
    // Masonry uses the finished areas, so it runs after `ComputeAreas`, and its rows follow all
    // area rows in the pane.
    ComputeMasonry(in, e);
    BuildMasonryBlock(in, e, out);
    return e;
}

}  // namespace brickcalc
