// Helpers shared by the engine tests.
//
// Tests start from the controls as the window first shows them
// (`FirstDisplayValues`), change what a case needs, and read the controls with
// `ReadBrickInput` exactly as the calculate command does. `Calculate` runs the
// command into a line sink and reports the arithmetic error, if any, next to
// the lines the sink then holds, so that a case can check both together.
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/estimate.h"

namespace brickcalc::testing {

using Lines = std::vector<std::string>;

struct CalcOutcome {
    Lines lines;
    std::optional<ArithmeticErrorKind> error;
};

// Runs one calculation into a sink that already holds `previous`.
inline CalcOutcome Calculate(const TControlValues& controls, const Lines& previous = {}) {
    CalcOutcome out;
    TReportLines sink;
    sink.lines = previous;
    try {
        RunCalculation(ReadBrickInput(controls), sink);
    } catch (const ArithmeticError& e) {
        out.error = e.kind();
    }
    out.lines = sink.lines;
    return out;
}

// The controls at first display with one change applied.
inline TControlValues Controls(const std::function<void(TControlValues&)>& change = {}) {
    TControlValues c = FirstDisplayValues();
    if (change) {
        change(c);
    }
    return c;
}

// Bit-for-bit equality of doubles: tells -0 from +0; any NaN equals any NaN.
inline bool SameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The error kind of `f`, or nothing when it completes.
template <typename F>
std::optional<ArithmeticErrorKind> ErrorOf(F&& f) {
    try {
        f();
    } catch (const ArithmeticError& e) {
        return e.kind();
    }
    return std::nullopt;
}

inline const char* KindName(std::optional<ArithmeticErrorKind> k) {
    if (!k) {
        return "no error";
    }
    switch (*k) {
        case ArithmeticErrorKind::DivisionByZero:
            return "DivisionByZero";
        case ArithmeticErrorKind::InvalidOperation:
            return "InvalidOperation";
        case ArithmeticErrorKind::Overflow:
            return "Overflow";
    }
    return "?";
}

// The 27 lines of the default report; other expectations are built from it.
inline Lines DefaultReport() {
    return {
        "Периметр ограждающих конструкций: 30 м",
        "Площадь стен: 90 м2",
        "",
        "Общая площадь стен: 90 м2",
        "",
        "Размер кирпича: 0.25х0.12х0.065 м",
        "Толщина стен: 0.5 кирп.",
        "Толщина раствора в кладке: 0.01 м",
        "",
        "Общее количество кирпича: 4639 шт",
        "Общий вес кирпича: 16701.031 кг",
        "Общий объем кирпича: 9.046 м3",
        "Количество кирпичей в 1 м3: 513 шт",
        "Вес 1 м3 кирпича: 1846.154 кг",
        "Общая цена кирпича: 0 р",
        "",
        "Общее количество раствора: 1.754 м3",
        "Общий вес раствора: 3331.856 кг",
        "",
        "Общий вес: 20032.887 кг",
        "",
        "Толщина стены: 120 мм",
        "Количество рядов с учетом швов: 40 шт",
        "Количество кладочной сетки: 200 м",
        "Оптимальная высота стен: 3000 мм",
        "Нагрузка на фундамент от стен: 0.556 кг/см2",
        "",
    };
}

// Two gables of 3 x 2 m, four windows of 1.15 x 1.90 m, one door of 0.8 x 2 m.
inline void SetOpeningsExample(TControlValues& c) {
    c.CSpinEdit_FrontCount = "2";
    c.Edit_FrontWidth = "3";
    c.Edit_FrontLong = "2";
    c.CSpinEdit_WindowCount = "4";
    c.ComboBox_Window = 1;
    ApplyPreset(TControlId::ComboBox_Window, 1, c);
    c.CSpinEdit_DoorCount = "1";
    c.ComboBox_Door = 3;
    ApplyPreset(TControlId::ComboBox_Door, 3, c);
}

inline Lines OpeningsExampleReport() {
    return {
        "Периметр ограждающих конструкций: 30 м",
        "Площадь стен: 90 м2",
        "",
        "Фронтоны: 2 шт",
        "Площадь фронтона: 3 м2",
        "Общая площадь фронтонов: 6 м2",
        "",
        "Окна: 4 шт",
        "Площадь окна: 2.18 м2",
        "Общая площадь окон: 8.74 м2",
        "",
        "Двери: 1 шт",
        "Площадь двери: 1.6 м2",
        "Общая площадь дверей: 1.6 м2",
        "",
        "Общая площадь стен: 85.66 м2",
        "",
        "Размер кирпича: 0.25х0.12х0.065 м",
        "Толщина стен: 0.5 кирп.",
        "Толщина раствора в кладке: 0.01 м",
        "",
        "Общее количество кирпича: 4415 шт",
        "Общий вес кирпича: 15895.67 кг",
        "Общий объем кирпича: 8.61 м3",
        "Количество кирпичей в 1 м3: 513 шт",
        "Вес 1 м3 кирпича: 1846.154 кг",
        "Общая цена кирпича: 0 р",
        "",
        "Общее количество раствора: 1.669 м3",
        "Общий вес раствора: 3171.186 кг",
        "",
        "Общий вес: 19066.856 кг",
        "",
        "Толщина стены: 120 мм",
        "Количество рядов с учетом швов: 40 шт",
        "Количество кладочной сетки: 200 м",
        "Оптимальная высота стен: 3000 мм",
        "Нагрузка на фундамент от стен: 0.53 кг/см2",
        "",
    };
}

// Whether the test run was asked to prove a decimal-comma C locale.
bool ExpectDecimalComma();

}  // namespace brickcalc::testing

namespace brickcalc {
inline void PrintTo(ArithmeticErrorKind k, std::ostream* os) {
    *os << testing::KindName(k);
}
}  // namespace brickcalc
