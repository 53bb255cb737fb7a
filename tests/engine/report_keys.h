// The quantities that the report's data forms must show, written out here on
// their own rather than taken from the engine's table: the keys of each line's
// numbers and its unit, by the line's label. `QuantitiesMismatch` checks a list
// of quantities against a list of lines: one quantity per number, in order,
// each with its line's key, label and unit, and its text exactly the digits
// that the line shows.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace brickcalc::test {

struct SeenQuantity {
    std::string key;
    std::string label;
    std::string number;  // the value as written
    std::string unit;
};

struct LineKeys {
    std::vector<std::string> keys;
    std::string unit;
};

inline const std::map<std::string, LineKeys>& KeysByLabel() {
    static const std::map<std::string, LineKeys> keys = {
        {"Периметр ограждающих конструкций", {{"perimeter"}, "м"}},
        {"Площадь стен", {{"wall_area"}, "м2"}},
        {"Фронтоны", {{"gable_count"}, "шт"}},
        {"Площадь фронтона", {{"gable_area"}, "м2"}},
        {"Общая площадь фронтонов", {{"gables_total_area"}, "м2"}},
        {"Окна", {{"window_count"}, "шт"}},
        {"Площадь окна", {{"window_area"}, "м2"}},
        {"Общая площадь окон", {{"windows_total_area"}, "м2"}},
        {"Двери", {{"door_count"}, "шт"}},
        {"Площадь двери", {{"door_area"}, "м2"}},
        {"Общая площадь дверей", {{"doors_total_area"}, "м2"}},
        {"Общая площадь стен", {{"net_wall_area"}, "м2"}},
        {"Размер кирпича", {{"brick_length", "brick_width", "brick_height"}, "м"}},
        {"Толщина стен", {{"wall_thickness_bricks"}, "кирп."}},
        {"Толщина раствора в кладке", {{"mortar_thickness"}, "м"}},
        {"Общее количество кирпича", {{"brick_count"}, "шт"}},
        {"Общий вес кирпича", {{"brick_mass"}, "кг"}},
        {"Общий объем кирпича", {{"brick_volume"}, "м3"}},
        {"Количество кирпичей в 1 м3", {{"bricks_per_cubic_metre"}, "шт"}},
        {"Вес 1 м3 кирпича", {{"brick_mass_per_cubic_metre"}, "кг"}},
        {"Общая цена кирпича", {{"brick_cost"}, "р"}},
        {"Общее количество раствора", {{"mortar_volume"}, "м3"}},
        {"Общий вес раствора", {{"mortar_mass"}, "кг"}},
        {"Общий вес", {{"total_mass"}, "кг"}},
        {"Толщина стены", {{"wall_thickness_mm"}, "мм"}},
        {"Количество рядов с учетом швов", {{"row_count"}, "шт"}},
        {"Количество кладочной сетки", {{"mesh_length"}, "м"}},
        {"Оптимальная высота стен", {{"optimal_wall_height"}, "мм"}},
        {"Нагрузка на фундамент от стен", {{"foundation_load"}, "кг/см2"}},
    };
    return keys;
}

// Empty when `quantities` are exactly the numbers of `lines`; otherwise the
// first difference, in words.
inline std::string QuantitiesMismatch(const std::vector<std::string>& lines,
                                      const std::vector<SeenQuantity>& quantities) {
    std::size_t next = 0;
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) {
            return "a line without a label: " + line;
        }
        const std::string label = line.substr(0, colon);
        const auto known = KeysByLabel().find(label);
        if (known == KeysByLabel().end()) {
            return "a label without keys: " + label;
        }
        std::string rebuilt = label + ": ";
        for (std::size_t i = 0; i < known->second.keys.size(); ++i) {
            if (next == quantities.size()) {
                return "no quantity for " + known->second.keys[i] + " of: " + line;
            }
            const SeenQuantity& q = quantities[next++];
            if (q.key != known->second.keys[i] || q.label != label ||
                q.unit != known->second.unit) {
                return "quantity " + q.key + " (" + q.label + ", " + q.unit + ") where " +
                       known->second.keys[i] + " of \"" + line + "\" was expected";
            }
            if (q.number.empty()) {
                return "an empty number for " + q.key;
            }
            rebuilt += (i > 0 ? "х" : "") + q.number;
        }
        rebuilt += " " + known->second.unit;
        if (rebuilt != line) {
            return "the quantities give \"" + rebuilt + "\" for the line \"" + line + "\"";
        }
    }
    if (next != quantities.size()) {
        return "quantity " + quantities[next].key + " has no line";
    }
    return {};
}

}  // namespace brickcalc::test
