/*
 * Drives the calculator window as a seeded, scripted user and checks it against a model of what
 * each action should do. The constructor copies the window's starting state into the model,
 * watches focus changes and list picks, and counts button clicks and opened links. Each step()
 * clears the step's expectations, runs one action picked by weight, and has that action update the
 * model and record the calculations, prints, picks and error box it expects. check() then compares
 * texts, ticks, list items, group layout, pictures, command counts, pane lines and error boxes
 * with the model. finish() waits until every print queue the model still holds has received its
 * jobs.
 */
#include "tests/random/random_user.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>
#include <algorithm>
#include <exception>

#include "engine/estimate.h"
#include "tests/print/cups_fixture.h"
#include "tests/support/form_golden.h"
#include "ui/error_box.h"
#include "ui/layout_table.h"
#include "ui/spin_edit.h"
#include "ui/utf8_text.h"

namespace brickcalc::random {

namespace {

// Limits of a count box's value, used both when an arrow or key steps it and when the focus leaves
// it; 9999 + 1 stays 9999, 0 - 1 stays 0.
constexpr int kCountMin = 0;
constexpr int kCountMax = 9999;
// Height that checkGroups expects of a group box whose count reads zero or no number.
constexpr int kFolded = 42;

// The two refusals the printing code can give, wrapped by ErrorBoxText in expectPrint into the
// error box the step must see; the print tests assert the same texts.
const QString kNoDefault = QStringLiteral("There is no default printer currently selected");
const QString kNotValid = QStringLiteral("Printer selected is not valid");

// Every count rule of the model goes through ReadSpinText, which is given the text as UTF-8, so
// the model and the window read counts the same way.
TSpinReading Reading(const QString& text) {
    return ReadSpinText(text.toStdString());
}

// Keeps long texts readable in the log.
QString Shown(const QString& text) {
    // Only texts longer than 40 characters are cut: a 50-character text shows its first 20, "(50
    // chars)" and its last 12.
    QString s = text;
    if (s.size() > 40) {
        s = s.left(20) + QStringLiteral("…(%1 chars)…").arg(text.size()) + s.right(12);
    }
    // The quotes make an empty text visible in failure messages.
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Three rounds, so events posted while earlier ones were handled are delivered before the step's
// checks run.
void Flush() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The offscreen platform has no window manager: a drop-down that closes
// leaves itself the active window. A desktop hands activation back to the
// window, and so does this.
void AfterPopup(QWidget* form) {
    // The active window is fixed only once no pop-up is left, otherwise the drop-down would be
    // pushed aside while still open.
    Flush();
    if (QApplication::activePopupWidget() == nullptr && QApplication::activeWindow() != form) {
        form->activateWindow();
        Flush();
    }
}

// Sees focus changes of the edits and count editors before they do: the
// model applies the clamp of a count box and the selection rules at the
// moment the focus moves, whatever the window does in answer.
class TFocusWatch : public QObject {
  public:
    // Set by the constructor; the filter does nothing while it is empty.
    std::function<void(QObject*, QFocusEvent*, bool in)> onFocus;
    // Called for every event of the edits and count editors it is installed on, and passes on only
    // focus in and focus out.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && onFocus) {
            onFocus(watched, static_cast<QFocusEvent*>(event), event->type() == QEvent::FocusIn);
        }
        // Returning false lets the control handle the focus event itself after the model has seen
        // it.
        return false;
    }
};

// Receives what the site link asks the desktop to open.
class TUrlSink : public QObject {
    Q_OBJECT
  public:
    // Filled in by the constructor, which appends each address to opened_.
    std::function<void(const QUrl&)> onOpen;
  public slots:
    // QDesktopServices calls the handler's slot by its name, "open", so this must stay a slot of a
    // Q_OBJECT class.
    void open(const QUrl& url) {
        if (onOpen) {
            onOpen(url);
        }
    }
};

}  // namespace

// --- TRng ---------------------------------------------------------------------

