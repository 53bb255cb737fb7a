#include "engine/form_model.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/arith.h"
#include "engine/report.h"

namespace brickcalc {
namespace {

using enum TControlId;

// The controls whose handlers the window runs while it is created, in the
// order it has always run them: the total-area boxes, the two pictures'
// lists, then the count boxes.
constexpr TControlId kStartupHandlers[] = {
    CheckBox_WindowS,       CheckBox_DoorS,       CheckBox_FrontS,       ComboBox_Brick,
    ComboBox_WallThickness, CSpinEdit_FrontCount, CSpinEdit_WindowCount, CSpinEdit_DoorCount,
};

constexpr bool StartsUp(TControlId id) {
    return std::count(std::begin(kStartupHandlers), std::end(kStartupHandlers), id) == 1;
}
// Every opening's count box and total-area box must be brought into step
// once, or its group would first show unfolded or wrongly enabled.
constexpr bool EveryOpeningStartsUp() {
    for (const TOpening& opening : kOpenings) {
        const TOpeningControls& c = *FormGroup(opening.group).opening;
        if (!StartsUp(c.count) || !StartsUp(c.byTotalArea)) {
            return false;
        }
    }
    return true;
}
static_assert(EveryOpeningStartsUp(), "each opening's boxes run their handlers at start-up");

// A list's picture: which one of the state, and which picture an item shows.
struct TListPicture {
    TControlId list;
    int TFormState::*picture;
    int (*index)(int item);
};
constexpr TListPicture kListPictures[] = {
    {ComboBox_Brick, &TFormState::brickPicture, [](int item) { return BrickPictureIndex(item); }},
    {ComboBox_WallThickness, &TFormState::wallPicture,
     [](int item) { return WallPictureIndex(item); }},
};

const TListPicture* PictureOf(TControlId list) {
    for (const TListPicture& p : kListPictures) {
        if (p.list == list) {
            return &p;
        }
    }
    return nullptr;
}

// The opening whose count box (or total-area box, by `box`) `id` is; null
// for any other control.
const TOpening* OpeningOf(TControlId id, TControlId TOpeningControls::*box) {
    for (const TOpening& opening : kOpenings) {
        if (FormGroup(opening.group).opening->*box == id) {
            return &opening;
        }
    }
    return nullptr;
}
const TOpening* OpeningOfCount(TControlId id) {
    return OpeningOf(id, &TOpeningControls::count);
}
const TOpening* OpeningOfTick(TControlId id) {
    return OpeningOf(id, &TOpeningControls::byTotalArea);
}

class TWriter {
  public:
    TWriter(TFormState& state, TFormChanges* changes) : s_(state), changes_(changes) {}

    void Text(TControlId id, std::string_view text) {
        s_.values.*FormControl(id).text = text;
        Note({TFormChangeKind::Text, id});
    }
    void Enable(TControlId id, bool on) {
        s_.enabled[static_cast<std::size_t>(id)] = on;
        Note({TFormChangeKind::Enabled, id, {}, on});
    }
    void Fold(TOpeningKind kind, bool on) {
        s_.folded[static_cast<std::size_t>(kind)] = on;
        Note({TFormChangeKind::Fold, {}, kind, on});
    }
    void Picture(const TListPicture& p, int index) {
        s_.*p.picture = index;
        Note({TFormChangeKind::Picture, p.list});
    }
    void Pane(std::vector<std::string> lines) {
        s_.lines = std::move(lines);
        Note({TFormChangeKind::Pane});
    }

    TFormState& state() { return s_; }

  private:
    void Note(const TFormChange& change) {
        if (changes_ != nullptr) {
            changes_->push_back(change);
        }
    }

