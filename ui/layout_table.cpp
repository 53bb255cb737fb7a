#include "layout_table.h"

#include <array>

#include "build_config.h"
#include "engine/form_data.h"

namespace brickcalc {
namespace {

using K = TControlKind;
using P = TPlacement;

constexpr std::string_view kTotalAreaCaption = "Ввести общую площадь";

// Rows of the grid inside the groups: caption label at x 18, input at x 200
// (102 wide), unit label at x 308 (48 x 13).
constexpr QRect CaptionAt(int y) {
    return {18, y, 0, 13};
}
constexpr QRect UnitAt(int y) {
    return {308, y, 48, 13};
}
constexpr QRect EditAt(int y) {
    return {200, y, 102, 21};
}
constexpr QRect SpinAt(int y) {
    return {200, y, 102, 22};
}
constexpr QRect ListAt(int y) {
    return {200, y, 102, 19};
}

const TControlRow kLayout[] = {
    // Top-level division.
    {"ScrollBox1", K::ScrollBox, "", {0, 0, kColumnWidth, 537}, "", 0, P::DockLeft},
    {"ScrollBox2", K::ScrollBox, "", {kColumnWidth, 0, 339, 537}, "", 1, P::FillClient},

    // The column's stack.
    {"GroupBox1",
     K::GroupBox,
     "ScrollBox1",
     {0, 0, 0, 99},
     "Периметр ограждающих конструкций",
     0,
     P::Stacked},
    {"GroupBox6", K::GroupBox, "ScrollBox1", {0, 0, 0, 265}, "Кирпич", 1, P::Stacked},
    {"GroupBox_Front",
     K::GroupBox,
     "ScrollBox1",
     {0, 0, 0, kFrontOpenHeight},
     "Фронтоны",
     2,
     P::Stacked},
    {"GroupBox_Window",
     K::GroupBox,
     "ScrollBox1",
     {0, 0, 0, kWindowOpenHeight},
     "Оконные проемы",
     3,
     P::Stacked},
    {"GroupBox_Door",
     K::GroupBox,
     "ScrollBox1",
     {0, 0, 0, kDoorOpenHeight},
     "Дверные проемы",
     4,
     P::Stacked},
    {"Panel1", K::Panel, "ScrollBox1", {0, 0, 0, 33}, "", 5, P::Stacked},

    // Perimeter. The tab order starts at the second row.
    {"Label2", K::Label, "GroupBox1", CaptionAt(18), "Длина строения"},
    {"Edit_b", K::Edit, "GroupBox1", EditAt(15), "7", 1},
    {"Label1", K::UnitLabel, "GroupBox1", UnitAt(18), "м"},
    {"Label3", K::Label, "GroupBox1", CaptionAt(45), "Ширина строения"},
    {"Edit_a", K::Edit, "GroupBox1", EditAt(42), "8", 0},
    {"Label5", K::UnitLabel, "GroupBox1", UnitAt(45), "м"},
    {"Label4", K::Label, "GroupBox1", CaptionAt(72), "Высота конструкции по углам"},
    {"Edit_h", K::Edit, "GroupBox1", EditAt(69), "3", 2},
    {"Label7", K::UnitLabel, "GroupBox1", UnitAt(72), "м"},

    // Brick. The dimension edits hold "0" until the brick handler fills them.
    {"Label34", K::Label, "GroupBox6", CaptionAt(19), "Размеры"},
    {"ComboBox_Brick",
     K::ComboBox,
     "GroupBox6",
     {80, 16, 222, 19},
     "",
     0,
     P::Fixed,
     &BrickItems,
     1,
     13},
    {"Label31", K::Label, "GroupBox6", CaptionAt(44), "Длина"},
    {"Edit_BrickLong", K::Edit, "GroupBox6", EditAt(41), "0", 1},
    {"Label29", K::UnitLabel, "GroupBox6", UnitAt(44), "мм"},
    {"Label28", K::Label, "GroupBox6", CaptionAt(71), "Ширина"},
    {"Edit_BrickWidth", K::Edit, "GroupBox6", EditAt(68), "0", 2},
    {"Label30", K::UnitLabel, "GroupBox6", UnitAt(71), "мм"},
    {"Label33", K::Label, "GroupBox6", CaptionAt(98), "Высота"},
    {"Edit_BrickHeight", K::Edit, "GroupBox6", EditAt(95), "0", 3},
    {"Label32", K::UnitLabel, "GroupBox6", UnitAt(98), "мм"},
    {"Label6", K::Label, "GroupBox6", CaptionAt(125), "Вес"},
    {"Edit_BrickWeight", K::Edit, "GroupBox6", EditAt(122), "3.6", 4},
    {"Label37", K::UnitLabel, "GroupBox6", UnitAt(125), "кг"},
    {"Label38", K::Label, "GroupBox6", CaptionAt(152), "Цена"},
    {"Edit_BrickPrice", K::Edit, "GroupBox6", EditAt(149), "0", 5},
    {"Label39", K::UnitLabel, "GroupBox6", UnitAt(152), "р"},
    {"Bevel1", K::Bevel, "GroupBox6", {18, 176, 284, 2}, ""},
    {"Label35", K::Label, "GroupBox6", CaptionAt(187), "Толщина стен"},
    {"ComboBox_WallThickness", K::ComboBox, "GroupBox6", ListAt(184), "", 6, P::Fixed,
     &WallThicknessItems, 0, 13},
    {"Label41", K::UnitLabel, "GroupBox6", UnitAt(187), "кирп."},
    {"Label36", K::Label, "GroupBox6", CaptionAt(212), "Толщина раствора в кладке"},
    {"ComboBox_SolutionThickness", K::ComboBox, "GroupBox6", ListAt(209), "", 7, P::Fixed,
     &SolutionThicknessItems, 2, 13},
    {"Label40", K::UnitLabel, "GroupBox6", UnitAt(212), "мм"},
    {"Label44", K::Label, "GroupBox6", CaptionAt(237), "Кладочная сетка"},
    {"ComboBox_Masonrymesh", K::ComboBox, "GroupBox6", ListAt(234), "", 8, P::Fixed,
     &MasonryMeshItems, 5, 13},
    {"ImageBrick", K::Image, "GroupBox6", {340, 16, 114, 114}, ""},
    {"ImageWall", K::Image, "GroupBox6", {340, 139, 114, 114}, ""},

    // Gables.
    {"Label13", K::Label, "GroupBox_Front", CaptionAt(18), "Количество фронтонов"},
    {"CSpinEdit_FrontCount", K::SpinEdit, "GroupBox_Front", SpinAt(14), "0", 0},
    {"Label12", K::UnitLabel, "GroupBox_Front", UnitAt(21), "шт"},
    {"Label11", K::Label, "GroupBox_Front", CaptionAt(45), "Ширина фронтона"},
    {"Edit_FrontWidth", K::Edit, "GroupBox_Front", EditAt(42), "0", 1},
    {"Label9", K::UnitLabel, "GroupBox_Front", UnitAt(45), "м"},
    {"Label8", K::Label, "GroupBox_Front", CaptionAt(72), "Высота фронтона"},
    {"Edit_FrontLong", K::Edit, "GroupBox_Front", EditAt(69), "0", 2},
    {"Label10", K::UnitLabel, "GroupBox_Front", UnitAt(72), "м"},
    {"CheckBox_FrontS",
     K::CheckBox,
     "GroupBox_Front",
     {18, 98, 176, 17},
     kTotalAreaCaption,
     3,
     P::Fixed,
     nullptr,
     -1,
     0,
     "Если у вас фронтоны в форме трапеции, то введите их общую площадь."},
    {"Edit_FrontS", K::Edit, "GroupBox_Front", EditAt(96), "0", 4},
    {"Label45", K::UnitLabel, "GroupBox_Front", UnitAt(99), "м2"},

    // Windows: the height row comes before the width row in tab order.
    {"Label19", K::Label, "GroupBox_Window", CaptionAt(17), "Количество окон"},
    {"CSpinEdit_WindowCount", K::SpinEdit, "GroupBox_Window", SpinAt(14), "0", 0},
    {"Label18", K::UnitLabel, "GroupBox_Window", UnitAt(18), "шт"},
    {"Label26", K::Label, "GroupBox_Window", CaptionAt(44), "Размеры"},
    {"ComboBox_Window",
     K::ComboBox,
     "GroupBox_Window",
     {80, 42, 222, 22},
     "",
     1,
     P::Fixed,
     &WindowItems,
     0,
     16},
    {"Label14", K::Label, "GroupBox_Window", CaptionAt(72), "Ширина окна"},
    {"Edit_WindowWidth", K::Edit, "GroupBox_Window", EditAt(70), "0", 3},
    {"Label16", K::UnitLabel, "GroupBox_Window", UnitAt(73), "м"},
    {"Label17", K::Label, "GroupBox_Window", CaptionAt(99), "Высота окна"},
    {"Edit_WindowHeight", K::Edit, "GroupBox_Window", EditAt(97), "0", 2},
    {"Label15", K::UnitLabel, "GroupBox_Window", UnitAt(100), "м"},
    {"CheckBox_WindowS",
     K::CheckBox,
     "GroupBox_Window",
     {18, 126, 176, 17},
     kTotalAreaCaption,
     4,
     P::Fixed,
     nullptr,
     -1,
     0,
     "Если у вас окна разных размеров, то введите их общую площадь."},
    {"Edit_WindowS", K::Edit, "GroupBox_Window", EditAt(124), "0", 5},
    {"Label42", K::UnitLabel, "GroupBox_Window", UnitAt(127), "м2"},

    // Doors.
    {"Label25", K::Label, "GroupBox_Door", CaptionAt(18), "Количество дверей"},
    {"CSpinEdit_DoorCount", K::SpinEdit, "GroupBox_Door", SpinAt(14), "0", 0},
    {"Label24", K::UnitLabel, "GroupBox_Door", UnitAt(18), "шт"},
    {"Label27", K::Label, "GroupBox_Door", CaptionAt(45), "Размеры"},
    {"ComboBox_Door", K::ComboBox, "GroupBox_Door", ListAt(42), "", 1, P::Fixed, &DoorItems, 0, 13},
    {"Label20", K::Label, "GroupBox_Door", CaptionAt(70), "Ширина двери"},
    {"Edit_DoorWidth", K::Edit, "GroupBox_Door", EditAt(67), "0", 3},
    {"Label22", K::UnitLabel, "GroupBox_Door", UnitAt(70), "м"},
    {"Label23", K::Label, "GroupBox_Door", CaptionAt(97), "Высота двери"},
    {"Edit_DoorHeight", K::Edit, "GroupBox_Door", EditAt(94), "0", 2},
    {"Label21", K::UnitLabel, "GroupBox_Door", UnitAt(97), "м"},
    {"CheckBox_DoorS",
     K::CheckBox,
     "GroupBox_Door",
     {18, 123, 176, 17},
     kTotalAreaCaption,
     4,
     P::Fixed,
     nullptr,
     -1,
     0,
     "Если у вас двери разных размеров, то введите их общую площадь."},
    {"Edit_DoorS", K::Edit, "GroupBox_Door", EditAt(121), "0", 5},
    {"Label43", K::UnitLabel, "GroupBox_Door", UnitAt(124), "м2"},

    // Commands.
    {"ButtonCalc", K::Button, "Panel1", {10, 8, 75, 25}, "Расчитать", 0},
    {"ButtonPrint", K::Button, "Panel1", {95, 8, 75, 25}, "Печать", 1},
    {"LabelSite", K::LinkLabel, "Panel1", {395, 13, 0, 13}, build::kSiteAddress},

    // The result pane fills its box inside the margins.
    {"RichEdit", K::RichEdit, "ScrollBox2", {0, 5, 334, 527}, "", 0, P::FillClient},
};

constexpr THintRow kHints[] = {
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
     "Выберите толщину раствора в кладке.\nЗависти от геометрии кирпича (на сколько он ровный) и "
     "вида кирпичной кладки."},
    {"ComboBox_Masonrymesh",
     "Кладочная сетка необходима для усиления несущей способности стены.\nНе обязательный "
     "параметр.\nПо умолчнанию расчитывается через каждые 5 рядов."},
    {"CSpinEdit_FrontCount",
     "При желании учесть фронтоны введите их количестово, если фронтоны учитывать не надо, "
     "оставьте значение \"0\"."},
    {"Edit_FrontWidth", "Введите параметр ширина фронтона.\nЕдиницы измерения — метры."},
    {"Edit_FrontLong", "Введите параметр длина фронтона.\nЕдиницы измерения — метры."},
    {"CSpinEdit_WindowCount",
     "При желании учесть окна введите их количестово, если окна учитывать не надо, оставьте "
     "значение \"0\"."},
    {"ComboBox_Window",
     "Выберете размеры окон.\nЕсли необходимых размеров нет, введите свои значения "
     "ниже.\nЕдиницы измерения — метры."},
    {"CSpinEdit_DoorCount",
     "При желании учесть дверные проемы введите их количестово, если дверные проемы учитывать не "
     "надо, оставьте значение \"0\"."},
    {"ComboBox_Door",
     "Выберете размеры дверных проемов.\nЕсли необходимых размеров нет, введите свои значения "
     "ниже.\nЕдиницы измерения — метры."},
};

}  // namespace

std::span<const TControlRow> FormLayout() {
    return kLayout;
}

const TControlRow* FindControlRow(std::string_view name) {
    for (const TControlRow& row : kLayout) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

std::span<const THintRow> FormHints() {
    return kHints;
}

}  // namespace brickcalc
