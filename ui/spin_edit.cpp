#include "ui/spin_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>

#include "engine/input.h"

namespace brickcalc {

namespace {

constexpr int kArrowWidth = 15;
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;

// The text part. It only reports to its box what the box has to act on: the
// Up/Down keys and the focus going to another control. Everything else,
// Enter included, is the plain line edit's, so Enter stays unaccepted and
// reaches the window's default button.
class SpinLineEdit final : public QLineEdit {
  public:
    explicit SpinLineEdit(QWidget* parent) : QLineEdit(parent) {}

    std::function<void(int)> onStep;
    std::function<void()> onFocusLeft;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int delta = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
        if (delta != 0) {
            event->accept();
            if (onStep) {
                onStep(delta);
            }
            return;
        }
        QLineEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();
        }
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // A context menu or another application taking over does not take
        // the focus away from the box: it is still there when the user is back.
        if (event->reason() == Qt::PopupFocusReason ||
            event->reason() == Qt::ActiveWindowFocusReason) {
            return;
        }
        if (onFocusLeft) {
            onFocusLeft();
        }
    }
};

// One of the two arrow buttons. Steps when the left button is released over
// it; while the button is held over it, steps again after the delay and then
// at every interval. The repeat clock keeps running while the pointer is off
// the arrow but only steps while it is over it.
class SpinArrow final : public QWidget {
  public:
    SpinArrow(bool up, QWidget* parent) : QWidget(parent), up_(up), repeat_(new QTimer(this)) {
        setObjectName(up ? QStringLiteral("upArrow") : QStringLiteral("downArrow"));
        setFocusPolicy(Qt::NoFocus);
        repeat_->setObjectName(QStringLiteral("repeatTimer"));
        // A precise timer never fires early, so no repeat comes before the delay.
        repeat_->setTimerType(Qt::PreciseTimer);
        QObject::connect(repeat_, &QTimer::timeout, this, [this] { repeat(); });
    }

    std::function<void()> onPress;
    std::function<void()> onStep;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = rect();
        const bool sunken = held_ && over_;
        button.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);

        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = rect().adjusted(3, 2, -3, -2);
        if (sunken) {
            arrow.rect.translate(1, 1);
        }
        style()->drawPrimitive(up_ ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &arrow, &painter, this);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || held_) {
            event->ignore();
            return;
        }
        event->accept();
        if (onPress) {
            onPress();
        }
        // Taking the focus may have run other handlers that disabled or hid us.
        if (!isEnabled() || !isVisible()) {
            return;
        }
        held_ = true;
        over_ = true;
        repeat_->start(kRepeatDelayMs);
        update();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!held_) {
            return;
        }
        const bool over = rect().contains(event->position().toPoint());
        if (over != over_) {
            over_ = over;
            update();
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !held_) {
            event->ignore();
            return;
        }
        const bool over = rect().contains(event->position().toPoint());
        cancel();
        if (over && onStep) {
            onStep();
        }
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && !isEnabled()) {
            cancel();
        } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
            // The release may never come to us once another window is active.
            cancel();
        }
        QWidget::changeEvent(event);
    }

    void hideEvent(QHideEvent* event) override {
        cancel();
        QWidget::hideEvent(event);
    }

  private:
    void repeat() {
        repeat_->setInterval(kRepeatIntervalMs);
        if (held_ && over_ && isEnabled() && onStep) {
            onStep();
        }
    }

    void cancel() {
        repeat_->stop();
        if (held_) {
            held_ = false;
            over_ = false;
            update();
        }
    }

    bool up_;
    QTimer* repeat_;
    bool held_ = false;
    bool over_ = false;
};

}  // namespace

TCSpinEdit::TCSpinEdit(QWidget* parent) : QWidget(parent) {
    auto* edit = new SpinLineEdit(this);
    edit->setObjectName(QStringLiteral("editor"));
    edit->setText(QStringLiteral("0"));
    // A count is typed as any text, of any length; Qt would cut it at 32767.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->onStep = [this](int delta) { stepBy(delta); };
    edit->onFocusLeft = [this] { clampToRange(); };
    edit_ = edit;

    auto* up = new SpinArrow(true, this);
    auto* down = new SpinArrow(false, this);
    // Like any spin box, pressing an arrow puts the keyboard into the box.
    const auto focus_editor = [this] {
        if (edit_->focusPolicy() & Qt::ClickFocus) {
            edit_->setFocus(Qt::MouseFocusReason);
        }
    };
    up->onPress = focus_editor;
    down->onPress = focus_editor;
    up->onStep = [this] { stepUp(); };
    down->onStep = [this] { stepDown(); };
    up_ = up;
    down_ = down;

    setFocusPolicy(edit_->focusPolicy());
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::textChanged, this, &TCSpinEdit::changed);
    layoutChildren();
}

TCSpinEdit::~TCSpinEdit() {
    // Children outlive this part of the object: a focus change while they are
    // torn down must not call back into a box that is half gone.
    auto* edit = static_cast<SpinLineEdit*>(edit_);
    edit->onStep = nullptr;
    edit->onFocusLeft = nullptr;
    for (QWidget* arrow : {up_, down_}) {
        static_cast<SpinArrow*>(arrow)->onPress = nullptr;
        static_cast<SpinArrow*>(arrow)->onStep = nullptr;
    }
    disconnect(edit_, nullptr, this, nullptr);
}

QString TCSpinEdit::text() const {
    return edit_->text();
}

void TCSpinEdit::setText(const QString& text) {
    // The line edit itself stays silent when the text does not change.
    edit_->setText(text);
}

int TCSpinEdit::value() {
    const TSpinReading reading = ReadSpinText(edit_->text().toStdString());
    if (!reading.WholeNumber) {
        setText(QStringLiteral("0"));
        return 0;
    }
    return reading.Value;
}

void TCSpinEdit::setValue(int value) {
    setText(QString::number(value));
}

int TCSpinEdit::minValue() const {
    return min_;
}

int TCSpinEdit::maxValue() const {
    return max_;
}

void TCSpinEdit::setRange(int minValue, int maxValue) {
    std::tie(min_, max_) = std::minmax(minValue, maxValue);
}

void TCSpinEdit::stepUp() {
    stepBy(1);
}

void TCSpinEdit::stepDown() {
    stepBy(-1);
}

void TCSpinEdit::stepBy(int delta) {
    // In 64 bits: a typed 2147483647 must step to the top of the range, not wrap.
    const long long next = static_cast<long long>(value()) + delta;
    setValue(static_cast<int>(std::clamp<long long>(next, min_, max_)));
}

void TCSpinEdit::clampToRange() {
    const int current = value();
    if (current < min_) {
        setValue(min_);
    } else if (current > max_) {
        setValue(max_);
    }
}

QLineEdit* TCSpinEdit::editor() const {
    return edit_;
}

QSize TCSpinEdit::sizeHint() const {
    return {102, 22};
}

QSize TCSpinEdit::minimumSizeHint() const {
    return {kArrowWidth + 16, 16};
}

void TCSpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void TCSpinEdit::layoutChildren() {
    const int w = width();
    const int h = height();
    const int edit_width = std::max(0, w - kArrowWidth);
    const int arrow_width = w - edit_width;
    const int top_height = h / 2;
    edit_->setGeometry(0, 0, edit_width, h);
    up_->setGeometry(edit_width, 0, arrow_width, top_height);
    down_->setGeometry(edit_width, top_height, arrow_width, h - top_height);
}

}  // namespace brickcalc
