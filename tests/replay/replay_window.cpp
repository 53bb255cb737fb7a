// The window's half of the replay: seeded random event sequences played on the
// real window (offscreen) through its widgets, with the state read back from
// the widgets after every event, written as JSON lines for a front end that
// replays the same events (tests/replay/replay_check.mjs, tests/web).
//
//   seed --TRng--> one event at a time, chosen from what the window shows now
//   --QTest keys, clicks, pastes, arrows, focus moves--> a fresh TFormCalc
//   --widgets--> {"event":..., "state":...}  one line each, to BRICKCALC_REPLAY_TRACE
//
// The events are the form's own, named as the module takes them: "text" (an
// edit's or a count box's whole text replaced), "pick", "tick", "step" (an
// arrow or Up/Down), "leave" (the keyboard leaves a count box) and
// "calculate" (Enter or a click on "Расчитать"). A user action
// that moves the focus out of a count box is written as two events, the
// leaving (the box's clamp) first, because the window handles them one after
// the other. A state names every control's value and enabled state, the
// groups' folding, the two pictures (the index of the picture each image box
// shows, -1 for none, found by comparing the drawn images), the pane's lines
// (only when they changed, to keep the trace small) and the text of the error
// box the event opened, if any.
//
//   BRICKCALC_REPLAY_SEED       first sequence's seed (sequence n uses seed + n)
//   BRICKCALC_REPLAY_SEQUENCES  how many sequences (10 when unset)
//   BRICKCALC_REPLAY_EVENTS     events per sequence (250 when unset)
//   BRICKCALC_REPLAY_TRACE      where the lines go: a file, or fd:N for an open
//                               descriptor (standard output when unset)
//
// Nothing here waits for a clock: what happens depends only on the seed.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/form_data.h"
#include "ui/application.h"
#include "ui/layout_table.h"
#include "ui/main_window.h"
#include "ui/pictures.h"
#include "ui/spin_edit.h"
#include "ui/utf8_text.h"

using namespace brickcalc;

namespace {

// splitmix64: the same sequence on every compiler and library.
class TRng {
  public:
    explicit TRng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool percent(int p) { return below(100) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

  private:
    std::uint64_t state_;
};

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    return std::strtoull(text, nullptr, 0);
}

void Flush() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString Key(const TInputControl& c) {
    return FromUtf8(c.key);
}

// The images each picture list draws, to tell which one an image box shows.
struct TPictureBook {
    std::vector<QImage> brick;
    std::vector<QImage> wall;

    static std::vector<QImage> Drawn(const TImageList& list) {
        std::vector<QImage> out;
        for (int i = 0; i < list.count(); ++i) {
            QLabel box;
            list.Draw(i, &box);
            out.push_back(box.pixmap().toImage());
        }
        return out;
    }
    TPictureBook() : brick(Drawn(LoadBrickPictures())), wall(Drawn(LoadWallPictures())) {}

    static int Find(const std::vector<QImage>& images, const QLabel* box) {
        const QPixmap shown = box->pixmap();
        if (shown.isNull()) {
            return -1;
        }
        const QImage image = shown.toImage();
        for (std::size_t i = 0; i < images.size(); ++i) {
            if (images[i] == image) {
                return static_cast<int>(i);
            }
        }
        return -2;  // a picture that is none of the list's
    }
};

class TSequence {
  public:
    TSequence(std::uint64_t seed, const TPictureBook& book, QFile& out)
        : rng_(seed), book_(book), out_(out) {
        form_ = std::make_unique<TFormCalc>();
        form_->show();
        if (!QTest::qWaitForWindowExposed(form_.get())) {
            qFatal("the window was not exposed");
        }
        Flush();
        // Painting decides nothing of the state and takes most of the time.
        form_->setUpdatesEnabled(false);
        for (const TInputControl& c : FormControls()) {
            widgets_.push_back(form_->findChild<QWidget*>(FromUtf8(c.name)));
            switch (c.kind) {
                case TInputKind::Edit:
                    edits_.push_back(&c);
                    break;
                case TInputKind::Count:
                    counts_.push_back(&c);
                    break;
                case TInputKind::Tick:
                    ticks_.push_back(&c);
                    break;
                case TInputKind::List:
                    lists_.push_back(&c);
                    break;
            }
        }
    }

