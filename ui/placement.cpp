#include "ui/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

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

namespace {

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
    explicit TFirstExposeFit(QWidget* window) : QObject(window), window_(window) {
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
        const QPoint shift = FitFrame(frame, AreaOf(screen)) - frame.topLeft();
        if (!shift.isNull()) {
            // The client moves by the frame's shift: the toolkit's frame-inclusive
            // move leans on a frame it may not have taken in yet.
            handle->setPosition(handle->position() + shift);
        }
    }

    QWidget* window_;
};

}  // namespace

void OpenAt(QWidget* window, const QPoint& framePosition) {
    // Until the window manager has framed the window its frame is unknown: the
    // first fit reckons with the client area alone, before the window shows.
    const QRect estimate(framePosition, window->size());
    const QScreen* screen = ScreenOf(estimate, window);
    window->move(screen != nullptr ? FitFrame(estimate, AreaOf(screen)) : framePosition);
    new TFirstExposeFit(window);
}

}  // namespace brickcalc
