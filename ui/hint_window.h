// THintWindow: the pop-up that shows a control's hint.
//
// It looks and sits as Qt's own tool tip does (the tool-tip palette and font,
// the style's tool-tip panel and margins, plain text with its line breaks,
// below and right of the pointer and kept on the pointer's screen), but it is
// a window for output only: the window system passes every click and every
// pointer movement through it to whatever lies beneath, and it never takes
// the focus. A hint that covers a control therefore never swallows the click
// meant for that control. On X11 the window's input flag does that; on
// Wayland the window's mask does, as an input region with nothing in it.
//
// Data flow: the hint controller calls `showFor` with the pointer's place,
// the text and the control; the window sizes itself to the text, places itself
// on that control's screen and shows. Hiding it is the controller's business.
#pragma once

#include <QLabel>

class QScreen;

namespace brickcalc {

class THintWindow : public QLabel {
    Q_OBJECT
  public:
    THintWindow();

    // Shows `text` for the pointer at `pointer` (global coordinates) over
    // `control`; a hint already showing takes the new text and place.
    void showFor(const QPoint& pointer, const QString& text, QWidget* control);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitText(QScreen* screen);
    void place(const QPoint& pointer, QScreen* screen);
};

}  // namespace brickcalc
