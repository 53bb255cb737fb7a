#include "ui/link_label.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

namespace brickcalc {

namespace {

// x^2.4 for x in (0, 1], to within a few units in the last place, without
// the maths library's pow: the label is coloured before the first paint, and
// the first pow of a process maps pages of that library's tables, some
// 190 KiB of resident memory at every start for four numbers. y = x^0.4 is
// the root of y^5 = x^2, found by Newton's method from 1: the function is
// convex there, so every step stays above the root and falls towards it, and
// the first step that does not fall has reached it.
double Power2_4(double x) {
    const double square = x * x;
    double y = 1.0;
    for (;;) {
        const double y2 = y * y;
        const double next = (4.0 * y + square / (y2 * y2)) / 5.0;
        if (!(next < y)) {
            break;
        }
        y = next;
    }
    return square * y;
}

// The relative luminance of sRGB colours, as WCAG 2 reckons it.
double Luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : Power2_4((c + 0.055) / 1.055);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LinkColour(const QPalette& palette) {
    const QColor background = palette.color(QPalette::Window);
    for (const QColor& colour :
         {QColor(Qt::blue), palette.color(QPalette::Link), palette.color(QPalette::WindowText)}) {
        if (ContrastRatio(colour, background) >= kLinkContrast) {
            return colour;
        }
    }
    // A palette whose own text falls short: whichever of black and white reads better.
    return ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background)
               ? QColor(Qt::black)
               : QColor(Qt::white);
}

bool LinkUnderlined(const QColor& colour) {
    return colour != QColor(Qt::blue);
}

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    Recolour();
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

// A link cut short cannot be read, nor trusted: when its parent narrows (a
// scroll bar comes into the column), the link moves left just far enough to
// stay whole, and goes back to its own place when there is room again.
bool TLinkLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        KeepWhole();
    }
    // A theme's new text colour changes nothing of the label's own palette,
    // which holds a text colour of its own: only the parent hears of it.
    if (watched == parentWidget() && event->type() == QEvent::PaletteChange) {
        Recolour();
    }
    return QLabel::eventFilter(watched, event);
}

void TLinkLabel::moveEvent(QMoveEvent* event) {
    QLabel::moveEvent(event);
    if (!keeping_) {
        placeX_ = x();
        KeepWhole();
    }
}

void TLinkLabel::KeepWhole() {
    const QWidget* parent = parentWidget();
    if (parent == nullptr || placeX_ < 0) {
        return;
    }
    const int x = std::max(0, std::min(placeX_, parent->width() - width()));
    if (x != this->x()) {
        keeping_ = true;
        move(x, y());
        keeping_ = false;
    }
}

void TLinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !recolouring_) {
        Recolour();
    }
}

// The window's background comes from the parent's (so the theme's) palette,
// which can change at any time: the colour is chosen again each time, from
// the parent's colours rather than the label's own, whose text colour is
// the one chosen the time before.
void TLinkLabel::Recolour() {
    QPalette p = palette();
    const QColor colour =
        LinkColour(parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette());
    if (p.color(QPalette::WindowText) != colour ||
        !p.isBrushSet(QPalette::Active, QPalette::WindowText)) {
        p.setColor(QPalette::WindowText, colour);
        recolouring_ = true;
        setPalette(p);
        recolouring_ = false;
    }
    const bool underline = LinkUnderlined(colour);
    if (font().underline() != underline) {
        // Only the underline is the label's own: face and size still come
        // from the window, and without the underline nothing does.
        QFont own;
        if (underline) {
            own.setUnderline(true);
        }
        setFont(own);
    }
}

void TLinkLabel::click() {
    emit clicked();
}

void TLinkLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        emit clicked();
    }
}

}  // namespace brickcalc
