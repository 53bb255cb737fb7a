// What the window must show and write, written out once for every test.
//
// These are the expected values, typed from the window's description and not
// taken from the product's own tables, so that a test compares the product
// with them: the list items, the presets that picking an item writes, the
// hints, how a count box reads its text, the first-display report and the
// 39-line example. The engine tests (GoogleTest), the window tests (QtTest),
// the end-to-end checks and the benchmarks all read them from here. Texts are
// UTF-8; the header needs nothing but the standard library.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace brickcalc::golden {

// --- List items, by item index ----------------------------------------------

// In the window items the times sign is the Cyrillic "х" (U+0445) and decimals
// take a comma; the door items use the Latin "x" and a point.
inline constexpr std::string_view kBrickItems[] = {
    "Свои размеры",
    "250*120*65 1 НФ (одинарный)",
    "250*120*88 1,4 НФ (полуторный)",
    "250*120*140 2,1 НФ (двойной)",
    "250*85*65 0,7 НФ (евро)",
    "288*138*63 1,3 НФ (модульный одинарный)",
    "250*120*138 (силикатный 3\u0445 пустотный)",
};
inline constexpr std::string_view kWallThicknessItems[] = {"0,5", "1", "1,5", "2", "2,5"};
inline constexpr std::string_view kSolutionThicknessItems[] = {"5", "7", "10", "15", "20"};
inline constexpr std::string_view kMasonryMeshItems[] = {
    "Каждый ряд", "Через 1 ряд", "Через 2 ряда", "Через 3 ряда", "Через 4 ряда", "Через 5 рядов",
};
inline constexpr std::string_view kWindowItems[] = {
    "Свои размеры",
    "1,15 \u0445 1,90 м Одностворчатые",
    "0,85 \u0445 1,15 м Одностворчатые",
    "1,15 \u0445 1,90 м Двустворчатые",
    "1,30 \u0445 2,20 м Двустворчатые",
    "1,50 \u0445 1,90 м Двустворчатые",
    "2,40 \u0445 2,10 м Трехстворчатые",
};
inline constexpr std::string_view kDoorItems[] = {"Свои размеры", "0.6 x 2", "0.7 x 2", "0.8 x 2"};

// A list of the window, its items and the item it shows at first display.
struct TListItems {
    std::string_view list;
    const std::string_view* items;
    int count;
    int firstItem;
};
inline constexpr TListItems kLists[] = {
    {"ComboBox_Brick", kBrickItems, 7, 1},
    {"ComboBox_WallThickness", kWallThicknessItems, 5, 0},
    {"ComboBox_SolutionThickness", kSolutionThicknessItems, 5, 2},
    {"ComboBox_Masonrymesh", kMasonryMeshItems, 6, 5},
    {"ComboBox_Window", kWindowItems, 7, 0},
    {"ComboBox_Door", kDoorItems, 4, 0},
};

// --- Presets: what picking an item writes ----------------------------------------

// Brick item k (1 to 6) writes these four texts into Edit_BrickLong,
// Edit_BrickWidth, Edit_BrickHeight and Edit_BrickWeight, and shows brick
// picture k - 1. Item 0 writes nothing and shows no picture.
struct TBrickPreset {
    int item;
    std::string_view name;  // for test rows
    std::string_view length, width, height, weight;
    int picture;
};
inline constexpr TBrickPreset kBrickPresets[] = {
    {1, "single", "250", "120", "65", "3.6", 0},
    {2, "one and a half", "250", "120", "88", "4.3", 1},
    {3, "double", "250", "120", "140", "7.2", 2},
    {4, "euro", "250", "85", "65", "2.5", 3},
    {5, "modular", "288", "138", "63", "4.7", 4},
    {6, "silicate", "250", "120", "138", "5.9", 5},
};

// Window item k writes Edit_WindowWidth, then Edit_WindowHeight.
struct TWindowPreset {
    int item;
    std::string_view width, height;
};
inline constexpr TWindowPreset kWindowPresets[] = {
    {1, "1.15", "1.90"}, {2, "0.85", "1.15"}, {3, "1.15", "1.90"},
    {4, "1.30", "2.20"}, {5, "1.50", "1.90"}, {6, "2.40", "2.10"},
};

// Door item k writes Edit_DoorHeight ("2" for every door), then Edit_DoorWidth.
struct TDoorPreset {
    int item;
    std::string_view height, width;
};
inline constexpr TDoorPreset kDoorPresets[] = {
    {1, "2", "0.6"},
    {2, "2", "0.7"},
    {3, "2", "0.8"},
};

