// The error box: the one way in which failures reach the user.
//
// A failure's message is shown in a modal message box with the error icon and
// a single OK button, titled with the application's title. While it is open
// the window takes no input; when it is closed, focus returns where it was.
// Ctrl+C in the box copies its title, message and button as text.
#pragma once

#include <QString>

namespace brickcalc {

// The message as the box shows it, by the engine's rule (`ErrorBoxText` of
// engine/arith.h): a "." after a last character above ".".
QString ErrorBoxText(const QString& message);

// Shows the box and returns when the user has closed it.
void ShowErrorBox(const QString& message, const QString& title);

}  // namespace brickcalc
