// What a screen reader should be told about each control of the layout
// table at the window's first display: its name, its description and its
// AT-SPI role, from the form's own tables (layout rows, hints, list items).
#pragma once

#include <QString>
#include <string_view>

#include "engine/form_data.h"
#include "ui/layout_table.h"
#include "ui/main_window.h"
#include "ui/utf8_text.h"
#include "ui/version_text.h"

namespace brickcalc::a11y {

// The site address the link opens, in this build.
inline QString SiteLink() {
    return TFormCalc::SiteLink(QString::fromStdString(GetVersionText()));
}

// The hint the control shows, or the link's address; empty for the rest.
inline QString ExpectedDescription(const TControlRow& row) {
    if (row.kind == TControlKind::LinkLabel) {
        return SiteLink();
    }
    for (const THintRow& hint : FormHints()) {
        if (hint.control == row.key) {
            return FromUtf8(hint.text);
        }
    }
    return {};
}

inline QString ExpectedName(const TControlRow& row) {
    switch (row.kind) {
        case TControlKind::Edit:
        case TControlKind::SpinEdit:
        case TControlKind::ComboBox:
        case TControlKind::CheckBox:
            return QString::fromStdString(AccessibleName(row));
        case TControlKind::Image:
            // Both pictures show at the first display: the first brick
            // preset and the thinnest wall.
            return row.name == "ImageBrick"
                       ? QStringLiteral("Кирпич: ") + FromUtf8(BrickItems()[1])
                       : QStringLiteral("Толщина стен: ") + FromUtf8(WallThicknessItems()[0]) +
                             QStringLiteral(" кирп.");
        case TControlKind::Label:
        case TControlKind::UnitLabel:
        case TControlKind::LinkLabel:
        case TControlKind::Button:
        case TControlKind::GroupBox:
            return FromUtf8(row.text);
        case TControlKind::RichEdit:
            // No label on the screen names it; a reader is told what it holds.
            return QStringLiteral("Результат расчета");
        case TControlKind::ScrollBox:
        case TControlKind::Panel:
        case TControlKind::Bevel:
            break;
    }
    return {};
}

// The role's name as AT-SPI gives it (atspi_accessible_get_role_name).
inline QString AtspiRole(TControlKind kind) {
    switch (kind) {
        case TControlKind::ScrollBox:
            return QStringLiteral("filler");
        case TControlKind::GroupBox:
        case TControlKind::Panel:
            return QStringLiteral("panel");
        case TControlKind::Label:
        case TControlKind::UnitLabel:
            return QStringLiteral("label");
        case TControlKind::LinkLabel:
            return QStringLiteral("link");
        case TControlKind::Edit:
        case TControlKind::RichEdit:
            return QStringLiteral("text");
        case TControlKind::SpinEdit:
            return QStringLiteral("spin button");
        case TControlKind::ComboBox:
            return QStringLiteral("combo box");
        case TControlKind::CheckBox:
            return QStringLiteral("check box");
        case TControlKind::Button:
            return QStringLiteral("push button");
        case TControlKind::Image:
            return QStringLiteral("image");
        case TControlKind::Bevel:
            return QStringLiteral("separator");
    }
    return {};
}

}  // namespace brickcalc::a11y
