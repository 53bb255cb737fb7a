#include "ui/placement.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace brickcalc {

QPoint FitFrame(const QRect& frame, const QRect& area) {
    QPoint at = frame.topLeft();
    if (frame.right() > area.right()) {
        at.rx() -= frame.right() - area.right();
    }
    if (frame.bottom() > area.bottom()) {
        at.ry() -= frame.bottom() - area.bottom();
    }
    // Left and top last: a frame wider or taller than the area keeps its
    // caption and system menu on the screen.
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    return at;
}

QSize FitClient(QSize designed, const QMargins& margins, const QRect& area, QSize minimum) {
    const int width = std::min(designed.width(), area.width() - margins.left() - margins.right());
    const int height =
        std::min(designed.height(), area.height() - margins.top() - margins.bottom());
    return {std::max(width, minimum.width()), std::max(height, minimum.height())};
}

QMargins GuessedFrame(qreal devicePixelRatio) {
    // KWin's Breeze title bar, its outline included, measures 37 device
    // pixels and Openbox's 20: a guess a little above them costs the window
    // a few rows at most, where a short one would put its caption off the
    // screen.
    constexpr int kTitleBar = 40;
    constexpr int kBorder = 4;
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up, without the maths library (see link_label.cpp on why start-up
    // calls none of it).
    const auto logical = [ratio](int device) {
        int pixels = static_cast<int>(device / ratio);
        if (pixels * ratio < device) {
            ++pixels;
        }
        return pixels;
    };
    return {logical(kBorder), logical(kTitleBar), logical(kBorder), logical(kBorder)};
}

namespace {

// Whether the window's frame must be guessed before the first show. A
// Wayland compositor that draws the frame itself (KWin) never tells of it
// and places the window itself, at the size it is first shown at. An X11
// window manager publishes its frame once it has put it round the window,
// and the fit at the first exposure takes it; guessing there would only
// shrink a window that fits under a manager that publishes nothing
// (Weston's), which the guess could not make right either.
bool GuessesFrame() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Whether the window is shown on a desktop, where a window larger than the
// screen hides its lower part from the user. The platforms that draw into
// memory alone (offscreen, for the checks and the start-up benchmark) keep
// the designed size on their small default screen.
bool OnADesktop() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// Whether the frame's margins that the toolkit has for `window` are the
// frame the user sees. An X11 manager that publishes _NET_FRAME_EXTENTS
// gives exactly that; without it the toolkit measures the manager's frame
// window, which may hold a shadow (Weston's adds 38 pixels all round), and a
// window sized by it would shrink for nothing. On Wayland the margins are
// the toolkit's own decoration, or none.
bool FrameIsTold(QWindow* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return true;
    }
    xcb_connection_t* connection = x11->connection();
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (atom == nullptr) {
        return false;
    }
    const xcb_atom_t extents = atom->atom;
    free(atom);
    if (extents == XCB_ATOM_NONE) {
        return false;
    }
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), extents,
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    const bool told = property != nullptr && property->format == 32 &&
                      xcb_get_property_value_length(property) == 16;
    free(property);
    return told;
}

QScreen* ScreenOf(const QRect& frame, const QWidget* window) {
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    return screen != nullptr ? screen : window->screen();
}

// Where a frame may stand on `screen`. At a fractional scale factor the
// toolkit rounds the frame's device pixels, by up to one logical pixel at the
// right and bottom edges; an area one pixel smaller keeps them all on the screen.
QRect AreaOf(const QScreen* screen) {
    QRect area = screen->availableGeometry();
    const qreal ratio = screen->devicePixelRatio();
    if (ratio != static_cast<int>(ratio)) {
        area.adjust(0, 0, -1, -1);
    }
    return area;
}

// Fits the window again once it is first exposed, when the window manager's
// frame is known, then removes itself.
class TFirstExposeFit final : public QObject {
  public:
    TFirstExposeFit(QWidget* window, QSize designed)
        : QObject(window), window_(window), designed_(designed) {
        window_->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWindow* handle = window_->windowHandle();
        if (watched == window_ && event->type() == QEvent::Show && handle != nullptr) {
            handle->installEventFilter(this);
        } else if (handle != nullptr && watched == handle && event->type() == QEvent::Expose &&
                   handle->isExposed()) {
            window_->removeEventFilter(this);
            handle->removeEventFilter(this);
            Fit(handle);
            deleteLater();
        }
        return false;
    }

