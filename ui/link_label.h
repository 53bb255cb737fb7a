// TLinkLabel: a label that acts as a link.
//
// Drawn as plain blue text, not underlined, with the hand pointer over it,
// where blue reads well on the window's background; on a theme where it does
// not (a dark one), in the palette's own link colour, or else its text colour,
// and then underlined: beside labels of the same colour only the underline
// tells it for a link;
// kept whole inside its parent, moved left when the parent narrows;
// a click with the left button (pressed and released over the label) emits
// `clicked`, and so does `click()`. `address` is what a click opens, computed
// anew whenever it is asked: the window's click handler opens it, and
// assistive technology says it before any click.
#pragma once

#include <QLabel>
#include <functional>
#include <utility>

namespace brickcalc {

// The least contrast of the link against the window's background (WCAG's AA
// level for text of the link's size).
inline constexpr double kLinkContrast = 4.5;

// The WCAG 2 contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// The link's colour on `palette`'s window background: the design's blue, or
// the first of the palette's Link and WindowText colours that reads at
// `kLinkContrast`.
QColor LinkColour(const QPalette& palette);
// Whether the link in `colour` is underlined: in any colour but the design's.
bool LinkUnderlined(const QColor& colour);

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
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Recolour();
    void KeepWhole();

    bool pressed_ = false;
    bool recolouring_ = false;
    bool keeping_ = false;
    int placeX_ = -1;  // where the layout put it
    std::function<QString()> address_;
};

}  // namespace brickcalc
