/*
 * Turns a control's name from the layout table into a screen point and drives the X session with
 * clicks and keys there, and computes the report a check should see by running the engine on the
 * same values. `locate` stores the client origin, `controlRect` stacks groups by the fold states
 * given to `setOpen` and adds each parent's offset, and every click first waits until no pop-up is
 * up. Copying primes the clipboard with a marker and then waits for the text to change.
 */
#include "tests/e2e/form_driver.h"

#include <string_view>

#include "engine/arith.h"
#include "engine/report.h"
#include "ui/layout_table.h"
#include "ui/utf8_text.h"

namespace brickcalc::e2e {

namespace {

// Used twice: `typeInto` clicks left of this strip, and `clickArrow` clicks in the middle of it.
constexpr int kArrowWidth = 15;     // the count boxes' arrow pair at their right end
constexpr int kCheckIndicator = 8;  // from a check box's left edge to the middle of its box
// Any clipboard text other than this marker counts as proof that a copy happened.
const QString kClipboardMarker = QStringLiteral("brickcalc-e2e: nothing copied yet");

// A null `error` drops the message; the caller still gets false.
void SetError(QString* error, const QString& text) {
    if (error != nullptr) {
        *error = text;
    }
}

// The view points into `storage`'s bytes, so `storage` must outlive every use of the view.
std::string_view View(const QString& name, QByteArray& storage) {
    storage = name.toUtf8();
    return {storage.constData(), static_cast<std::size_t>(storage.size())};
}

// The view is needed only during the lookup, so the local byte array is enough.
const TControlRow* Row(const QString& name) {
    QByteArray storage;
    return FindControlRow(View(name, storage));
}

// Only these three groups fold; every other stacked group keeps the height in the table.
bool IsOptionalGroup(std::string_view name) {
    return name == "GroupBox_Front" || name == "GroupBox_Window" || name == "GroupBox_Door";
}

}  // namespace

// When an arithmetic error stops the run, the lines the sink got before the throw are still
// returned along with the message; other exceptions pass through.
TExpectedReport ExpectedReport(const TControlValues& controls) {
    TExpectedReport expected;
    TReportLines sink;
    try {
        RunCalculation(ReadBrickInput(controls), sink);
    } catch (const ArithmeticError& e) {
        expected.error = QString::fromUtf8(e.what());
    }
    for (const std::string& line : sink.lines) {
        expected.lines << QString::fromStdString(line);
    }
    return expected;
}

TFormDriver::TFormDriver(TXSession& session, QString windowId)
    : session_(session), windowId_(std::move(windowId)) {}

// On failure `client_` keeps its old value, so later points use the old origin.
bool TFormDriver::locate(QString* error) {
    TWindowInfo info;
    if (!session_.windowInfo(windowId_, &info, error)) {
        return false;
    }
    client_ = info.client;
    return true;
}

void TFormDriver::setOpen(const QString& group, bool open) {
    if (open) {
        open_.insert(group);
    } else {
        open_.remove(group);
    }
}

// An unknown name stops the whole test run through qFatal.
QRect TFormDriver::controlRect(const QString& name) const {
    const TControlRow* row = Row(name);
    if (row == nullptr) {
        qFatal("no control %s in the layout", qPrintable(name));
    }
    QRect rect = row->rect;
    if (row->placement == TPlacement::Stacked) {
        // Below the margin and every group stacked before it, as high as
        // its fold state makes it; as wide as the column inside its margins.
        const TControlRow* box = FindControlRow(row->parent);
        int y = kColumnMargin;
        for (const TControlRow& sibling : FormLayout()) {
            if (sibling.parent != row->parent || sibling.placement != TPlacement::Stacked) {
                continue;
            }
            int height = sibling.rect.height();
            // The folded height also applies to the group being measured. Example: if folded
            // GroupBox_Front comes first, the next group starts at y = kColumnMargin +
            // kFoldedHeight.
            if (IsOptionalGroup(sibling.name) && !open_.contains(FromUtf8(sibling.name))) {
                height = kFoldedHeight;
            }
            if (sibling.name == row->name) {
                rect = QRect(kColumnMargin, y, box->rect.width() - 2 * kColumnMargin, height);
                break;
            }
            y += height;
        }
    }
    // Recursion adds the parent's rectangle, which already includes its own parents' offsets, up
    // to a control with no parent.
    if (!row->parent.empty()) {
        rect.translate(controlRect(FromUtf8(ControlName(row->parent))).topLeft());
    }
    return rect;
}

// Uses the origin from the last `locate`, so call `locate` again once the window moves.
QPoint TFormDriver::screenPoint(const QString& name, QPoint inControl) const {
    return client_.topLeft() + controlRect(name).topLeft() + inControl;
}

QPoint TFormDriver::centre(const QString& name) const {
    const QRect r = controlRect(name);
    return screenPoint(name, QPoint(r.width() / 2, r.height() / 2));
}

QList<TWindowInfo> TFormDriver::popups() const {
    QList<TWindowInfo> found;
    for (const TWindowInfo& w : session_.visibleWindows(QStringLiteral("brickcalc"))) {
        if (w.overrideRedirect) {
            found << w;
        }
    }
    return found;
}

bool TFormDriver::waitForNoPopup(QString* error) const {
    // A click while a drop-down is still up would land in it.
    if (!WaitUntil([this] { return popups().isEmpty(); })) {
        SetError(error, QStringLiteral("a pop-up of the program does not go away"));
        return false;
    }
    return true;
}

// Short-circuits: if a pop-up stays up, the session is never asked to click.
bool TFormDriver::click(const QString& name, QString* error) {
    return waitForNoPopup(error) && session_.click(centre(name), error);
}

bool TFormDriver::hover(const QString& name, QString* error) {
    return waitForNoPopup(error) && session_.movePointer(centre(name), error);
}

// Among the override-redirect pop-ups, only one whose window type lists the tool-tip atom counts
// as a hint.
bool TFormDriver::waitForHint(TWindowInfo* hint, QString* error) const {
    const bool shown = WaitUntil([&] {
        for (const TWindowInfo& w : popups()) {
            if (session_.property(w.id, QStringLiteral("_NET_WM_WINDOW_TYPE"))
                    .contains(QStringLiteral("_NET_WM_WINDOW_TYPE_TOOLTIP"))) {
                *hint = w;
                return true;
            }
        }
        return false;
    });
    if (!shown) {
        SetError(error, QStringLiteral("no hint shows"));
    }
    return shown;
}

// Ctrl+A selects the old text so that the typed text replaces it.
bool TFormDriver::typeInto(const QString& name, const QString& text, QString* error) {
    const QRect r = controlRect(name);
    QPoint at(r.width() / 2, r.height() / 2);
    if (Row(name)->kind == TControlKind::SpinEdit) {
        // Example: width 60 gives x = (60 − 15) / 2 = 22, the middle of the 45-pixel edit part.
        at.setX((r.width() - kArrowWidth) / 2);  // the edit, not the arrows
    }
    return waitForNoPopup(error) && session_.click(screenPoint(name, at), error) &&
           session_.key({QStringLiteral("ctrl+a")}, error) && session_.typeText(text, error);
}

bool TFormDriver::clickArrow(const QString& spinBox, bool up, int times, QString* error) {
    const QRect r = controlRect(spinBox);
    // Example: width 60 gives x = 60 − 7 − 1 = 52, inside the arrow strip from 45 to 59. The y
    // coordinate is a quarter of the height for the up arrow and three quarters for the down
    // arrow.
    const QPoint at(r.width() - kArrowWidth / 2 - 1, up ? r.height() / 4 : r.height() * 3 / 4);
    return waitForNoPopup(error) && session_.click(screenPoint(spinBox, at), error, times);
}

bool TFormDriver::toggle(const QString& checkBox, QString* error) {
    const QRect r = controlRect(checkBox);
    return waitForNoPopup(error) &&
           session_.click(screenPoint(checkBox, QPoint(kCheckIndicator, r.height() / 2)), error);
}

bool TFormDriver::waitForDropDown(const QString& list, TWindowInfo* dropDown,
                                  QString* error) const {
    // The drop-down is matched by a left edge within 3 pixels of the box's left edge and a width
    // no less than 4 pixels under the box's width.
    const QRect box(client_.topLeft() + controlRect(list).topLeft(), controlRect(list).size());
    const bool shown = WaitUntil([&] {
        for (const TWindowInfo& w : popups()) {
            if (qAbs(w.client.left() - box.left()) <= 3 && w.client.width() >= box.width() - 4) {
                *dropDown = w;
                return true;
            }
        }
        return false;
    });
    if (!shown) {
        SetError(error, QStringLiteral("the drop-down of %1 does not open").arg(list));
    }
    return shown;
}

bool TFormDriver::pickWithClick(const QString& list, int item, QString* error) {
    const TControlRow* row = Row(list);
    TWindowInfo dropDown;
    if (!click(list, error) || !waitForDropDown(list, &dropDown, error)) {
        return false;
    }
    // The drop-down shows every item (none of the lists has more than 8);
    // what its height has beyond them is its frame, equal above and below.
    const int count = static_cast<int>(FindFormControl(row->name)->items().size());
    // Example: a height of 130 with 8 items of 15 pixels gives frame = (130 − 120) / 2 = 5, so
    // item 2 is clicked at top + 5 + 30 + 7.
    const int frame = (dropDown.client.height() - count * row->itemHeight) / 2;
    const QPoint at(dropDown.client.left() + dropDown.client.width() / 2,
                    dropDown.client.top() + frame + item * row->itemHeight + row->itemHeight / 2);
    return session_.click(at, error) && waitForNoPopup(error);
}

bool TFormDriver::pickWithKeys(const QString& list, int current, int item, QString* error) {
    TWindowInfo dropDown;
    if (!click(list, error) || !waitForDropDown(list, &dropDown, error)) {
        return false;
    }
    QStringList keys;
    // At most one of the two loops adds keys; when `current` equals `item`, only Return is sent.
    for (int i = current; i < item; ++i) {
        keys << QStringLiteral("Down");
    }
    for (int i = current; i > item; --i) {
        keys << QStringLiteral("Up");
    }
    keys << QStringLiteral("Return");
    return session_.key(keys, error) && waitForNoPopup(error);
}

bool TFormDriver::copyPane(QString* text, QString* error) {
    if (!session_.primeClipboard(kClipboardMarker, error) ||
        !click(QStringLiteral("RichEdit"), error) ||
        !session_.key({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}, error)) {
        return false;
    }
    // This uses the session's default wait, while `copyFocused` allows 10000.
    if (!session_.waitForClipboardChange(kClipboardMarker, text)) {
        SetError(error, QStringLiteral("nothing was copied from the pane"));
        return false;
    }
    return true;
}

bool TFormDriver::copyFocused(QString* text, QString* error) {
    if (!session_.primeClipboard(kClipboardMarker, error) ||
        !session_.key({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}, error)) {
        return false;
    }
    if (!session_.waitForClipboardChange(kClipboardMarker, text, 10000)) {
        SetError(error, QStringLiteral("nothing was copied from the focused control"));
        return false;
    }
    return true;
}

}  // namespace brickcalc::e2e
