#include "ui/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/input.h"
#include "ui/form_controls.h"
#include "ui/layout_table.h"
#include "ui/link_label.h"
#include "ui/spin_edit.h"
#include "ui/utf8_text.h"

namespace brickcalc {
namespace {

// Offsets of an accessible text range, as AT-SPI sends them (-1: the end).
void ClampRange(int length, int* start, int* end) {
    if (*end < 0 || *end > length) {
        *end = length;
    }
    *start = std::clamp(*start, 0, *end);
}

// --- Line edits ---------------------------------------------------------------

// The text of a single-line edit as AT-SPI asks for it. A reader builds the
// line it speaks from the attribute runs, so the one run of plain text must
// cover the whole line: Qt's own line edit answers a run of no characters
// at every offset, and a reader then speaks "25" for "250".
class TLineEditText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
  public:
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override {
        ClampRange(characterCount(), &startOffset, &endOffset);
        edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        ClampRange(characterCount(), &startOffset, &endOffset);
        return Shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }

    // AT-SPI's "at the caret" is offset -2.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        return QAccessibleTextInterface::textBeforeOffset(AtCaret(offset), type, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        return QAccessibleTextInterface::textAfterOffset(AtCaret(offset), type, startOffset,
                                                         endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        return QAccessibleTextInterface::textAtOffset(AtCaret(offset), type, startOffset,
                                                      endOffset);
    }

    // Where a character is drawn: measured from the caret, which the edit
    // places with its scrolling taken into account.
    QRect characterRect(int offset) const override {
        const QString shown = Shown();
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.left() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
        const int y = caret.top() + (caret.height() - metrics.height()) / 2;
        return {edit()->mapToGlobal(QPoint(x, y)),
                QSize(metrics.horizontalAdvance(shown.at(offset)), metrics.height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = edit()->mapFromGlobal(point);
        return edit()->rect().contains(local) ? edit()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int, int endIndex) override { edit()->setCursorPosition(endIndex); }
    // One run of the edit's font over the whole line (empty: no attributes).
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Editable text: through the edit's own editing, as keys would do it.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (!canEdit()) {
            return;
        }
        ClampRange(characterCount(), &startOffset, &endOffset);
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->insert(text);
    }

  protected:
    virtual QLineEdit* edit() const = 0;
    virtual bool canEdit() const = 0;

    // What the edit shows: a password's stars, never the password.
    QString Shown() const {
        return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
    }

  private:
    int AtCaret(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// Every line edit but the count boxes' editors: Qt's role, states and value,
// with the text above.
class TLineEditAccessible final : public QAccessibleWidget, public TLineEditText {
  public:
    explicit TLineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = edit()->isReadOnly();
        s.editable = !edit()->isReadOnly();
        s.selectableText = true;
        s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? Shown() : QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value && canEdit()) {
            edit()->setText(text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        switch (t) {
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(t);
        }
    }

  protected:
    QLineEdit* edit() const override { return static_cast<QLineEdit*>(widget()); }
    bool canEdit() const override { return edit()->isEnabled() && !edit()->isReadOnly(); }
};

// The count box whose editor `edit` is, or null. The editor is the box's
// one line edit; it is asked about while the box is still building it,
// before the box can hand it out.
TCSpinEdit* BoxOfEditor(const QLineEdit* edit) {
    return qobject_cast<TCSpinEdit*>(edit->parentWidget());
}

// The object that tells a reader of each new report; it and the pane are
// named `kPaneTitle`.
constexpr char kNoticeName[] = "ReportNotice";

// --- Count box ----------------------------------------------------------------

// A count box and its editor are one spin button. The editor is what holds
// the keyboard focus (the box is its focus proxy): the editor answers with
// everything the box says, its events go out as the box's (RouteEvent), and
// the tree shows the box alone, without the editor and the two arrows inside
// it (their work is the value and the increase/decrease actions).
class TSpinButtonAccessible final : public QAccessibleWidget,
                                    public QAccessibleValueInterface,
                                    public TLineEditText {
  public:
    TSpinButtonAccessible(QWidget* w, TCSpinEdit* box)
        : QAccessibleWidget(w, QAccessible::SpinBox), box_(box) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && !box_.isNull(); }

    QAccessibleInterface* parent() const override {
        return box_ ? QAccessible::queryAccessibleInterface(box_->parentWidget()) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QRect rect() const override {
        return box_ ? QRect(box_->mapToGlobal(QPoint(0, 0)), box_->size()) : QRect();
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        if (object() == box_) {
            return QAccessibleWidget::relations(match);
        }
        return QAccessible::queryAccessibleInterface(box_)->relations(match);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = box_->hasFocus();
        s.editable = box_->isEnabled();
        return s;
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return box_->accessibleName();
            case QAccessible::Description:
                return box_->accessibleDescription().isEmpty() ? box_->toolTip()
                                                               : box_->accessibleDescription();
            case QAccessible::Value:
                return box_->text();
            default:
                return QAccessibleWidget::text(t);
        }
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value && box_->isEnabled()) {
            box_->setText(text);
        }
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        switch (t) {
            case QAccessible::ValueInterface:
                return static_cast<QAccessibleValueInterface*>(this);
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(t);
        }
    }