  private:
    void Fit(QWindow* handle) {
        // A maximized or full-screen window has its place from the desktop.
        if ((handle->windowStates() &
             (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) != 0) {
            return;
        }
        const QRect frame = handle->frameGeometry();
        const QScreen* screen = ScreenOf(frame, window_);
        if (screen == nullptr) {
            return;
        }
        const QRect area = AreaOf(screen);
        // With the real frame known the window takes its designed size again,
        // or as much of it as the area holds, in place of the guess's. A
        // frame that no one tells of (a compositor's own) leaves the guess.
        const QMargins margins = handle->frameMargins();
        QSize size = window_->size();
        if (!margins.isNull() && FrameIsTold(handle)) {
            const QSize fitted = FitClient(designed_, margins, area, window_->minimumSize());
            if (fitted != size) {
                window_->resize(fitted);
                size = fitted;
            }
        }
        const QRect fittedFrame(frame.topLeft(), size.grownBy(margins));
        const QPoint shift = FitFrame(fittedFrame, area) - frame.topLeft();
        if (!shift.isNull()) {
            // The client moves by the frame's shift: the toolkit's frame-inclusive
            // move leans on a frame it may not have taken in yet.
            handle->setPosition(handle->position() + shift);
        }
    }

    QWidget* window_;
    QSize designed_;
};

}  // namespace

void OpenAt(QWidget* window, const QPoint& framePosition) {
    // Until the window manager has framed the window its frame is unknown: the
    // first fit sizes the window by its client area alone, or on Wayland for a
    // guessed frame, which a compositor that places the window itself never
    // corrects; and places it by its client area, so that a window that fits
    // stays at its designed place.
    const QSize designed = window->size();
    const QRect estimate(framePosition, designed);
    const QScreen* screen = ScreenOf(estimate, window);
    if (screen != nullptr) {
        const QMargins guess =
            GuessesFrame() ? GuessedFrame(screen->devicePixelRatio()) : QMargins();
        if (OnADesktop()) {
            window->resize(FitClient(designed, guess, AreaOf(screen), window->minimumSize()));
        }
        window->move(FitFrame(QRect(framePosition, window->size()), AreaOf(screen)));
    } else {
        window->move(framePosition);
    }
    new TFirstExposeFit(window, designed);
}

namespace {

// Watches the frames that the window manager puts round the program's
// windows (StructureNotify on each frame it reparents a window into) and,
// when one is moved, or a window is reparented, tells the window where its
// client area now lies on the root window, unless the toolkit knows it
// already. A manager that keeps to the ICCCM tells the window itself, with
// the client's place on the root window; once one is seen to do so the
// tracker stands aside for good, so that two voices never tell the toolkit
// of one move.
class TFramedPlaceTracker final : public QAbstractNativeEventFilter {
  public:
    explicit TFramedPlaceTracker(xcb_connection_t* connection) : connection_(connection) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (managerTells_ || eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
            case XCB_REPARENT_NOTIFY: {
                const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
                if (QWindow* window = Ours(reparent->window)) {
                    Watch(reparent->parent);
                    Tell(window);
                }
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                const auto* configure =
                    reinterpret_cast<const xcb_configure_notify_event_t*>(event);
                if ((event->response_type & 0x80) != 0) {
                    if (configure->pad0 != kOwnMark && Ours(configure->window) != nullptr) {
                        managerTells_ = ReportsRootPlace(*configure);
                    }
                } else if (Ours(configure->window) == nullptr) {
                    // The server's own report of a frame's move.
                    for (QWindow* window : QGuiApplication::topLevelWindows()) {
                        if (window->handle() != nullptr &&
                            ParentOf(Id(window)) == configure->window) {
                            Tell(window);
                        }
                    }
                }
                break;
            }
            default:
                break;
        }
        return false;
    }

  private:
    // Set in the otherwise unused byte of the tracker's own synthetic events,
    // which come back to it among the manager's; the server keeps it as sent.
    static constexpr uint8_t kOwnMark = 0xb5;
    // A window being resized without pause is told again at its next move.
    static constexpr int kMaxTells = 4;

    // Only windows that have their X window already: asking any other for
    // its id would make one.
    static xcb_window_t Id(QWindow* window) { return static_cast<xcb_window_t>(window->winId()); }

