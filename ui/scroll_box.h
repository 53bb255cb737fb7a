// TScrollBox: a borderless box that docks its children.
//
// Children added with `addStacked` are docked to the top one below the other,
// without gaps, starting at the top margin and spanning the inner width; when
// one of them changes height, the ones below move with it. A child given to
// `setFill` fills the box inside its margins. When the stack is taller than
// the box a vertical scroll bar appears at the right edge, the stacked
// children narrow by its width and the content scrolls; when it fits again
// the bar goes away and the content returns to the top. There is never a
// horizontal bar.
//
// Unlike a QScrollArea the children are the box's own, so each control's
// parent is the box itself, and positions are those of the layout.
#pragma once

#include <QMargins>
#include <QWidget>
#include <vector>

class QScrollBar;

namespace brickcalc {

class TScrollBox : public QWidget {
    Q_OBJECT
  public:
    explicit TScrollBox(QWidget* parent = nullptr);

    void setMargins(const QMargins& margins);
    void addStacked(QWidget* child);
    void setFill(QWidget* child);

    QScrollBar* verticalBar() const { return bar_; }
    // Height of the stack, from the top margin to the last child's bottom.
    int stackHeight() const;

    // Scrolls so that `child` (any descendant) is in view.
    void ensureVisible(QWidget* child);

    // Lays the children out again; a height set while the box is hidden is
    // only reported when it is shown, so whoever sets one calls this.
    void updateLayout();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QMargins margins_;
    std::vector<QWidget*> stack_;
    QWidget* fill_ = nullptr;
    QScrollBar* bar_ = nullptr;
    bool layingOut_ = false;
};

}  // namespace brickcalc
