// Pop-up hints with the application's timing.
//
// Qt's own tool tips wait about 700 ms and stay for a time that grows with
// the text; the window wants its hints 250 ms after the pointer comes to rest,
// gone after 5000 ms, and at once when the pointer moves from one control to
// another while a hint is on the screen. `THintController` watches the
// controls it is given, suppresses Qt's own tool-tip event for them, and shows
// each control's `toolTip()` itself in a `THintWindow`, with the delays
// `Application` holds at the moment (they are read on every hint, so the
// creation handler's values win).
//
// Data flow: the pointer's Enter, moves and Leave over a watched control
// start, restart or cancel `HintPauseTimer`; when it fires, the hint window
// shows the text and `HintHideTimer` starts. The hint goes when that timer
// fires, on any click, key or wheel turn in the window, when the window stops
// being the active one, and shortly after the pointer has left its control
// (`HintLingerTimer`, so that crossing the gap to the next control keeps the
// short pause). Only while the hint window is on the screen does the next
// control's hint come after `HintShortPause` instead of `HintPause`.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <memory>

class QWidget;

namespace brickcalc {

class THintWindow;

class THintController : public QObject {
    Q_OBJECT
  public:
    explicit THintController(QObject* parent = nullptr);
    ~THintController() override;

    // Watches `control` and its descendants; its hint is its toolTip().
    void watch(QWidget* control);

    // The control whose hint is on the screen, or null.
    QWidget* shownFor() const { return showing() ? shown_.data() : nullptr; }
    // The hint window; null until the first hint has been shown.
    const THintWindow* hintWindow() const { return window_.get(); }

    // How long a hint stays after the pointer has left its control: as long
    // as Qt's own tool tips stay, enough to cross the gap between two rows.
    static constexpr int kLingerMs = 300;

    // The timers, for the tests: `HintPauseTimer` runs until a hint shows,
    // `HintHideTimer` until it hides, `HintLingerTimer` from the pointer
    // leaving the hinted control until the hint goes.
    const QTimer& pauseTimer() const { return pause_; }
    const QTimer& hideTimer() const { return hide_; }
    const QTimer& lingerTimer() const { return linger_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* hinted(QObject* object) const;
    bool showing() const;
    void pointerAt(QWidget* control, const QPoint& globalPos);
    void pointerLeft(QWidget* control);
    void cancel();
    void showHint();
    void hideHint();

    QTimer pause_;
    QTimer hide_;
    QTimer linger_;
    QPointer<QWidget> pending_;
    QPointer<QWidget> shown_;
    QPoint pos_;
    std::unique_ptr<THintWindow> window_;
};

}  // namespace brickcalc
