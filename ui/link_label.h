// TLinkLabel: a label that acts as a link.
//
// Drawn as plain blue text, not underlined, with the hand pointer over it;
// a click with the left button (pressed and released over the label) emits
// `clicked`, and so does `click()`. `address` is what a click opens, computed
// anew whenever it is asked: the window's click handler opens it, and
// assistive technology says it before any click.
#pragma once

#include <QLabel>
#include <functional>
#include <utility>

namespace brickcalc {

class TLinkLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);

    // What a click does, for a press that does not come from the mouse.
    void click();

    // The address a click opens now; empty until `setAddress` is given one.
    QString address() const { return address_ ? address_() : QString(); }
    void setAddress(std::function<QString()> address) { address_ = std::move(address); }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
    std::function<QString()> address_;
};

}  // namespace brickcalc