std::uint64_t TRng::next() {
    // The state moves on by a fixed increment on every call, and the value is then scrambled by
    // shifts, exclusive ors and multiplications, so one seed always gives the same sequence of
    // actions and a failing run can be replayed.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Maps the next value into 0..n-1 by remainder, e.g. below(4) gives 0, 1, 2 or 3; n must be
// positive.
int TRng::below(int n) {
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

// --- set-up -------------------------------------------------------------------

TRandomUser::TRandomUser(test::TWindowFixture& fixture, std::uint64_t seed,
                         test::TCupsFixture* cups)
    : f_(fixture), rng_(seed), cups_(cups) {
    // Without a scheduler fixture, changeQueues leaves the queues alone and finish waits for
    // nothing.
    printer_.scheduler = cups != nullptr;
    // Sorts the window's controls by kind into the four name lists that actions pick from and
    // check() walks; controls of any other kind are not modelled.
    for (const TControlRow& row : FormLayout()) {
        const QString name = FromUtf8(row.name);
        switch (row.kind) {
            case TControlKind::Edit:
                edits_ << name;
                break;
            case TControlKind::SpinEdit:
                counts_ << name;
                break;
            case TControlKind::ComboBox:
                lists_ << name;
                break;
            case TControlKind::CheckBox:
                boxes_ << name;
                break;
            default:
                break;
        }
    }
    // The three optional groups with their count box, total-area box, total edit, list, group box,
    // size edits, and the height checkGroups expects of the open group box. The front group has no
    // list, which is why its list name is empty and checkGroups skips it.
    groups_ = {
        {"CSpinEdit_FrontCount",
         "CheckBox_FrontS",
         "Edit_FrontS",
         "",
         "GroupBox_Front",
         {"Edit_FrontWidth", "Edit_FrontLong"},
         125},
        {"CSpinEdit_WindowCount",
         "CheckBox_WindowS",
         "Edit_WindowS",
         "ComboBox_Window",
         "GroupBox_Window",
         {"Edit_WindowHeight", "Edit_WindowWidth"},
         152},
        {"CSpinEdit_DoorCount",
         "CheckBox_DoorS",
         "Edit_DoorS",
         "ComboBox_Door",
         "GroupBox_Door",
         {"Edit_DoorHeight", "Edit_DoorWidth"},
         152},
    };

    // The model starts from what the window shows first.
    for (const QString& e : edits_) {
        // Later comparisons are against these starting values, so the model only has to follow
        // changes.
        lines_[e].text = f_.edit(e.toLatin1())->text();
    }
    for (const QString& c : counts_) {
        // Count boxes are read through their spin control's text, the same text check() compares
        // later.
        lines_[c].text = f_.spin(c.toLatin1())->text();
    }
    for (const QString& l : lists_) {
        // List items and ticks likewise start from what the window shows.
        listIndex_[l] = f_.get<QComboBox>(l.toLatin1())->currentIndex();
    }
    for (const QString& b : boxes_) {
        ticks_[b] = f_.get<QCheckBox>(b.toLatin1())->isChecked();
    }
    // The pane lines become the baseline that a later calculation's expected report is built on.
    pane_ = f_.lines();

    // A list search by typing starts afresh with every key, however fast
    // the keys come: otherwise what a letter picks depends on the clock.
    QApplication::setKeyboardInputInterval(-1);

    // listener_ owns the watcher; the connections below use it as their context, so they end when
    // it is destroyed.
    auto* listener = new TFocusWatch;
    listener_.reset(listener);
    // A count box's inner line edit is named "editor", so its focus events are filed under the
    // spin control's name, the key of lines_.
    listener->onFocus = [this](QObject* watched, QFocusEvent* event, bool in) {
        const QString name = watched->objectName() == QLatin1String("editor")
                                 ? watched->parent()->objectName()
                                 : watched->objectName();
        // Only edits and count boxes have a line state; other watched objects are ignored.
        if (!lines_.contains(name)) {
            return;
        }
        TLineState& line = lines_[name];
        // Focus coming in by mouse or any reason other than Tab or Shift+Tab leaves the modelled
        // cursor and selection as they were.
        if (in) {
            if (event->reason() == Qt::TabFocusReason ||
                event->reason() == Qt::BacktabFocusReason) {
                // Entering an edit with the keyboard selects its whole text.
                line.selStart = 0;
                line.selEnd = static_cast<int>(line.text.size());
                line.cursor = line.selEnd;
            }
            // Nothing is clamped on focus in, only when the focus leaves.
            return;
        }
        // The focus leaves for another control of the window (not for a
        // pop-up, an error box or another application).
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || now->window() != &f_.form()) {
            return;
        }
        // Leaving a control drops its selection, and a count box is then clamped to 0..9999 or
        // reset to "0".
        line.selStart = line.selEnd = -1;
        if (counts_.contains(name)) {
            clampCount(name);
        }
    };
    // Edits are watched directly; count boxes through their inner editor, which is what actually
    // receives the focus.
    for (const QString& name : edits_) {
        f_.edit(name.toLatin1())->installEventFilter(listener);
    }
    for (const QString& name : counts_) {
        f_.spin(name.toLatin1())->editor()->installEventFilter(listener);
    }

    // activated is emitted for picks by the user, so each pick is logged here and compared in
    // check() with what the action expected, in order.
    for (const QString& name : lists_) {
        auto* list = f_.get<QComboBox>(name.toLatin1());
        QObject::connect(list, &QComboBox::activated, listener, [this, name](int index) {
            // Recorded even when the same item is picked again, as the handler runs for that too.
            activations_.push_back({name, index});
            listIndex_[name] = index;
            // The handler writes the preset's texts.
            const auto set = [this](const char* edit, std::string_view text) {
                // A preset text replaces the whole edit, leaving the cursor at its end and no
                // selection, as typing into it afterwards would find it.
                TLineState& line = lines_[QString::fromLatin1(edit)];
                line.text = FromUtf8(text);
                line.cursor = static_cast<int>(line.text.size());
                line.selStart = line.selEnd = -1;
            };
            // Each preset entry whose item matches the picked index writes its edits; an index
            // with no preset entry leaves the edits as they are.
            if (name == QLatin1String("ComboBox_Brick")) {
                for (const golden::TBrickPreset& p : golden::kBrickPresets) {
                    if (p.item == index) {
                        set("Edit_BrickLong", p.length);
                        set("Edit_BrickWidth", p.width);
                        set("Edit_BrickHeight", p.height);
                        set("Edit_BrickWeight", p.weight);
                    }
                }
            } else if (name == QLatin1String("ComboBox_Window")) {
                for (const golden::TWindowPreset& p : golden::kWindowPresets) {
                    if (p.item == index) {
                        set("Edit_WindowWidth", p.width);
                        set("Edit_WindowHeight", p.height);
                    }
                }
            } else if (name == QLatin1String("ComboBox_Door")) {
                for (const golden::TDoorPreset& p : golden::kDoorPresets) {
                    if (p.item == index) {
                        set("Edit_DoorHeight", p.height);
                        set("Edit_DoorWidth", p.width);
                    }
                }
            }
        });
    }
    // Counts clicked signals, which come from mouse, Enter and Space alike; step() resets the
    // counters and check() compares them with the expected numbers.
    QObject::connect(f_.get<QPushButton>("ButtonCalc"), &QPushButton::clicked, listener,
                     [this] { ++calcs_; });
    QObject::connect(f_.get<QPushButton>("ButtonPrint"), &QPushButton::clicked, listener,
                     [this] { ++prints_; });

    // Parented to the watcher, so it goes away together with it.
    auto* sink = new TUrlSink;
    sink->setParent(listener);
    sink->onOpen = [this](const QUrl& url) { opened_ << url.toString(QUrl::FullyEncoded); };
    // Catches every http address the window opens, so clicking the site link opens nothing outside
    // the test.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), sink, "open");
}

TRandomUser::~TRandomUser() {
    // Removes the handler so no later open of an http address is sent to the sink, which goes away
    // with the watcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

// --- one step -----------------------------------------------------------------

bool TRandomUser::step(int number) {
    // Each step starts from clean per-step expectations; the model state itself carries over.
    Q_UNUSED(number);
    failure_.clear();
    action_.clear();
    expectedCalcs_ = expectedPrints_ = calcs_ = prints_ = 0;
    expectBox_ = false;
    expectedBoxText_.clear();
    boxesShown_ = 0;
    boxFocusKnown_ = false;
    focusAtBox_ = nullptr;
    activations_.clear();
    expectedActivations_.clear();
    activationsKnown_ = true;
    pendingCalcCheck_ = false;
    siteLinks_ = 0;
    opened_.clear();
    // How withBoxes will close each error box this step: 0 clicks OK, 1 presses Return, 2 Escape,
    // 3 Space on OK.
    boxClose_ = rng_.below(4);
    // Where the previous step's Tab landed is kept only for this step, and only "type at the
    // focus" sees it.
    QPointer<QWidget> tabbed = tabbedInto_;
    tabbedInto_ = nullptr;

    // An action with its name for the log and tally and a weight for the draw.
    struct TChoice {
        const char* name;
        int weight;
        std::function<void()> run;
    };
    // The weights add up to 100, so each weight is the chance in percent of that action.
    const std::vector<TChoice> choices = {
        {"type into an edit", 22, [this] { typeIntoEdit(); }},
        {"type into a count box", 9, [this] { typeIntoCount(); }},
        {"type at the focus", 6,
         [this, tabbed] {
             // Restored just for this action, so typeAtFocus can tell whether the edit was entered
             // by Tab.
             tabbedInto_ = tabbed;
             typeAtFocus();
             tabbedInto_ = nullptr;
         }},
        {"click an arrow", 6, [this] { clickArrow(false); }},
        {"hold an arrow", 3, [this] { clickArrow(true); }},
        {"pick by key", 6, [this] { pickByKey(); }},
        {"pick with the mouse", 4, [this] { pickByMouse(); }},
        {"pick in the drop-down by keys", 2, [this] { pickInPopupByKeys(); }},
        {"click a total-area box", 5, [this] { clickCheckBox(); }},
        {"Tab around", 7, [this] { tabAround(); }},
        {"Enter", 8, [this] { pressEnter(); }},
        {"click Расчитать", 9, [this] { clickCalc(); }},
        {"a key at the focus", 5, [this] { keyAtFocus(); }},
        {"click elsewhere", 3, [this] { clickSomething(); }},
        {"click a disabled control", 1, [this] { clickDisabled(); }},
        {"click Печать", 2, [this] { print(); }},
        {"change the print queues", 1, [this] { changeQueues(); }},
        {"click the site link", 1, [this] { clickSiteLink(); }},
    };
    // Sums the weights so the draw covers every action.
    int total = 0;
    for (const TChoice& c : choices) {
        total += c.weight;
    }
    // Walks the list, subtracting each weight until the roll falls inside one: a roll of 35 passes
    // "type into an edit" (35 - 22 = 13) and "type into a count box" (13 - 9 = 4), and 4 < 6 picks
    // "type at the focus".
    int roll = rng_.below(total);
    for (const TChoice& c : choices) {
        if (roll < c.weight) {
            ++tally_[QStringLiteral("action: ") + QString::fromUtf8(c.name)];
            c.run();
            break;
        }
        roll -= c.weight;
    }
    // Lets queued events finish before check() compares the window with the model.
    Flush();
    return check();
}

void TRandomUser::describe(const QString& what) {
    // Steps can describe several parts, joined by "; ", so the log shows the whole action.
    action_ = action_.isEmpty() ? what : action_ + QStringLiteral("; ") + what;
    if (onAction_) {
        // The callback gets the text so far after each part, so a crash mid-action still shows
        // what was being done.
        onAction_(action_);
    }
}

QWidget* TRandomUser::focus() const {
    return QApplication::focusWidget();
}

void TRandomUser::key(Qt::Key k, Qt::KeyboardModifiers mods) {
    // With no focus, keys go to the window itself.
    QWidget* target = focus();
    if (target == nullptr) {
        target = &f_.form();
    }
    QTest::keyClick(target, k, mods);
}

void TRandomUser::typeChar(QChar ch) {
    QWidget* target = focus();
    if (target == nullptr) {
        target = &f_.form();
    }
    // Printable ASCII from 32 up goes as a key press; anything else, such as a Cyrillic letter, is
    // sent as an event carrying only its text.
    if (ch.unicode() < 128 && ch.unicode() >= 32) {
        QTest::keyClick(target, static_cast<char>(ch.unicode()));
    } else {
        // As an input method delivers a letter the keyboard has no key for.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void TRandomUser::click(QWidget* w, QPoint at) {
    // An x below zero stands for the centre of the widget.
    if (at.x() < 0) {
        at = w->rect().center();
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

void TRandomUser::withBoxes(const std::function<void()>& action) {
    // A message box's exec runs its own event loop, where this timer keeps firing every 2 ms, so
    // boxes are answered while action() still waits for them.
    QTimer poll;
    poll.setInterval(2);
    // The box answered last; seeing it again means the chosen way of closing failed.
    QPointer<QMessageBox> last;
    QObject::connect(&poll, &QTimer::timeout, [this, &last] {
        // Only message boxes are answered; any other modal widget stays open and check() reports
        // it.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        if (box == last) {
            // The chosen way did not close it: a second look answers with OK.
            if (failure_.isEmpty()) {
                failure_ = QStringLiteral("the error box did not close by way %1").arg(boxClose_);
            }
            // The fallback closes the box so the test is not stuck inside exec.
            box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click()
                                                    : box->reject();
            return;
        }
        last = box;
        // Counted for checkBoxes, which expects at most one box per step.
        ++boxesShown_;
        // Only the first box's text, title, icon and the focus at that moment are kept for
        // checkBoxes.
        if (boxesShown_ == 1) {
            boxText_ = box->text();
            boxTitle_ = box->windowTitle();
            boxIcon_ = box->icon();
            // The form's focus widget while the box is up is where checkBoxes expects the focus to
            // return.
            focusAtBox_ = f_.form().focusWidget();
            boxFocusKnown_ = true;
            if (box->standardButtons() != QMessageBox::Ok && failure_.isEmpty()) {
                failure_ = QStringLiteral("the error box has other buttons than OK");
            }
        }
        switch (boxClose_) {
            case 0:
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                break;
            case 1:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case 2:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            default:
                QTest::keyClick(box->button(QMessageBox::Ok), Qt::Key_Space);
                break;
        }
    });
    poll.start();
    // The action runs while the poll is on; boxes opened by it are answered within its nested
    // loops.
    action();
    poll.stop();
}

// --- the model's editing rules ------------------------------------------------

void TRandomUser::applyToLine(TLineState& line, const std::function<void(TLineState&)>& op,
                              bool isCount) {
    // Only a change of text counts: an operation that leaves the text as it was does not trigger
    // the reset.
    const QString before = line.text;
    op(line);
    // Every change of a count box's text is read by its handler, and a text
    // that is not a whole number becomes "0" at once.
    if (isCount && line.text != before && !Reading(line.text).WholeNumber) {
        // The reset text "0" gets its cursor after the digit, so later typed characters follow it.
        line.text = QStringLiteral("0");
        line.cursor = 1;
        line.selStart = line.selEnd = -1;
    }
}

namespace {

void Insert(TLineState& l, const QString& s) {
    // A selection is replaced: its text goes, and the insertion happens at its start.
    if (l.selStart >= 0) {
        l.text.remove(l.selStart, l.selEnd - l.selStart);
        l.cursor = l.selStart;
        l.selStart = l.selEnd = -1;
    }
    // Keeps the cursor inside the text, as a stale cursor from an older text could point past its
    // end.
    l.cursor = std::clamp(l.cursor, 0, static_cast<int>(l.text.size()));
    // E.g. "123" with 1..2 selected and "9" inserted becomes "13", then "193" with the cursor at
    // 2.
    l.text.insert(l.cursor, s);
    l.cursor += static_cast<int>(s.size());
}

void Backspace(TLineState& l) {
    // Backspace on a selection only deletes it; otherwise one character before the cursor goes,
    // and at the start nothing happens ("123" with the cursor at 3 gives "12", cursor 2).
    if (l.selStart >= 0) {
        l.text.remove(l.selStart, l.selEnd - l.selStart);
        l.cursor = l.selStart;
        l.selStart = l.selEnd = -1;
    } else if (l.cursor > 0) {
        l.text.remove(l.cursor - 1, 1);
        --l.cursor;
    }
}

}  // namespace

// Edits the control that has the focus and updates its line state key by key in the same order, so
// both must agree after every key. mode selects how the cursor is placed first (0 select all, 1
// End, 2 Home, 3 keep what Tab selected).
void TRandomUser::editFocused(const QString& control, bool isCount, int mode, int backspaces,
                              const QString& text, bool paste) {
    TLineState& line = lines_[control];
    static const char* const kModes[] = {"select all", "end", "home", "as entered"};
    describe(QStringLiteral("%1, %2 backspaces, %3 %4")
                 .arg(QLatin1String(kModes[mode]))
                 .arg(backspaces)
                 .arg(paste ? QStringLiteral("paste") : QStringLiteral("type"))
                 .arg(Shown(text)));
    switch (mode) {
        case 0:
            // Ctrl+A selects the whole text, as the model records.
            key(Qt::Key_A, Qt::ControlModifier);
            line.selStart = 0;
            line.selEnd = static_cast<int>(line.text.size());
            line.cursor = line.selEnd;
            break;
        case 1:
            key(Qt::Key_End);
            line.selStart = line.selEnd = -1;
            line.cursor = static_cast<int>(line.text.size());
            break;
        case 2:
            key(Qt::Key_Home);
            line.selStart = line.selEnd = -1;
            line.cursor = 0;
            break;
        default:
            // Only typeAtFocus chooses mode 3, and only when Tab brought the focus here.
            break;  // the selection that entering with Tab made
    }
    for (int i = 0; i < backspaces; ++i) {
        key(Qt::Key_Backspace);
        // Each backspace is checked separately, so a count box may reset to "0" before the typing
        // starts.
        applyToLine(line, Backspace, isCount);
    }
    if (paste) {
        // The text reaches the window only through the clipboard and Ctrl+V.
        QApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
        // Pasting an empty text changes nothing unless a selection is there to be deleted.
        if (!text.isEmpty() || line.selStart >= 0) {
            applyToLine(
                line, [&text](TLineState& l) { Insert(l, text); }, isCount);
        }
    } else {
        // Typed one character at a time, each run through the count rule, so a count box may reset
        // to "0" in the middle and keep the rest of the typing after it.
        for (const QChar ch : text) {
            typeChar(ch);
            applyToLine(
                line, [ch](TLineState& l) { Insert(l, QString(ch)); }, isCount);
        }
    }
}

// An arrow or Up/Down steps the value within 0..9999, after treating a text that reads as no
// number as 0: "9999" + 1 stays "9999", and a text that is no number with -1 becomes "0".
void TRandomUser::stepCount(const QString& count, int delta) {
    TLineState& line = lines_[count];
    TSpinReading r = Reading(line.text);
    if (!r.WholeNumber) {
        line.text = QStringLiteral("0");
        r.Value = 0;
    }
    // Widened to long long before adding delta so the addition cannot overflow int before the
    // clamp.
    const long long next =
        std::clamp<long long>(static_cast<long long>(r.Value) + delta, kCountMin, kCountMax);
    // The stepped value replaces the text, with the cursor at its end and no selection.
    line.text = QString::number(next);
    line.cursor = static_cast<int>(line.text.size());
    line.selStart = line.selEnd = -1;
}

// Run by the focus watcher when a count box loses the focus: no number becomes "0", "-3" becomes
// "0", "12345" becomes "9999".
void TRandomUser::clampCount(const QString& count) {
    TLineState& line = lines_[count];
    const TSpinReading r = Reading(line.text);
    const int value = r.WholeNumber ? r.Value : 0;
    if (!r.WholeNumber) {
        line.text = QStringLiteral("0");
    } else if (value < kCountMin) {
        line.text = QString::number(kCountMin);
    } else if (value > kCountMax) {
        line.text = QString::number(kCountMax);
    } else {
        // A value already in range leaves both text and cursor untouched.
        return;
    }
    // The selection is cleared by the watcher before it calls this.
    line.cursor = static_cast<int>(line.text.size());
}

// A group is open when its count reads as a non-zero whole number; "0" or a text that is no number
// folds it, while a negative value like "-3" still counts as open.
bool TRandomUser::countOpen(const QString& count) const {
    const TSpinReading r = Reading(lines_.value(count).text);
    return r.WholeNumber && r.Value != 0;
}

// Linear lookups over the three groups; nullptr when the name is no count box or total-area box of
// a group.
const TRandomUser::TGroup* TRandomUser::groupOfCount(const QString& count) const {
    for (const TGroup& g : groups_) {
        if (g.count == count) {
            return &g;
        }
    }
    return nullptr;
}

const TRandomUser::TGroup* TRandomUser::groupOfBox(const QString& box) const {
    for (const TGroup& g : groups_) {
        if (g.box == box) {
            return &g;
        }
    }
    return nullptr;
}

// The three states of an optional group: folded, per piece, total area.
bool TRandomUser::enabledByModel(const QString& control) const {
    // The first group that owns the control decides, so the order of groups_ does not matter. E.g.
    // a window count "0" with its box unticked disables the box, the list, the size edits and the
    // total edit, and leaves the count enabled.
    for (const TGroup& g : groups_) {
        const bool open = countOpen(g.count);
        const bool ticked = ticks_.value(g.box);
        if (control == g.count) {
            // A ticked total-area box locks the count.
            return !ticked;
        }
        if (control == g.box) {
            return open;
        }
        if (control == g.total) {
            return ticked;
        }
        if (control == g.list || g.dims.contains(control)) {
            return open && !ticked;
        }
    }
    // Any control outside the three groups is modelled as always enabled.
    return true;
}

// --- actions --------------------------------------------------------------------

void TRandomUser::typeIntoEdit() {
    // Only edits the model holds enabled are clicked, so the focus must land there.
    QStringList enabled;
    for (const QString& e : edits_) {
        if (enabledByModel(e)) {
            enabled << e;
        }
    }
    const QString name = enabled[rng_.below(static_cast<int>(enabled.size()))];
    describe(QStringLiteral("click %1").arg(name));
    QLineEdit* edit = f_.edit(name.toLatin1());
    // Clicks somewhere inside the edit, 2 px from each side; std::max keeps the range at least 1
    // wide for a very narrow edit.
    click(edit, QPoint(2 + rng_.below(std::max(1, edit->width() - 4)), edit->height() / 2));
    // Mostly select all first, otherwise End or Home.
    const int mode = rng_.percent(60) ? 0 : 1 + rng_.below(2);
    const int backspaces = rng_.percent(25) ? 1 + rng_.below(3) : 0;
    bool paste = rng_.percent(10);
    QString text;
    // Long texts are always pasted, typing tens of thousands of keys would take too long.
    if (rng_.percent(2)) {
        text = longText();
        paste = true;
    } else {
        text = randomNumberText();
    }
    // The click may have taken the focus out of a count box, whose clamp can fold a group and
    // disable the edit under the click; only an edit still enabled in the model must hold the
    // focus.
    if (focus() != edit) {
        if (enabledByModel(name)) {
            fail(QStringLiteral("a click on the enabled edit %1 left the focus on %2")
                     .arg(name, describeFocus()));
        } else {
            describe(QStringLiteral("(it went disabled under the click; focus on %1)")
                         .arg(describeFocus()));
        }
        return;
    }
    // Edits never get the count rule, so isCount is false.
    editFocused(name, false, mode, backspaces, text, paste);
}

// Names the focus for messages: a count box's editor by its spin control, an unnamed widget by its
// class.
QString TRandomUser::describeFocus() const {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr) {
        return QStringLiteral("nothing");
    }
    if (w->objectName() == QLatin1String("editor") && w->parentWidget() != nullptr) {
        return w->parentWidget()->objectName();
    }
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

void TRandomUser::typeIntoCount() {
    QStringList enabled;
    for (const QString& c : counts_) {
        if (enabledByModel(c)) {
            enabled << c;
        }
    }
    // Every count box can be locked by its ticked total-area box, leaving nothing to type into.
    if (enabled.isEmpty()) {
        describe(QStringLiteral("no count box is enabled"));
        return;
    }
    const QString name = enabled[rng_.below(static_cast<int>(enabled.size()))];
    describe(QStringLiteral("click %1").arg(name));
    QLineEdit* editor = f_.spin(name.toLatin1())->editor();
    click(editor, QPoint(2 + rng_.below(std::max(1, editor->width() - 4)), editor->height() / 2));
    // Only modes 0 to 2: a click never makes the selection mode 3 keeps.
    const int mode = rng_.below(3);
    const int backspaces = rng_.percent(20) ? 1 + rng_.below(3) : 0;
    bool paste = false;
    // randomCountText decides itself whether the text must be pasted.
    const QString text = randomCountText(&paste);
    // No enabled-check here: clicking a count box's editor cannot disable it, as only its own
    // box's tick locks it.
    if (focus() != editor) {
        fail(QStringLiteral("a click on the count box %1 left the focus on %2")
                 .arg(name, describeFocus()));
        return;
    }
    editFocused(name, true, mode, backspaces, text, paste);
}

void TRandomUser::typeAtFocus() {
    QWidget* w = focus();
    QString name;
    bool isCount = false;
    // Works out whether the focus is on an edit or on a count box's editor, to know which line
    // state and which rules apply.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edits_.contains(edit->objectName())) {
            name = edit->objectName();
        } else if (edit->parentWidget() != nullptr &&
                   counts_.contains(edit->parentWidget()->objectName())) {
            name = edit->parentWidget()->objectName();
            isCount = true;
        }
    }
    if (name.isEmpty()) {
        describe(QStringLiteral("type at the focus: %1 is no edit").arg(describeFocus()));
        // Without an edit at the focus, the step does what a key at the focus would.
        keyAtFocus();
        return;
    }
    describe(QStringLiteral("type into %1 at the focus").arg(name));
    // Only when the focus is still where the previous step's Tab left it does the whole selection
    // Tab made still hold.
    const bool entered = tabbedInto_ == w && rng_.percent(60);
    const int mode = entered ? 3 : rng_.below(3);
    const int backspaces = rng_.percent(20) ? 1 + rng_.below(2) : 0;
    bool paste = rng_.percent(10);
    const QString text = isCount ? randomCountText(&paste) : randomNumberText();
    editFocused(name, isCount, mode, backspaces, text, paste);
}

void TRandomUser::clickArrow(bool hold) {
    // Arrows are tried on any count box, enabled or not, to check that disabled arrows change
    // nothing.
    const QString name = counts_[rng_.below(static_cast<int>(counts_.size()))];
    const bool up = rng_.percent(60);
    TCSpinEdit* spin = f_.spin(name.toLatin1());
    QWidget* arrow =
        spin->findChild<QWidget*>(up ? QStringLiteral("upArrow") : QStringLiteral("downArrow"));
    if (arrow == nullptr) {
        fail(QStringLiteral("%1 has no arrow buttons").arg(name));
        return;
    }
    // Up adds 1 and down subtracts 1, as stepCount clamps.
    const int delta = up ? 1 : -1;
    const QPoint inside = arrow->rect().center();
    const QPoint outside(arrow->width() + 30, arrow->height() / 2);
    const bool enabled = enabledByModel(name);
    if (!hold) {
        describe(QStringLiteral("click the %1 arrow of %2%3")
                     .arg(up ? "up" : "down", name, enabled ? "" : " (disabled)"));
        // A single press and release inside the arrow steps an enabled box once.
        QTest::mousePress(arrow, Qt::LeftButton, Qt::NoModifier, inside);
        QTest::mouseRelease(arrow, Qt::LeftButton, Qt::NoModifier, inside);
        if (enabled) {
            stepCount(name, delta);
        }
        return;
    }
    // Up to 13 repeats; offAt and backAt, when set, fall between 0 and repeats, so the pointer may
    // leave the arrow and come back while held. An offAt equal to repeats is never reached and the
    // pointer stays on the arrow.
    const int repeats = rng_.below(14);
    const int offAt = rng_.percent(30) ? rng_.below(repeats + 1) : -1;
    const int backAt =
        offAt >= 0 && rng_.percent(50) ? offAt + rng_.below(repeats - offAt + 1) : -1;
    describe(QStringLiteral("hold the %1 arrow of %2 for %3 repeats%4%5")
                 .arg(up ? "up" : "down", name)
                 .arg(repeats)
                 .arg(offAt >= 0 ? QStringLiteral(", off it at %1").arg(offAt) : QString())
                 .arg(backAt >= 0 ? QStringLiteral(", back at %1").arg(backAt) : QString()));
    QTest::mousePress(arrow, Qt::LeftButton, Qt::NoModifier, inside);
    // The arrow's repeat timer is looked up by name, so the repeat can be driven without waiting
    // for the clock.
    auto* timer = arrow->findChild<QTimer*>(QStringLiteral("repeatTimer"));
    bool over = true;
    // E.g. 3 repeats with offAt 1: repeat 0 steps, at 1 the pointer leaves and 1 and 2 step
    // nothing, and the release outside steps nothing either, a total of +1.
    for (int i = 0; i < repeats; ++i) {
        if (i == offAt) {
            QTest::mouseMove(arrow, outside);
            over = false;
        }
        if (i == backAt) {
            QTest::mouseMove(arrow, inside);
            over = true;
        }
        // A disabled box takes no steps, but the pointer still moves as drawn.
        if (!enabled) {
            continue;
        }
        // While held on an enabled arrow, the repeat timer must be running before each repeat.
        if (timer == nullptr || !timer->isActive()) {
            fail(QStringLiteral("the held arrow of %1 has no running repeat").arg(name));
            QTest::mouseRelease(arrow, Qt::LeftButton, Qt::NoModifier, inside);
            return;
        }
        // The repeat the clock would bring, handed to the timer directly.
        QTimerEvent tick(timer->timerId());
        QCoreApplication::sendEvent(timer, &tick);
        if (over) {
            stepCount(name, delta);
        }
    }
    // The release happens where the pointer is, and counts as one more step only over the arrow.
    QTest::mouseRelease(arrow, Qt::LeftButton, Qt::NoModifier, over ? inside : outside);
    if (enabled && over) {
        stepCount(name, delta);
    }
    // Whether or not the box was enabled, no repeat may outlive the release.
    if (timer != nullptr && timer->isActive()) {
        fail(QStringLiteral("the arrow of %1 still repeats after the release").arg(name));
    }
}

// One of the lists the model holds enabled (the brick group's are always).
QString TRandomUser::randomEnabledList() {
    QStringList enabled;
    for (const QString& l : lists_) {
        if (enabledByModel(l)) {
            enabled << l;
        }
    }
    return enabled[rng_.below(static_cast<int>(enabled.size()))];
}

void TRandomUser::pickByKey() {
    const QString name = randomEnabledList();
    auto* list = f_.get<QComboBox>(name.toLatin1());
    // Keys go to the list only once it has the focus; the click gives it the focus but also opens
    // the drop-down, which is closed with Escape before the keys.
    if (focus() != list) {
        // Into the list with the mouse; the drop-down that opens is closed again.
        describe(QStringLiteral("click %1, Escape").arg(name));
        click(list);
        // The click can fold a group through a count box's clamp and disable this list, so nothing
        // more is tried.
        if (!enabledByModel(name)) {
            describe(QStringLiteral("(it went disabled under the click)"));
            return;
        }
        // An enabled list must open its drop-down on a click.
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr) {
            fail(QStringLiteral("a click on %1 opened no drop-down").arg(name));
            return;
        }
        QTest::keyClick(list->view(), Qt::Key_Escape);
        AfterPopup(&f_.form());
        if (QApplication::activePopupWidget() != nullptr) {
            fail(QStringLiteral("Escape did not close the drop-down of %1").arg(name));
            return;
        }
    }
    // Either the list had the focus already or the click and Escape must have given it.
    if (focus() != list) {
        fail(QStringLiteral("%1 does not have the focus (%2 has; active %3, form focus %4)")
                 .arg(name, describeFocus())
                 .arg(QApplication::activeWindow()
                          ? QString::fromLatin1(
                                QApplication::activeWindow()->metaObject()->className()) +
                                (QApplication::activeWindow()->isVisible() ? " visible" : " hidden")
                          : QStringLiteral("none"))
                 .arg(f_.form().focusWidget() ? f_.form().focusWidget()->objectName() : "none"));
        return;
    }
    // Moves are worked out from the model's item, not from the widget's.
    const int current = listIndex_.value(name);
    const int last = list->count() - 1;
    static const std::vector<Qt::Key> kMoves = {Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Home,
                                                Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown,
                                                Qt::Key_unknown};
    // Key_unknown stands for typing a letter instead of a move key.
    const Qt::Key k = rng_.pick(kMoves);
    if (k == Qt::Key_unknown) {
        static const std::vector<QString> kLetters = {"С", "2", "1", "0", "5", "К", "Ч", "х", "Z"};
        const QString letter = rng_.pick(kLetters);
        describe(QStringLiteral("type %1 in %2").arg(letter, name));
        // The search's result is read back from the widget itself, and only the handler call it
        // causes is expected.
        typeChar(letter[0]);
        // Whatever the search finds: a changed item runs the handler once.
        const int now = list->currentIndex();
        if (now != current) {
            expectedActivations_.push_back({name, now});
        }
        return;
    }
    int next = current;
    // The model lets Up and PageUp move one item back, Down and PageDown one item on, clamped at
    // the ends; Home goes to the first, End to the last.
    switch (k) {
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            next = std::max(0, current - 1);
            break;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            next = std::min(last, current + 1);
            break;
        case Qt::Key_Home:
            next = 0;
            break;
        default:
            next = last;
            break;
    }
    describe(QStringLiteral("key %1 in %2").arg(QKeySequence(k).toString(), name));
    key(k);
    // A key that leaves the item as it was, such as Up on item 0, runs no handler.
    if (next != current) {
        expectedActivations_.push_back({name, next});
    }
}

void TRandomUser::pickByMouse() {
    const QString name = randomEnabledList();
    auto* list = f_.get<QComboBox>(name.toLatin1());
    // Any item may be picked, including the one already shown.
    const int index = rng_.below(list->count());
    describe(QStringLiteral("pick item %1 of %2 with the mouse").arg(index).arg(name));
    click(list);
    if (!enabledByModel(name)) {
        describe(QStringLiteral("(it went disabled under the click)"));
        return;
    }
    QAbstractItemView* view = list->view();
    if (QApplication::activePopupWidget() == nullptr || !view->isVisible()) {
        fail(QStringLiteral("a click on %1 opened no drop-down").arg(name));
        return;
    }
    // Clicks the middle of the item's row in the open drop-down.
    const QPoint at = view->visualRect(list->model()->index(index, 0)).center();
    // The pointer comes to the item before the click, as a hand moves.
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Sent straight to the viewport so the view tracks the item under the pointer before the
    // press.
    QCoreApplication::sendEvent(view->viewport(), &move);
    click(view->viewport(), at);
    AfterPopup(&f_.form());
    if (QApplication::activePopupWidget() != nullptr) {
        fail(QStringLiteral("the drop-down of %1 stayed open after the pick").arg(name));
        // The drop-down is closed so the step can end; the failure is already noted.
        QTest::keyClick(view, Qt::Key_Escape);
        return;
    }
    // A mouse pick runs the handler even for the item already shown, so it is always expected.
    expectedActivations_.push_back({name, index});
}

void TRandomUser::pickInPopupByKeys() {
    const QString name = randomEnabledList();
    auto* list = f_.get<QComboBox>(name.toLatin1());
    // A focused list is opened with a key, an unfocused one with a click.
    if (focus() == list) {
        static const std::vector<int> kOpeners = {0, 1, 2};
        const int opener = rng_.pick(kOpeners);
        describe(QStringLiteral("open %1 with %2")
                     .arg(name, opener == 0   ? QStringLiteral("F4")
                                : opener == 1 ? QStringLiteral("Alt+Down")
                                              : QStringLiteral("Space")));
        if (opener == 0) {
            key(Qt::Key_F4);
        } else if (opener == 1) {
            key(Qt::Key_Down, Qt::AltModifier);
        } else {
            key(Qt::Key_Space);
        }
    } else {
        describe(QStringLiteral("click %1").arg(name));
        click(list);
        if (!enabledByModel(name)) {
            describe(QStringLiteral("(it went disabled under the click)"));
            return;
        }
    }
    QAbstractItemView* view = list->view();
    if (QApplication::activePopupWidget() == nullptr || !view->isVisible()) {
        fail(QStringLiteral("%1 opened no drop-down").arg(name));
        return;
    }
    // Moves are tracked from the model's item and clamped at the ends, as the keys in the
    // drop-down move one item each.
    int at = listIndex_.value(name);
    const int moves = rng_.below(5);
    QString keys;
    for (int i = 0; i < moves; ++i) {
        const bool down = rng_.percent(55);
        keys += down ? QStringLiteral(" Down") : QStringLiteral(" Up");
        QTest::keyClick(view, down ? Qt::Key_Down : Qt::Key_Up);
        at = down ? std::min(list->count() - 1, at + 1) : std::max(0, at - 1);
    }
    // Enter takes the item under the moves, Escape leaves the list as it was.
    const bool take = rng_.percent(75);
    describe(QStringLiteral("keys%1, %2").arg(keys, take ? "Enter" : "Escape"));
    QTest::keyClick(view, take ? Qt::Key_Return : Qt::Key_Escape);
    AfterPopup(&f_.form());
    if (QApplication::activePopupWidget() != nullptr) {
        fail(QStringLiteral("the drop-down of %1 stayed open").arg(name));
        QTest::keyClick(view, Qt::Key_Escape);
        return;
    }
    if (take) {
        // A pick by Enter runs the handler even when the moves came back to the same item.
        expectedActivations_.push_back({name, at});
    }
}

void TRandomUser::clickCheckBox() {
    const QString name = boxes_[rng_.below(static_cast<int>(boxes_.size()))];
    auto* box = f_.get<QCheckBox>(name.toLatin1());
    const bool enabledBefore = enabledByModel(name);
    describe(QStringLiteral("click %1%2").arg(name, enabledBefore ? "" : " (disabled)"));
    // Clicks the indicator end of the box, 6 px in from the left.
    const QPoint at(6, box->height() / 2);
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, at);
    // The press may have moved the focus out of a count box, and its clamp
    // may have folded this box's group.
    const bool enabled = enabledByModel(name);
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, at);
    // A box the model holds disabled at the moment of release keeps its tick.
    if (enabled) {
        ticks_[name] = !ticks_[name];
    }
}

