#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/form_data.h"
#include "engine/openings.h"
#include "print/printing.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/build_config.h"
#include "ui/error_box.h"
#include "ui/hints.h"
#include "ui/layout_table.h"
#include "ui/link_label.h"
#include "ui/placement.h"
#include "ui/scroll_box.h"
#include "ui/spin_edit.h"
#include "ui/utf8_text.h"
#include "ui/version_text.h"

namespace brickcalc {

TFormCalc* FormCalc = nullptr;

namespace {

using Id = TControlId;
using E = TElementId;

// An edit takes text of any length; Qt's own limit would cut it at 32767.
constexpr int kAnyLength = std::numeric_limits<int>::max();

// List items drawn as their text, 2 px from the left edge, at the list's
// item height.
class TListItemDelegate : public QStyledItemDelegate {
  public:
    TListItemDelegate(int itemHeight, QObject* parent)
        : QStyledItemDelegate(parent), itemHeight_(itemHeight) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), itemHeight_};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect,
                          option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
    }

  private:
    int itemHeight_;
};

bool IsContainer(TControlKind kind) {
    return kind == TControlKind::ScrollBox || kind == TControlKind::GroupBox ||
           kind == TControlKind::Panel;
}

bool TakesFocus(TControlKind kind) {
    switch (kind) {
        case TControlKind::Edit:
        case TControlKind::SpinEdit:
        case TControlKind::ComboBox:
        case TControlKind::CheckBox:
        case TControlKind::Button:
        case TControlKind::RichEdit:
            return true;
        default:
            return false;
    }
}

// Builds one control of the layout; an input control gets its text, items
// and selection from the form's control table.
QWidget* CreateControl(const TControlRow& row, QWidget* parent) {
    const QString text = FromUtf8(row.text);
    const std::optional<TControlId> id = row.key.input();
    const TInputControl* input = id ? &FormControl(*id) : nullptr;
    QWidget* w = nullptr;
    switch (row.kind) {
        case TControlKind::ScrollBox:
            w = new TBuilt<TControlKind::ScrollBox>(parent);
            break;
        case TControlKind::Panel: {
            auto* panel = new TBuilt<TControlKind::Panel>(parent);
            panel->setFrameShape(QFrame::NoFrame);
            w = panel;
            break;
        }
        case TControlKind::GroupBox:
            w = new TBuilt<TControlKind::GroupBox>(text, parent);
            break;
        case TControlKind::Label:
        case TControlKind::UnitLabel: {
            static_assert(
                std::is_same_v<TBuilt<TControlKind::Label>, TBuilt<TControlKind::UnitLabel>>);
            auto* label = new TBuilt<TControlKind::Label>(text, parent);
            label->setTextFormat(Qt::PlainText);
            w = label;
            break;
        }
        case TControlKind::LinkLabel:
            w = new TBuilt<TControlKind::LinkLabel>(text, parent);
            break;
        case TControlKind::Edit: {
            // The text goes in once the edit has the window's font: given to
            // the constructor, it is first laid out in the application's
            // default font, which loads a second font for nothing.
            auto* edit = new TBuilt<TControlKind::Edit>(parent);
            edit->setMaxLength(kAnyLength);
            edit->setText(FromUtf8(input->builtText));
            w = edit;
            break;
        }
        case TControlKind::SpinEdit: {
            auto* spin = new TBuilt<TControlKind::SpinEdit>(parent);
            spin->setText(FromUtf8(input->builtText));
            w = spin;
            break;
        }
        case TControlKind::ComboBox: {
            auto* list = new TBuilt<TControlKind::ComboBox>(parent);
            list->setEditable(false);
            list->setMaxVisibleItems(8);
            list->setItemDelegate(new TListItemDelegate(row.itemHeight, list));
            for (const std::string_view item : input->items()) {
                list->addItem(FromUtf8(item));
            }
            list->setCurrentIndex(input->builtItem);
            w = list;
            break;
        }
        case TControlKind::CheckBox:
            w = new TBuilt<TControlKind::CheckBox>(text, parent);
            break;
        case TControlKind::Button: {
            auto* button = new TBuilt<TControlKind::Button>(text, parent);
            button->setAutoDefault(false);
            w = button;
            break;
        }
        case TControlKind::Image: {
            auto* image = new TBuilt<TControlKind::Image>(parent);
            image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            image->setScaledContents(false);
            w = image;
            break;
        }
        case TControlKind::Bevel: {
            auto* bevel = new TBuilt<TControlKind::Bevel>(parent);
            bevel->setFrameShape(QFrame::HLine);
            bevel->setFrameShadow(QFrame::Sunken);
            w = bevel;
            break;
        }
        case TControlKind::RichEdit: {
            auto* pane = new TBuilt<TControlKind::RichEdit>(parent);
            pane->setReadOnly(true);
            pane->setAcceptRichText(false);
            pane->setUndoRedoEnabled(false);
            pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            pane->setFocusPolicy(Qt::StrongFocus);
            pane->setTabChangesFocus(true);
            pane->setLineWrapMode(QTextEdit::WidgetWidth);
            pane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            pane->setFont(PaneFont());
            w = pane;
            break;
        }
    }
    w->setObjectName(FromUtf8(row.name));
    QRect r = row.rect;
    if (r.width() == 0 && !text.isEmpty()) {
        // Sized to its text.
        r.setWidth(QFontMetrics(w->font()).horizontalAdvance(text));
    }
    w->setGeometry(r);
    return w;
}

