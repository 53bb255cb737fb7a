// Printing the result pane.
//
// `TPanePrinter` stands in for the rich-text pane's own print operation: it
// takes a snapshot of the pane's text and asks the CUPS scheduler for the
// default queue's paper, orientation and printable area. It lays the text out
// in the pane's font, one paragraph per line, wrapped at the width of the
// page's whole printable area (no margins of its own, no header or page
// numbers), on a page of that paper turned as the queue's orientation says,
// and draws it page after page into a PDF. Between pages it handles the
// window's pending events, so the window stays responsive while the job is
// prepared. The PDF then goes to the queue as one job under the given title,
// with no dialog, and the scheduler's answer decides whether it was printed.
//
// The printer is fixed at the first print that finds a default printer and
// kept for the printer object's life. Failures throw `TException` with the
// printing layer's messages, and nothing is printed:
//   "There is no default printer currently selected"
//   "Printer selected is not valid"  (the fixed queue or its scheduler has gone)
//   "Printing in progress"           (a print while a job of ours is prepared)
//   "Printer is not accepting jobs"  (the queue refuses new jobs)
//   "Printer refused the job"        (any other refusal by the scheduler)
// A stopped queue still accepts jobs: it holds them until it is resumed.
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
    // After each page has been drawn, before pending events are handled.
    void pagePrinted(int pageNumber);

  private:
    // The queue fixed by the first print that found a default printer (an
    // instance of it, when the user's default names one); empty until then.
    QString printerName_;
    QString printerInstance_;
    bool printing_ = false;
};

}  // namespace brickcalc
