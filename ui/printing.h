// Printing the result pane.
//
// `TPanePrinter` stands in for the rich-text pane's own print operation: it
// takes a snapshot of the pane's text, lays it out in the pane's font, one
// paragraph per line, wrapped at the width of the page's whole printable area
// (no margins of its own, no header or page numbers), and sends it page after
// page to the system's default printer under the given job title, with no
// dialog. Between pages it handles the window's pending events, so the window
// stays responsive while a job is handed to the queue.
//
// The printer is fixed at the first print that finds a default printer and
// kept for the printer object's life. Failures throw `TException` with the
// printing layer's messages, and nothing is printed:
//   "There is no default printer currently selected"
//   "Printer selected is not valid"
//   "Printing in progress"    (a print while a job of ours is being spooled)
#pragma once

#include <QFont>
#include <QObject>
#include <QString>

namespace brickcalc {

class TPanePrinter : public QObject {
    Q_OBJECT
  public:
    explicit TPanePrinter(QObject* parent = nullptr);
    ~TPanePrinter() override;

    // `text` is the pane's whole plain text, lines separated by '\n'.
    void Print(const QString& text, const QFont& font, const QString& title);

    bool isPrinting() const;

  signals:
    // After each page has been handed on, before pending events are handled.
    void pagePrinted(int pageNumber);

  private:
    // Name of the queue fixed by the first print that found a default
    // printer; empty until then.
    QString m_printerName;
    bool m_printing = false;
};

}  // namespace brickcalc
