// Where the window opens.
//
// The window is designed to open with its outer corner at one place, which
// centres it on a 1920 x 1080 screen. On a smaller screen (or a larger scale
// factor) that place would put its close box and its lower part off the
// screen. `OpenAt` keeps the designed place whenever the whole frame fits the
// screen's available area, and otherwise moves the window, never resizing it,
// just far enough that the frame, title bar and borders included, lies inside
// that area.
//
// Data flow: `OpenAt` fits the window before it shows with its client area
// alone, since the frame is unknown until the window manager has put it round
// the window, and watches for the first exposure; by then the frame is known
// (_NET_FRAME_EXTENTS on X11) and the window is fitted again with it. After
// that the window is the user's to move.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace brickcalc {

// The top-left corner for `frame` moved by the least distance that brings it
// inside `area`. A frame larger than the area keeps its top-left corner, with
// the title bar and the system menu, inside it.
QPoint FitFrame(const QRect& frame, const QRect& area);

// Moves the top-level `window` so that its frame's outer corner is at
// `framePosition`, or as near it as keeps the frame inside its screen's
// available area; `window` has its size already.
void OpenAt(QWidget* window, const QPoint& framePosition);

}  // namespace brickcalc
