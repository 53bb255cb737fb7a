// The window as assistive technology meets it (AT-SPI on Linux, through
// Qt's bridge).
//
// Qt gives every widget an accessible interface chosen by its class. Where
// Qt's choice would mislead a screen reader this layer supplies its own, and
// it names the controls from the layout table, reaching each by its key
// (form_controls.h), so that nothing is written twice:
//
//   layout rows --AccessibleName()--> accessibleName of every input
//   hints (each control's toolTip) --Qt--> accessible descriptions
//   QLineEdit --> editable text whose line and attribute run are the whole
//       text (a reader builds the line it speaks from the runs)
//   TCSpinEdit --> a spin button: value 0..9999 (setting it writes the text,
//       as typing does), its text, increase/decrease; its editor, which holds
//       the keyboard focus, answers as the same spin button, and the focus,
//       value and text events Qt sends for the editor go out as the box's
//       (an update handler), so that a reader finds their source in the tree
//   QComboBox --> a pick-only combo box named after its row (Qt names a list
//       after its selected item), the item as its value and its selected
//       text; a new item replaces that text, which a reader speaks
//   RichEdit --> named "Результат расчета"; an empty notice inside it, a
//       notification, shows up with the report's first line after every
//       calculation, which a reader announces wherever the focus is (the
//       notice is made once assistive technology is active, at start-up or
//       whenever it comes later)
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

namespace brickcalc {

class TFormControls;

// Installs the interfaces above, and the handler that sends the editors'
// events as their boxes', for the whole process. Qt keeps the first
// interface it makes for a widget, so this runs before the controls exist.
void InstallAccessibleFactory();

// Names the controls of the window built from the layout table, kept by
// their keys in `controls`, the
// pictures and the pane, keeps the pictures' names in step with the lists,
// and tells a reader of new list items and new reports. Runs once the
// creation handler has brought the window into its first state.
void DescribeForm(const TFormControls& controls);

}  // namespace brickcalc
