/*
 * Lays out its children by hand: stacked children go one below the other from the top margin, a
 * fill child covers the inside of the margins, and a vertical bar's value is the offset subtracted
 * from every stacked child's top. Every change (margins, added children, the box's resize, a
 * stacked child's height change, the bar moving) ends in `updateLayout`. The `layingOut_` flag
 * keeps that method from re-entering, since its own geometry calls raise the very events that call
 * it.
 */
#include "ui/scroll_box.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace brickcalc {

TScrollBox::TScrollBox(QWidget* parent)
    : QWidget(parent), bar_(new QScrollBar(Qt::Vertical, this)) {
    bar_->setObjectName(QStringLiteral("VerticalScrollBar"));
    bar_->hide();
    bar_->setSingleStep(8);
    // Scrolling moves the children themselves: each new bar value re-runs the layout with that
    // value as the offset.
    connect(bar_, &QScrollBar::valueChanged, this, &TScrollBox::updateLayout);
}

void TScrollBox::setMargins(const QMargins& margins) {
    margins_ = margins;
    updateLayout();
}

void TScrollBox::addStacked(QWidget* child) {
    stack_.push_back(child);
    // The box watches the child's resizes through `eventFilter`, so a height change moves the
    // children below it.
    child->installEventFilter(this);
    updateLayout();
}

void TScrollBox::setFill(QWidget* child) {
    fill_ = child;
    updateLayout();
}

int TScrollBox::stackHeight() const {
    int h = margins_.top();
    for (const QWidget* w : stack_) {
        h += w->height();
    }
    return h;
}

void TScrollBox::ensureVisible(QWidget* child) {
    if (!bar_->isVisible() || !isAncestorOf(child)) {
        return;
    }
    const QRect r(child->mapTo(this, QPoint(0, 0)), child->size());
    if (r.top() < 0) {
        // For a child whose top is at -20 with a top margin of 8, the value drops by 28, and the
        // child lands at the margin.
        bar_->setValue(bar_->value() + r.top() - margins_.top());
    } else if (r.bottom() >= height()) {
        bar_->setValue(bar_->value() + r.bottom() - height() + 1 + margins_.bottom());
    }
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event) {
    // A stacked child that changes height moves everything below it.
    if (event->type() == QEvent::Resize && !layingOut_) {
        const auto* e = static_cast<QResizeEvent*>(event);
        if (e->size().height() != e->oldSize().height()) {
            updateLayout();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TScrollBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayout();
}

void TScrollBox::wheelEvent(QWheelEvent* event) {
    if (bar_->isVisible()) {
        // A wheel notch is 120 units, so one notch towards the user (-120) adds 1 * 8 * 3 = 24
        // pixels; a delta smaller than 120 divides to 0 and moves nothing.
        bar_->setValue(bar_->value() - event->angleDelta().y() / 120 * bar_->singleStep() * 3);
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

void TScrollBox::updateLayout() {
    if (layingOut_) {
        return;
    }
    // Setting a stacked child's geometry sends it a Resize that reaches `eventFilter`, and
    // `setRange` can change the bar's value and emit `valueChanged`; both would call back in here.
    layingOut_ = true;
    const int content = stackHeight() + margins_.bottom();
    const bool needBar = !stack_.empty() && content > height();
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar_);
    if (needBar) {
        // With content 500 and height 300 the range is 0..200; `setRange` pulls a value left over
        // from a taller stack back into it.
        bar_->setRange(0, content - height());
        bar_->setPageStep(height());
        bar_->setGeometry(width() - barWidth, 0, barWidth, height());
        bar_->show();
        bar_->raise();
    } else {
        bar_->hide();
        // Hidden, the bar's value is forced to 0, so the next time it shows the content starts at
        // the top.
        bar_->setRange(0, 0);  // back to the top
    }
    const int offset = needBar ? bar_->value() : 0;
    const int innerWidth =
        std::max(0, width() - margins_.left() - margins_.right() - (needBar ? barWidth : 0));
    // Stacked children keep their own heights; only their place and width are set.
    int y = margins_.top() - offset;
    for (QWidget* w : stack_) {
        w->setGeometry(margins_.left(), y, innerWidth, w->height());
        y += w->height();
    }
    if (fill_ != nullptr) {
        // The fill child ignores the bar and the offset.
        fill_->setGeometry(contentsRect().marginsRemoved(margins_));
    }
    layingOut_ = false;
}

}  // namespace brickcalc
