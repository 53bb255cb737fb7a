// The window as a user sees it on the screen, driven through a `TXSession`.
//
// `TFormDriver` turns a control's name into the place to click: the window's
// client origin on the screen (from the X server) + the scroll box + the
// group (stacked below the groups before it, each as high as its fold state
// makes it) + the control's own offset, all taken from the window's layout
// table. The checks tell the driver when they unfold a group, since that moves
// everything below it. Lists are opened with a click and an item picked with
// a second click or with the keyboard; the drop-down is waited for, and gone,
// before anything else is clicked.
//
// The expected report comes from the engine itself: `ExpectedReport` runs the
// calculation on the control values that the check typed and picked.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

#include "engine/form_data.h"
#include "tests/e2e/x_session.h"

namespace brickcalc::e2e {

// The pane's lines after a calculation on `controls`, and the error box's
// message ("" when none) if an arithmetic error ended it.
struct TExpectedReport {
    QStringList lines;
    QString error;
};
TExpectedReport ExpectedReport(const TControlValues& controls);

class TFormDriver {
  public:
    TFormDriver(TXSession& session, QString windowId);

    // Reads where the client area is now; call again after the window moved
    // or changed size.
    bool locate(QString* error);
    QRect client() const { return client_; }

    // An optional group's fold state as the driver assumes it.
    void setOpen(const QString& group, bool open);

    // A control's rectangle in client coordinates, from the layout table.
    QRect controlRect(const QString& name) const;
    QPoint screenPoint(const QString& name, QPoint inControl) const;
    QPoint centre(const QString& name) const;

    bool click(const QString& name, QString* error);
    // Rests the pointer on the middle of a control without clicking.
    bool hover(const QString& name, QString* error);
    // Clicks the control, selects all its text and types `text`.
    bool typeInto(const QString& name, const QString& text, QString* error);
    // The arrows of a count box: `times` clicks on the upper or lower one.
    bool clickArrow(const QString& spinBox, bool up, int times, QString* error);
    // Ticks or unticks a check box by a click on its box.
    bool toggle(const QString& checkBox, QString* error);
    // Opens a list and picks `item` with a click on it.
    bool pickWithClick(const QString& list, int item, QString* error);
    // Opens a list (showing `current`) and goes to `item` with the arrow keys
    // and Enter.
    bool pickWithKeys(const QString& list, int current, int item, QString* error);

    // Selects the pane's whole text and copies it; the clipboard's text.
    bool copyPane(QString* text, QString* error);
    // Selects the whole text of the control that has the keyboard focus and
    // copies it; the clipboard's text.
    bool copyFocused(QString* text, QString* error);

    // Visible pop-ups of the program: drop-downs and hints.
    QList<TWindowInfo> popups() const;
    bool waitForNoPopup(QString* error) const;
    // Waits until the program shows a hint (a pop-up of the tool-tip type).
    bool waitForHint(TWindowInfo* hint, QString* error) const;

  private:
    bool waitForDropDown(const QString& list, TWindowInfo* dropDown, QString* error) const;

    TXSession& session_;
    QString windowId_;
    QRect client_;
    QSet<QString> open_;
};

}  // namespace brickcalc::e2e
