// The window's controls, kept by their keys and handed out typed.
//
// The window builds every control from its layout row and keeps it here by
// its key (layout_table.h). Whoever works on the built window, the handlers
// and the accessibility layer alike, reaches a control by its key, already
// of the class its kind is built as, and never searches the widget tree by
// name:
//
//   TFormCalc::BuildControls --Keep(key, widget)--> TFormControls
//   TFormControls --Control<key>()--> QLineEdit*, QComboBox*, TCSpinEdit*, ...
//   TFormControls --Widget(key)--> QWidget* (keys known only at run time)
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <array>
#include <type_traits>

#include "ui/layout_table.h"
#include "ui/link_label.h"
#include "ui/scroll_box.h"
#include "ui/spin_edit.h"

namespace brickcalc {

namespace form_controls_detail {
template <TControlKind Kind>
constexpr auto BuiltAs() {
    using K = TControlKind;
    if constexpr (Kind == K::ScrollBox) {
        return std::type_identity<TScrollBox>();
    } else if constexpr (Kind == K::Panel || Kind == K::Bevel) {
        return std::type_identity<QFrame>();
    } else if constexpr (Kind == K::GroupBox) {
        return std::type_identity<QGroupBox>();
    } else if constexpr (Kind == K::Label || Kind == K::UnitLabel || Kind == K::Image) {
        return std::type_identity<QLabel>();
    } else if constexpr (Kind == K::LinkLabel) {
        return std::type_identity<TLinkLabel>();
    } else if constexpr (Kind == K::Edit) {
        return std::type_identity<QLineEdit>();
    } else if constexpr (Kind == K::SpinEdit) {
        return std::type_identity<TCSpinEdit>();
    } else if constexpr (Kind == K::ComboBox) {
        return std::type_identity<QComboBox>();
    } else if constexpr (Kind == K::CheckBox) {
        return std::type_identity<QCheckBox>();
    } else if constexpr (Kind == K::Button) {
        return std::type_identity<QPushButton>();
    } else {
        static_assert(Kind == K::RichEdit);
        return std::type_identity<QTextEdit>();
    }
}
}  // namespace form_controls_detail

// The class each kind of control is built as.
template <TControlKind Kind>
using TBuilt = typename decltype(form_controls_detail::BuiltAs<Kind>())::type;

class TFormControls {
  public:
    // The control of a key known when the code is compiled, as its class.
    template <auto Key>
    TBuilt<ControlKind(Key)>* Control() const {
        return static_cast<TBuilt<ControlKind(Key)>*>(Widget(Key));
    }
    // The control of any key; null for an empty key or one not built yet.
    QWidget* Widget(TControlKey key) const { return key.empty() ? nullptr : widgets_[key.index()]; }

    void Keep(TControlKey key, QWidget* widget) { widgets_[key.index()] = widget; }

  private:
    std::array<QWidget*, kControlCount> widgets_{};
};

}  // namespace brickcalc
