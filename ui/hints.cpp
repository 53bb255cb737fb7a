/*
 * Drives the hint pop-up from events caught on watched controls. Enter and pointer moves record
 * the pointer's place and start the single-shot pause timer, and Leave starts the linger timer. A
 * click, key, wheel turn or deactivation of a watched window cancels the hint. When the pause
 * timer fires, `showHint` makes the window if needed, shows it and starts the hide timer; both the
 * hide and linger timeouts end in `hideHint`. `pending_` and `shown_` are guarded pointers, so a
 * control destroyed meanwhile reads as null.
 */
#include "ui/hints.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QWidget>

#include "ui/application.h"
#include "ui/hint_window.h"

namespace brickcalc {

namespace {
// Marks the roots passed to `watch`, so `hinted` stops climbing at them and a window deactivation
// cancels only once, on the root.
constexpr char kWatchedProperty[] = "brickcalcHinted";

// Reads an int member of the live application through a member pointer; with no `TApplication`
// alive the fallback is used, e.g. 500 ms for `HintPause`.
int Setting(int TApplication::*field, int fallback) {
    return Application != nullptr ? Application->*field : fallback;
}
}  // namespace

THintController::THintController(QObject* parent) : QObject(parent) {
    pause_.setObjectName(QStringLiteral("HintPauseTimer"));
    pause_.setSingleShot(true);
    hide_.setObjectName(QStringLiteral("HintHideTimer"));
    hide_.setSingleShot(true);
    linger_.setObjectName(QStringLiteral("HintLingerTimer"));
    linger_.setSingleShot(true);
    // Only the linger interval is fixed; the pause and hide timers get their interval at each
    // start, from the current settings.
    linger_.setInterval(kLingerMs);
    connect(&pause_, &QTimer::timeout, this, &THintController::showHint);
    connect(&hide_, &QTimer::timeout, this, &THintController::hideHint);
    connect(&linger_, &QTimer::timeout, this, &THintController::hideHint);
}

THintController::~THintController() = default;

// Only descendants that exist now are filtered; WA_Hover makes them send HoverMove, which restarts
// the pause.
void THintController::watch(QWidget* control) {
    control->setProperty(kWatchedProperty, true);
    for (QWidget* w : control->findChildren<QWidget*>()) {
        w->setAttribute(Qt::WA_Hover);
        w->installEventFilter(this);
    }
    control->installEventFilter(this);
}

// Climbs from the object to the nearest widget with a non-empty tool tip, checking a watched root
// itself before stopping there; a non-widget object yields null.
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

bool THintController::showing() const {
    return window_ != nullptr && window_->isVisible();
}

bool THintController::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        // Swallowing Qt's tool-tip event keeps QToolTip from showing beside this hint.
        case QEvent::ToolTip:
            return true;  // ours, not Qt's
        case QEvent::Enter:
            pointerAt(hinted(watched),
                      static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::HoverMove:
        case QEvent::MouseMove:
            // A move only restarts the pause of the control already pending, so the delay counts
            // from the last movement; moves after a hint has shown do nothing.
            if (QWidget* control = hinted(watched); control != nullptr && control == pending_) {
                pointerAt(control, QCursor::pos());
            }
            break;
        case QEvent::Leave:
            pointerLeft(hinted(watched));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            cancel();
            break;
        case QEvent::WindowDeactivate:
            if (watched->property(kWatchedProperty).toBool()) {
                cancel();
            }
            break;
        default:
            break;
    }
    // Every event but ToolTip passes on to its widget.
    return QObject::eventFilter(watched, event);
}

void THintController::pointerAt(QWidget* control, const QPoint& globalPos) {
    // No hint over an open drop-down: the pointer belongs to the list then.
    if (control == nullptr || (Application != nullptr && !Application->ShowHint) ||
        QApplication::activePopupWidget() != nullptr) {
        return;
    }
    pos_ = globalPos;
    // Back over the shown control: the linger stops but the hide timer keeps running.
    if (control == shown_ && showing()) {
        linger_.stop();  // back over its control: the hint stays put
        return;
    }
    pending_ = control;
    // E.g. a hint showing with default settings: 0 ms; otherwise 500 ms. Restarting the pause
    // timer resets its countdown.
    const int delay = showing() ? Setting(&TApplication::HintShortPause, 0)
                                : Setting(&TApplication::HintPause, 500);
    pause_.start(delay);
}

void THintController::pointerLeft(QWidget* control) {
    if (control == nullptr) {
        return;
    }
    if (control == pending_) {
        pause_.stop();
        pending_ = nullptr;
    }
    // A second Leave does not push the linger back.
    if (control == shown_ && showing() && !linger_.isActive()) {
        linger_.start();
    }
}

// A click, a key or the wheel ends the hint, and the next one comes only when
// the pointer next comes to a control.
void THintController::cancel() {
    pause_.stop();
    pending_ = nullptr;
    hideHint();
}

void THintController::showHint() {
    // Clearing first means each timeout consumes its control once; the tool tip may have emptied
    // or a list opened during the pause.
    QWidget* control = pending_;
    pending_ = nullptr;
    if (control == nullptr || control->toolTip().isEmpty() ||
        QApplication::activePopupWidget() != nullptr) {
        return;
    }
    if (window_ == nullptr) {
        // Made on first use, with no parent; the controller owns it.
        window_ = std::make_unique<THintWindow>();
    }
    shown_ = control;
    linger_.stop();
    window_->showFor(pos_, control->toolTip(), control);
    hide_.start(Setting(&TApplication::HintHidePause, 2500));
}

void THintController::hideHint() {
    hide_.stop();
    linger_.stop();
    if (window_ != nullptr) {
        window_->hide();
    }
    // Once cleared, pointerAt over the same control starts a new pause instead of keeping the
    // hint.
    shown_ = nullptr;
}

}  // namespace brickcalc
