#include "print/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "print/cups_library.h"
#include "print/errors.h"

namespace brickcalc {

namespace {

constexpr char kNoDefaultPrinter[] = "There is no default printer currently selected";
constexpr char kPrinterNotValid[] = "Printer selected is not valid";
constexpr char kPrintingInProgress[] = "Printing in progress";
constexpr char kNotAcceptingJobs[] = "Printer is not accepting jobs";
constexpr char kJobRefused[] = "Printer refused the job";

// The pane's sizes are designed at 96 pixels per inch: a font given in pixels
// (16 px) means that many pixels on such a screen (12 pt), not on the printer.
constexpr double kDesignDpi = 96.0;
constexpr int kTwipsPerInch = 1440;
// As fine as Qt's printers draw at their high resolution.
constexpr int kPdfDpi = 1200;
// CUPS measures paper in hundredths of a millimetre.
constexpr double kPointsPerCupsUnit = 72.0 / 2540.0;

// IPP's orientation-requested values.
constexpr int kPortrait = 3;
constexpr int kLandscape = 4;
constexpr int kReverseLandscape = 5;
constexpr int kReversePortrait = 6;

// Loaded by the print command before anything else here runs.
const TCupsLibrary& Cups() {
    return *CupsLibrary();
}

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

struct DestList {
    cups_dest_t* dests = nullptr;
    int count = 0;
    ~DestList() { Cups().cupsFreeDests(count, dests); }
};

struct DestInfoDeleter {
    void operator()(cups_dinfo_t* info) const { Cups().cupsFreeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoDeleter>;

// The page that the queue's defaults describe, and the job options that tell
// the queue's filters that the document already lies that way.
struct QueuePage {
    QPageLayout layout;
    QByteArray media;     // the paper's name; empty when the queue names none
    int orientation = 0;  // 3 to 6; 0 when the queue has no such default
};

int OrientationDefault(cups_dest_t* dest, cups_dinfo_t* info) {
    int value = 0;
    // The user's own default for the queue comes first, as for every CUPS
    // client; then the queue's.
    if (const char* own =
            Cups().cupsGetOption("orientation-requested", dest->num_options, dest->options)) {
        value = QByteArray(own).toInt();
    } else if (ipp_attribute_t* queue = Cups().cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info,
                                                                   "orientation-requested")) {
        value = Cups().ippGetInteger(queue, 0);
    }
    // "none" (7) and anything unknown leave the page upright.
    return value >= kPortrait && value <= kReversePortrait ? value : 0;
}

// The sheet's margins, as it goes through the printer, in the frame of a page
// laid on it in `orientation`. Landscape lays the page a quarter turn
// anticlockwise, so the page's top runs along the sheet's left edge; reverse
// landscape turns it the other way, reverse portrait upside down.
QMarginsF OnPage(const QMarginsF& sheet, int orientation) {
    switch (orientation) {
        case kLandscape:
            return {sheet.bottom(), sheet.left(), sheet.top(), sheet.right()};
        case kReverseLandscape:
            return {sheet.top(), sheet.right(), sheet.bottom(), sheet.left()};
        case kReversePortrait:
            return {sheet.right(), sheet.bottom(), sheet.left(), sheet.top()};
        default:
            return sheet;
    }
}

QueuePage ReadQueuePage(cups_dest_t* dest, cups_dinfo_t* info) {
    QueuePage page;
    page.orientation = OrientationDefault(dest, info);
    const QPageLayout::Orientation turn =
        page.orientation == kLandscape || page.orientation == kReverseLandscape
            ? QPageLayout::Landscape
            : QPageLayout::Portrait;

    cups_size_t size{};
    if (Cups().cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT,
                                       &size) &&
        size.width > 0 && size.length > 0) {
        page.media = QByteArray(size.media);
        const QPageSize paper(QSizeF(size.width / 100.0, size.length / 100.0),
                              QPageSize::Millimeter);
        const QMarginsF sheet(size.left * kPointsPerCupsUnit, size.top * kPointsPerCupsUnit,
                              size.right * kPointsPerCupsUnit, size.bottom * kPointsPerCupsUnit);
        page.layout = QPageLayout(paper, turn, OnPage(sheet, page.orientation), QPageLayout::Point);
    } else {
        // A queue that names no paper at all (a raw one, which hands the
        // document to the device as it is) gets A4, as Qt gives any printer
        // it knows nothing of, and the whole sheet.
        page.layout = QPageLayout(QPageSize(QPageSize::A4), turn, QMarginsF(), QPageLayout::Point);
    }
    return page;
}

// What the user is told when the scheduler does not take the job.
const char* RefusalMessage(ipp_status_t status) {
    switch (status) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return kNotAcceptingJobs;
        case IPP_STATUS_ERROR_NOT_FOUND:  // the queue was deleted meanwhile
        case IPP_STATUS_ERROR_INTERNAL:   // libcups lost the scheduler
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
            return kPrinterNotValid;
        default:
            return kJobRefused;
    }
}

[[noreturn]] void Refused(ipp_status_t status, const QByteArray& why) {
    // The scheduler's own words, in the user's language, for whoever reads
    // the program's log; the error box keeps to the printing layer's messages.
    qWarning("brickcalc: the scheduler did not take the print job: %s", why.constData());
    throw TException(RefusalMessage(status));
}

bool Failed(ipp_status_t status) {
    return status > IPP_STATUS_OK_CONFLICTING;
}

// One job of one PDF document. The scheduler answers every step; a job that
// was created but could not take its document is cancelled, so that nothing
// is left waiting in the queue.
void Submit(cups_dest_t* dest, cups_dinfo_t* info, const QueuePage& page, const QString& title,
            const QByteArray& pdf) {
    cups_option_t* options = nullptr;
    int optionCount = 0;
    const auto freeOptions = qScopeGuard([&] { Cups().cupsFreeOptions(optionCount, options); });
    // The filters must not turn or scale a page that already lies as the
    // queue's defaults say: the job carries what the layout was made for.
    if (!page.media.isEmpty()) {
        optionCount = Cups().cupsAddOption("media", page.media.constData(), optionCount, &options);
    }
    if (page.orientation != 0) {
        optionCount = Cups().cupsAddIntegerOption("orientation-requested", page.orientation,
                                                  optionCount, &options);
    }

    const QByteArray name = title.toUtf8();
    int jobId = 0;
    const ipp_status_t created = Cups().cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &jobId,
                                                          name.constData(), optionCount, options);
    if (Failed(created) || jobId <= 0) {
        Refused(Failed(created) ? created : Cups().cupsLastError(), Cups().cupsLastErrorString());
    }