// Writes the report into the pane: the text, the caret at the start with no
// selection, the view at the top, as setPlainText leaves it, but as one edit
// of the document. setPlainText empties the document first: a report taller
// than the pane then loses its scroll bar for a moment, is laid out at the
// full width, gets the bar back and is laid out a second time at the
// narrower width. One edit is laid out once, at the width the pane has, and
// nothing repaints between the lines.
void ReplacePaneText(QTextEdit* pane, const std::vector<std::string>& lines) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) {
            text += QLatin1Char('\n');
        }
        text += FromUtf8(lines[i]);
    }
    QTextDocument* document = pane->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text, QTextCharFormat());
    cursor.endEditBlock();
    document->setModified(false);
    cursor.movePosition(QTextCursor::Start);
    pane->setTextCursor(cursor);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->minimum());
}

void ShowFailure(const QString& message) {
    if (Application != nullptr) {
        Application->ShowException(message);
    } else {
        ShowErrorBox(message, TitleFromExecutable(QCoreApplication::applicationFilePath()));
    }
}

// Every line edit lays its text out once while it is constructed, in the
// application's default font, before it takes its own: the first edit of the
// window would load, match and set up a second face that nothing ever shows.
// While the controls are built the default font is the window's, which is
// loaded already. The default changes without an event (QGuiApplication's,
// not QApplication's, which would also drop the desktop's fonts for hints
// and boxes), and every control takes its font from the window whatever the
// default is, so only those throwaway layouts see it.
class TBuildInControlFont {
  public:
    TBuildInControlFont() : saved_(QGuiApplication::font()) {
        QGuiApplication::setFont(ControlFont());
    }
    ~TBuildInControlFont() { QGuiApplication::setFont(saved_); }
    TBuildInControlFont(const TBuildInControlFont&) = delete;
    TBuildInControlFont& operator=(const TBuildInControlFont&) = delete;

  private:
    QFont saved_;
};

// The handlers of an opening kind's count box and total-area box.
struct TOpeningHandlers {
    void (TFormCalc::*countChange)(QObject*);
    void (TFormCalc::*totalAreaClick)(QObject*);
};
constexpr TOpeningHandlers kOpeningHandlers[] = {
    {&TFormCalc::CSpinEdit_FrontCountChange, &TFormCalc::CheckBox_FrontSClick},
    {&TFormCalc::CSpinEdit_WindowCountChange, &TFormCalc::CheckBox_WindowSClick},
    {&TFormCalc::CSpinEdit_DoorCountChange, &TFormCalc::CheckBox_DoorSClick},
};
static_assert(std::size(kOpeningHandlers) == kOpeningCount, "a row for every opening kind");