    // The arrows' work, for a reader that offers it.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (box_->isEnabled()) {
            names << increaseAction() << decreaseAction();
        }
        return names;
    }
    void doAction(const QString& action) override {
        if (!box_->isEnabled()) {
            return;
        }
        if (action == increaseAction()) {
            box_->stepUp();
        } else if (action == decreaseAction()) {
            box_->stepDown();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == increaseAction()) {
            return {QKeySequence(Qt::Key_Up).toString(QKeySequence::NativeText)};
        }
        if (action == decreaseAction()) {
            return {QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    // Value: the count as the box reads it, without the reading's reset of a
    // text that is not a whole number (asking must not change the box).
    QVariant currentValue() const override {
        const TSpinReading reading = ReadSpinText(box_->text().toStdString());
        return reading.WholeNumber ? reading.Value : 0;
    }
    // Writes the count's text as typing it would: no clamping to the range,
    // which the box applies when the focus leaves it. A value that is not a
    // number is ignored; a fraction is rounded.
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const double wanted = value.toDouble(&ok);
        if (!ok || !std::isfinite(wanted) || !box_->isEnabled()) {
            return;
        }
        const double clamped = std::clamp(std::round(wanted), double{INT_MIN}, double{INT_MAX});
        box_->setText(QString::number(static_cast<int>(clamped)));
    }
    QVariant maximumValue() const override { return box_->maxValue(); }
    QVariant minimumValue() const override { return box_->minValue(); }
    QVariant minimumStepSize() const override { return 1; }

  protected:
    // Text: the editor's.
    QLineEdit* edit() const override { return box_->editor(); }
    bool canEdit() const override { return box_->isEnabled(); }

  private:
    QPointer<TCSpinEdit> box_;
};

// --- Lists --------------------------------------------------------------------

// On Linux Qt names a list after its selected item, which says nothing of
// what the list is for, and leaves that to label relations (here: the group
// box). Here the name is the row's, and the selected item is the value, also
// readable as the list's text, where screen readers look for what a combo
// box shows.
class TListAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return list()->accessibleName().isEmpty() ? list()->currentText()
                                                          : list()->accessibleName();
            case QAccessible::Value:
                return list()->currentText();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    // The drop-down's items, as Qt's own combo box shows them.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == list()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // Pick-only: never editable, whatever a style or Qt version says.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = false;
        s.readOnly = false;
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    // Opening and closing the drop-down; an item is then picked in it, so
    // the list's handler runs as for a pick with the mouse or the keys.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (list()->isEnabled()) {
            names << showMenuAction() << pressAction();
        }
        return names;
    }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (list()->isEnabled()) {
            list()->view()->isVisible() ? list()->hidePopup() : list()->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction()) {
            return {QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    // Text: the selected item, read-only, with no caret. The item's whole
    // text is the text selection: Qt's bridge has no selection interface
    // for the list itself, and a reader speaks a new item that replaces the
    // list's text only when the new text is selected (DescribeForm sends
    // the replacement).
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = selectionIndex == 0 ? characterCount() : 0;
    }
    int selectionCount() const override { return characterCount() > 0 ? 1 : 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        ClampRange(characterCount(), &startOffset, &endOffset);
        return list()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(list()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

// --- The site link --------------------------------------------------------------

// A link named by its text (the site's address as shown), described by the
// address it opens, pressed as a click on it is.
class TLinkAccessible final : public QAccessibleWidget {
  public:
    explicit TLinkAccessible(TLinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && link()->accessibleName().isEmpty()) {
            return link()->text();
        }
        if (t == QAccessible::Description || t == QAccessible::Value) {
            return link()->address();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (link()->isEnabled()) {
            names << pressAction();
        }
        return names;
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (link()->isEnabled()) {
            link()->click();
        }
    }

  private:
    TLinkLabel* link() const { return static_cast<TLinkLabel*>(widget()); }
};

// --- Plain frames and the window -------------------------------------------------

// Qt calls every QFrame a frame, which AT-SPI readers take for a window. A
// line is a separator; a frame without a border is a panel of controls.
class TFrameAccessible final : public QAccessibleWidget {
  public:
    explicit TFrameAccessible(QFrame* frame) : QAccessibleWidget(frame) {}

    // Its own name only: Qt would lend it the caption of the group around it.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(t);
    }

    QAccessible::Role role() const override {
        switch (static_cast<QFrame*>(widget())->frameShape()) {
            case QFrame::HLine:
            case QFrame::VLine:
                return QAccessible::Separator;
            case QFrame::NoFrame:
                return QAccessible::Pane;
            default:
                return QAccessible::Border;
        }
    }
};

// --- Events of a count box's editor ------------------------------------------

// The editor holds the keyboard focus, and Qt names it in the focus, value
// and text events it sends; but a reader must find the object an event
// names in the tree, at its index in its parent, or it drops the event (and
// Orca then takes the box for a zombie). The tree holds the box: its
// editor's events go out as the box's. Events about the editor as an object
// of its own (shown, moved, created, destroyed) have no place in the tree
// and are dropped.
QAccessible::UpdateHandler nextHandler = nullptr;
bool handlerInstalled = false;

void PassOn(QAccessibleEvent* event);

// The box's copy of a text event of its editor: made of what `parts` read
// from the editor's event, with the caret where the editor's event has it.
template <typename TEvent, typename... TParts>
void PassOnText(TCSpinEdit* box, QAccessibleEvent* event, TParts... parts) {
    const auto* e = static_cast<const TEvent*>(event);
    TEvent same(box, (e->*parts)()...);
    same.setCursorPosition(e->cursorPosition());
    PassOn(&same);
}

void SendForBox(QAccessibleEvent* event, TCSpinEdit* box) {
    switch (event->type()) {
        case QAccessible::Focus: {
            QAccessibleEvent same(box, QAccessible::Focus);
            PassOn(&same);
            break;
        }
        case QAccessible::ValueChanged: {
            QAccessibleValueChangeEvent same(
                box, static_cast<QAccessibleValueChangeEvent*>(event)->value());
            PassOn(&same);
            break;
        }
        case QAccessible::TextInserted:
            PassOnText<QAccessibleTextInsertEvent>(box, event,
                                                   &QAccessibleTextInsertEvent::changePosition,
                                                   &QAccessibleTextInsertEvent::textInserted);
            break;
        case QAccessible::TextRemoved:
            PassOnText<QAccessibleTextRemoveEvent>(box, event,
                                                   &QAccessibleTextRemoveEvent::changePosition,
                                                   &QAccessibleTextRemoveEvent::textRemoved);
            break;
        case QAccessible::TextUpdated:
            PassOnText<QAccessibleTextUpdateEvent>(box, event,
                                                   &QAccessibleTextUpdateEvent::changePosition,
                                                   &QAccessibleTextUpdateEvent::textRemoved,
                                                   &QAccessibleTextUpdateEvent::textInserted);
            break;
        case QAccessible::TextSelectionChanged:
            PassOnText<QAccessibleTextSelectionEvent>(
                box, event, &QAccessibleTextSelectionEvent::selectionStart,
                &QAccessibleTextSelectionEvent::selectionEnd);
            break;
        case QAccessible::TextCaretMoved: {
            QAccessibleTextCursorEvent same(
                box, static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
            PassOn(&same);
            break;
        }
        default:
            break;
    }
}

void RouteEvent(QAccessibleEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(event->object());
    if (TCSpinEdit* box = edit != nullptr ? BoxOfEditor(edit) : nullptr) {
        SendForBox(event, box);
        return;
    }
    PassOn(event);
}

void PassOn(QAccessibleEvent* event) {
    if (nextHandler != nullptr) {
        nextHandler(event);
        return;
    }
    // No handler is the platform's bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&RouteEvent);
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (w == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String("brickcalc::TCSpinEdit")) {
        return new TSpinButtonAccessible(w, static_cast<TCSpinEdit*>(w));
    }
    if (className == QLatin1String("QLineEdit")) {
        auto* edit = static_cast<QLineEdit*>(w);
        if (TCSpinEdit* box = BoxOfEditor(edit)) {
            return new TSpinButtonAccessible(w, box);
        }
        return new TLineEditAccessible(edit);
    }
    if (className == QLatin1String("QWidget") && w->objectName() == QLatin1String(kNoticeName)) {
        return new QAccessibleWidget(w, QAccessible::Notification);
    }
    if (className == QLatin1String("QComboBox")) {
        return new TListAccessible(static_cast<QComboBox*>(w));
    }
    if (className == QLatin1String("brickcalc::TLinkLabel")) {
        return new TLinkAccessible(static_cast<TLinkLabel*>(w));
    }
    if (className == QLatin1String("QFrame")) {
        return new TFrameAccessible(static_cast<QFrame*>(w));
    }
    if (className == QLatin1String("brickcalc::TFormCalc")) {
        return new QAccessibleWidget(w, QAccessible::Window);
    }
    return nullptr;
}

// "Кирпич: 250*120*65 1 НФ (одинарный)", "Толщина стен: 0,5 кирп.": the
// caption row, the item and the unit row; the caption alone while the box
// is empty.
QString PictureAccessibleName(const TControlRow& image, const QString& item, bool shown) {
    const TControlRow* caption = FindControlRow(image.caption);
    const std::string_view captionText = caption != nullptr ? caption->text : std::string_view();
    if (!shown) {
        return FromUtf8(captionText);
    }
    const TControlRow* unit = FindControlRow(image.unit);
    return FromUtf8(PictureName(captionText, item.toStdString(),
                                unit != nullptr ? unit->text : std::string_view()));
}

// A picture is named after the item of the list whose items it shows. The
// list's handler draws the picture when the user picks an item; the name
// follows it, connected after the handler and so run after it.
template <TElementId Image, TControlId List>
void NameAfterList(const TFormControls& controls) {
    static_assert(ControlKind(Image) == TControlKind::Image);
    QLabel* image = controls.Control<Image>();
    QComboBox* list = controls.Control<List>();
    if (image == nullptr || list == nullptr) {
        return;
    }
    const TControlRow* row = FindControlRow(Image);
    auto name = [image, list, row] {
        image->setAccessibleName(
            PictureAccessibleName(*row, list->currentText(), !image->pixmap().isNull()));
    };
    name();
    QObject::connect(list, &QComboBox::activated, image, name);
}

// A new item replaces the list's text, selected (TListAccessible), as a
// reader expects of a list whose item changes under the keys. The new text
// comes first and the old one then goes: a reader that saw the old text
// selected would otherwise say that the selection was deleted.
void AnnounceItems(QComboBox* list) {
    auto shown = std::make_shared<QString>(list->currentText());
    QObject::connect(
        list, &QComboBox::currentTextChanged, list, [list, shown](const QString& text) {
            if (QAccessible::isActive() && text != *shown) {
                QAccessibleTextInsertEvent inserted(list, 0, text);
                QAccessible::updateAccessibility(&inserted);
                QAccessibleTextRemoveEvent removed(list, static_cast<int>(text.size()), *shown);
                QAccessible::updateAccessibility(&removed);
            }
            *shown = text;
        });
}

// The pane is named, without a label on the screen. Each report that the
// calculation writes into it is told by a notice: a reader speaks a
// notification that shows up, wherever the focus is, while it ignores a
// change of the text of a pane that does not have the focus. The notice is
// an empty widget in the pane, so nothing of it is drawn; it shows up
// again, named after the pane and described by the report's first line,
// whenever a calculation has replaced the text.
void AnnounceReports(QTextEdit* pane) {
    auto* notice = new QWidget(pane);
    notice->setObjectName(QLatin1String(kNoticeName));
    notice->setAccessibleName(FromUtf8(kPaneTitle));
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
    QObject::connect(pane->document(), &QTextDocument::contentsChanged, notice, [pane, notice] {
        const QString first = pane->document()->firstBlock().text();
        if (first.isEmpty()) {
            return;
        }
        notice->hide();
        notice->setAccessibleDescription(first);
        notice->show();
    });
}

// Runs `describe` once assistive technology is active: at once if it is,
// otherwise when it becomes so (a screen reader started after the program),
// for as long as `owner` lives. What it builds only an assistive technology
// ever meets, so a start-up without one does not pay for it.
class TWhenActive final : public QObject, public QAccessible::ActivationObserver {
  public:
    static void Run(QObject* owner, std::function<void()> describe) {
        if (QAccessible::isActive()) {
            describe();
            return;
        }
        QAccessible::installActivationObserver(new TWhenActive(owner, std::move(describe)));
    }
    ~TWhenActive() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override {
        if (!active || done_) {
            return;
        }
        done_ = true;
        describe_();
        deleteLater();
    }

  private:
    TWhenActive(QObject* owner, std::function<void()> describe)
        : QObject(owner), describe_(std::move(describe)) {}

    std::function<void()> describe_;
    bool done_ = false;
};

}  // namespace

void InstallAccessibleFactory() {
    QAccessible::installFactory(&Factory);
    if (!handlerInstalled) {
        nextHandler = QAccessible::installUpdateHandler(&RouteEvent);
        handlerInstalled = true;
    }
}

void DescribeForm(const TFormControls& controls) {
    for (const TControlRow& row : FormLayout()) {
        const std::string name = AccessibleName(row);
        if (name.empty() || row.kind == TControlKind::Image) {
            continue;
        }
        QWidget* w = controls.Widget(row.key);
        if (w == nullptr) {
            continue;
        }
        w->setAccessibleName(QString::fromStdString(name));
        if (auto* box = qobject_cast<TCSpinEdit*>(w)) {
            // A reader follows the value of the object it is on: the box.
            QObject::connect(box, &TCSpinEdit::changed, box, [box] {
                if (!QAccessible::isActive()) {
                    return;
                }
                QAccessibleValueChangeEvent event(
                    box,
                    QAccessible::queryAccessibleInterface(box)->valueInterface()->currentValue());
                QAccessible::updateAccessibility(&event);
            });
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            AnnounceItems(list);
        }
    }
    if (QTextEdit* pane = controls.Control<TElementId::RichEdit>(); pane != nullptr) {
        pane->setAccessibleName(FromUtf8(kPaneTitle));
        TWhenActive::Run(pane, [pane] { AnnounceReports(pane); });
    }
    NameAfterList<TElementId::ImageBrick, TControlId::ComboBox_Brick>(controls);
    NameAfterList<TElementId::ImageWall, TControlId::ComboBox_WallThickness>(controls);
}

}  // namespace brickcalc
