// The calculate command on the real window, beside the engine's report alone.
//
// Each benchmark builds a fresh `TFormCalc` (shown and exposed on the
// offscreen platform), puts one case into its controls the way a user would
// (typing the counts and sizes, choosing the presets), checks once that a
// click fills the pane with exactly the lines the engine gives, and then
// times clicks on `ButtonCalc`:
//
//   BM_Engine<n>        ReadBrickInput + RunCalculation into a TReportLines,
//                       from the values the window's controls hold
//   BM_Click<n>         ButtonCalc->click(): when it returns, the report is
//                       the pane document's text (what ReportLines() and
//                       print read), with as much layout as QTextEdit does
//                       at once
//   BM_ClickShown<n>    the click, then everything it left for later: the
//                       posted events (scroll-bar and layout requests, the
//                       repaint request), any layout left to a timer, and the
//                       pane's paint: the report as the user sees it
//   BM_LayoutFloor<n>   Qt alone: the same text put into a bare QTextDocument
//                       of the pane's font and width and laid out completely,
//                       the least any pane update can cost
//
// Counters: `laid_out` is 1 when the whole report was already laid out as
// the click returned; `paints` (paint events of the pane's viewport) and
// `lazy_layouts` (timer steps of the document's layout) count, per click,
// the work the click left for later.

#include <benchmark/benchmark.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QWindow>
#include <memory>

#include "engine/estimate.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/spin_edit.h"

namespace {

using namespace brickcalc;

class TEventCounter final : public QObject {
  public:
    TEventCounter(QObject* target, QEvent::Type type) : type_(type) {
        target->installEventFilter(this);
    }
    long count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) {
            ++count;
        }
        return false;
    }

  private:
    QEvent::Type type_;
};

enum class TCase { Defaults, Openings };

// One window with one case in its controls.
class TBenchWindow {
  public:
    explicit TBenchWindow(TCase c) : form_(std::make_unique<TFormCalc>()) {
        form_->show();
        QElapsedTimer waited;
        waited.start();
        while (!exposed() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        if (c == TCase::Openings) {
            // Two gables of 3 x 2 m, four windows of the 1.15 x 1.90 preset, one
            // door of the 0.8 x 2 preset: every section of the report.
            spin("CSpinEdit_FrontCount")->setText(QStringLiteral("2"));
            edit("Edit_FrontWidth")->setText(QStringLiteral("3"));
            edit("Edit_FrontLong")->setText(QStringLiteral("2"));
            spin("CSpinEdit_WindowCount")->setText(QStringLiteral("4"));
            choose("ComboBox_Window", 1);
            spin("CSpinEdit_DoorCount")->setText(QStringLiteral("1"));
            choose("ComboBox_Door", 3);
        }
        QCoreApplication::processEvents();
        button_ = get<QPushButton>("ButtonCalc");
        pane_ = get<QTextEdit>("RichEdit");
    }

    bool exposed() const {
        return form_->windowHandle() != nullptr && form_->windowHandle()->isExposed();
    }
    TFormCalc& form() { return *form_; }
    QPushButton* button() const { return button_; }
    QTextEdit* pane() const { return pane_; }

    // An empty text when a click fills the pane with the engine's lines and
    // leaves it as a fresh report (caret at the start, nothing selected, view
    // at the top) even after the user scrolled and selected; else what went
    // wrong. Notes whether the click returned with the report laid out.
    std::string Check(std::size_t expectedLines) {
        TReportLines engine;
        RunCalculation(ReadBrickInput(form_->ReadControls()), engine);
        button_->click();
        QCoreApplication::processEvents();
        QScrollBar* bar = pane_->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTextCursor selection(pane_->document());
        selection.setPosition(1);
        selection.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 3);
        pane_->setTextCursor(selection);
        QCoreApplication::processEvents();

        button_->click();
        const QTextLayout* last = pane_->document()->lastBlock().layout();
        laidOutAtReturn_ = last != nullptr && last->lineCount() > 0;
        QCoreApplication::processEvents();
        const QStringList shown = form_->ReportLines();
        if (!exposed()) {
            return "window not exposed";
        }
        if (engine.lines.size() != expectedLines) {
            return "engine gave " + std::to_string(engine.lines.size()) + " lines";
        }
        if (static_cast<std::size_t>(shown.size()) != engine.lines.size()) {
            return "pane holds " + std::to_string(shown.size()) + " lines";
        }
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i].toStdString() != engine.lines[static_cast<std::size_t>(i)]) {
                return "pane line " + std::to_string(i + 1) + " differs";
            }
        }
        if (pane_->textCursor().position() != 0 || pane_->textCursor().hasSelection() ||
            bar->value() != bar->minimum()) {
            return "the new report does not start at the top";
        }
        return {};
    }
    bool laidOutAtReturn() const { return laidOutAtReturn_; }

  private:
    template <typename T>
    T* get(const char* name) {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) { return get<QLineEdit>(name); }
    TCSpinEdit* spin(const char* name) { return get<TCSpinEdit>(name); }
    void choose(const char* name, int item) {
        auto* list = get<QComboBox>(name);
        list->setCurrentIndex(item);
        emit list->activated(item);
    }

    std::unique_ptr<TFormCalc> form_;
    QPushButton* button_ = nullptr;
    QTextEdit* pane_ = nullptr;
    bool laidOutAtReturn_ = false;
};