void TRandomUser::tabAround() {
    // One to four Tab or Shift+Tab presses.
    const int n = 1 + rng_.below(4);
    QString keys;
    for (int i = 0; i < n; ++i) {
        const bool back = rng_.percent(30);
        keys += back ? QStringLiteral(" Shift+Tab") : QStringLiteral(" Tab");
        key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }
    describe(QStringLiteral("keys%1 (focus now on %2)").arg(keys, describeFocus()));
    // Kept for the next step, where typeAtFocus knows the selection Tab made.
    tabbedInto_ = focus();
}

void TRandomUser::expectCalculation() {
    ++expectedCalcs_;
    // Makes check() verify what the controls read and work out the expected report.
    pendingCalcCheck_ = true;
}

void TRandomUser::expectPrint() {
    ++expectedPrints_;
    QString message;
    QString queue;
    // The model follows the window: the first print that finds a default queue fixes it for the
    // whole run. With no default yet, the refusal leaves nothing fixed, so a later print may still
    // fix one.
    if (printer_.fixed.isEmpty()) {
        if (printer_.defaultQueue.isEmpty()) {
            message = kNoDefault;
        } else {
            queue = printer_.fixed = printer_.defaultQueue;
        }
    } else if (printer_.queues.contains(printer_.fixed)) {
        queue = printer_.fixed;
    } else {
        // Queue names are never reused, so once the fixed queue is removed every print after it is
        // refused.
        message = kNotValid;
    }
    if (message.isEmpty()) {
        // Jobs per queue are what changeQueues and finish wait for before a queue is removed or
        // the run ends.
        ++printer_.jobs[queue];
        ++tally_[QStringLiteral("prints sent")];
    } else {
        // A refused print must show exactly one error box with the message ErrorBoxText makes of
        // it.
        expectBox_ = true;
        expectedBoxText_ = ErrorBoxText(message);
        ++tally_[QStringLiteral("prints refused")];
    }
}

