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
#include <type_traits>
#include <vector>

#include "engine/form_data.h"
#include "engine/openings.h"
#include "engine/report.h"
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

// The pane as a report sink. The lines are collected while the calculation
// runs and written into the pane in one go by `Commit`, which the calculate
// command calls when the calculation ends, normally or by an error: nothing
// repaints in between, and one update of the document is much cheaper than
// one per line.
class TPaneSink final : public TReportSink {
  public:
    explicit TPaneSink(QTextEdit* pane) : pane_(pane) {}

    void Clear() override {
        cleared_ = true;
        lines_.clear();
    }
    void Add(std::string_view line) override { lines_.append(FromUtf8(line)); }

    // Shows what the calculation left: its lines once it has emptied the pane;
    // before that (a perimeter overflow) the previous report stays.
    void Commit() {
        if (cleared_) {
            Replace(lines_.join(QLatin1Char('\n')));
        }
    }

  private:
    // What setPlainText leaves (the text, the caret at the start with no
    // selection, the view at the top), but as one edit of the document.
    // setPlainText empties the document first: a report taller than the pane
    // then loses its scroll bar for a moment, is laid out at the full width,
    // gets the bar back and is laid out a second time at the narrower width.
    // One edit is laid out once, at the width the pane has.
    void Replace(const QString& text) {
        QTextDocument* document = pane_->document();
        QTextCursor cursor(document);
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.insertText(text, QTextCharFormat());
        cursor.endEditBlock();
        document->setModified(false);
        cursor.movePosition(QTextCursor::Start);
        pane_->setTextCursor(cursor);
        pane_->verticalScrollBar()->setValue(pane_->verticalScrollBar()->minimum());
    }

    QTextEdit* pane_;
    QStringList lines_;
    bool cleared_ = false;
};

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
    bind(Control<Id::ComboBox_Brick>(), &QComboBox::activated, &TFormCalc::ComboBox_BrickChange);
    bind(Control<Id::ComboBox_WallThickness>(), &QComboBox::activated,
         &TFormCalc::ComboBox_WallThicknessChange);
    bind(Control<Id::ComboBox_Window>(), &QComboBox::activated, &TFormCalc::ComboBox_WindowChange);
    bind(Control<Id::ComboBox_Door>(), &QComboBox::activated, &TFormCalc::ComboBox_DoorChange);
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

    // The total-area boxes in the order the window has always been started
    // in, the two pictures' lists, then the count boxes.
    for (const TOpeningKind kind :
         {TOpeningKind::Windows, TOpeningKind::Doors, TOpeningKind::Gables}) {
        (this->*HandlersOf(kind).totalAreaClick)(this);
    }
    ComboBox_BrickChange(this);
    ComboBox_WallThicknessChange(this);
    for (const TOpening& opening : kOpenings) {
        (this->*HandlersOf(opening.kind).countChange)(this);
    }

    FormCalc->setWindowTitle(FormCalc->windowTitle() + FromUtf8(kVersionWord) +
                             QString::fromStdString(GetVersionText()));
}

// --- Presets and pictures -----------------------------------------------------

void TFormCalc::WritePreset(TControlId list, int item) {
    for (const TPresetText& preset : PresetTexts(list, item)) {
        static_cast<QLineEdit*>(ControlWidget(preset.edit))->setText(FromUtf8(preset.text));
    }
}

void TFormCalc::ComboBox_BrickChange(QObject* /*Sender*/) {
    const int item = Control<Id::ComboBox_Brick>()->currentIndex();
    WritePreset(Id::ComboBox_Brick, item);
    ClearImage(Control<E::ImageBrick>());
    imageListBrick_.Draw(BrickPictureIndex(item), Control<E::ImageBrick>());
}

void TFormCalc::ComboBox_WallThicknessChange(QObject* /*Sender*/) {
    ClearImage(Control<E::ImageWall>());
    imageListWall_.Draw(WallPictureIndex(Control<Id::ComboBox_WallThickness>()->currentIndex()),
                        Control<E::ImageWall>());
}

void TFormCalc::ComboBox_WindowChange(QObject* /*Sender*/) {
    WritePreset(Id::ComboBox_Window, Control<Id::ComboBox_Window>()->currentIndex());
}

void TFormCalc::ComboBox_DoorChange(QObject* /*Sender*/) {
    WritePreset(Id::ComboBox_Door, Control<Id::ComboBox_Door>()->currentIndex());
}

// --- Optional groups ----------------------------------------------------------

void TFormCalc::SetGroupHeight(QGroupBox* group, int height) {
    group->resize(group->width(), height);
    Control<E::ScrollBox1>()->updateLayout();
}

// A count box of 0 folds its group and disables the group's other controls
// but the total-area edit, which its box looks after; any other count opens
// the group to its designed height and enables them. Reading the count may
// reset its text to "0", which runs this again inside this run; both runs
// then fold the group.
void TFormCalc::FoldOpening(TOpeningKind kind) {
    const TFormGroup& group = FormGroup(Opening(kind).group);
    const TOpeningControls& c = *group.opening;
    const TControlRow& box = *FindControlRow(FindControlRow(c.count)->parent);
    const bool open = static_cast<TCSpinEdit*>(ControlWidget(c.count))->value() != 0;
    SetGroupHeight(static_cast<QGroupBox*>(ControlWidget(box.key)),
                   open ? box.rect.height() : kFoldedHeight);
    // In Tab order, so that a control losing the focus hands it on as it
    // always has.
    for (const TControlId id : group.tabOrder) {
        if (id != c.count && id != c.totalArea) {
            ControlWidget(id)->setEnabled(open);
        }
    }
}

// A ticked total-area box enables its edit and disables every other control
// of its group, the count box included; unticked, the other way round.
void TFormCalc::SwitchTotalArea(TOpeningKind kind) {
    const TFormGroup& group = FormGroup(Opening(kind).group);
    const TOpeningControls& c = *group.opening;
    const bool ticked = static_cast<QCheckBox*>(ControlWidget(c.byTotalArea))->isChecked();
    ControlWidget(c.totalArea)->setEnabled(ticked);
    for (const TControlId id : group.tabOrder) {
        if (id != c.byTotalArea && id != c.totalArea) {
            ControlWidget(id)->setEnabled(!ticked);
        }
    }
}

void TFormCalc::CSpinEdit_FrontCountChange(QObject* /*Sender*/) {
    FoldOpening(TOpeningKind::Gables);
}

void TFormCalc::CSpinEdit_WindowCountChange(QObject* /*Sender*/) {
    FoldOpening(TOpeningKind::Windows);
}

void TFormCalc::CSpinEdit_DoorCountChange(QObject* /*Sender*/) {
    FoldOpening(TOpeningKind::Doors);
}

void TFormCalc::CheckBox_FrontSClick(QObject* /*Sender*/) {
    SwitchTotalArea(TOpeningKind::Gables);
}

void TFormCalc::CheckBox_WindowSClick(QObject* /*Sender*/) {
    SwitchTotalArea(TOpeningKind::Windows);
}

void TFormCalc::CheckBox_DoorSClick(QObject* /*Sender*/) {
    SwitchTotalArea(TOpeningKind::Doors);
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
    const TBrickInput input = ReadBrickInput(ReadControls());
    TPaneSink pane(Control<E::RichEdit>());
    try {
        RunCalculation(input, pane);
    } catch (...) {
        // The lines before the error stay; the handler's guard shows the error.
        pane.Commit();
        throw;
    }
    pane.Commit();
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