const TOpeningHandlers& HandlersOf(TOpeningKind kind) {
    return kOpeningHandlers[static_cast<std::size_t>(kind)];
}

using TWindowHandler = void (TFormCalc::*)(QObject*);

// The handlers of the lists that have one.
struct TListHandler {
    TControlId list;
    TWindowHandler change;
};
constexpr TListHandler kListHandlers[] = {
    {Id::ComboBox_Brick, &TFormCalc::ComboBox_BrickChange},
    {Id::ComboBox_WallThickness, &TFormCalc::ComboBox_WallThicknessChange},
    {Id::ComboBox_Window, &TFormCalc::ComboBox_WindowChange},
    {Id::ComboBox_Door, &TFormCalc::ComboBox_DoorChange},
};

// The handler that a control's event runs; null for a control without one.
TWindowHandler HandlerOf(TControlId id) {
    for (const TOpening& opening : kOpenings) {
        const TOpeningControls& c = *FormGroup(opening.group).opening;
        if (id == c.count) {
            return HandlersOf(opening.kind).countChange;
        }
        if (id == c.byTotalArea) {
            return HandlersOf(opening.kind).totalAreaClick;
        }
    }
    for (const TListHandler& handler : kListHandlers) {
        if (handler.list == id) {
            return handler.change;
        }
    }
    return nullptr;
}

}  // namespace

TFormCalc::TFormCalc(QWidget* parent) : QWidget(parent) {
    FormCalc = this;
    PrepareLook();
    setObjectName(QStringLiteral("FormCalc"));
    setFont(ControlFont());
    setWindowTitle(FromUtf8(kApplicationTitle) + QLatin1Char(' ') +
                   QString::fromUtf8(build::kSiteAddress).toUpper());
    imageListBrick_ = LoadBrickPictures();
    imageListWall_ = LoadWallPictures();
    hints_ = std::make_unique<THintController>();
    printer_ = std::make_unique<TPanePrinter>();

    InstallAccessibleFactory();
    {
        const TBuildInControlFont buildFont;
        BuildControls();
    }
    SetTabOrder();
    BindEvents();
    // Read when asked (a click, a screen reader), never at start-up: the
    // creation handler has read the version record once already.
    Control<E::LabelSite>()->setAddress(
        [] { return SiteLink(QString::fromStdString(GetVersionText())); });
    hints_->watch(this);
    qApp->installEventFilter(this);

    // The column keeps its width whatever the window's: a window narrower
    // than the column would cut its right part, the site link among it.
    setMinimumWidth(kColumnWidth);
    resize(kFormClientSize);
    OpenAt(this, kFormPosition);

    Guarded(&TFormCalc::FormCreate, this);
    DescribeForm(controls_);

    Control<Id::Edit_a>()->setFocus(Qt::TabFocusReason);
    Control<Id::Edit_a>()->selectAll();
}

TFormCalc::~TFormCalc() {
    if (FormCalc == this) {
        FormCalc = nullptr;
    }
}

void TFormCalc::BuildControls() {
    for (const TControlRow& row : FormLayout()) {
        QWidget* parent = row.parent.empty() ? this : ControlWidget(row.parent);
        QWidget* w = CreateControl(row, parent);
        controls_.Keep(row.key, w);
        if (row.placement == TPlacement::Stacked) {
            static_cast<TScrollBox*>(parent)->addStacked(w);
        } else if (row.placement == TPlacement::FillClient && parent != this) {
            static_cast<TScrollBox*>(parent)->setFill(w);
        }
    }
    Control<E::ScrollBox1>()->setMargins(
        QMargins(kColumnMargin, kColumnMargin, kColumnMargin, kColumnMargin));
    Control<E::ScrollBox2>()->setMargins(QMargins(0, kColumnMargin, kColumnMargin, kColumnMargin));
}