// What Enter or Space does where the focus is.
void TRandomUser::pressEnter() {
    QWidget* w = focus();
    const bool keypad = rng_.percent(20);
    describe(QStringLiteral("%1 on %2").arg(keypad ? "keypad Enter" : "Enter", describeFocus()));
    auto* pane = f_.get<QTextEdit>("RichEdit");
    // Outside the window, e.g. with an error box or another program focused, Enter reaches no
    // control of the window.
    if (w == nullptr || w->window() != &f_.form()) {
        // Nothing in the window has the focus: Enter does nothing.
    } else if (w == f_.get<QWidget>("ButtonPrint")) {
        // Enter on the print button prints; on any other control outside the pane, a button, edit,
        // list or box included, it calculates.
        expectPrint();
    } else if (w == pane || pane->isAncestorOf(w)) {
        // Enter does nothing in the pane.
    } else {
        expectCalculation();
    }
    // Return and keypad Enter are both expected to act the same way.
    withBoxes([&] { key(keypad ? Qt::Key_Enter : Qt::Key_Return); });
}

void TRandomUser::clickCalc() {
    describe(QStringLiteral("click ButtonCalc"));
    // The expectation is set before the click, as the click may open an error box while still
    // running.
    expectCalculation();
    withBoxes([&] { click(f_.get<QPushButton>("ButtonCalc")); });
}