    TFormState& s_;
    TFormChanges* changes_;
};

void FoldHandler(TWriter& w, const TOpening& opening);

// Reads a count box by the count rule. A text that is not a whole number
// reads 0 and is replaced by "0", a change of the box's text that runs the
// box's handler there and then.
int ReadCount(TWriter& w, const TOpening& opening) {
    const TControlId id = FormGroup(opening.group).opening->count;
    const TSpinReading reading = ReadSpinText(w.state().values.*FormControl(id).text);
    if (!reading.WholeNumber) {
        w.Text(id, "0");
        FoldHandler(w, opening);
        return 0;
    }
    return reading.Value;
}

// Writes a count as a step or the focus leaving the box does; an unchanged
// text is no change and runs no handler.
void WriteCount(TWriter& w, const TOpening& opening, int value) {
    const TControlId id = FormGroup(opening.group).opening->count;
    const std::string text = std::to_string(value);
    if (w.state().values.*FormControl(id).text != text) {
        w.Text(id, text);
        FoldHandler(w, opening);
    }
}

// A count of 0 folds the group and disables its controls but the count box
// and the total-area edit; any other count opens it and enables them, in Tab
// order, so that a control losing the focus hands it on as it always has.
void FoldHandler(TWriter& w, const TOpening& opening) {
    const TFormGroup& group = FormGroup(opening.group);
    const TOpeningControls& c = *group.opening;
    const bool open = ReadCount(w, opening) != 0;
    w.Fold(opening.kind, !open);
    for (const TControlId id : group.tabOrder) {
        if (id != c.count && id != c.totalArea) {
            w.Enable(id, open);
        }
    }
}

// A ticked total-area box enables its edit first and then disables every
// other control of its group, the count box included; unticked, the other
// way round.
void TotalAreaHandler(TWriter& w, const TOpening& opening) {
    const TFormGroup& group = FormGroup(opening.group);
    const TOpeningControls& c = *group.opening;
    const bool ticked = w.state().values.*FormControl(c.byTotalArea).tick;
    w.Enable(c.totalArea, ticked);
    for (const TControlId id : group.tabOrder) {
        if (id != c.byTotalArea && id != c.totalArea) {
            w.Enable(id, !ticked);
        }
    }
}

// A list's handler: its item's preset into the edits, then its picture.
void ListHandler(TWriter& w, TControlId list) {
    const int item = w.state().values.*FormControl(list).item;
    for (const TPresetText& preset : PresetTexts(list, item)) {
        w.Text(preset.edit, preset.text);
    }
    if (const TListPicture* p = PictureOf(list)) {
        w.Picture(*p, p->index(item));
    }
}

void RunHandler(TWriter& w, TControlId id) {
    const TInputControl& control = FormControl(id);
    switch (control.kind) {
        case TInputKind::Count:
            if (const TOpening* opening = OpeningOfCount(id)) {
                FoldHandler(w, *opening);
            }
            break;
        case TInputKind::Tick:
            if (const TOpening* opening = OpeningOfTick(id)) {
                TotalAreaHandler(w, *opening);
            }
            break;
        case TInputKind::List:
            ListHandler(w, id);
            break;
        case TInputKind::Edit:
            break;  // edits have no handler
    }
}

// The report's lines, and whether the calculation got as far as emptying the pane.
class TPaneLines final : public TReportSink {
  public:
    void Clear() override {
        cleared = true;
        lines.clear();
    }
    void Add(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
    bool cleared = false;
};

void Calculate(TWriter& w) {
    TFormState& s = w.state();
    // Reading a count box may reset its text and fold its group first.
    for (const TOpening& opening : kOpenings) {
        ReadCount(w, opening);
    }
    TPaneLines pane;
    try {
        const TBrickInput input = ReadBrickInput(s.values);
        RunCalculation(input, pane);
    } catch (const ArithmeticError& e) {
        s.error = ErrorBoxText(e.what());
    }
    s.paneCleared = pane.cleared;
    if (pane.cleared) {
        w.Pane(std::move(pane.lines));
    }
}

}  // namespace

TFormEvent TextEvent(TControlId control, std::string_view text) {
    return {TFormEventKind::Text, control, std::string(text), 0};
}
TFormEvent PickEvent(TControlId list, int item) {
    return {TFormEventKind::Pick, list, {}, item};
}
TFormEvent TickEvent(TControlId box, bool ticked) {
    return {TFormEventKind::Tick, box, {}, ticked ? 1 : 0};
}
TFormEvent StepEvent(TControlId count, int delta) {
    return {TFormEventKind::Step, count, {}, delta};
}
TFormEvent LeaveEvent(TControlId count) {
    return {TFormEventKind::Leave, count, {}, 0};
}
TFormEvent CalculateEvent() {
    return {TFormEventKind::Calculate, {}, {}, 0};
}
TFormEvent HandlerEvent(TControlId control) {
    return {TFormEventKind::Handle, control, {}, 0};
}

TFormState BuiltState() {
    TFormState s;
    s.values = BuiltValues();
    s.enabled.fill(true);
    s.folded.fill(false);
    return s;
}

std::span<const TControlId> StartupHandlers() {
    return kStartupHandlers;
}

TFormState FirstDisplayState() {
    TFormState s = BuiltState();
    for (const TControlId id : kStartupHandlers) {
        ApplyFormEvent(s, HandlerEvent(id));
    }
    return s;
}

void ApplyFormEvent(TFormState& state, const TFormEvent& event, TFormChanges* changes) {
    TWriter w(state, changes);
    state.error.clear();
    if (event.kind != TFormEventKind::Calculate &&
        static_cast<std::size_t>(event.control) >= kInputControlCount) {
        return;  // no such control
    }
    const TInputControl* control =
        event.kind == TFormEventKind::Calculate ? nullptr : &FormControl(event.control);
    switch (event.kind) {
        case TFormEventKind::Text:
            // What the user typed is in the control already; only the
            // handler's own writes are changes.
            if (control->text != nullptr) {
                state.values.*control->text = event.text;
                RunHandler(w, event.control);
            }
            break;
        case TFormEventKind::Pick:
            if (control->item != nullptr) {
                state.values.*control->item = event.number;
                RunHandler(w, event.control);
            }
            break;
        case TFormEventKind::Tick:
            if (control->tick != nullptr) {
                state.values.*control->tick = event.number != 0;
                RunHandler(w, event.control);
            }
            break;
        case TFormEventKind::Step:
            if (const TOpening* opening = OpeningOfCount(event.control)) {
                // In 64 bits: a typed 2147483647 steps to the top of the range.
                const long long next =
                    static_cast<long long>(ReadCount(w, *opening)) + event.number;
                WriteCount(
                    w, *opening,
                    static_cast<int>(std::clamp<long long>(next, kCountMinimum, kCountMaximum)));
            }
            break;
        case TFormEventKind::Leave:
            if (const TOpening* opening = OpeningOfCount(event.control)) {
                const int value = ReadCount(w, *opening);
                if (value < kCountMinimum) {
                    WriteCount(w, *opening, kCountMinimum);
                } else if (value > kCountMaximum) {
                    WriteCount(w, *opening, kCountMaximum);
                }
            }
            break;
        case TFormEventKind::Calculate:
            Calculate(w);
            break;
        case TFormEventKind::Handle:
            RunHandler(w, event.control);
            break;
    }
}

TFormState AppliedFormEvent(TFormState state, const TFormEvent& event) {
    ApplyFormEvent(state, event);
    return state;
}

}  // namespace brickcalc