// --- Tab order -------------------------------------------------------------------

// From the first display, where the focus is in Edit_a, Tab visits these in
// turn and then comes back to Edit_a; the disabled controls of the three
// folded groups are passed by.
inline constexpr std::string_view kTabOrder[] = {
    "Edit_a",
    "Edit_b",
    "Edit_h",
    "ComboBox_Brick",
    "Edit_BrickLong",
    "Edit_BrickWidth",
    "Edit_BrickHeight",
    "Edit_BrickWeight",
    "Edit_BrickPrice",
    "ComboBox_WallThickness",
    "ComboBox_SolutionThickness",
    "ComboBox_Masonrymesh",
    "CSpinEdit_FrontCount",
    "CSpinEdit_WindowCount",
    "CSpinEdit_DoorCount",
    "ButtonCalc",
    "ButtonPrint",
    "RichEdit",
};

// --- Hints ---------------------------------------------------------------------

// Every control that has a hint, and its text; no other control has one.
struct THint {
    std::string_view control;
    std::string_view text;
};
inline constexpr THint kHints[] = {
    {"Edit_b",
     "Введите параметр длина строения (по наружной стороне стены).\nЕдиницы измерения — метры."},
    {"Edit_a",
     "Введите параметр ширина строения (по наружной стороне стены).\nЕдиницы измерения — метры."},
    {"Edit_h",
     "Введите параметр высота конструкции по углам.\nВ случае если высота стен разная, укажите "
     "среднюю высоту (сложите высоты стен и поделите на их количество).\nЕдиницы измерения — "
     "метры."},
    {"ComboBox_Brick",
     "Выберите размеры кирпича.\nВ случае если необходимых размеров нет, введите свои "
     "значения.\nЕдиницы измерения — милиметры."},
    {"Edit_BrickWeight",
     "В случае если Вы выбрали размер кирпича из предложенных вариантов, вес кирпича "
     "устанавливается автоматически.\nПри выборе своих размеров кирпича введите его вес для "
     "расчета общего веса кострукции.\nЭто не обязательный параметр.\nЕдиницы измерения — "
     "килограммы."},
    {"Edit_BrickPrice",
     "При желании узнать стоимость необходимого количества кирпича введите цену за 1 шт.\nНе "
     "обязательный параметр.\nЕдиница измерения — рубли."},
    {"ComboBox_WallThickness",
     "Выберите толщину кирпичной стены (без учета толщины отделочных материалов и "
     "утеплителя).\nТолщина стены завистит от нагрузки на стену и необходимой "
     "теплопроводности."},
    {"ComboBox_SolutionThickness",
     "Выберите толщину раствора в кладке.\nЗависти от геометрии кирпича (на сколько он ровный) "
     "и вида кирпичной кладки."},
    {"ComboBox_Masonrymesh",
     "Кладочная сетка необходима для усиления несущей способности стены.\nНе обязательный "
     "параметр.\nПо умолчнанию расчитывается через каждые 5 рядов."},
    {"CSpinEdit_FrontCount",
     "При желании учесть фронтоны введите их количестово, если фронтоны учитывать не надо, "
     "оставьте значение \"0\"."},
    {"Edit_FrontWidth", "Введите параметр ширина фронтона.\nЕдиницы измерения — метры."},
    {"Edit_FrontLong", "Введите параметр длина фронтона.\nЕдиницы измерения — метры."},
    {"CheckBox_FrontS", "Если у вас фронтоны в форме трапеции, то введите их общую площадь."},
    {"CSpinEdit_WindowCount",
     "При желании учесть окна введите их количестово, если окна учитывать не надо, оставьте "
     "значение \"0\"."},
    {"ComboBox_Window",
     "Выберете размеры окон.\nЕсли необходимых размеров нет, введите свои значения "
     "ниже.\nЕдиницы измерения — метры."},
    {"CheckBox_WindowS", "Если у вас окна разных размеров, то введите их общую площадь."},
    {"CSpinEdit_DoorCount",
     "При желании учесть дверные проемы введите их количестово, если дверные проемы учитывать "
     "не надо, оставьте значение \"0\"."},
    {"ComboBox_Door",
     "Выберете размеры дверных проемов.\nЕсли необходимых размеров нет, введите свои значения "
     "ниже.\nЕдиницы измерения — метры."},
    {"CheckBox_DoorS", "Если у вас двери разных размеров, то введите их общую площадь."},
};

