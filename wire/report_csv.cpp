/*
 * Turns the form's values and an estimate into CSV text. ReportCsv walks the sections in a fixed
 * order and passes each row either to Control or straight to a TCsvWriter. The writer appends
 * fields to one growing string, putting the separator before every field but the first of a row
 * and quoting texts only where needed. Control decides, for each kind of input control, whether
 * its value goes out as a bare number or as text. The text is taken once, at the end.
 */
#include "wire/report_csv.h"

#include <optional>
#include <string_view>

#include "engine/estimate.h"
#include "wire/report_order.h"

namespace brickcalc {
namespace {

class TCsvWriter {
  public:
    // The two characters are chosen as a pair so they never clash: Semicolon gives ';' with a
    // decimal comma, and Comma gives ',' with a decimal point.
    explicit TCsvWriter(TCsvStyle style)
        : separator_(style == TCsvStyle::Semicolon ? ';' : ','),
          point_(style == TCsvStyle::Semicolon ? ',' : '.') {
        // This goes in before any field, so fields_ is still 0 and the first row starts without a
        // separator.
        out_ = "\xEF\xBB\xBF";
    }

    // A number as the engine wrote it ("-1234.5", "5E-5"); the point becomes
    // the style's.
    void Number(std::string_view text) {
        // A number is never quoted. In the Semicolon style "-1234.5" becomes -1234,5, and that
        // comma cannot be taken for a separator.
        Separate();
        for (const char c : text) {
            out_ += c == '.' ? point_ : c;
        }
    }
    void Text(std::string_view text) {
        Separate();
        // A text is quoted only when it holds the current separator, a quote or a line break, and
        // inner quotes are doubled, so a"b becomes "a""b". In the Semicolon style a comma alone
        // needs no quotes.
        if (text.find_first_of(std::string{separator_, '"', '\r', '\n'}) ==
            std::string_view::npos) {
            out_ += text;
            return;
        }
        out_ += '"';
        for (const char c : text) {
            out_ += c;
            if (c == '"') {
                out_ += '"';
            }
        }
        out_ += '"';
    }
    void EndRow() {
        out_ += "\r\n";
        // Resetting the count lets the next row's first field go out without a separator. An
        // EndRow with no fields before it writes a blank line.
        fields_ = 0;
    }
    // caption;value;unit;key with a number as the value.
    void NumberRow(std::string_view caption, std::string_view number, std::string_view unit,
                   std::string_view key) {
        Text(caption);
        Number(number);
        Text(unit);
        Text(key);
        EndRow();
    }
    void TextRow(std::string_view caption, std::string_view value, std::string_view unit,
                 std::string_view key) {
        Text(caption);
        Text(value);
        Text(unit);
        Text(key);
        EndRow();
    }
    void Heading(std::string_view title) {
        Text(title);
        EndRow();
    }
    std::string Take() { return std::move(out_); }

  private:
    void Separate() {
        if (fields_++ > 0) {
            out_ += separator_;
        }
    }
    char separator_;
    char point_;
    std::string out_;
    int fields_ = 0;
};

// "Длина кирпича": the caption and the subject, as the screen reader's name
// has them, without the unit, which has a field of its own.
std::string Caption(const TControlTexts& t) {
    std::string caption(t.caption);
    if (!t.subject.empty()) {
        caption += ' ';
        caption += t.subject;
    }
    return caption;
}

// The number the calculation reads from a text; none where reading it fails
// (a value beyond the extended range), and the text is then written as typed.
// It is shown in the control's unit: millimetres stay millimetres.
std::optional<std::string> ReadNumber(std::string_view text) {
    try {
        return FormatNumber(Float80(ParseNumber(text)));
    } catch (const ArithmeticError&) {
        return std::nullopt;
    }
}

void Control(TCsvWriter& csv, const TInputControl& c, const TControlValues& controls) {
    const std::string caption = Caption(*c.texts);
    const std::string_view unit = c.texts->unit;
    switch (c.kind) {
        case TInputKind::Edit: {
            const std::string& text = controls.*c.text;
            if (const auto number = ReadNumber(text)) {
                csv.NumberRow(caption, *number, unit, c.key);
            } else {
                csv.TextRow(caption, text, unit, c.key);
            }
            break;
        }
        case TInputKind::Count:
            // A count goes out as the integer that its spin text reads as, not as it was typed.
            csv.NumberRow(caption, std::to_string(ReadSpinText(controls.*c.text).Value), unit,
                          c.key);
            break;
        case TInputKind::Tick:
            csv.NumberRow(caption, controls.*c.tick ? "1" : "0", unit, c.key);
            break;
        case TInputKind::List: {
            const int item = controls.*c.item;
            const auto items = c.items();
            // An index below 0 or past the last item gives an empty text.
            const std::string_view text = item >= 0 && static_cast<std::size_t>(item) < items.size()
                                              ? items[static_cast<std::size_t>(item)]
                                              : std::string_view{};
            const bool number = c.reading == TReading::Number || c.reading == TReading::Millimetres;
            // A list read any other way is written as its item's text, even when that text looks
            // like a number.
            const auto value = number ? ReadNumber(text) : std::nullopt;
            if (value) {
                csv.NumberRow(caption, *value, unit, c.key);
            } else {
                csv.TextRow(caption, text, unit, c.key);
            }
            break;
        }
    }
}

}  // namespace

std::string ReportCsv(const TControlValues& controls, const TEstimateResult& result,
                      TCsvStyle style) {
    TCsvWriter csv(style);
    for (const TFormGroup& group : kFormGroups) {
        csv.Heading(group.title);
        for (const TControlId id : group.controls) {
            Control(csv, FormControl(id), controls);
        }
        csv.EndRow();
    }
    if (result.orderAsked) {
        csv.Heading(kOrderInputsHeading);
        for (const TOrderInputValue& v : OrderInputValues(result.orderInputs)) {
            csv.NumberRow(v.input->caption, v.number, v.input->unit, v.input->key);
        }
        csv.EndRow();
    }
    csv.Heading(kPaneTitle);
    for (const TReportValue& v : result.report.values) {
        // A value the engine marks as not finite goes out as text, so its point is not swapped.
        if (v.finite) {
            csv.NumberRow(v.label, v.number, v.unit, v.key);
        } else {
            csv.TextRow(v.label, v.number, v.unit, v.key);
        }
    }
    // The report section ends without a blank row, so one is added here only when an order list
    // follows.
    if (result.order) {
        csv.EndRow();
        csv.Heading(kOrderHeading);
        for (const TOrderValue& v : result.order->values) {
            csv.NumberRow(v.line->caption, v.number, v.line->unit, v.line->key);
        }
    }
    return csv.Take();
}

}  // namespace brickcalc