    static QWindow* Ours(xcb_window_t id) {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->handle() != nullptr && Id(window) == id) {
                return window;
            }
        }
        return nullptr;
    }

    xcb_window_t ParentOf(xcb_window_t id) const {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, id), nullptr);
        if (tree == nullptr) {
            return XCB_WINDOW_NONE;
        }
        const xcb_window_t parent =
            tree->parent == tree->root ? xcb_window_t{XCB_WINDOW_NONE} : tree->parent;
        free(tree);
        return parent;
    }

    void Watch(xcb_window_t frame) {
        if (frame == XCB_WINDOW_NONE) {
            return;
        }
        // Event masks are each client's own: the manager's selection on its
        // frame stays as it is.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, frame, XCB_CW_EVENT_MASK, &mask);
    }

    // The client's place on the root window and its size, as the server has
    // them now; false when the window is gone.
    bool ServerGeometry(xcb_window_t id, QPoint* onRoot, QPoint* inParent, QSize* size) const {
        const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection_, id);
        const xcb_translate_coordinates_cookie_t atCookie =
            xcb_translate_coordinates(connection_, id, Root(), 0, 0);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, geometryCookie, nullptr);
        xcb_translate_coordinates_reply_t* at =
            xcb_translate_coordinates_reply(connection_, atCookie, nullptr);
        const bool known = geometry != nullptr && at != nullptr;
        if (known) {
            *onRoot = QPoint(at->dst_x, at->dst_y);
            *inParent = QPoint(geometry->x, geometry->y);
            *size = QSize(geometry->width, geometry->height);
        }
        free(geometry);
        free(at);
        return known;
    }

    // Whether a manager's synthetic event gives the client's place on the
    // root window, as the ICCCM asks. Weston's manager, for one, sends such
    // events with the client's place inside its frame; while the frame
    // stands at the root's corner the two agree and the event proves nothing.
    bool ReportsRootPlace(const xcb_configure_notify_event_t& configure) const {
        QPoint onRoot;
        QPoint inParent;
        QSize size;
        if (!ServerGeometry(configure.window, &onRoot, &inParent, &size)) {
            return false;
        }
        const QPoint told(configure.x, configure.y);
        return told == onRoot && told != inParent;
    }

    // Where the window's client area is on the root window, sent to it as
    // the ICCCM's synthetic ConfigureNotify when the toolkit believes it is
    // elsewhere. The toolkit takes the event's size as well, so it is the
    // server's own, never the one the toolkit believes: a program slow to
    // answer has resizes queued that an older size arriving after them would
    // undo. A resize may still come between the server's answer and the
    // event; the size is asked again once the event is on its way, and a
    // changed one is sent after it. (A server grab would close that gap at
    // once, but Weston's manager answers X requests synchronously inside the
    // compositor, which stalls the whole desktop while the grab is held.)
    void Tell(QWindow* window) {
        const xcb_window_t id = Id(window);
        QPoint onRoot;
        QPoint inParent;
        QSize size;
        const qreal ratio = window->devicePixelRatio();
        if (!ServerGeometry(id, &onRoot, &inParent, &size) ||
            window->geometry().topLeft() * ratio == onRoot) {
            return;
        }
        for (int sent = 0; sent < kMaxTells; ++sent) {
            Send(id, onRoot, size);
            QSize now;
            if (!ServerGeometry(id, &onRoot, &inParent, &now) || now == size) {
                break;
            }
            size = now;
        }
    }

    void Send(xcb_window_t id, QPoint onRoot, QSize size) {
        xcb_configure_notify_event_t notify{};
        notify.response_type = XCB_CONFIGURE_NOTIFY;
        notify.pad0 = kOwnMark;
        notify.event = id;
        notify.window = id;
        notify.above_sibling = XCB_WINDOW_NONE;
        notify.x = static_cast<int16_t>(onRoot.x());
        notify.y = static_cast<int16_t>(onRoot.y());
        notify.width = static_cast<uint16_t>(size.width());
        notify.height = static_cast<uint16_t>(size.height());
        notify.border_width = 0;
        notify.override_redirect = 0;
        xcb_send_event(connection_, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
    }

    xcb_window_t Root() const {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        return screen != nullptr ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
    }

    xcb_connection_t* connection_;
    bool managerTells_ = false;
};

}  // namespace

std::unique_ptr<QAbstractNativeEventFilter> TrackFramedPlaces() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    auto tracker = std::make_unique<TFramedPlaceTracker>(x11->connection());
    QCoreApplication::instance()->installNativeEventFilter(tracker.get());
    return tracker;
}

}  // namespace brickcalc
