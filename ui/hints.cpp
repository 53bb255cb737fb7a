#include "ui/hints.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include "ui/application.h"

namespace brickcalc {

namespace {
constexpr char kWatchedProperty[] = "brickcalcHinted";

int Setting(int TApplication::*field, int fallback) {
    return Application != nullptr ? Application->*field : fallback;
}
}  // namespace

THintController::THintController(QObject* parent) : QObject(parent) {
    pause_.setObjectName(QStringLiteral("HintPauseTimer"));
    pause_.setSingleShot(true);
    hide_.setObjectName(QStringLiteral("HintHideTimer"));
    hide_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &THintController::showHint);
    connect(&hide_, &QTimer::timeout, this, &THintController::hideHint);
}

void THintController::watch(QWidget* control) {
    control->setProperty(kWatchedProperty, true);
    for (QWidget* w : control->findChildren<QWidget*>()) {
        w->setAttribute(Qt::WA_Hover);
        w->installEventFilter(this);
    }
    control->installEventFilter(this);
}

QWidget* THintController::hinted(QObject* object) const {
    for (auto* w = qobject_cast<QWidget*>(object); w != nullptr; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty()) {
            return w;
        }
        if (w->property(kWatchedProperty).toBool()) {
            break;
        }
    }
    return nullptr;
}

bool THintController::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            return true;  // ours, not Qt's
        case QEvent::Enter:
            pointerAt(hinted(watched),
                      static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::HoverMove:
        case QEvent::MouseMove:
            if (QWidget* control = hinted(watched); control != nullptr && control == pending_) {
                pointerAt(control, QCursor::pos());
            }
            break;
        case QEvent::Leave:
            if (QWidget* control = hinted(watched); control != nullptr) {
                if (control == pending_) {
                    pause_.stop();
                    pending_ = nullptr;
                }
                if (control == shown_) {
                    // The hint goes with the pointer, but for the rest of its time the
                    // next control's hint comes at once.
                    QToolTip::hideText();
                }
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            pause_.stop();
            hideHint();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void THintController::pointerAt(QWidget* control, const QPoint& globalPos) {
    // No hint over an open drop-down: the pointer belongs to the list then.
    if (control == nullptr || (Application != nullptr && !Application->ShowHint) ||
        QApplication::activePopupWidget() != nullptr) {
        return;
    }
    pos_ = globalPos;
    if (control == shown_ && QToolTip::isVisible()) {
        return;  // the hint stays put while the pointer moves over its control
    }
    pending_ = control;
    const bool showing = shown_ != nullptr && shown_ != control;
    const int delay = showing ? Setting(&TApplication::HintShortPause, 0)
                              : Setting(&TApplication::HintPause, 500);
    pause_.start(delay);
}

void THintController::showHint() {
    QWidget* control = pending_;
    pending_ = nullptr;
    if (control == nullptr || control->toolTip().isEmpty() ||
        QApplication::activePopupWidget() != nullptr) {
        return;
    }
    const int hideAfter = Setting(&TApplication::HintHidePause, 2500);
    shown_ = control;
    QToolTip::showText(pos_, control->toolTip(), control, QRect(), hideAfter);
    hide_.start(hideAfter);
}

void THintController::hideHint() {
    hide_.stop();
    if (shown_ != nullptr) {
        QToolTip::hideText();
    }
    shown_ = nullptr;
}

}  // namespace brickcalc
