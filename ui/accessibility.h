// The window as assistive technology meets it (AT-SPI on Linux, through
// Qt's bridge).
//
// Qt gives every widget an accessible interface chosen by its class. Where
// Qt's choice would mislead a screen reader this layer supplies its own, and
// it names the controls from the layout table, so that nothing is written
// twice:
//
//   layout rows --AccessibleName()--> accessibleName of every input
//   hints (each control's toolTip) --Qt--> accessible descriptions
//   TCSpinEdit --> a spin button: value 0..9999 (setting it writes the text,
//       as typing does), its text, increase/decrease; its editor, which holds
//       the keyboard focus, answers as the same spin button
//   QComboBox --> a combo box named after its row (Qt names a list after its
//       selected item), the item as its value and text
//   TLinkLabel --> a link: its text, the address it opens (asked of the label
//       when a reader asks), a press action
//   ImageBrick, ImageWall --> named after the brick and the wall thickness
//       chosen, renamed whenever the user picks another item
//   the window --> a frame; plain QFrames --> a panel or a separator
//
// Nothing here changes what the window shows or how it reacts to the mouse
// and keyboard.
#pragma once

#include <QString>

class QWidget;

namespace brickcalc {

// Installs the interfaces above for the whole process. Qt keeps the first
// interface it makes for a widget, so this runs before the controls exist.
void InstallAccessibleFactory();

// Names the controls of the window built from the layout table and the
// pictures, and keeps the pictures' names in step with the lists. Runs once
// the creation handler has brought the window into its first state.
void DescribeForm(QWidget* form);

}  // namespace brickcalc