void TRandomUser::keyAtFocus() {
    QWidget* w = focus();
    const QString where = describeFocus();
    // With no focus at all, Tab brings the focus into the window.
    if (w == nullptr) {
        describe(QStringLiteral("no focus: Tab"));
        key(Qt::Key_Tab);
        return;
    }
    // describeFocus names a count editor after its spin control, so this matches only count boxes.
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit != nullptr && counts_.contains(where)) {
        const bool up = rng_.percent(55);
        const int n = 1 + rng_.below(3);
        describe(QStringLiteral("%1x %2 in %3").arg(n).arg(up ? "Up" : "Down", where));
        for (int i = 0; i < n; ++i) {
            key(up ? Qt::Key_Up : Qt::Key_Down);
            // Each Up or Down steps the model as an arrow click would.
            stepCount(where, up ? 1 : -1);
        }
        return;
    }
    if (qobject_cast<QLineEdit*>(w) != nullptr) {
        static const std::vector<Qt::Key> kKeys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,
                                                   Qt::Key_End};
        const Qt::Key k = rng_.pick(kKeys);
        describe(QStringLiteral("key %1 in %2").arg(QKeySequence(k).toString(), where));
        key(k);
        // Cursor keys keep the text but end the selection that Tab or select all made.
        lines_[where].selStart = lines_[where].selEnd = -1;
        return;
    }
    if (qobject_cast<QCheckBox*>(w) != nullptr) {
        describe(QStringLiteral("Space on %1").arg(where));
        key(Qt::Key_Space);
        // Space toggles only a box the model holds enabled.
        if (enabledByModel(where)) {
            ticks_[where] = !ticks_[where];
        }
        return;
    }
    if (w == f_.get<QWidget>("ButtonCalc") || w == f_.get<QWidget>("ButtonPrint")) {
        describe(QStringLiteral("Space on %1").arg(where));
        if (w == f_.get<QWidget>("ButtonCalc")) {
            expectCalculation();
        } else {
            expectPrint();
        }
        // Space activates either button, and withBoxes answers any error box it brings.
        withBoxes([&] { key(Qt::Key_Space); });
        return;
    }
    if (qobject_cast<QComboBox*>(w) != nullptr) {
        // On a list, the key is one of pickByKey's moves or letters.
        pickByKey();
        return;
    }
    // The rest of the window is the pane, where these keys only move or select and the model
    // expects no change.
    static const std::vector<Qt::Key> kPaneKeys = {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End,
                                                   Qt::Key_Up, Qt::Key_A};
    const Qt::Key k = rng_.pick(kPaneKeys);
    describe(QStringLiteral("key %1 on %2").arg(QKeySequence(k).toString(), where));
    key(k, k == Qt::Key_A ? Qt::ControlModifier : Qt::NoModifier);
}