// --- How a count box reads its text -------------------------------------------------

// The value read, and whether the text was a whole number at all (a text
// that is not reads 0 and the box then shows "0"). No clamping to 0..9999.
struct TCountReading {
    std::string_view name;  // for test rows
    std::string_view text;
    std::int32_t value;
    bool whole;
};
inline constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr TCountReading kCountReadings[] = {
    // Whole numbers: optional leading blanks, one sign, decimal digits.
    {"plain", "12", 12, true},
    {"zero", "0", 0, true},
    {"minus zero", "-0", 0, true},
    {"leading blank", " 7", 7, true},
    {"leading blanks", "   7", 7, true},
    {"blanks and a sign", "   -12", -12, true},
    {"plus", "+7", 7, true},
    {"minus", "-3", -3, true},
    {"leading zeros", "007", 7, true},
    {"many leading zeros", "0000000000000000000000042", 42, true},
    {"above range", "12345", 12345, true},
    {"int max", "2147483647", 2147483647, true},
    {"int min", "-2147483648", kInt32Min, true},
    // Hexadecimal after "$", "x", "X", "0x" or "0X": 32-bit patterns.
    {"dollar hex", "$1F", 31, true},
    {"lower-case dollar hex", "$ff", 255, true},
    {"0x hex", "0x1f", 31, true},
    {"0X hex", "0X1F", 31, true},
    {"x hex", "x1f", 31, true},
    {"X hex", "X1F", 31, true},
    {"mixed x hex", "x1F", 31, true},
    {"mixed X hex", "X1f", 31, true},
    {"negative hex", "-$1F", -31, true},
    {"negative dollar hex", "-$10", -16, true},
    {"plus 0x hex", "+0x10", 16, true},
    {"blank then hex", " $a", 10, true},
    {"hex int max", "$7FFFFFFF", 2147483647, true},
    {"hex all ones", "$FFFFFFFF", -1, true},
    {"hex top bit", "$80000000", kInt32Min, true},
    {"hex leading zeros", "$00000000000000001", 1, true},
    // Anything else is not a whole number.
    {"empty", "", 0, false},
    {"blanks only", "   ", 0, false},
    {"trailing letter", "12a", 0, false},
    {"decimal point", "1.5", 0, false},
    {"decimal comma", "1,5", 0, false},
    {"trailing blank", "7 ", 0, false},
    {"leading tab", "\t7", 0, false},
    {"blank after the sign", "- 12", 0, false},
    {"minus only", "-", 0, false},
    {"plus only", "+", 0, false},
    {"two signs", "+-1", 0, false},
    {"other two signs", "+-3", 0, false},
    {"dollar only", "$", 0, false},
    {"hex prefix only", "0x", 0, false},
    {"bad hex digit", "$1G", 0, false},
    {"hex letter only wrong", "$G", 0, false},
    {"sign after 0x", "0x-1", 0, false},
    {"sign after dollar", "$-5", 0, false},
    {"exponent", "1e3", 0, false},
    {"above int max", "2147483648", 0, false},
    {"below int min", "-2147483649", 0, false},
    {"far above int max", "99999999999999999999", 0, false},
    {"hex over 32 bits", "$100000000", 0, false},
    {"zero before 0x", "00x1", 0, false},
    {"no-break space", "\u00A07", 0, false},
    {"Cyrillic letter", "7\u0430", 0, false},
    {"non-ASCII digits", "\u0661\u0662", 0, false},
    {"letters", "три", 0, false},
};

// --- Reports ---------------------------------------------------------------------

// The 27 lines of the report for the first-display values.
inline constexpr std::string_view kDefaultReport[] = {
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

// The 39-line example: two gables of 3 x 2 m, four windows of the first
// window preset (1.15 x 1.90 m) and one door of the third door preset
// (0.8 x 2 m), everything else as at first display. Its controls, as a user
// sets them (counts, gable sizes, list items):
struct TControlText {
    std::string_view control;
    std::string_view text;  // a text, or a list's item index
};
inline constexpr TControlText kOpeningsExample[] = {
    {"CSpinEdit_FrontCount", "2"},  {"Edit_FrontWidth", "3"}, {"Edit_FrontLong", "2"},
    {"CSpinEdit_WindowCount", "4"}, {"ComboBox_Window", "1"}, {"CSpinEdit_DoorCount", "1"},
    {"ComboBox_Door", "3"},
};
inline constexpr std::string_view kOpeningsExampleReport[] = {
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

}  // namespace brickcalc::golden
