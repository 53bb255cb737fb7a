// Pop-up hints with the application's timing.
//
// Qt's own tool tips wait about 700 ms and stay for a time that grows with
// the text; the window wants its hints 250 ms after the pointer comes to rest,
// gone after 5000 ms, and at once when the pointer moves from one control to
// another while a hint shows. `THintController` watches the controls it is
// given, suppresses Qt's own tool-tip event for them, and shows each
// control's `toolTip()` itself with the delays `Application` holds at the
// moment (they are read on every hint, so the creation handler's values win).
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace brickcalc {

class THintController : public QObject {
    Q_OBJECT
  public:
    explicit THintController(QObject* parent = nullptr);

    // Watches `control` and its descendants; its hint is its toolTip().
    void watch(QWidget* control);

    // The control whose hint is showing, or null.
    QWidget* shownFor() const { return shown_; }

    // The timers, for the tests: `HintPauseTimer` runs until a hint shows,
    // `HintHideTimer` until it hides.
    const QTimer& pauseTimer() const { return pause_; }
    const QTimer& hideTimer() const { return hide_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* hinted(QObject* object) const;
    void pointerAt(QWidget* control, const QPoint& globalPos);
    void showHint();
    void hideHint();

    QTimer pause_;
    QTimer hide_;
    QPointer<QWidget> pending_;
    QPointer<QWidget> shown_;
    QPoint pos_;
};

}  // namespace brickcalc