    void run(int events) {
        QJsonObject first;
        first.insert(QStringLiteral("first"), state(QString()));
        write(first);
        while (written_ < events) {
            act();
        }
    }

  private:
    QWidget* widget(const TInputControl& c) const {
        return widgets_[static_cast<std::size_t>(c.id)];
    }
    QLineEdit* lineOf(const TInputControl& c) const {
        if (c.kind == TInputKind::Count) {
            return static_cast<TCSpinEdit*>(widget(c))->editor();
        }
        return static_cast<QLineEdit*>(widget(c));
    }
    // The count box the keyboard is in, if any.
    const TInputControl* focusedCount() const {
        QWidget* focus = QApplication::focusWidget();
        for (const TInputControl* c : counts_) {
            if (focus == lineOf(*c)) {
                return c;
            }
        }
        return nullptr;
    }
    QWidget* focusTarget(const TInputControl& c) const {
        if (c.kind == TInputKind::Count || c.kind == TInputKind::Edit) {
            return lineOf(c);
        }
        return widget(c);
    }

    std::vector<const TInputControl*> enabled(const std::vector<const TInputControl*>& of) const {
        std::vector<const TInputControl*> out;
        for (const TInputControl* c : of) {
            if (widget(*c)->isEnabled()) {
                out.push_back(c);
            }
        }
        return out;
    }

    // --- The state, from the widgets --------------------------------------------

    QJsonObject state(const QString& error) {
        QJsonObject values;
        QJsonObject enabled;
        for (const TInputControl& c : FormControls()) {
            QWidget* w = widget(c);
            switch (c.kind) {
                case TInputKind::Edit:
                    values.insert(Key(c), static_cast<QLineEdit*>(w)->text());
                    break;
                case TInputKind::Count:
                    values.insert(Key(c), static_cast<TCSpinEdit*>(w)->text());
                    break;
                case TInputKind::Tick:
                    values.insert(Key(c), static_cast<QCheckBox*>(w)->isChecked());
                    break;
                case TInputKind::List:
                    values.insert(Key(c), static_cast<QComboBox*>(w)->currentIndex());
                    break;
            }
            enabled.insert(Key(c), w->isEnabled());
        }
        QJsonObject folded;
        for (const TFormGroup& g : kFormGroups) {
            if (g.opening != nullptr) {
                auto* box = form_->findChild<QGroupBox*>(FromUtf8(g.name));
                folded.insert(FromUtf8(g.key), box->height() == kFoldedHeight);
            }
        }
        QJsonObject pictures;
        pictures.insert(QStringLiteral("brick"),
                        TPictureBook::Find(
                            book_.brick, form_->findChild<QLabel*>(QStringLiteral("ImageBrick"))));
        pictures.insert(
            QStringLiteral("wall"),
            TPictureBook::Find(book_.wall, form_->findChild<QLabel*>(QStringLiteral("ImageWall"))));
        QJsonObject s;
        s.insert(QStringLiteral("values"), values);
        s.insert(QStringLiteral("enabled"), enabled);
        s.insert(QStringLiteral("folded"), folded);
        s.insert(QStringLiteral("pictures"), pictures);
        const QStringList lines = form_->ReportLines();
        if (!paneKnown_ || lines != pane_) {
            s.insert(QStringLiteral("pane"), QJsonArray::fromStringList(lines));
            pane_ = lines;
            paneKnown_ = true;
        }
        s.insert(QStringLiteral("error"), error.isNull() ? QJsonValue() : QJsonValue(error));
        return s;
    }

    void write(const QJsonObject& line) {
        out_.write(QJsonDocument(line).toJson(QJsonDocument::Compact));
        out_.write("\n");
    }

    void record(QJsonObject event, const QString& error = QString()) {
        QJsonObject line;
        line.insert(QStringLiteral("event"), event);
        line.insert(QStringLiteral("state"), state(error));
        write(line);
        ++written_;
    }