void TRandomUser::clickSomething() {
    // Labels, group boxes, pictures, panels and the pane, none of which should change the model; a
    // click may still move the focus or trigger a count box's clamp, which the watcher handles.
    static const std::vector<QString> kTargets = {
        "RichEdit",   "GroupBox1", "GroupBox6", "GroupBox_Front", "Label2",  "Label35",
        "ImageBrick", "ImageWall", "Panel1",    "ScrollBox2",     "Label13", "Label45"};
    const QString name = rng_.pick(kTargets);
    QWidget* w = f_.get<QWidget>(name.toLatin1());
    QWidget* target = w;
    if (auto* pane = qobject_cast<QTextEdit*>(w)) {
        // Clicks on the pane go to its viewport, the part that receives mouse input.
        target = pane->viewport();
    }
    describe(QStringLiteral("click %1").arg(name));
    // Stays inside the target and within its top 40 px, so a tall panel is clicked near its top.
    click(target, QPoint(1 + rng_.below(std::max(1, target->width() - 2)),
                         1 + rng_.below(std::max(1, std::min(target->height(), 40) - 2))));
}

void TRandomUser::clickDisabled() {
    QStringList disabled;
    // Collects every modelled control the model holds disabled; nothing in the model changes for
    // the click.
    for (const QString& name : edits_ + counts_ + lists_ + boxes_) {
        if (!enabledByModel(name)) {
            disabled << name;
        }
    }
    if (disabled.isEmpty()) {
        describe(QStringLiteral("nothing is disabled"));
        return;
    }
    const QString name = disabled[rng_.below(static_cast<int>(disabled.size()))];
    describe(QStringLiteral("click the disabled %1").arg(name));
    QWidget* w = f_.get<QWidget>(name.toLatin1());
    if (auto* spin = qobject_cast<TCSpinEdit*>(w)) {
        // A count box is clicked on its inner editor, the part that would take the focus.
        w = spin->editor();
    }
    click(w, QPoint(5, w->height() / 2));
}

void TRandomUser::print() {
    describe(QStringLiteral("click ButtonPrint"));
    expectPrint();
    withBoxes([&] { click(f_.get<QPushButton>("ButtonPrint")); });
}

void TRandomUser::changeQueues() {
    // Without a scheduler fixture, queues cannot be added or removed, and prints are refused by
    // expectPrint as no default exists.
    if (!printer_.scheduler) {
        describe(QStringLiteral("(no scheduler: the queues stay as they are)"));
        return;
    }
    QString error;
    // Mostly queues come and the default moves; the queue the window's first
    // print fixed goes away only now and then, as every print after that is
    // refused.
    int what = printer_.queues.isEmpty() ? 0 : rng_.below(3);
    QStringList removable = printer_.queues;
    // Nine rolls in ten keep the fixed queue out of removal.
    if (!rng_.percent(10)) {
        removable.removeAll(printer_.fixed);
    }
    // With nothing removable, or with three queues already, the step only moves the default
    // instead.
    if (what == 2 && removable.isEmpty()) {
        what = 1;
    }
    if (what == 0 && printer_.queues.size() >= 3) {
        what = 1;
    }
    if (what == 0) {
        // serial only grows, so a queue name never comes back after removal.
        const QString name = QStringLiteral("random_%1").arg(++printer_.serial);
        describe(QStringLiteral("a new default queue %1").arg(name));
        // The model changes only after the scheduler took both calls; a failure stops here with
        // nothing changed.
        if (!cups_->addQueue(name, &error) || !cups_->setDefault(name, &error)) {
            fail(QStringLiteral("cannot add the queue %1: %2").arg(name, error));
            return;
        }
        printer_.queues << name;
        printer_.defaultQueue = name;
    } else if (what == 1) {
        const QString name = printer_.queues[rng_.below(static_cast<int>(printer_.queues.size()))];
        describe(QStringLiteral("make %1 the default").arg(name));
        if (!cups_->setDefault(name, &error)) {
            fail(QStringLiteral("cannot make %1 the default: %2").arg(name, error));
            return;
        }
        printer_.defaultQueue = name;
    } else {
        const QString name = removable[rng_.below(static_cast<int>(removable.size()))];
        describe(QStringLiteral("remove the queue %1 (%2 jobs)")
                     .arg(name)
                     .arg(printer_.jobs.value(name)));
        // The queue must have received every job sent to it before it goes, as removal would lose
        // them and the count could no longer be checked.
        if (printer_.jobs.value(name) > 0 &&
            !cups_->waitForJobs(name, printer_.jobs.value(name), &error)) {
            fail(QStringLiteral("the queue %1 did not get its %2 jobs: %3")
                     .arg(name)
                     .arg(printer_.jobs.value(name))
                     .arg(error));
            return;
        }
        if (!cups_->removeQueue(name, &error)) {
            fail(QStringLiteral("cannot remove the queue %1: %2").arg(name, error));
            return;
        }
        printer_.queues.removeAll(name);
        printer_.jobs.remove(name);
        // Removing the default queue leaves the model with no default, so a print with nothing
        // fixed yet is refused.
        if (printer_.defaultQueue == name) {
            printer_.defaultQueue.clear();
        }
    }
}

