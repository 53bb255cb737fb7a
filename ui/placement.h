// Where the window opens.
//
// The window is designed to open with its outer corner at one place, which
// centres it on a 1920 x 1080 screen. On a smaller screen (or a larger scale
// factor) that place would put its close box and its lower part off the
// screen. `OpenAt` keeps the designed place whenever the whole frame fits the
// screen's available area, and otherwise moves the window just far enough
// that the frame, title bar and borders included, lies inside that area. A
// frame taller or wider than the area (a 768-pixel screen at a scale factor
// of 1.5, say) is made smaller to fit it, never below the window's minimum
// size; the column then scrolls, so every control can still be reached.
//
// Data flow: `OpenAt` fits the window before it shows with its client area
// (on Wayland with a frame it can only guess at), since the real frame is
// unknown until the window manager has put it round the window, and watches
// for the first exposure; by then the frame is known where the desktop tells
// it (_NET_FRAME_EXTENTS on X11, the toolkit's own decoration on Wayland) and
// the window is fitted again with it, at its designed size or as near it as
// the area allows. A Wayland compositor that draws the frame itself tells
// nothing of it and places the window itself: the guess, made before the
// first show, is then all the fit has. The fit is made only on a desktop
// (X11, Wayland); the offscreen platform keeps the designed size. After that
// the window is the user's to move and size.
//
// On X11 the toolkit learns where a framed window is from the window
// manager's synthetic ConfigureNotify, which the ICCCM asks for whenever the
// manager moves a frame. Weston's XWayland manager sends none, so without
// `TrackFramedPlaces` the toolkit would go on taking the client's corner for
// the frame's and open lists and hints a title bar too high, and, after a
// move, where the window used to be. The tracker watches each frame itself,
// asks the X server where the client really is and how large, and tells the
// toolkit as a manager would, with the same synthetic event; it stands aside
// once the manager is seen to tell the window itself.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

class QWidget;

namespace brickcalc {

// The top-left corner for `frame` moved by the least distance that brings it
// inside `area`. A frame larger than the area keeps its top-left corner, with
// the title bar and the system menu, inside it.
QPoint FitFrame(const QRect& frame, const QRect& area);

// The client size, as near `designed` as lets a frame of `margins` round it
// lie within `area`, and never smaller than `minimum`.
QSize FitClient(QSize designed, const QMargins& margins, const QRect& area, QSize minimum);

// A frame's margins where the desktop has not told them yet, in the logical
// pixels of a screen of `devicePixelRatio`: a title bar at the top and thin
// borders, of the larger sizes the common desktops draw (device pixels).
QMargins GuessedFrame(qreal devicePixelRatio);

// Moves the top-level `window` so that its frame's outer corner is at
// `framePosition`, or as near it as keeps the frame inside its screen's
// available area; `window` has its size already.
void OpenAt(QWidget* window, const QPoint& framePosition);

// On the X11 platform, keeps the toolkit's idea of where each top-level
// window is in step with the X server whatever the window manager tells it,
// for as long as the result lives (it must go before the application);
// elsewhere does nothing and gives null.
std::unique_ptr<QAbstractNativeEventFilter> TrackFramedPlaces();

}  // namespace brickcalc
