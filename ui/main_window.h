// TFormCalc: the program's one window.
//
// The window is built from the layout table (layout_table.h); its controls
// hold the whole state, and there is no model behind them. Events reach the
// fourteen handlers below, each run inside one guard that turns an exception
// into the error box, so a failure ends only the handler it happened in:
//
//   lists, count boxes, total-area boxes --> other controls only: presets,
//       pictures, folding and enabling of the optional groups
//   ButtonCalc / Enter --> controls --ReadBrickInput--> TBrickInput
//       --RunCalculation--> lines --> RichEdit
//   ButtonPrint --> RichEdit's text --> TPanePrinter --> default printer
//   LabelSite --> site root + query + GetVersionText() --> desktop browser
//
// Construction builds every control, binds the events and runs the creation
// handler `FormCreate`, which brings the window into its first-display state.
#pragma once

#include <QHash>
#include <QWidget>
#include <array>
#include <memory>

#include "engine/form_data.h"
#include "ui/pictures.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace brickcalc {

class TCSpinEdit;
class THintController;
class TPanePrinter;
class TScrollBox;

class TFormCalc;
// The program-wide reference to the window: set as soon as the window's
// construction starts.
extern TFormCalc* FormCalc;

class TFormCalc : public QWidget {
    Q_OBJECT
  public:
    explicit TFormCalc(QWidget* parent = nullptr);
    ~TFormCalc() override;

    // Event handlers; each takes the control that raised the event and does
    // not look at it.
    void FormCreate(QObject* Sender);
    void ButtonCalcClick(QObject* Sender);
    void ComboBox_WindowChange(QObject* Sender);
    void ComboBox_DoorChange(QObject* Sender);
    void ComboBox_BrickChange(QObject* Sender);
    void CSpinEdit_FrontCountChange(QObject* Sender);
    void CSpinEdit_WindowCountChange(QObject* Sender);
    void CSpinEdit_DoorCountChange(QObject* Sender);
    void ButtonPrintClick(QObject* Sender);
    void LabelSiteClick(QObject* Sender);
    void CheckBox_WindowSClick(QObject* Sender);
    void CheckBox_DoorSClick(QObject* Sender);
    void ComboBox_WallThicknessChange(QObject* Sender);
    void CheckBox_FrontSClick(QObject* Sender);

    // What the controls hold, as the calculation reads it. Reading a count
    // box whose text is not a whole number resets it to "0" (and folds its
    // group), as reading any count does.
    TControlValues ReadControls();

    // The pane's lines, as the report shows them.
    QStringList ReportLines() const;

    const TImageList& ImageListBrick() const { return imageListBrick_; }
    const TImageList& ImageListWall() const { return imageListWall_; }
    THintController& Hints() const { return *hints_; }
    TPanePrinter& Printer() const { return *printer_; }

    // The site address opened by the link, for this build's version text.
    static QString SiteLink(const QString& versionText);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    using THandler = void (TFormCalc::*)(QObject*);

    // Creates every control of the layout table; returns them by name.
    QHash<QString, QWidget*> BuildControls();
    void BindEvents();
    void SetTabOrder(const QHash<QString, QWidget*>& controls);
    // Runs a handler; an exception leaving it is shown in the error box.
    void Guarded(THandler handler, QObject* sender);
    void SetGroupHeight(QGroupBox* group, int height);
    void FoldGroup(TCSpinEdit* count, QGroupBox* group, int openHeight,
                   std::initializer_list<QWidget*> dependents);
    void SwitchTotalArea(QCheckBox* box, QLineEdit* total,
                         std::initializer_list<QWidget*> perPiece);
    bool HandleEnter(QObject* watched);
    // Picking `item` of `list`: its preset's texts into their edits.
    void WritePreset(TControlId list, int item);

    // Controls the handlers use; the layout table creates them all, and the
    // rest are found by name.
    TScrollBox* ScrollBox1 = nullptr;
    TScrollBox* ScrollBox2 = nullptr;
    QGroupBox* GroupBox_Front = nullptr;
    QGroupBox* GroupBox_Window = nullptr;
    QGroupBox* GroupBox_Door = nullptr;
    QLineEdit* Edit_b = nullptr;
    QLineEdit* Edit_a = nullptr;
    QLineEdit* Edit_h = nullptr;
    QComboBox* ComboBox_Brick = nullptr;
    QLineEdit* Edit_BrickLong = nullptr;
    QLineEdit* Edit_BrickWidth = nullptr;
    QLineEdit* Edit_BrickHeight = nullptr;
    QLineEdit* Edit_BrickWeight = nullptr;
    QLineEdit* Edit_BrickPrice = nullptr;
    QComboBox* ComboBox_WallThickness = nullptr;
    QComboBox* ComboBox_SolutionThickness = nullptr;
    QComboBox* ComboBox_Masonrymesh = nullptr;
    QLabel* ImageBrick = nullptr;
    QLabel* ImageWall = nullptr;
    TCSpinEdit* CSpinEdit_FrontCount = nullptr;
    QLineEdit* Edit_FrontWidth = nullptr;
    QLineEdit* Edit_FrontLong = nullptr;
    QCheckBox* CheckBox_FrontS = nullptr;
    QLineEdit* Edit_FrontS = nullptr;
    TCSpinEdit* CSpinEdit_WindowCount = nullptr;
    QComboBox* ComboBox_Window = nullptr;
    QLineEdit* Edit_WindowWidth = nullptr;
    QLineEdit* Edit_WindowHeight = nullptr;
    QCheckBox* CheckBox_WindowS = nullptr;
    QLineEdit* Edit_WindowS = nullptr;
    TCSpinEdit* CSpinEdit_DoorCount = nullptr;
    QComboBox* ComboBox_Door = nullptr;
    QLineEdit* Edit_DoorWidth = nullptr;
    QLineEdit* Edit_DoorHeight = nullptr;
    QCheckBox* CheckBox_DoorS = nullptr;
    QLineEdit* Edit_DoorS = nullptr;
    QPushButton* ButtonCalc = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QLabel* LabelSite = nullptr;
    QTextEdit* RichEdit = nullptr;

    // Every input control of the form's control table, by its id.
    std::array<QWidget*, kInputControlCount> inputs_{};

    TImageList imageListBrick_;
    TImageList imageListWall_;
    std::unique_ptr<THintController> hints_;
    std::unique_ptr<TPanePrinter> printer_;
};

}  // namespace brickcalc
