#include "ui/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/errors.h"

namespace brickcalc {

namespace {

constexpr char kNoDefaultPrinter[] = "There is no default printer currently selected";
constexpr char kPrinterNotValid[] = "Printer selected is not valid";
constexpr char kPrintingInProgress[] = "Printing in progress";

// The pane's sizes are designed at 96 pixels per inch: a font given in pixels
// (16 px) means that many pixels on such a screen (12 pt), not on the printer.
constexpr double kDesignDpi = 96.0;
constexpr int kTwipsPerInch = 1440;

QFont PrinterFont(const QFont& paneFont) {
    QFont font = paneFont;
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0) {
        font.setPointSizeF(font.pixelSize() * 72.0 / kDesignDpi);
    }
    return font;
}

// The page rectangle goes through twips, as the rich-text control measures
// it, and back to whole device pixels: whole pixels keep the layout's page
// boundaries exact, so every line falls wholly on one page.
int ThroughTwips(int devicePixels, int dpi) {
    if (dpi <= 0) {
        return devicePixels;
    }
    const long long twips = static_cast<long long>(devicePixels) * kTwipsPerInch / dpi;
    return static_cast<int>(twips * dpi / kTwipsPerInch);
}

struct PlacedLine {
    QTextLine line;
    QPointF blockOrigin;
    int page = 0;
};

}  // namespace

TPanePrinter::TPanePrinter(QObject* parent) : QObject(parent) {}

TPanePrinter::~TPanePrinter() = default;

bool TPanePrinter::isPrinting() const {
    return m_printing;
}

void TPanePrinter::Print(const QString& text, const QFont& font, const QString& title) {
    if (m_printing) {
        throw TException(kPrintingInProgress);
    }

    QPrinterInfo target;
    if (m_printerName.isEmpty()) {
        target = QPrinterInfo::defaultPrinter();
        if (target.isNull()) {
            throw TException(kNoDefaultPrinter);
        }
        m_printerName = target.printerName();
    } else {
        // The fixed queue may have gone since; another default must not take
        // its place.
        target = QPrinterInfo::printerInfo(m_printerName);
        if (target.isNull()) {
            throw TException(kPrinterNotValid);
        }
    }

    QPrinter printer(target, QPrinter::HighResolution);
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat ||
        printer.printerName() != m_printerName) {
        throw TException(kPrinterNotValid);
    }
    // QPrinter starts from A4 whatever the queue says; the job is meant for
    // the printer's own default paper.
    const QPageSize paper = target.defaultPageSize();
    if (paper.isValid()) {
        printer.setPageSize(paper);
    }
    printer.setFullPage(false);
    printer.setDocName(title);

    // A calculation run from the events handled between pages refills the
    // pane; the job keeps the text it started with.
    const QString snapshot = text;

    m_printing = true;
    const auto done = qScopeGuard([this] { m_printing = false; });

    const int pageWidth = ThroughTwips(printer.width(), printer.logicalDpiX());
    const int pageHeight = ThroughTwips(printer.height(), printer.logicalDpiY());
    if (pageWidth <= 0 || pageHeight <= 0) {
        throw TException(kPrinterNotValid);
    }

    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.documentLayout()->setPaintDevice(&printer);
    document.setDefaultFont(PrinterFont(font));
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setDocumentMargin(0);
    document.setPageSize(QSizeF(pageWidth, pageHeight));
    document.setPlainText(snapshot);
    document.documentLayout()->documentSize();  // finishes the layout

    // The layout has already pushed any line that would cross a page
    // boundary to the top of the next page; drawing each line exactly once,
    // on the page its top falls on, keeps a line from showing on both sides
    // of a break.
    std::vector<PlacedLine> lines;
    int lastPage = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (layout == nullptr) {
            continue;
        }
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double top = origin.y() + line.y();
            const int page = std::max(0, static_cast<int>(std::floor(top / pageHeight)));
            lines.push_back({line, origin, page});
            lastPage = std::max(lastPage, page);
        }
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        throw TException(kPrinterNotValid);
    }
    painter.setPen(Qt::black);

    auto next = lines.cbegin();
    for (int page = 0; page <= lastPage; ++page) {
        if (page > 0 && !printer.newPage()) {
            printer.abort();
            painter.end();
            throw TException(kPrinterNotValid);
        }
        const double pageTop = static_cast<double>(page) * pageHeight;
        for (; next != lines.cend() && next->page == page; ++next) {
            next->line.draw(&painter,
                            QPointF(next->blockOrigin.x(), next->blockOrigin.y() - pageTop));
        }
        emit pagePrinted(page + 1);
        QCoreApplication::processEvents();
    }

    // Ending the painter hands the whole document to the queue.
    painter.end();
}

}  // namespace brickcalc
