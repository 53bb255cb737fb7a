#include "engine/report.h"

#include "engine/format.h"

namespace brickcalc {
namespace {

// Labels end in ": " and units begin with a blank; nothing is added between.
void AddLine(TReportSink& out, std::string_view label, Float80 value, std::string_view unit) {
    std::string line;
    line.reserve(label.size() + 24 + unit.size());
    line += label;
    AppendNumber(line, value);
    line += unit;
    out.Add(line);
}

// The rounding comes first: if it fails, the line is not added.
void AddRounded(TReportSink& out, std::string_view label, double value, int decimals,
                std::string_view unit) {
    AddLine(out, label, RoundHalfAway(value, decimals), unit);
}

void AddBlank(TReportSink& out) {
    out.Add({});
}

struct SectionText {
    std::string_view countLabel;
    std::string_view areaLabel;
    std::string_view totalLabel;
};

void AddSection(TReportSink& out, const SectionText& text, bool shown, bool pieces,
                std::int32_t count, double area, double total) {
    if (!shown) {
        return;
    }
    if (pieces) {
        AddLine(out, text.countLabel, count, " шт");
        AddRounded(out, text.areaLabel, area, 2, " м2");
    }
    AddRounded(out, text.totalLabel, total, 2, " м2");
    AddBlank(out);
}

}  // namespace

void AddAreaLines(TAreaStep step, const TBrickInput& in, const TBrickEstimate& e,
                  TReportSink& out) {
    switch (step) {
        case TAreaStep::Perimeter:
            break;
        case TAreaStep::WallArea:
            AddRounded(out, "Периметр ограждающих конструкций: ", e.Perimeter, 2, " м");
            AddRounded(out, "Площадь стен: ", e.WallArea, 2, " м2");
            AddBlank(out);
            break;
        case TAreaStep::Gables:
            AddSection(out, {"Фронтоны: ", "Площадь фронтона: ", "Общая площадь фронтонов: "},
                       e.ShowGables, e.ShowGablePieces, in.GableCount, e.GableArea, e.GablesTotal);
            break;
        case TAreaStep::Windows:
            AddSection(out, {"Окна: ", "Площадь окна: ", "Общая площадь окон: "}, e.ShowWindows,
                       e.ShowWindowPieces, in.WindowCount, e.WindowArea, e.WindowsTotal);
            break;
        case TAreaStep::Doors:
            AddSection(out, {"Двери: ", "Площадь двери: ", "Общая площадь дверей: "}, e.ShowDoors,
                       e.ShowDoorPieces, in.DoorCount, e.DoorArea, e.DoorsTotal);
            break;
        case TAreaStep::NetWallArea:
            AddRounded(out, "Общая площадь стен: ", e.NetWallArea, 2, " м2");
            AddBlank(out);
            break;
    }
}

void BuildAreaBlock(const TBrickInput& in, TBrickEstimate& e, TReportSink& out) {
    ComputeAreas(in, e, [&](TAreaStep step) { AddAreaLines(step, in, e, out); });
}

void BuildMasonryBlock(const TBrickInput& in, const TBrickEstimate& e, TReportSink& out) {
    {
        // The letter between the sizes is the Cyrillic "х".
        std::string line = "Размер кирпича: ";
        AppendNumber(line, in.BrickLength);
        line += "х";
        AppendNumber(line, in.BrickWidth);
        line += "х";
        AppendNumber(line, in.BrickHeight);
        line += " м";
        out.Add(line);
    }
    AddLine(out, "Толщина стен: ", in.WallThickness, " кирп.");
    AddLine(out, "Толщина раствора в кладке: ", in.MortarThickness, " м");
    AddBlank(out);
    AddRounded(out, "Общее количество кирпича: ", e.BrickCount, 0, " шт");
    AddRounded(out, "Общий вес кирпича: ", e.BrickMass, 3, " кг");
    AddRounded(out, "Общий объем кирпича: ", e.BrickVolume, 3, " м3");
    AddRounded(out, "Количество кирпичей в 1 м3: ", e.BricksPerCubicMetre, 0, " шт");
    AddRounded(out, "Вес 1 м3 кирпича: ", e.MassPerCubicMetre, 3, " кг");
    AddRounded(out, "Общая цена кирпича: ", e.BrickCost, 2, " р");
    AddBlank(out);
    AddRounded(out, "Общее количество раствора: ", e.MortarVolume, 3, " м3");
    AddRounded(out, "Общий вес раствора: ", e.MortarMass, 3, " кг");
    AddBlank(out);
    AddRounded(out, "Общий вес: ", e.TotalMass, 3, " кг");
    AddBlank(out);
    AddRounded(out, "Толщина стены: ", e.WallThicknessMm, 2, " мм");
    AddRounded(out, "Количество рядов с учетом швов: ", e.RowCount, 0, " шт");
    AddRounded(out, "Количество кладочной сетки: ", e.MeshLength, 2, " м");
    AddRounded(out, "Оптимальная высота стен: ", e.OptimalHeightMm, 0, " мм");
    AddRounded(out, "Нагрузка на фундамент от стен: ", e.FoundationLoad, 3, " кг/см2");
    AddBlank(out);
}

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
    ComputeMasonry(in, e);
    BuildMasonryBlock(in, e, out);
    return e;
}

}  // namespace brickcalc
