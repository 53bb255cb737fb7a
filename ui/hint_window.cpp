#include "ui/hint_window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolTip>
#include <QWindow>
#include <algorithm>

namespace brickcalc {

namespace {

// Qt places its tool tips below a pointer of the platform's default cursor
// size, 16 device pixels on X11; the hint keeps the place users know.
constexpr int kCursorDevicePixels = 16;

// The screen the pointer is on, among the screens of the control's desktop.
QScreen* ScreenFor(const QPoint& pointer, const QWidget* control) {
    QScreen* guess = control != nullptr ? control->screen() : QGuiApplication::primaryScreen();
    if (guess == nullptr) {
        return nullptr;
    }
    QScreen* exact = guess->virtualSiblingAt(pointer);
    return exact != nullptr ? exact : guess;
}

// Qt's Wayland layer of Qt 6.4 gives a window flagged transparent for input
// no input region, so the compositor hands the hint every click over it. A
// window's mask is its input region there (and nothing else: the surface is
// drawn whole), and an input region that lies wholly outside the surface
// leaves none of it to take input. The X11 layer would cut the window's
// shape to the mask instead, and it needs none: the flag works there.
bool MaskIsInputRegion() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

const QRegion& NoInput() {
    static const QRegion outside(-1, -1, 1, 1);
    return outside;
}

}  // namespace

// Output only: the window system gives every click and pointer movement over
// the hint to the window beneath it. Stay-on-top is asked for from the start
// because Qt's X11 layer adds it to every tool tip anyway, and a window whose
// flags lacked it is made anew at its first showing, without the transparency.
THintWindow::THintWindow()
    : QLabel(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::BypassGraphicsProxyWidget |
                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("HintWindow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    ensurePolished();
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setFrameStyle(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft);
    setIndent(1);
    // A hint is text as it stands: a "<" in it is a "<", and "\n" breaks the line.
    setTextFormat(Qt::PlainText);
    setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) / 255.0);
    if (MaskIsInputRegion()) {
        // The window's handle keeps the mask across hidings, and the Wayland
        // layer sets it again on every new surface, that is, at every showing.
        winId();
        windowHandle()->setMask(NoInput());
    }
}

void THintWindow::showFor(const QPoint& pointer, const QString& text, QWidget* control) {
    QScreen* screen = ScreenFor(pointer, control);
    if (screen != nullptr) {
        setScreen(screen);
    }
    // The tool-tip look may have changed with the desktop's theme since the last hint.
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setText(text);
    fitText(screen);
    const bool shown = isVisible();
    const QPoint shownAt = pos();
    QWindow* parent = control != nullptr ? control->window()->windowHandle() : nullptr;
    const bool newParent = MaskIsInputRegion() && windowHandle()->transientParent() != parent;
    place(pointer, screen);
    // Qt 6.4's Wayland layer neither moves a popup once it is mapped nor
    // hands it to another parent surface: a hint that must stand elsewhere
    // is taken down and shown anew, a new popup at the new place. X11 moves
    // the window as it is.
    if (shown && MaskIsInputRegion() && (pos() != shownAt || newParent)) {
        hide();
    }
    if (newParent) {
        windowHandle()->setTransientParent(parent);
    }
    show();
}

void THintWindow::fitText(QScreen* screen) {
    // Lines stay whole unless the longest is wider than the screen.
    setWordWrap(false);
    QSize size = sizeHint();
    if (screen != nullptr && size.width() > screen->geometry().width()) {
        setWordWrap(true);
        size = sizeHint();
    }
    // One pixel more than the text asks for, as Qt's tool tips have, and one
    // more in height for fonts whose descent would otherwise touch the frame.
    const QFontMetrics metrics(font());
    const int extraHeight = metrics.descent() == 2 && metrics.ascent() >= 11 ? 1 : 0;
    resize(size + QSize(1, extraHeight));
}

void THintWindow::place(const QPoint& pointer, QScreen* screen) {
    if (screen == nullptr) {
        move(pointer);
        return;
    }
    const int cursor = qRound(kCursorDevicePixels / screen->devicePixelRatio());
    // Below the pointer's arrow; beside it when the cursor is huge next to the hint.
    QPoint at = pointer + (cursor > 2 * height() ? QPoint(cursor / 2, 0) : QPoint(2, cursor));
    const QRect area = screen->geometry();
    // Where it would leave the screen, it goes to the other side of the pointer...
    if (at.x() + width() > area.right() + 1) {
        at.rx() -= 4 + width();
    }
    if (at.y() + height() > area.bottom() + 1) {
        at.ry() -= 24 + height();
    }
    // ...and is then pushed onto the screen: its left and bottom edges win
    // when it is larger than the screen.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - width())));
    at.setY(std::min(std::max(at.y(), area.top()), area.bottom() + 1 - height()));
    move(at);
}

void THintWindow::paintEvent(QPaintEvent* event) {
    QStylePainter painter(this);
    QStyleOptionFrame panel;
    panel.initFrom(this);
    painter.drawPrimitive(QStyle::PE_PanelTipLabel, panel);
    painter.end();
    QLabel::paintEvent(event);
}

void THintWindow::resizeEvent(QResizeEvent* event) {
    // Styles with rounded tool tips cut the window to their shape; on Wayland
    // the mask keeps the hint out of the input instead.
    QStyleHintReturnMask shape;
    QStyleOption option;
    option.initFrom(this);
    if (!MaskIsInputRegion() &&
        style()->styleHint(QStyle::SH_ToolTip_Mask, &option, this, &shape)) {
        setMask(shape.region);
    }
    QLabel::resizeEvent(event);
}

}  // namespace brickcalc
