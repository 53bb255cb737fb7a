// TLinkLabel: a label that acts as a link.
//
// Drawn as plain blue text, not underlined, with the hand pointer over it;
// a click with the left button (pressed and released over the label) emits
// `clicked`, and so does `click()`.
#pragma once

#include <QLabel>

namespace brickcalc {

class TLinkLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);

    // What a click does, for a press that does not come from the mouse.
    void click();

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace brickcalc
