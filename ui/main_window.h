// TFormCalc: the program's one window.
//
// The window is built from the layout table (layout_table.h) and keeps the
// form's state (form_model.h). Events reach the fourteen handlers below, each
// run inside one guard that turns an exception into the error box, so a
// failure ends only the handler it happened in:
//
//   lists, count boxes, total-area boxes --event--> ApplyFormEvent --writes-->
//       other controls only: presets, pictures, folding and enabling
//   ButtonCalc / Enter --> controls --ReadControls--> the state's values
//       --ApplyFormEvent(calculate)--> lines, error --> RichEdit, error box
//   ButtonPrint --> RichEdit's text --> TPanePrinter --> default printer
//   LabelSite --> site root + query + GetVersionText() --> desktop browser
//
// Construction builds every control from its layout row, keeping it by its
// key (layout_table.h), through which the handlers reach it typed by the
// key's kind; then it binds the events and runs the creation handler
// `FormCreate`, which brings the window into its first-display state.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "engine/form_data.h"
#include "engine/form_model.h"
#include "engine/openings.h"
#include "ui/form_controls.h"
#include "ui/layout_table.h"
#include "ui/pictures.h"

namespace brickcalc {

class THintController;
class TPanePrinter;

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

    // The form's state as the model holds it after the last event.
    const TFormState& State() const { return state_; }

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

    // Creates every control of the layout table, keeping each by its key.
    void BuildControls();
    void BindEvents();
    void SetTabOrder();
    // Runs a handler; an exception leaving it is shown in the error box.
    void Guarded(THandler handler, QObject* sender);
    void SetGroupHeight(QGroupBox* group, int height);
    // What the handlers of an opening kind's count box and total-area box
    // hand to the model (openings.h).
    void CountChanged(TOpeningKind kind);
    void TotalAreaClicked(TOpeningKind kind);
    bool HandleEnter(QObject* watched);
    // Hands an event to the model and shows the model's writes.
    void Apply(const TFormEvent& event);
    void Draw(const TFormChange& change);

    // The control of a key, as the class its kind is built as.
    template <auto Key>
    auto* Control() const {
        return controls_.Control<Key>();
    }
    QWidget* ControlWidget(TControlKey key) const { return controls_.Widget(key); }

    // Every control of the layout table, by its key.
    TFormControls controls_;

    TImageList imageListBrick_;
    TImageList imageListWall_;
    std::unique_ptr<THintController> hints_;
    std::unique_ptr<TPanePrinter> printer_;

    // What the form shows, as the model has it; the widgets show it.
    TFormState state_ = BuiltState();
    TFormChanges changes_;  // the last event's writes, kept for their storage
    bool drawing_ = false;  // showing the model's writes
};

}  // namespace brickcalc