void TRandomUser::clickSiteLink() {
    describe(QStringLiteral("click LabelSite"));
    click(f_.get<QWidget>("LabelSite"));
    // check() expects exactly this many opened addresses.
    ++siteLinks_;
}

// --- texts a user types -------------------------------------------------------

QString TRandomUser::randomNumberText() {
    // n random decimal digits.
    auto digits = [this](int n) {
        QString s;
        for (int i = 0; i < n; ++i) {
            s += QChar(u'0' + rng_.below(10));
        }
        return s;
    };
    auto plain = [&] {
        // A plain number: "0" or one to three digits, often followed by a comma or dot and one to
        // three more, e.g. "12,5".
        QString s = rng_.percent(15) ? QStringLiteral("0") : digits(1 + rng_.below(3));
        if (rng_.percent(45)) {
            s += rng_.percent(50) ? QLatin1Char(',') : QLatin1Char('.');
            s += digits(1 + rng_.below(3));
        }
        return s;
    };
    // Out of 100: 70 plain numbers, 6 with a unit, 6 with a sign, 6 with an exponent, and 12 taken
    // from the special texts.
    const int kind = rng_.below(100);
    if (kind < 70) {
        return plain();
    }
    if (kind < 76) {
        static const std::vector<QString> kUnits = {" м", "мм", " мм", " кг", "м2", " шт", " m"};
        // Sometimes with a leading space, e.g. " 12 мм".
        return (rng_.percent(30) ? QStringLiteral(" ") : QString()) + plain() + rng_.pick(kUnits);
    }
    if (kind < 82) {
        return (rng_.percent(60) ? QStringLiteral("-") : QStringLiteral("+")) + plain();
    }
    if (kind < 88) {
        static const std::vector<QString> kExp = {"0",   "3",   "-3",   "+2",   "",     "308",
                                                  "309", "400", "-320", "-400", "4932", "4933",
                                                  "-5",  "17",  "-324", "99"};
        // The exponent may also be empty, leaving a bare "e".
        return plain() + (rng_.percent(50) ? QLatin1Char('e') : QLatin1Char('E')) + rng_.pick(kExp);
    }
    static const std::vector<QString> kSpecial = {
        "+INF", "-INF", "INF", "inf", "+NAN", "-NAN", "NAN", "+IN", "-INFINITY", "+nan",
        // huge and tiny
        "1e308", "1.7976931348623157e308", "1,8e308", "2e4932", "1e4933", "1e400",
        "99999999999999999999999", "12345678901234567890123", "1e-320", "4.9e-324", "1e-400",
        "0,000000000000000000001", "9e18", "1e15",
        // blanks
        "", " ", "   ", "\u00A07",
        // Cyrillic and other scripts
        "абв", "семь", "З", "О", "7 м", "мм", "три,5", "١٢", "\uFF17",
        // odd forms
        "1,2,3", "0x10", ".5", "5.", "1e", ",", ".", "-", "+", "1 234,5", "--5", "+-5", "e5", "0",
        "0,0", "-0", "00007", "7,", ",7", " 2,5 мм", "1e+", "1e-", "$10"};
    return rng_.pick(kSpecial);
}

QString TRandomUser::randomCountText(bool* paste) {
    *paste = false;
    // Out of 100: 55 one or two digits, 10 a lone sign, and 35 from the special list.
    const int kind = rng_.below(100);
    if (kind < 55) {
        QString s;
        // One or two digits, e.g. "07".
        const int n = 1 + rng_.below(2);
        for (int i = 0; i < n; ++i) {
            s += QChar(u'0' + rng_.below(10));
        }
        return s;
    }
    if (kind < 65) {
        // Typed in front of the digits, as a user makes a count negative.
        return rng_.percent(50) ? QStringLiteral("-") : QStringLiteral("+");
    }
    static const std::vector<QString> kSpecial = {
        "12345", "99999", "2147483647", "2147483648", "-2147483648", "$1F", "0x1f",
        "0X10",  "x7",    " 7",         "+7",         "007",         "1.5", "12a",
        "",      "абв",   "7 ",         "-3",         "-0",          "0",   "$FFFFFFFF",
        "$",     "0x",    "9999",       "10000",      "1e3",         "٣",   "-12345"};
    // These only reach the box whole through the clipboard: typed, the first
    // character alone would already read as no number.
    *paste = rng_.percent(70);
    return rng_.pick(kSpecial);
}

QString TRandomUser::longText() {
    // Between 33000 and 40999 characters, in one of five shapes: spaces before a digit, a 1
    // followed by zeros, all sevens, a fraction with a long run of zeros, or all Cyrillic letters.
    const int n = 33000 + rng_.below(8000);
    switch (rng_.below(5)) {
        case 0:
            return QString(n, QLatin1Char(' ')) + QStringLiteral("7");
        case 1:
            return QStringLiteral("1") + QString(n, QLatin1Char('0'));
        case 2:
            return QString(n, QLatin1Char('7'));
        case 3:
            return QStringLiteral("0,") + QString(n, QLatin1Char('0')) + QStringLiteral("5");
        default:
            return QString(n, QChar(u'ж'));
    }
}

// --- checks -------------------------------------------------------------------

bool TRandomUser::fail(const QString& why) {
    // Only the first failure of a step is kept; later ones usually follow from it.
    if (failure_.isEmpty()) {
        failure_ = why;
    }
    // Always false, so callers can end with return fail(...).
    return false;
}

QStringList TRandomUser::engineLines(bool* failed, QString* message) const {
    // The expected report comes from running the engine on what the window's controls read now,
    // starting from the model's current pane lines.
    TControlValues values = f_.form().ReadControls();
    TReportLines out;
    for (const QString& line : pane_) {
        out.lines.push_back(line.toStdString());
    }
    *failed = false;
    // An engine exception is turned into a flag and its message; the lines gathered before it are
    // still returned.
    try {
        RunCalculation(ReadBrickInput(values), out);
    } catch (const std::exception& e) {
        *failed = true;
        *message = QString::fromUtf8(e.what());
    }
    QStringList lines;
    for (const std::string& line : out.lines) {
        lines << QString::fromStdString(line);
    }
    return lines;
}