void TFormCalc::SetTabOrder() {
    // Depth first through the containers, each parent's children by their
    // tab order; Qt passes disabled controls by on its own.
    std::vector<QWidget*> chain;
    auto visit = [this, &chain](auto&& self, TControlKey parent) -> void {
        std::vector<const TControlRow*> children;
        for (const TControlRow& row : FormLayout()) {
            if (row.parent == parent && row.tab >= 0) {
                children.push_back(&row);
            }
        }
        std::stable_sort(children.begin(), children.end(),
                         [](const auto* a, const auto* b) { return a->tab < b->tab; });
        for (const TControlRow* row : children) {
            if (TakesFocus(row->kind)) {
                chain.push_back(ControlWidget(row->key));
            } else if (IsContainer(row->kind)) {
                self(self, row->key);
            }
        }
    };
    visit(visit, TControlKey());
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

void TFormCalc::BindEvents() {
    auto bind = [this](auto* control, auto signal, THandler handler) {
        connect(control, signal, this, [this, control, handler] { Guarded(handler, control); });
    };
    for (const TListHandler& handler : kListHandlers) {
        bind(static_cast<QComboBox*>(ControlWidget(handler.list)), &QComboBox::activated,
             handler.change);
    }
    for (const TOpening& opening : kOpenings) {
        const TOpeningControls& c = *FormGroup(opening.group).opening;
        const TOpeningHandlers& handlers = HandlersOf(opening.kind);
        bind(static_cast<TCSpinEdit*>(ControlWidget(c.count)), &TCSpinEdit::changed,
             handlers.countChange);
        // `clicked` is the user's tick or untick, not a change made by the program.
        bind(static_cast<QCheckBox*>(ControlWidget(c.byTotalArea)), &QCheckBox::clicked,
             handlers.totalAreaClick);
    }
    bind(Control<E::ButtonCalc>(), &QPushButton::clicked, &TFormCalc::ButtonCalcClick);
    bind(Control<E::ButtonPrint>(), &QPushButton::clicked, &TFormCalc::ButtonPrintClick);
    bind(Control<E::LabelSite>(), &TLinkLabel::clicked, &TFormCalc::LabelSiteClick);

    // The controls without a handler hand their changes to the model too,
    // which only keeps them; the calculation reads them all again anyway.
    for (const TInputControl& control : FormControls()) {
        if (HandlerOf(control.id) != nullptr) {
            continue;
        }
        QWidget* w = ControlWidget(control.id);
        if (control.kind == TInputKind::Edit) {
            connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, this,
                    [this, id = control.id](const QString& text) {
                        Apply(TextEvent(id, text.toStdString()));
                    });
        } else if (control.kind == TInputKind::List) {
            connect(static_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this,
                    [this, id = control.id](int item) { Apply(PickEvent(id, item)); });
        }
    }

    // Tabbing down the column brings the focused control into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && Control<E::ScrollBox1>()->isAncestorOf(now)) {
            Control<E::ScrollBox1>()->ensureVisible(now);
        }
    });
}

void TFormCalc::Guarded(THandler handler, QObject* sender) {
    try {
        (this->*handler)(sender);
    } catch (const std::exception& e) {
        ShowFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowFailure(QString());
    }
}

void TFormCalc::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Control<E::ScrollBox1>()->setGeometry(0, 0, kColumnWidth, height());
    Control<E::ScrollBox2>()->setGeometry(kColumnWidth, 0, std::max(0, width() - kColumnWidth),
                                          height());
}

bool TFormCalc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && HandleEnter(watched)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The window's default button: Enter starts the calculation from an edit, a
// count box, a closed list or a check box; on ButtonPrint it clicks that
// button; in the pane it does nothing.
bool TFormCalc::HandleEnter(QObject* watched) {
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || target->window() != this ||
        QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != this) {
        return false;
    }
    QTextEdit* pane = Control<E::RichEdit>();
    if (focus == pane || pane->isAncestorOf(focus)) {
        return true;
    }
    if (focus == Control<E::ButtonPrint>()) {
        Control<E::ButtonPrint>()->click();
        return true;
    }
    Control<E::ButtonCalc>()->click();
    return true;
}