    static QJsonObject Event(const char* kind, const TInputControl* c = nullptr) {
        QJsonObject e;
        e.insert(QStringLiteral("kind"), QLatin1String(kind));
        if (c != nullptr) {
            e.insert(QStringLiteral("key"), Key(*c));
        }
        return e;
    }

    // --- Moving the focus ---------------------------------------------------------

    // The keyboard leaves the count box it is in, by Tab, Shift+Tab or a click
    // on the pane; each box left is an event of its own.
    void leaveCount() {
        const TInputControl* from = focusedCount();
        const int how = rng_.below(3);
        if (how == 0) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else if (how == 1) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        } else {
            QTextEdit* pane = form_->findChild<QTextEdit*>(QStringLiteral("RichEdit"));
            QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier,
                              pane->viewport()->rect().center());
        }
        Flush();
        record(Event("leave", from));
    }

    // Before an action on `target`: out of any other count box first. Its
    // clamp may fold a group and disable the target; the action is then
    // dropped, as a click on a disabled control does nothing.
    void comeTo(QWidget* target) {
        for (int guard = 0; guard < 10; ++guard) {
            const TInputControl* in = focusedCount();
            if (in == nullptr || lineOf(*in) == target) {
                return;
            }
            leaveCount();
        }
    }

    // A control of `of` that takes input, picked at random, with the focus
    // brought up to it; none when there is none, or when leaving a count box
    // on the way folded the control's group.
    template <typename Target>
    const TInputControl* approach(const std::vector<const TInputControl*>& of, Target target) {
        const auto open = enabled(of);
        if (open.empty()) {
            return nullptr;
        }
        const TInputControl& c = *rng_.pick(open);
        comeTo(target(c));
        return widget(c)->isEnabled() ? &c : nullptr;
    }

    // --- Texts -------------------------------------------------------------------

    QString numberText() {
        static const std::vector<QString> kFixed = {
            QStringLiteral(""),        QStringLiteral(" "),      QStringLiteral("0"),
            QStringLiteral("abc"),     QStringLiteral("семь"),   QStringLiteral("-0,5"),
            QStringLiteral("+INF"),    QStringLiteral("-NAN"),   QStringLiteral("INF"),
            QStringLiteral("1,2,3"),   QStringLiteral(".5"),     QStringLiteral("5."),
            QStringLiteral("1e"),      QStringLiteral("0x10"),   QStringLiteral("1e308"),
            QStringLiteral("1e400"),   QStringLiteral("1e-400"), QStringLiteral("2e4932"),
            QStringLiteral("1e15"),    QStringLiteral(" 2,5 м"), QStringLiteral("250мм"),
            QStringLiteral("1 234,5"), QStringLiteral("１２"),   QStringLiteral("-7"),
        };
        switch (rng_.below(6)) {
            case 0:
                return rng_.pick(kFixed);
            case 1:
                return QString::number(rng_.below(60));
            case 2:
                return QStringLiteral("%1%2%3")
                    .arg(rng_.below(40))
                    .arg(rng_.percent(50) ? QLatin1Char(',') : QLatin1Char('.'))
                    .arg(rng_.below(100));
            case 3:
                return QStringLiteral("%1e%2").arg(1 + rng_.below(9)).arg(rng_.below(8) - 4);
            case 4:
                // A long text: blanks, then a number.
                return QString(200 + rng_.below(800), QLatin1Char(' ')) +
                       QString::number(rng_.below(20));
            default:
                return QString::number(100 + rng_.below(200));
        }
    }

    QString countText() {
        static const std::vector<QString> kFixed = {
            QStringLiteral(""),      QStringLiteral(" "),          QStringLiteral("00"),
            QStringLiteral("-0"),    QStringLiteral("$0"),         QStringLiteral("-3"),
            QStringLiteral("12345"), QStringLiteral("2147483648"), QStringLiteral("2147483647"),
            QStringLiteral("$1F"),   QStringLiteral("0x1f"),       QStringLiteral("7a"),
            QStringLiteral("два"),   QStringLiteral("1.5"),        QStringLiteral("+3"),
            QStringLiteral(" 12"),   QStringLiteral("-"),          QStringLiteral("$"),
            QStringLiteral("10000"), QStringLiteral("9999"),       QStringLiteral("-1"),
        };
        if (rng_.percent(45)) {
            return rng_.pick(kFixed);
        }
        return QString::number(rng_.below(rng_.percent(80) ? 6 : 20));
    }

    // Replaces the whole text of the focused line edit: typed key by key
    // (edits only: a count box reacts to every key), or pasted in one go.
    void replaceText(QLineEdit* line, const QString& text, bool typeIt) {
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(line, Qt::Key_Delete);
        } else if (typeIt) {
            QTest::keyClicks(line, text);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        }
        Flush();
    }

    // --- Actions -------------------------------------------------------------------

    void editText() {
        const TInputControl* picked =
            approach(edits_, [this](const TInputControl& x) { return lineOf(x); });
        if (picked == nullptr) {
            return;
        }
        const TInputControl& c = *picked;
        QLineEdit* line = lineOf(c);
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, line->rect().center());
        const QString text = numberText();
        // QTest types ASCII only; other texts are pasted.
        bool ascii = text.size() < 40;
        for (const QChar ch : text) {
            ascii = ascii && ch.unicode() < 0x80;
        }
        replaceText(line, text, ascii && rng_.percent(50));
        QJsonObject e = Event("text", &c);
        e.insert(QStringLiteral("text"), text);
        record(e);
    }

    void typeCount() {
        const TInputControl* picked =
            approach(counts_, [this](const TInputControl& x) { return lineOf(x); });
        if (picked == nullptr) {
            return;
        }
        const TInputControl& c = *picked;
        QLineEdit* line = lineOf(c);
        if (QApplication::focusWidget() != line) {
            QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, line->rect().center());
        }
        const QString text = countText();
        replaceText(line, text, false);
        QJsonObject e = Event("text", &c);
        e.insert(QStringLiteral("text"), text);
        record(e);
    }

    void stepCount() {
        const TInputControl* picked =
            approach(counts_, [this](const TInputControl& x) { return lineOf(x); });
        if (picked == nullptr) {
            return;
        }
        const TInputControl& c = *picked;
        QLineEdit* line = lineOf(c);
        const int by = rng_.percent(60) ? 1 : -1;
        if (rng_.percent(50)) {
            QWidget* arrow = widget(c)->findChild<QWidget*>(by > 0 ? QStringLiteral("upArrow")
                                                                   : QStringLiteral("downArrow"));
            QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
        } else {
            if (QApplication::focusWidget() != line) {
                QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, line->rect().center());
            }
            QTest::keyClick(line, by > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
        Flush();
        QJsonObject e = Event("step", &c);
        e.insert(QStringLiteral("by"), by);
        record(e);
    }

    void pick() {
        const TInputControl* picked =
            approach(lists_, [this](const TInputControl& x) { return widget(x); });
        if (picked == nullptr) {
            return;
        }
        const TInputControl& c = *picked;
        auto* list = static_cast<QComboBox*>(widget(c));
        const int item = rng_.below(list->count());
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->rect().center());
        QAbstractItemView* view = list->view();
        if (QApplication::activePopupWidget() == nullptr) {
            qFatal("the list %s opened no drop-down", c.name.data());
        }
        for (int at = list->currentIndex(); at != item; at += item > at ? 1 : -1) {
            QTest::keyClick(view, item > at ? Qt::Key_Down : Qt::Key_Up);
        }
        QTest::keyClick(view, Qt::Key_Return);
        Flush();
        // No window manager here: activation goes back to the window, as on a desktop.
        if (QApplication::activeWindow() != form_.get()) {
            form_->activateWindow();
            Flush();
        }
        QJsonObject e = Event("pick", &c);
        e.insert(QStringLiteral("item"), item);
        record(e);
    }

    void tick() {
        const TInputControl* picked =
            approach(ticks_, [this](const TInputControl& x) { return widget(x); });
        if (picked == nullptr) {
            return;
        }
        const TInputControl& c = *picked;
        auto* box = static_cast<QCheckBox*>(widget(c));
        const bool ticked = !box->isChecked();
        if (rng_.percent(70) || QApplication::focusWidget() != box) {
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        } else {
            QTest::keyClick(box, Qt::Key_Space);
        }
        Flush();
        QJsonObject e = Event("tick", &c);
        e.insert(QStringLiteral("ticked"), ticked);
        record(e);
    }

    // Enter where the keyboard is (a count box keeps a typed value as it is),
    // or a click on "Расчитать" (which the keyboard leaves a count box for).
    void calculate() {
        auto* button = form_->findChild<QPushButton*>(QStringLiteral("ButtonCalc"));
        QWidget* focus = QApplication::focusWidget();
        const bool enterCalculates =
            focus != nullptr && focus->objectName() != QLatin1String("ButtonPrint") &&
            focus->objectName() != QLatin1String("RichEdit") &&
            focus->parentWidget()->objectName() != QLatin1String("RichEdit");
        const bool byEnter = enterCalculates && rng_.percent(60);
        if (!byEnter) {
            comeTo(button);
        }
        QString shown;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                if (shown.isNull()) {
                    shown = box->text();
                }
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start();
        if (byEnter) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        }
        poll.stop();
        Flush();
        if (QApplication::activeWindow() != form_.get()) {
            form_->activateWindow();
            Flush();
        }
        record(Event("calculate"), shown);
    }

    void act() {
        const int roll = rng_.below(100);
        if (roll < 25) {
            editText();
        } else if (roll < 38) {
            pick();
        } else if (roll < 48) {
            tick();
        } else if (roll < 62) {
            typeCount();
        } else if (roll < 74) {
            stepCount();
        } else if (roll < 80) {
            if (focusedCount() != nullptr) {
                leaveCount();
            }
        } else {
            calculate();
        }
    }

    TRng rng_;
    const TPictureBook& book_;
    QFile& out_;
    std::unique_ptr<TFormCalc> form_;
    std::vector<QWidget*> widgets_;  // by TControlId
    std::vector<const TInputControl*> edits_, counts_, ticks_, lists_;
    QStringList pane_;
    bool paneKnown_ = false;
    int written_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Typing into a closed list searches afresh with every key, whatever the clock.
    QApplication::setKeyboardInputInterval(-1);
    TApplication application;
    const std::uint64_t seed = EnvNumber("BRICKCALC_REPLAY_SEED", 1);
    const int sequences = static_cast<int>(EnvNumber("BRICKCALC_REPLAY_SEQUENCES", 10));
    const int events = static_cast<int>(EnvNumber("BRICKCALC_REPLAY_EVENTS", 250));
    const char* trace = std::getenv("BRICKCALC_REPLAY_TRACE");
    QFile out;
    bool opened = false;
    const QString where = QString::fromLocal8Bit(trace != nullptr ? trace : "");
    if (where.startsWith(QLatin1String("fd:"))) {
        // A descriptor the caller holds open (node's pipe is a socket,
        // which /dev/fd/N cannot open).
        opened = out.open(where.mid(3).toInt(), QIODevice::WriteOnly);
    } else if (!where.isEmpty()) {
        out.setFileName(where);
        opened = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    } else {
        opened = out.open(stdout, QIODevice::WriteOnly);
    }
    if (!opened) {
        std::fprintf(stderr, "replay_window: cannot write the trace\n");
        return 2;
    }
    const TPictureBook book;
    for (int n = 0; n < sequences; ++n) {
        QJsonObject head;
        head.insert(QStringLiteral("sequence"), n);
        head.insert(QStringLiteral("seed"), QString::number(seed + static_cast<std::uint64_t>(n)));
        out.write(QJsonDocument(head).toJson(QJsonDocument::Compact));
        out.write("\n");
        TSequence(seed + static_cast<std::uint64_t>(n), book, out).run(events);
        out.flush();
    }
    out.write("{\"end\":true}\n");
    out.flush();
    return 0;
}