bool TRandomUser::check() {
    // A failure recorded during the action, including by withBoxes, stops the checks at once.
    if (!failure_.isEmpty()) {
        return false;
    }
    // No pop-up or modal box may outlast the step.
    if (QApplication::activePopupWidget() != nullptr) {
        return fail(QStringLiteral("a drop-down is still open"));
    }
    if (QApplication::activeModalWidget() != nullptr) {
        return fail(QStringLiteral("a modal box is still open"));
    }
    // Texts, items and ticks as the model has them.
    for (const QString& name : edits_) {
        // Edits must hold exactly what the model typed, pasted or set from a preset.
        const QString shown = f_.edit(name.toLatin1())->text();
        if (shown != lines_[name].text) {
            return fail(QStringLiteral("%1 holds %2, expected %3")
                            .arg(name, Shown(shown), Shown(lines_[name].text)));
        }
    }
    for (const QString& name : counts_) {
        const QString shown = f_.spin(name.toLatin1())->text();
        if (shown != lines_[name].text) {
            return fail(QStringLiteral("%1 holds %2, expected %3")
                            .arg(name, Shown(shown), Shown(lines_[name].text)));
        }
        // A count box must always read as a whole number, as any other text is reset at once.
        const TSpinReading r = Reading(shown);
        if (!r.WholeNumber) {
            return fail(QStringLiteral("%1 holds %2, which is no whole number").arg(name, shown));
        }
        // Out-of-range values are allowed only while the box has the focus, because the clamp runs
        // when the focus leaves.
        if (f_.spin(name.toLatin1())->editor() != focus() &&
            (r.Value < kCountMin || r.Value > kCountMax)) {
            return fail(QStringLiteral("%1 holds %2 without the focus").arg(name, shown));
        }
    }
    for (const QString& name : lists_) {
        const int shown = f_.get<QComboBox>(name.toLatin1())->currentIndex();
        // A list showing another item than the model means some pick changed it without its
        // handler running.
        if (shown != listIndex_.value(name)) {
            return fail(QStringLiteral("%1 shows item %2, expected %3 (no pick ran its handler)")
                            .arg(name)
                            .arg(shown)
                            .arg(listIndex_.value(name)));
        }
    }
    for (const QString& name : boxes_) {
        if (f_.get<QCheckBox>(name.toLatin1())->isChecked() != ticks_.value(name)) {
            return fail(QStringLiteral("%1 is %2ticked, expected the opposite")
                            .arg(name, ticks_.value(name) ? "un" : ""));
        }
    }
    // Picks ran their handlers, once each.
    bool same = activations_.size() == expectedActivations_.size();
    for (std::size_t i = 0; same && i < activations_.size(); ++i) {
        same = activations_[i].list == expectedActivations_[i].list &&
               activations_[i].index == expectedActivations_[i].index;
    }
    if (!same) {
        QStringList seen, wanted;
        for (const auto& a : activations_) {
            seen << QStringLiteral("%1:%2").arg(a.list).arg(a.index);
        }
        for (const auto& a : expectedActivations_) {
            wanted << QStringLiteral("%1:%2").arg(a.list).arg(a.index);
        }
        return fail(QStringLiteral("picks ran [%1], expected [%2]")
                        .arg(seen.join(QStringLiteral(", ")), wanted.join(QStringLiteral(", "))));
    }
    // Groups are checked before pictures; both use the model's counts, ticks and items.
    if (!checkGroups() || !checkPictures()) {
        return false;
    }
    // Commands.
    if (calcs_ != expectedCalcs_) {
        return fail(
            QStringLiteral("%1 calculations ran, expected %2").arg(calcs_).arg(expectedCalcs_));
    }
    if (prints_ != expectedPrints_) {
        return fail(QStringLiteral("%1 prints ran, expected %2").arg(prints_).arg(expectedPrints_));
    }
    // Only after a calculation are the controls' read values compared and the expected report
    // rebuilt.
    if (pendingCalcCheck_) {
        // What the controls hold now is what the calculation read.
        const TControlValues values = f_.form().ReadControls();
        for (const TInputControl& control : FormControls()) {
            const QString name = FromUtf8(control.name);
            switch (control.kind) {
                case TInputKind::Edit:
                case TInputKind::Count: {
                    // Each entry names its text, tick or item through a pointer to a member of
                    // TControlValues.
                    const QString read = QString::fromStdString(values.*control.text);
                    if (read != lines_[name].text) {
                        return fail(QStringLiteral("ReadControls gives %1 for %2, which holds %3")
                                        .arg(Shown(read), name, Shown(lines_[name].text)));
                    }
                    break;
                }
                case TInputKind::Tick:
                    if (values.*control.tick != ticks_.value(name)) {
                        return fail(
                            QStringLiteral("ReadControls gives the wrong tick for %1").arg(name));
                    }
                    break;
                case TInputKind::List:
                    if (values.*control.item != listIndex_.value(name)) {
                        return fail(QStringLiteral("ReadControls gives item %1 for %2")
                                        .arg(values.*control.item)
                                        .arg(name));
                    }
                    break;
            }
        }
        bool failed = false;
        QString message;
        // The engine's result becomes the new expected pane, and an engine failure expects its
        // message in one error box.
        pane_ = engineLines(&failed, &message);
        ++tally_[QStringLiteral("calculations")];
        if (failed) {
            ++tally_[QStringLiteral("calculations ending in: ") + message];
            expectBox_ = true;
            expectedBoxText_ = ErrorBoxText(message);
        } else {
            ++tally_[QStringLiteral("reports of %1 lines").arg(pane_.size())];
        }
    }
    const QStringList shown = f_.lines();
    if (shown != pane_) {
        QString diff;
        // Finds the first line that differs, with a missing line read as empty.
        for (qsizetype i = 0; i < std::max(shown.size(), pane_.size()); ++i) {
            if (shown.value(i) != pane_.value(i)) {
                diff = QStringLiteral("line %1: %2 instead of %3")
                           .arg(i + 1)
                           .arg(Shown(shown.value(i)), Shown(pane_.value(i)));
                break;
            }
        }
        // Only the first differing line is reported, with the two line counts.
        return fail(QStringLiteral("the pane holds %1 lines, expected %2; first difference at %3")
                        .arg(shown.size())
                        .arg(pane_.size())
                        .arg(diff));
    }
    // After the calculation part, so an engine failure found there is included in the expected
    // box.
    if (!checkBoxes()) {
        return false;
    }
    if (siteLinks_ > 0) {
        // Each click must have opened exactly one address.
        if (opened_.size() != siteLinks_) {
            return fail(QStringLiteral("the site link opened %1 addresses").arg(opened_.size()));
        }
        const QUrl url(opened_.first());
        // The address must use http, have an empty path, and carry exactly this query with the
        // build's version.
        if (url.scheme() != QLatin1String("http") || !url.path().isEmpty() ||
            url.query() != QStringLiteral("utm_source=calc&utm_medium=win&utm_campaign=marvolt"
                                          "&utm_term=" BRICKCALC_RANDOM_VERSION)) {
            return fail(QStringLiteral("the site link opened %1").arg(opened_.first()));
        }
    }
    // The focus is never left on a control that takes no input.
    if (QWidget* w = focus(); w != nullptr && w->window() == &f_.form() && !w->isEnabled()) {
        return fail(QStringLiteral("the focus is on the disabled %1").arg(describeFocus()));
    }
    return true;
}

bool TRandomUser::checkBoxes() {
    if (!expectBox_) {
        // With no box expected, any shown box is a failure, reported with its text.
        if (boxesShown_ != 0) {
            return fail(QStringLiteral("an error box said %1").arg(Shown(boxText_)));
        }
        return true;
    }
    // When a box is expected, exactly one must have appeared during the step.
    if (boxesShown_ != 1) {
        return fail(QStringLiteral("%1 error boxes, expected one saying %2")
                        .arg(boxesShown_)
                        .arg(Shown(expectedBoxText_)));
    }
    if (boxText_ != expectedBoxText_) {
        return fail(QStringLiteral("the error box said %1, expected %2")
                        .arg(Shown(boxText_), Shown(expectedBoxText_)));
    }
    // The box must show the critical icon and the application's title; a missing Application fails
    // too.
    if (boxIcon_ != QMessageBox::Critical || Application == nullptr ||
        boxTitle_ != Application->Title) {
        return fail(QStringLiteral("the error box has icon %1 and title %2")
                        .arg(boxIcon_)
                        .arg(Shown(boxTitle_)));
    }
    // Once the box is closed, the focus must be back on the widget that had it while the box was
    // open.
    if (boxFocusKnown_ && focus() != focusAtBox_.data()) {
        return fail(QStringLiteral("after the error box the focus is on %1, not where it was")
                        .arg(describeFocus()));
    }
    return true;
}

bool TRandomUser::checkGroups() {
    for (const TGroup& g : groups_) {
        const bool open = countOpen(g.count);
        const bool ticked = ticks_.value(g.box);
        // A group folded by its count must also have its total-area box unticked.
        if (!open && ticked) {
            return fail(QStringLiteral("%1 is folded with its total-area box ticked").arg(g.group));
        }
        const int height = f_.get<QGroupBox>(g.group.toLatin1())->height();
        // An open group box must have its full height and a folded one the folded height.
        if (height != (open ? g.openHeight : kFolded)) {
            return fail(QStringLiteral("%1 is %2 high with the count %3")
                            .arg(g.group)
                            .arg(height)
                            .arg(lines_[g.count].text));
        }
        // The group's count, box, total, size edits and list, if it has one, are each compared
        // with enabledByModel.
        QStringList controls = QStringList{g.count, g.box, g.total} + g.dims;
        if (!g.list.isEmpty()) {
            controls << g.list;
        }
        for (const QString& c : controls) {
            const bool enabled = f_.get<QWidget>(c.toLatin1())->isEnabled();
            if (enabled != enabledByModel(c)) {
                return fail(QStringLiteral("%1 is %2 with the count %3 and the box %4")
                                .arg(c, enabled ? "enabled" : "disabled", lines_[g.count].text,
                                     ticked ? "ticked" : "unticked"));
            }
        }
    }
    return true;
}

bool TRandomUser::checkPictures() {
    // Pictures follow the list items the model holds.
    const int brick = listIndex_.value(QStringLiteral("ComboBox_Brick"));
    const int wall = listIndex_.value(QStringLiteral("ComboBox_WallThickness"));
    const bool brickShown = !f_.get<QLabel>("ImageBrick")->pixmap().isNull();
    const bool wallShown = !f_.get<QLabel>("ImageWall")->pixmap().isNull();
    const int bp = BrickPictureIndex(brick);
    const int wp = WallPictureIndex(wall);
    // A picture must be shown exactly when the item maps to an index inside the picture range, and
    // be missing otherwise.
    if (brickShown != (bp >= 0 && bp < kBrickPictureCount)) {
        return fail(QStringLiteral("ImageBrick %1 a picture for item %2")
                        .arg(brickShown ? "shows" : "lacks")
                        .arg(brick));
    }
    if (wallShown != (wp >= 0 && wp < kWallPictureCount)) {
        return fail(QStringLiteral("ImageWall %1 a picture for item %2")
                        .arg(wallShown ? "shows" : "lacks")
                        .arg(wall));
    }
    return true;
}

bool TRandomUser::finish() {
    // Without a scheduler no print was sent anywhere, so there is nothing to wait for.
    if (!printer_.scheduler) {
        return true;
    }
    // Every queue still present must receive all jobs the model sent to it; removed queues were
    // already waited for by changeQueues.
    for (const QString& queue : printer_.queues) {
        QString error;
        const int jobs = printer_.jobs.value(queue);
        if (jobs > 0 && !cups_->waitForJobs(queue, jobs, &error)) {
            return fail(QStringLiteral("the queue %1 did not get its %2 jobs: %3")
                            .arg(queue)
                            .arg(jobs)
                            .arg(error));
        }
    }
    return true;
}

}  // namespace brickcalc::random

#include "random_user.moc"