// --- Creation -----------------------------------------------------------------

void TFormCalc::FormCreate(QObject* /*Sender*/) {
    if (Application != nullptr) {
        Application->HintPause = 250;
        Application->HintHidePause = 5000;
    }

    for (const THintRow& hint : FormHints()) {
        ControlWidget(hint.control)->setToolTip(FromUtf8(hint.text));
    }

    // The handlers the form's start-up names, in its order.
    for (const TControlId id : StartupHandlers()) {
        (this->*HandlerOf(id))(this);
    }

    FormCalc->setWindowTitle(FormCalc->windowTitle() + FromUtf8(kVersionWord) +
                             QString::fromStdString(GetVersionText()));
}

// --- Presets, pictures and optional groups -------------------------------------

// Hands one event to the model and shows what it wrote, write by write, in
// the order the model's handlers make them. A write that changes a count
// box's text raises its handler again; the model has run that already, so
// what the drawing raises is not handed on. (A count box can also change
// while it is drawn on if disabling it takes the focus away from a text
// outside its range, which only a program can bring about: the box's text
// is then taken as it is.)
void TFormCalc::Apply(const TFormEvent& event) {
    if (drawing_) {
        if (event.kind == TFormEventKind::Text) {
            state_.values.*FormControl(event.control).text = event.text;
        }
        return;
    }
    changes_.clear();
    ApplyFormEvent(state_, event, &changes_);
    drawing_ = true;
    struct TDone {
        bool& drawing;
        ~TDone() { drawing = false; }
    } done{drawing_};
    for (const TFormChange& change : changes_) {
        Draw(change);
    }
}

void TFormCalc::Draw(const TFormChange& change) {
    switch (change.kind) {
        case TFormChangeKind::Text: {
            const TInputControl& control = FormControl(change.control);
            const QString text = FromUtf8(state_.values.*control.text);
            if (control.kind == TInputKind::Count) {
                static_cast<TCSpinEdit*>(ControlWidget(change.control))->setText(text);
            } else {
                static_cast<QLineEdit*>(ControlWidget(change.control))->setText(text);
            }
            break;
        }
        case TFormChangeKind::Enabled:
            ControlWidget(change.control)->setEnabled(change.on);
            break;
        case TFormChangeKind::Fold: {
            const TOpeningControls& c = *FormGroup(Opening(change.opening).group).opening;
            const TControlRow& box = *FindControlRow(FindControlRow(c.count)->parent);
            SetGroupHeight(static_cast<QGroupBox*>(ControlWidget(box.key)),
                           change.on ? kFoldedHeight : box.rect.height());
            break;
        }
        case TFormChangeKind::Picture:
            if (change.control == Id::ComboBox_Brick) {
                ClearImage(Control<E::ImageBrick>());
                imageListBrick_.Draw(state_.brickPicture, Control<E::ImageBrick>());
            } else {
                ClearImage(Control<E::ImageWall>());
                imageListWall_.Draw(state_.wallPicture, Control<E::ImageWall>());
            }
            break;
        case TFormChangeKind::Pane:
            ReplacePaneText(Control<E::RichEdit>(), state_.lines);
            break;
    }
}

void TFormCalc::ComboBox_BrickChange(QObject* /*Sender*/) {
    Apply(PickEvent(Id::ComboBox_Brick, Control<Id::ComboBox_Brick>()->currentIndex()));
}

void TFormCalc::ComboBox_WallThicknessChange(QObject* /*Sender*/) {
    Apply(PickEvent(Id::ComboBox_WallThickness,
                    Control<Id::ComboBox_WallThickness>()->currentIndex()));
}

void TFormCalc::ComboBox_WindowChange(QObject* /*Sender*/) {
    Apply(PickEvent(Id::ComboBox_Window, Control<Id::ComboBox_Window>()->currentIndex()));
}