    ipp_status_t status = IPP_STATUS_OK;
    if (Cups().cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, jobId, name.constData(),
                                     CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        status =
            Failed(Cups().cupsLastError()) ? Cups().cupsLastError() : IPP_STATUS_ERROR_INTERNAL;
    } else {
        const http_status_t written =
            Cups().cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), pdf.size());
        // The answer is read even after a failed write: it says why.
        status = Cups().cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info);
        if (!Failed(status) && written != HTTP_STATUS_CONTINUE) {
            status = IPP_STATUS_ERROR_INTERNAL;
        }
    }
    if (Failed(status)) {
        const QByteArray why = Cups().cupsLastErrorString();
        Cups().cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, jobId);
        Refused(status, why);
    }
}

}  // namespace

TPanePrinter::TPanePrinter(QObject* parent) : QObject(parent) {}

TPanePrinter::~TPanePrinter() = default;

bool TPanePrinter::isPrinting() const {
    return printing_;
}

void TPanePrinter::Print(const QString& text, const QFont& font, const QString& title) {
    if (printing_) {
        throw TException(kPrintingInProgress);
    }

    // Without the print system's library no printer can be reached.
    if (CupsLibrary() == nullptr) {
        throw TException(kNoDefaultPrinter);
    }

    // The scheduler's queues, the user's own instances and default included.
    DestList known;
    known.count = Cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &known.dests);
    cups_dest_t* dest = nullptr;
    if (printerName_.isEmpty()) {
        dest = Cups().cupsGetDest(nullptr, nullptr, known.count, known.dests);
        if (dest == nullptr) {
            throw TException(kNoDefaultPrinter);
        }
        printerName_ = QString::fromUtf8(dest->name);
        printerInstance_ = QString::fromUtf8(dest->instance);
    } else {
        // The fixed queue may have gone since; another default must not take
        // its place.
        const QByteArray name = printerName_.toUtf8();
        const QByteArray instance = printerInstance_.toUtf8();
        dest = Cups().cupsGetDest(name.constData(),
                                  instance.isEmpty() ? nullptr : instance.constData(), known.count,
                                  known.dests);
        if (dest == nullptr) {
            throw TException(kPrinterNotValid);
        }
    }
    const DestInfo info(Cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest));
    if (!info) {
        throw TException(kPrinterNotValid);
    }
    const QueuePage page = ReadQueuePage(dest, info.get());

    // A calculation run from the events handled between pages refills the
    // pane; the job keeps the text it started with.
    const QString snapshot = text;

    printing_ = true;
    const auto done = qScopeGuard([this] { printing_ = false; });

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(kPdfDpi);
    writer.setTitle(title);
    if (!writer.setPageLayout(page.layout)) {
        throw TException(kPrinterNotValid);
    }

    const int pageWidth = ThroughTwips(writer.width(), writer.logicalDpiX());
    const int pageHeight = ThroughTwips(writer.height(), writer.logicalDpiY());
    if (pageWidth <= 0 || pageHeight <= 0) {
        throw TException(kPrinterNotValid);
    }

    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.documentLayout()->setPaintDevice(&writer);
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
    if (!painter.begin(&writer)) {
        throw TException(kPrinterNotValid);
    }
    painter.setPen(Qt::black);

    auto next = lines.cbegin();
    for (int page = 0; page <= lastPage; ++page) {
        if (page > 0 && !writer.newPage()) {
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
    if (!painter.end()) {
        throw TException(kPrinterNotValid);
    }

    // The queue may have changed while the pages were drawn: its answer to
    // the job is what counts.
    Submit(dest, info.get(), page, title, pdf.data());
}

}  // namespace brickcalc
