// A random user of the real window: a seeded sequence of what a person can do
// with the controls, each step checked against what the window must then show.
//
//   seed --TRng--> one action at a time (chosen from what the window shows
//   now) --QTest key and mouse events--> TFormCalc --> observed controls,
//   pane, error boxes, print jobs  <==compared with==>  TExpected
//
// `TExpected` is what the window must hold after every step: the texts of the
// edits and count boxes (typing, presets, the count boxes' reset to "0" and
// their clamping when the focus leaves them), list items, ticks, the pane
// (after a calculation: the engine's lines for what `ReadControls` returns,
// the previous lines kept where the engine does not clear them), the error
// box a command must open, and the jobs each private print queue must get.
// The fold and enabled states of the optional groups and the pictures are
// checked against the controls' own values.
//
// What the session does depends only on the seed and on what the window does
// in answer: no action waits for a clock. Held arrows are driven by handing
// the arrow's repeat timer its events directly, list searches by typing are
// made to start afresh with every key, and error boxes are answered from a
// poll whose timing changes nothing of the outcome.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/window_fixture.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace brickcalc::test {
class TCupsFixture;
}

namespace brickcalc::random {

// splitmix64: small, fast and the same on every compiler and library, unlike
// the standard distributions.
class TRng {
  public:
    explicit TRng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // 0 <= result < n (n > 0).
    int below(int n);
    bool percent(int p) { return below(100) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

  private:
    std::uint64_t state_;
};

// A single-line edit as the model sees it: text, caret and selection.
struct TLineState {
    QString text;
    int cursor = 0;
    int selStart = -1;  // -1: nothing selected
    int selEnd = -1;
};

// The printing side of the session: a private scheduler whose queues come and
// go, and what the window's printer must do with them.
struct TPrintModel {
    bool scheduler = false;    // a private cupsd runs
    QStringList queues;        // existing queues
    QString defaultQueue;      // empty: no default
    QString fixed;             // the queue the window's first print found
    QHash<QString, int> jobs;  // jobs each queue must have received
    int serial = 0;
};

class TRandomUser {
  public:
    // `cups` may be null or not started: then every print meets no printer.
    TRandomUser(test::TWindowFixture& fixture, std::uint64_t seed, test::TCupsFixture* cups);
    ~TRandomUser();

    // Runs one action and checks the window afterwards; false on the first
    // difference, with `failure()` saying what.
    bool step(int number);
    // Checks that every job printed reached its queue.
    bool finish();

    QString failure() const { return failure_; }
    // What the last action did, in words (also while it runs).
    QString lastAction() const { return action_; }
    void setActionListener(std::function<void(const QString&)> listener) {
        onAction_ = std::move(listener);
    }

    // Counters for the log.
    QHash<QString, int> tally() const { return tally_; }

  private:
    struct TGroup {
        QString count, box, total, list, group;
        QStringList dims;
        int openHeight;
    };

    // --- actions ---------------------------------------------------------
    void typeIntoEdit();
    void typeIntoCount();
    void typeAtFocus();
    void clickArrow(bool hold);
    QString randomEnabledList();
    void pickByKey();
    void pickByMouse();
    void pickInPopupByKeys();
    void clickCheckBox();
    void tabAround();
    void pressEnter();
    void clickCalc();
    void keyAtFocus();
    void clickSomething();
    void clickDisabled();
    void print();
    void changeQueues();
    void clickSiteLink();

    // --- driving helpers -------------------------------------------------
    void describe(const QString& what);
    QWidget* focus() const;
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void typeChar(QChar ch);
    void click(QWidget* w, QPoint at = QPoint(-1, -1));
    // Runs `action` answering every error box it opens in the way chosen now.
    void withBoxes(const std::function<void()>& action);
    // Puts the caret of the focused line edit where `mode` says, then edits
    // it with `text` (typed or pasted), in the model too.
    void editFocused(const QString& control, bool isCount, int mode, int backspaces,
                     const QString& text, bool paste);
    void applyToLine(TLineState& line, const std::function<void(TLineState&)>& op, bool isCount);
    void stepCount(const QString& count, int delta);
    void clampCount(const QString& count);

    // What a command must do, predicted before it runs.
    void expectCalculation();
    void expectPrint();

    // --- checks ----------------------------------------------------------
    bool check();
    bool fail(const QString& why);
    bool checkBoxes();
    bool checkGroups();
    bool checkPictures();
    QString describeFocus() const;

    // --- the model -------------------------------------------------------
    bool countOpen(const QString& count) const;
    bool enabledByModel(const QString& control) const;
    const TGroup* groupOfCount(const QString& count) const;
    const TGroup* groupOfBox(const QString& box) const;
    QStringList engineLines(bool* failed, QString* message) const;
    QString randomNumberText();
    QString randomCountText(bool* paste);
    QString longText();

    test::TWindowFixture& f_;
    TRng rng_;
    test::TCupsFixture* cups_;
    TPrintModel printer_;

    QStringList edits_, counts_, lists_, boxes_;
    std::vector<TGroup> groups_;
    QHash<QString, TLineState> lines_;  // edits and count editors
    QHash<QString, int> listIndex_;
    QHash<QString, bool> ticks_;
    QStringList pane_;

    // Per action.
    QString action_;
    QString failure_;
    int expectedCalcs_ = 0, expectedPrints_ = 0;
    int calcs_ = 0, prints_ = 0;
    bool expectBox_ = false;
    QString expectedBoxText_;
    int boxesShown_ = 0;
    QString boxText_, boxTitle_;
    int boxIcon_ = 0;
    QPointer<QWidget> focusAtBox_;
    bool boxFocusKnown_ = false;
    int boxClose_ = 0;  // how the next box is answered
    int siteLinks_ = 0;
    QStringList opened_;
    struct TActivation {
        QString list;
        int index;
    };
    std::vector<TActivation> activations_;
    // Activations the action must cause, in order; `index` -1 means "any".
    std::vector<TActivation> expectedActivations_;
    bool activationsKnown_ = true;
    QPointer<QWidget> tabbedInto_;
    bool pendingCalcCheck_ = false;
    QHash<QString, int> tally_;
    std::function<void(const QString&)> onAction_;
    std::unique_ptr<QObject> listener_;
};

}  // namespace brickcalc::random
