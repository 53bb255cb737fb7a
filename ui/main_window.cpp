#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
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
#include <vector>

#include "engine/form_data.h"
#include "engine/report.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/build_config.h"
#include "ui/error_box.h"
#include "ui/hints.h"
#include "ui/layout_table.h"
#include "ui/link_label.h"
#include "ui/placement.h"
#include "ui/printing.h"
#include "ui/scroll_box.h"
#include "ui/spin_edit.h"
#include "ui/utf8_text.h"
#include "ui/version_text.h"

namespace brickcalc {

TFormCalc* FormCalc = nullptr;

namespace {

constexpr char kDesignedCaption[] = "Калькулятор расчета количества кирпича";
constexpr char kSiteQuery[] = "?utm_source=calc&utm_medium=win&utm_campaign=marvolt&utm_term=";
constexpr char kPrintTitle[] = "Расчет";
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
    const TInputControl* input = FindFormControl(row.name);
    QWidget* w = nullptr;
    switch (row.kind) {
        case TControlKind::ScrollBox:
            w = new TScrollBox(parent);
            break;
        case TControlKind::Panel: {
            auto* panel = new QFrame(parent);
            panel->setFrameShape(QFrame::NoFrame);
            w = panel;
            break;
        }
        case TControlKind::GroupBox:
            w = new QGroupBox(text, parent);
            break;
        case TControlKind::Label:
        case TControlKind::UnitLabel: {
            auto* label = new QLabel(text, parent);
            label->setTextFormat(Qt::PlainText);
            w = label;
            break;
        }
        case TControlKind::LinkLabel:
            w = new TLinkLabel(text, parent);
            break;
        case TControlKind::Edit: {
            // The text goes in once the edit has the window's font: given to
            // the constructor, it is first laid out in the application's
            // default font, which loads a second font for nothing.
            auto* edit = new QLineEdit(parent);
            edit->setMaxLength(kAnyLength);
            edit->setText(FromUtf8(input->builtText));
            w = edit;
            break;
        }
        case TControlKind::SpinEdit: {
            auto* spin = new TCSpinEdit(parent);
            spin->setText(FromUtf8(input->builtText));
            w = spin;
            break;
        }
        case TControlKind::ComboBox: {
            auto* list = new QComboBox(parent);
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
            w = new QCheckBox(text, parent);
            break;
        case TControlKind::Button: {
            auto* button = new QPushButton(text, parent);
            button->setAutoDefault(false);
            w = button;
            break;
        }
        case TControlKind::Image: {
            auto* image = new QLabel(parent);
            image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            image->setScaledContents(false);
            w = image;
            break;
        }
        case TControlKind::Bevel: {
            auto* bevel = new QFrame(parent);
            bevel->setFrameShape(QFrame::HLine);
            bevel->setFrameShadow(QFrame::Sunken);
            w = bevel;
            break;
        }
        case TControlKind::RichEdit: {
            auto* pane = new QTextEdit(parent);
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
    if (!row.hint.empty()) {
        w->setToolTip(FromUtf8(row.hint));
    }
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

}  // namespace

TFormCalc::TFormCalc(QWidget* parent) : QWidget(parent) {
    FormCalc = this;
    PrepareLook();
    setObjectName(QStringLiteral("FormCalc"));
    setFont(ControlFont());
    setWindowTitle(QString::fromUtf8(kDesignedCaption) + QLatin1Char(' ') +
                   QString::fromUtf8(build::kSiteAddress).toUpper());
    imageListBrick_ = LoadBrickPictures();
    imageListWall_ = LoadWallPictures();
    hints_ = std::make_unique<THintController>();
    printer_ = std::make_unique<TPanePrinter>();

    InstallAccessibleFactory();
    SetTabOrder(BuildControls());
    BindEvents();
    // Read when asked (a click, a screen reader), never at start-up: the
    // creation handler has read the version record once already.
    static_cast<TLinkLabel*>(LabelSite)->setAddress(
        [] { return SiteLink(QString::fromStdString(GetVersionText())); });
    hints_->watch(this);
    qApp->installEventFilter(this);

    resize(kFormClientSize);
    OpenAt(this, kFormPosition);

    Guarded(&TFormCalc::FormCreate, this);
    DescribeForm(this);

    Edit_a->setFocus(Qt::TabFocusReason);
    Edit_a->selectAll();
}

TFormCalc::~TFormCalc() {
    if (FormCalc == this) {
        FormCalc = nullptr;
    }
}

QHash<QString, QWidget*> TFormCalc::BuildControls() {
    QHash<QString, QWidget*> built;
    for (const TControlRow& row : FormLayout()) {
        QWidget* parent = row.parent.empty() ? this : built.value(FromUtf8(row.parent));
        QWidget* w = CreateControl(row, parent);
        built.insert(FromUtf8(row.name), w);
        if (row.placement == TPlacement::Stacked) {
            static_cast<TScrollBox*>(parent)->addStacked(w);
        } else if (row.placement == TPlacement::FillClient && parent != this) {
            static_cast<TScrollBox*>(parent)->setFill(w);
        }
    }
    auto find = [&built]<typename T>(T*& field, const char* name) {
        field = qobject_cast<T*>(built.value(QString::fromLatin1(name)));
        Q_ASSERT(field != nullptr);
    };
    find(ScrollBox1, "ScrollBox1");
    find(ScrollBox2, "ScrollBox2");
    find(GroupBox_Front, "GroupBox_Front");
    find(GroupBox_Window, "GroupBox_Window");
    find(GroupBox_Door, "GroupBox_Door");
    find(Edit_b, "Edit_b");
    find(Edit_a, "Edit_a");
    find(Edit_h, "Edit_h");
    find(ComboBox_Brick, "ComboBox_Brick");
    find(Edit_BrickLong, "Edit_BrickLong");
    find(Edit_BrickWidth, "Edit_BrickWidth");
    find(Edit_BrickHeight, "Edit_BrickHeight");
    find(Edit_BrickWeight, "Edit_BrickWeight");
    find(Edit_BrickPrice, "Edit_BrickPrice");
    find(ComboBox_WallThickness, "ComboBox_WallThickness");
    find(ComboBox_SolutionThickness, "ComboBox_SolutionThickness");
    find(ComboBox_Masonrymesh, "ComboBox_Masonrymesh");
    find(ImageBrick, "ImageBrick");
    find(ImageWall, "ImageWall");
    find(CSpinEdit_FrontCount, "CSpinEdit_FrontCount");
    find(Edit_FrontWidth, "Edit_FrontWidth");
    find(Edit_FrontLong, "Edit_FrontLong");
    find(CheckBox_FrontS, "CheckBox_FrontS");
    find(Edit_FrontS, "Edit_FrontS");
    find(CSpinEdit_WindowCount, "CSpinEdit_WindowCount");
    find(ComboBox_Window, "ComboBox_Window");
    find(Edit_WindowWidth, "Edit_WindowWidth");
    find(Edit_WindowHeight, "Edit_WindowHeight");
    find(CheckBox_WindowS, "CheckBox_WindowS");
    find(Edit_WindowS, "Edit_WindowS");
    find(CSpinEdit_DoorCount, "CSpinEdit_DoorCount");
    find(ComboBox_Door, "ComboBox_Door");
    find(Edit_DoorWidth, "Edit_DoorWidth");
    find(Edit_DoorHeight, "Edit_DoorHeight");
    find(CheckBox_DoorS, "CheckBox_DoorS");
    find(Edit_DoorS, "Edit_DoorS");
    find(ButtonCalc, "ButtonCalc");
    find(ButtonPrint, "ButtonPrint");
    find(LabelSite, "LabelSite");
    find(RichEdit, "RichEdit");

    for (const TInputControl& control : FormControls()) {
        QWidget* w = built.value(FromUtf8(control.name));
        Q_ASSERT(w != nullptr);
        inputs_[static_cast<std::size_t>(control.id)] = w;
    }

    ScrollBox1->setMargins(QMargins(kColumnMargin, kColumnMargin, kColumnMargin, kColumnMargin));
    ScrollBox2->setMargins(QMargins(0, kColumnMargin, kColumnMargin, kColumnMargin));
    return built;
}

void TFormCalc::SetTabOrder(const QHash<QString, QWidget*>& controls) {
    // Depth first through the containers, each parent's children by their
    // tab order; Qt passes disabled controls by on its own.
    std::vector<QWidget*> chain;
    auto visit = [&chain, &controls](auto&& self, std::string_view parent) -> void {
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
                chain.push_back(controls.value(FromUtf8(row->name)));
            } else if (IsContainer(row->kind)) {
                self(self, row->name);
            }
        }
    };
    visit(visit, std::string_view());
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

void TFormCalc::BindEvents() {
    auto bind = [this](auto* control, auto signal, THandler handler) {
        connect(control, signal, this, [this, control, handler] { Guarded(handler, control); });
    };
    bind(ComboBox_Brick, &QComboBox::activated, &TFormCalc::ComboBox_BrickChange);
    bind(ComboBox_WallThickness, &QComboBox::activated, &TFormCalc::ComboBox_WallThicknessChange);
    bind(ComboBox_Window, &QComboBox::activated, &TFormCalc::ComboBox_WindowChange);
    bind(ComboBox_Door, &QComboBox::activated, &TFormCalc::ComboBox_DoorChange);
    bind(CSpinEdit_FrontCount, &TCSpinEdit::changed, &TFormCalc::CSpinEdit_FrontCountChange);
    bind(CSpinEdit_WindowCount, &TCSpinEdit::changed, &TFormCalc::CSpinEdit_WindowCountChange);
    bind(CSpinEdit_DoorCount, &TCSpinEdit::changed, &TFormCalc::CSpinEdit_DoorCountChange);
    // `clicked` is the user's tick or untick, not a change made by the program.
    bind(CheckBox_FrontS, &QCheckBox::clicked, &TFormCalc::CheckBox_FrontSClick);
    bind(CheckBox_WindowS, &QCheckBox::clicked, &TFormCalc::CheckBox_WindowSClick);
    bind(CheckBox_DoorS, &QCheckBox::clicked, &TFormCalc::CheckBox_DoorSClick);
    bind(ButtonCalc, &QPushButton::clicked, &TFormCalc::ButtonCalcClick);
    bind(ButtonPrint, &QPushButton::clicked, &TFormCalc::ButtonPrintClick);
    bind(static_cast<TLinkLabel*>(LabelSite), &TLinkLabel::clicked, &TFormCalc::LabelSiteClick);

    // Tabbing down the column brings the focused control into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && ScrollBox1->isAncestorOf(now)) {
            ScrollBox1->ensureVisible(now);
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
    ScrollBox1->setGeometry(0, 0, kColumnWidth, height());
    ScrollBox2->setGeometry(kColumnWidth, 0, std::max(0, width() - kColumnWidth), height());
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
    if (focus == RichEdit || RichEdit->isAncestorOf(focus)) {
        return true;
    }
    if (focus == ButtonPrint) {
        ButtonPrint->click();
        return true;
    }
    ButtonCalc->click();
    return true;
}

// --- Creation -----------------------------------------------------------------

void TFormCalc::FormCreate(QObject* /*Sender*/) {
    if (Application != nullptr) {
        Application->HintPause = 250;
        Application->HintHidePause = 5000;
    }

    for (const THintRow& hint : FormHints()) {
        findChild<QWidget*>(FromUtf8(hint.control))->setToolTip(FromUtf8(hint.text));
    }

    CheckBox_WindowSClick(this);
    CheckBox_DoorSClick(this);
    CheckBox_FrontSClick(this);
    ComboBox_BrickChange(this);
    ComboBox_WallThicknessChange(this);
    CSpinEdit_FrontCountChange(this);
    CSpinEdit_WindowCountChange(this);
    CSpinEdit_DoorCountChange(this);

    FormCalc->setWindowTitle(FormCalc->windowTitle() + QStringLiteral(" версия ") +
                             QString::fromStdString(GetVersionText()));
}

// --- Presets and pictures -----------------------------------------------------

void TFormCalc::WritePreset(TControlId list, int item) {
    for (const TPresetText& preset : PresetTexts(list, item)) {
        static_cast<QLineEdit*>(inputs_[static_cast<std::size_t>(preset.edit)])
            ->setText(FromUtf8(preset.text));
    }
}

void TFormCalc::ComboBox_BrickChange(QObject* /*Sender*/) {
    WritePreset(TControlId::ComboBox_Brick, ComboBox_Brick->currentIndex());
    ClearImage(ImageBrick);
    imageListBrick_.Draw(BrickPictureIndex(ComboBox_Brick->currentIndex()), ImageBrick);
}

void TFormCalc::ComboBox_WallThicknessChange(QObject* /*Sender*/) {
    ClearImage(ImageWall);
    imageListWall_.Draw(WallPictureIndex(ComboBox_WallThickness->currentIndex()), ImageWall);
}

void TFormCalc::ComboBox_WindowChange(QObject* /*Sender*/) {
    WritePreset(TControlId::ComboBox_Window, ComboBox_Window->currentIndex());
}

void TFormCalc::ComboBox_DoorChange(QObject* /*Sender*/) {
    WritePreset(TControlId::ComboBox_Door, ComboBox_Door->currentIndex());
}

// --- Optional groups ----------------------------------------------------------

void TFormCalc::SetGroupHeight(QGroupBox* group, int height) {
    group->resize(group->width(), height);
    ScrollBox1->updateLayout();
}

// Reading the count may reset its text to "0", which runs this handler again
// inside this run; both runs then fold the group.
void TFormCalc::FoldGroup(TCSpinEdit* count, QGroupBox* group, int openHeight,
                          std::initializer_list<QWidget*> dependents) {
    const bool open = count->value() != 0;
    SetGroupHeight(group, open ? openHeight : kFoldedHeight);
    for (QWidget* w : dependents) {
        w->setEnabled(open);
    }
}

void TFormCalc::SwitchTotalArea(QCheckBox* box, QLineEdit* total,
                                std::initializer_list<QWidget*> perPiece) {
    const bool ticked = box->isChecked();
    total->setEnabled(ticked);
    for (QWidget* w : perPiece) {
        w->setEnabled(!ticked);
    }
}

void TFormCalc::CSpinEdit_FrontCountChange(QObject* /*Sender*/) {
    FoldGroup(CSpinEdit_FrontCount, GroupBox_Front, kFrontOpenHeight,
              {Edit_FrontWidth, Edit_FrontLong, CheckBox_FrontS});
}

void TFormCalc::CSpinEdit_WindowCountChange(QObject* /*Sender*/) {
    FoldGroup(CSpinEdit_WindowCount, GroupBox_Window, kWindowOpenHeight,
              {ComboBox_Window, Edit_WindowHeight, Edit_WindowWidth, CheckBox_WindowS});
}

void TFormCalc::CSpinEdit_DoorCountChange(QObject* /*Sender*/) {
    FoldGroup(CSpinEdit_DoorCount, GroupBox_Door, kDoorOpenHeight,
              {ComboBox_Door, Edit_DoorHeight, Edit_DoorWidth, CheckBox_DoorS});
}

void TFormCalc::CheckBox_FrontSClick(QObject* /*Sender*/) {
    SwitchTotalArea(CheckBox_FrontS, Edit_FrontS,
                    {CSpinEdit_FrontCount, Edit_FrontWidth, Edit_FrontLong});
}

void TFormCalc::CheckBox_WindowSClick(QObject* /*Sender*/) {
    SwitchTotalArea(CheckBox_WindowS, Edit_WindowS,
                    {CSpinEdit_WindowCount, ComboBox_Window, Edit_WindowHeight, Edit_WindowWidth});
}

void TFormCalc::CheckBox_DoorSClick(QObject* /*Sender*/) {
    SwitchTotalArea(CheckBox_DoorS, Edit_DoorS,
                    {CSpinEdit_DoorCount, ComboBox_Door, Edit_DoorHeight, Edit_DoorWidth});
}

// --- Commands -----------------------------------------------------------------

TControlValues TFormCalc::ReadControls() {
    TControlValues c;
    for (const TInputControl& control : FormControls()) {
        QWidget* w = inputs_[static_cast<std::size_t>(control.id)];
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
    const QString text = RichEdit->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TFormCalc::ButtonCalcClick(QObject* /*Sender*/) {
    const TBrickInput input = ReadBrickInput(ReadControls());
    TPaneSink pane(RichEdit);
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
    printer_->Print(RichEdit->toPlainText(), PanePrintFont(), QString::fromUtf8(kPrintTitle));
}

QString TFormCalc::SiteLink(const QString& versionText) {
    return QStringLiteral("http://") + QString::fromUtf8(build::kSiteAddress) +
           QString::fromUtf8(kSiteQuery) + versionText;
}

void TFormCalc::LabelSiteClick(QObject* /*Sender*/) {
    // The address the link says, with the version text read anew; opened by
    // the desktop's own opener, never a shell command line, and its result is
    // not looked at.
    QDesktopServices::openUrl(QUrl(static_cast<TLinkLabel*>(LabelSite)->address()));
}

}  // namespace brickcalc
