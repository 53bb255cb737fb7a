// TCSpinEdit: the integer spin box of the count rows.
//
// An edit with a pair of arrow buttons (15 px wide) at its right end. Unlike a
// QSpinBox it neither validates nor clamps while typing: the text is whatever
// the user typed, and only `value()` gives it a meaning, by the engine's
// count-reading rule. A text that is not a whole number reads 0 and is
// replaced by "0" at that moment, which is itself a change of the text: the
// `changed` signal fires again, inside whatever handler asked for the value.
// The range is enforced only when the focus leaves the box.
//
// Data flow: keys and the clipboard go straight into the edit, whose every
// text change becomes `changed`. The Up/Down keys and the arrows (a press
// held over an arrow repeats after 400 ms, then every 100 ms; the release
// over it steps once more) go through stepUp()/stepDown(), which read the
// value, move it by one within the range and write it back as decimal text.
// Losing the focus to another control reads the value and writes the nearer
// end of the range when it lies outside.
#pragma once

#include <QWidget>

#include "engine/form_data.h"

class QLineEdit;

namespace brickcalc {

class TCSpinEdit : public QWidget {
    Q_OBJECT
  public:
    explicit TCSpinEdit(QWidget* parent = nullptr);
    ~TCSpinEdit() override;

    QString text() const;
    void setText(const QString& text);  // no signal when the text is unchanged

    // Reads the text by the count rule; resets a text that is not a whole
    // number to "0" (emitting `changed`) and returns 0. Does not clamp.
    int value();
    void setValue(int value);  // writes the decimal text, as given: no clamping

    int minValue() const;
    int maxValue() const;
    // 0..9999 by default. Bounds given the wrong way round are swapped. The
    // text is left alone: the new range applies from the next step or the next
    // time the focus leaves the box.
    void setRange(int minValue, int maxValue);

    // One step of the arrows or the Up/Down keys: from the value read, +/- 1,
    // kept within the range; nothing happens to the text when it would not change.
    void stepUp();
    void stepDown();

    QLineEdit* editor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // Every change of the text: typing, a step, the clamping on focus-out,
    // the reset to "0", and setText with a different text.
    void changed();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void stepBy(int delta);
    void clampToRange();  // when the focus leaves the box
    void layoutChildren();

    QLineEdit* edit_ = nullptr;
    QWidget* up_ = nullptr;
    QWidget* down_ = nullptr;
    int min_ = kCountMinimum;
    int max_ = kCountMaximum;
};

}  // namespace brickcalc