std::size_t LinesOf(TCase c) {
    return c == TCase::Defaults ? 27 : 39;
}

// Checks the window once before it is timed; a window that fails the check
// ends its benchmark with the reason.
bool Ready(benchmark::State& state, TBenchWindow& window, TCase c) {
    const std::string fault = window.Check(LinesOf(c));
    if (!fault.empty()) {
        state.SkipWithError(fault.c_str());
    }
    return fault.empty();
}

void BM_Engine(benchmark::State& state, TCase c) {
    TBenchWindow window(c);
    if (!Ready(state, window, c)) {
        return;
    }
    const TControlValues controls = window.form().ReadControls();
    TReportLines pane;
    for (auto _ : state) {
        RunCalculation(ReadBrickInput(controls), pane);
        benchmark::DoNotOptimize(pane.lines.data());
    }
}

void ReportCounters(benchmark::State& state, const TBenchWindow& window,
                    const TEventCounter& paints, const TEventCounter& lazy) {
    state.counters["laid_out"] = window.laidOutAtReturn() ? 1 : 0;
    const auto perClick = [&state](long n) {
        return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
    };
    state.counters["paints"] = perClick(paints.count);
    state.counters["lazy_layouts"] = perClick(lazy.count);
}

void BM_Click(benchmark::State& state, TCase c) {
    TBenchWindow window(c);
    if (!Ready(state, window, c)) {
        return;
    }
    TEventCounter paints(window.pane()->viewport(), QEvent::Paint);
    TEventCounter lazy(window.pane()->document()->documentLayout(), QEvent::Timer);
    for (auto _ : state) {
        window.button()->click();
        benchmark::DoNotOptimize(window.pane()->document());
        // What the click left for later is done outside the timing, so that
        // it does not pile up into the next click.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents();
        window.pane()->document()->size();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    ReportCounters(state, window, paints, lazy);
}

void BM_ClickShown(benchmark::State& state, TCase c) {
    TBenchWindow window(c);
    if (!Ready(state, window, c)) {
        return;
    }
    QTextEdit* pane = window.pane();
    TEventCounter paints(pane->viewport(), QEvent::Paint);
    TEventCounter lazy(pane->document()->documentLayout(), QEvent::Timer);
    for (auto _ : state) {
        const long paintsBefore = paints.count;
        window.button()->click();
        // The scroll area's layout requests and the window's repaint request.
        QCoreApplication::sendPostedEvents();
        pane->document()->size();  // finishes any layout QTextEdit left to its timer
        QCoreApplication::sendPostedEvents();
        if (paints.count == paintsBefore) {
            pane->viewport()->repaint();  // never seen so far, but the figure must include a paint
        }
    }
    ReportCounters(state, window, paints, lazy);
}

void BM_LayoutFloor(benchmark::State& state, TCase c) {
    TBenchWindow window(c);
    if (!Ready(state, window, c)) {
        return;
    }
    const QTextDocument* shown = window.pane()->document();
    const QString text = shown->toPlainText();
    QTextDocument document;
    document.setDefaultFont(shown->defaultFont());
    document.setDefaultTextOption(shown->defaultTextOption());
    document.setDocumentMargin(shown->documentMargin());
    document.setTextWidth(shown->textWidth());
    document.setPlainText(text);
    if (document.size().height() != shown->size().height()) {
        state.SkipWithError("the floor's layout differs from the pane's");
        return;
    }
    for (auto _ : state) {
        document.setPlainText(text);
        benchmark::DoNotOptimize(document.size());
    }
}

void Register() {
    using TBench = void (*)(benchmark::State&, TCase);
    const struct {
        const char* name;
        TBench bench;
    } benches[] = {{"BM_Engine", BM_Engine},
                   {"BM_Click", BM_Click},
                   {"BM_ClickShown", BM_ClickShown},
                   {"BM_LayoutFloor", BM_LayoutFloor}};
    const struct {
        const char* suffix;
        TCase c;
    } cases[] = {{"27", TCase::Defaults}, {"39", TCase::Openings}};
    for (const auto& k : cases) {
        for (const auto& b : benches) {
            benchmark::RegisterBenchmark((std::string(b.name) + k.suffix).c_str(), b.bench, k.c)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The window runs on the offscreen platform whatever the environment says;
    // no argument of the benchmark reaches Qt.
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* qtArgv[] = {argv[0], platformOption, platform, nullptr};
    int qtArgc = 3;
    QApplication qt(qtArgc, qtArgv);
    TApplication application;

    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