void TFormCalc::ComboBox_DoorChange(QObject* /*Sender*/) {
    Apply(PickEvent(Id::ComboBox_Door, Control<Id::ComboBox_Door>()->currentIndex()));
}

void TFormCalc::SetGroupHeight(QGroupBox* group, int height) {
    group->resize(group->width(), height);
    Control<E::ScrollBox1>()->updateLayout();
}

// A count box's text, typed, stepped, clamped or reset: the model reads it by
// the count rule and folds or opens the group.
void TFormCalc::CountChanged(TOpeningKind kind) {
    const TControlId count = FormGroup(Opening(kind).group).opening->count;
    Apply(TextEvent(count, static_cast<TCSpinEdit*>(ControlWidget(count))->text().toStdString()));
}

void TFormCalc::TotalAreaClicked(TOpeningKind kind) {
    const TControlId box = FormGroup(Opening(kind).group).opening->byTotalArea;
    Apply(TickEvent(box, static_cast<QCheckBox*>(ControlWidget(box))->isChecked()));
}

void TFormCalc::CSpinEdit_FrontCountChange(QObject* /*Sender*/) {
    CountChanged(TOpeningKind::Gables);
}

void TFormCalc::CSpinEdit_WindowCountChange(QObject* /*Sender*/) {
    CountChanged(TOpeningKind::Windows);
}

void TFormCalc::CSpinEdit_DoorCountChange(QObject* /*Sender*/) {
    CountChanged(TOpeningKind::Doors);
}

void TFormCalc::CheckBox_FrontSClick(QObject* /*Sender*/) {
    TotalAreaClicked(TOpeningKind::Gables);
}

void TFormCalc::CheckBox_WindowSClick(QObject* /*Sender*/) {
    TotalAreaClicked(TOpeningKind::Windows);
}

void TFormCalc::CheckBox_DoorSClick(QObject* /*Sender*/) {
    TotalAreaClicked(TOpeningKind::Doors);
}

// --- Commands -----------------------------------------------------------------

TControlValues TFormCalc::ReadControls() {
    TControlValues c;
    for (const TInputControl& control : FormControls()) {
        QWidget* w = ControlWidget(control.id);
        switch (control.kind) {
            case TInputKind::Edit:
                c.*control.text = static_cast<QLineEdit*>(w)->text().toStdString();
                break;
            case TInputKind::Count: {
                // Read by its box's rule first, so that a text that is not a
                // whole number becomes "0" (folding its group) before it is taken.
                auto* box = static_cast<TCSpinEdit*>(w);
                box->value();
                c.*control.text = box->text().toStdString();
                break;
            }
            case TInputKind::Tick:
                c.*control.tick = static_cast<QCheckBox*>(w)->isChecked();
                break;
            case TInputKind::List:
                c.*control.item = static_cast<QComboBox*>(w)->currentIndex();
                break;
        }
    }
    return c;
}

QStringList TFormCalc::ReportLines() const {
    const QString text = Control<E::RichEdit>()->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TFormCalc::ButtonCalcClick(QObject* /*Sender*/) {
    // The controls as they are now (reading may reset a count box, which
    // folds its group first), whatever the state saw of them.
    state_.values = ReadControls();
    Apply(CalculateEvent());
    if (!state_.error.empty()) {
        // The lines before the error stay in the pane.
        ShowFailure(FromUtf8(state_.error));
    }
}

void TFormCalc::ButtonPrintClick(QObject* /*Sender*/) {
    printer_->Print(Control<E::RichEdit>()->toPlainText(), PanePrintFont(), FromUtf8(kPrintTitle));
}

QString TFormCalc::SiteLink(const QString& versionText) {
    return FromUtf8(SiteLinkAddress(build::kSiteAddress, versionText.toStdString()));
}

void TFormCalc::LabelSiteClick(QObject* /*Sender*/) {
    // The address the link says, with the version text read anew; opened by
    // the desktop's own opener, never a shell command line, and its result is
    // not looked at.
    QDesktopServices::openUrl(QUrl(Control<E::LabelSite>()->address()));
}

}  // namespace brickcalc
