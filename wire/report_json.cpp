#include "wire/report_json.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <nlohmann/json.hpp>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/estimate.h"
#include "wire/json_text.h"
#include "wire/report_order.h"

namespace brickcalc {
namespace {

using Json = nlohmann::json;

// A text's JSON string without its quotes.
std::string Escaped(std::string_view text) {
    std::string quoted;
    AppendJsonString(quoted, text);
    return quoted.substr(1, quoted.size() - 2);
}

// What the report's table lets be escaped once, per row: the fixed parts of
// each of its quantities' objects (everything before the value and after
// it), and the fixed parts of its line. JSON escaping works character by
// character, so the string of a line is the escaped label, the numbers (which
// need no escaping: only digits, ".", "-" and "E"), the escaped separators
// and the escaped unit, one after the other.
struct TRowText {
    // {"key":...,"label":...,"value":  for each number of the row
    std::array<std::string, std::tuple_size_v<decltype(TReportRow::numbers)>> heads;
    std::string tail;   // ,"unit":...}
    std::string label;  // the line's label, escaped, without quotes
    std::string unit;   // after the last number
};

// The texts of the row a quantity came from, found by its place in the table.
const TRowText& RowText(const TReportRow& row) {
    static const std::vector<TRowText> texts = [] {
        std::vector<TRowText> all;
        for (const TReportRow& r : ReportRows()) {
            TRowText& t = all.emplace_back();
            for (std::size_t i = 0; i < r.count; ++i) {
                t.heads[i] = "{\"key\":";
                AppendJsonString(t.heads[i], r.numbers[i].key);
                t.heads[i] += ",\"label\":";
                AppendJsonString(t.heads[i], r.label.substr(0, r.label.size() - 2));
                t.heads[i] += ",\"value\":";
            }
            t.tail = ",\"unit\":";
            AppendJsonString(t.tail, r.unit.empty() ? r.unit : r.unit.substr(1));
            t.tail += '}';
            t.label = Escaped(r.label);
            t.unit = Escaped(r.unit);
        }
        return all;
    }();
    return texts[static_cast<std::size_t>(&row - ReportRows().data())];
}

const std::string& EscapedSeparator() {
    static const std::string separator = Escaped(kReportNumberSeparator);
    return separator;
}

// FormatNumber's finite texts are JSON numbers as they stand ("-1234.5",
// "5E-5", "1.23456789012346E17"); anything else is not written as one.
bool IsNumberText(const TReportValue& v) {
    const std::string_view n = v.number;
    return v.finite && !n.empty() && (n.front() == '-' || (n.front() >= '0' && n.front() <= '9')) &&
           std::all_of(n.begin(), n.end(), [](char c) {
               return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'E';
           });
}

// JSON has no infinity and no NaN: such a value is null, with its text.
void AppendValue(std::string& out, const TReportValue& v) {
    if (IsNumberText(v)) {
        out += v.number;
    } else {
        out += "null,\"text\":";
        AppendJsonString(out, v.number);
    }
}

// A line that shows numbers is written from its row's escaped parts, as the
// engine made it from them; a line without numbers (in a report, a blank one)
// is escaped as it stands.
void AppendLine(std::string& out, std::string_view line, std::span<const TReportValue> numbers) {
    if (numbers.empty()) {
        if (line.empty()) {
            out += "\"\"";
        } else {
            AppendJsonString(out, line);
        }
        return;
    }
    const TRowText& text = RowText(*numbers[0].row);
    out += '"';
    out += text.label;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            out += EscapedSeparator();
        }
        if (IsNumberText(numbers[i])) {
            out += numbers[i].number;
        } else {
            out += Escaped(numbers[i].number);
        }
    }
    out += text.unit;
    out += '"';
}

void AppendLineMember(std::string& out, std::optional<std::size_t> line) {
    if (line) {
        out += "\"line\":";
        out += std::to_string(*line);
        out += ',';
    }
}

// Reads one line's object straight into assignments, with no document in
// between, and stops at the first thing that does not fit: a value that is
// not an object, an unknown or repeated name, a value of the wrong type.
class TControlsReader final : public nlohmann::json_sax<Json> {
  public:
    std::vector<TReportAssignment> assignments;
    std::optional<TOrderInput> order;
    std::string error;

    bool null() override { return Other("null"); }
    bool boolean(bool value) override {
        if (!AtValue()) {
            return NotAnObject();
        }
        if (control_->kind != TInputKind::Tick) {
            return WrongType("a boolean");
        }
        return Tick(value);
    }
    bool number_integer(number_integer_t value) override {
        if (!AtValue()) {
            return NotAnObject();
        }
        if (control_->kind == TInputKind::List) {
            return NoSuchItem();  // an integer below 0: the lexer gives 0 and up as unsigned
        }
        if (control_->kind == TInputKind::Tick && value == 0) {
            return Tick(false);  // "-0"
        }
        return WrongType("the number " + std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (!AtValue()) {
            return NotAnObject();
        }
        if (control_->kind == TInputKind::Tick && value <= 1) {
            return Tick(value == 1);
        }
        if (control_->kind == TInputKind::List) {
            if (value >= control_->items().size()) {
                return NoSuchItem(std::to_string(value));
            }
            TReportAssignment a;
            a.control = control_;
            a.item = static_cast<int>(value);
            return Assign(std::move(a));
        }
        return WrongType("the number " + std::to_string(value));
    }
    // Not echoed: the lexer's token has the C locale's decimal point.
    bool number_float(number_float_t, const string_t&) override {
        if (!AtValue()) {
            return NotAnObject();
        }
        return WrongType("a number with a fraction or an exponent");
    }
    bool string(string_t& value) override {
        if (!AtValue()) {
            return orderInput_ != nullptr ? OrderValue(value) : NotAnObject();
        }
        if (control_->kind == TInputKind::List) {
            const std::optional<int> item = FindItem(*control_, value);
            if (!item) {
                return Fail(std::string(Named()) + " has no item \"" + value + "\" (" +
                            ItemsAre(*control_) + ", or their texts)");
            }
            TReportAssignment a;
            a.control = control_;
            a.item = *item;
            return Assign(std::move(a));
        }
        if (control_->kind != TInputKind::Edit && control_->kind != TInputKind::Count) {
            return WrongType("a string");
        }
        return Assign({.control = control_, .text = std::move(value)});
    }
    bool binary(binary_t&) override { return Other("binary data"); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        return Other("an object");
    }
    bool key(string_t& name) override {
        control_ = FindFormControl(name);
        if (control_ == nullptr) {
            return OrderKey(name);
        }
        byKey_ = name == control_->key;
        const auto index = static_cast<std::size_t>(control_->id);
        if (named_.test(index) || namedByKey_.test(index)) {
            if (named_.test(index) && namedByKey_.test(index) == byKey_) {
                return Fail("control \"" + name + "\" is named twice");
            }
            // Once by its key and once by its window name: which value was meant?
            return Fail("control \"" + name + "\" is named twice, as \"" +
                        std::string(control_->key) + "\" and as \"" + std::string(control_->name) +
                        "\"");
        }
        named_.set(index);
        namedByKey_.set(index, byKey_);
        return true;
    }
    bool end_object() override {
        depth_ = 0;
        return true;
    }
    bool start_array(std::size_t) override { return Other("an array"); }
    bool end_array() override { return false; }  // never reached: no array is entered
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override {
        // "[json.exception.parse_error.101] parse error at ...": the reason without its tag.
        std::string_view what = e.what();
        if (what.starts_with('[')) {
            const std::size_t end = what.find("] ");
            if (end != std::string_view::npos) {
                what.remove_prefix(end + 2);
            }
        }
        return Fail("not valid JSON: " + std::string(what));
    }

  private:
    bool AtValue() const { return depth_ == 1 && control_ != nullptr; }
    bool Fail(std::string why) {
        error = std::move(why);
        assignments.clear();
        return false;
    }
    // Every value but a string comes here for an order input.
    bool NotAnObject() {
        if (orderInput_ != nullptr) {
            return Fail(std::string(orderInput_->key) + " takes a text (a JSON string)");
        }
        return Fail("the line is not a JSON object");
    }
    bool OrderKey(const std::string& name) {
        orderInput_ = FindOrderInput(name);
        if (orderInput_ == nullptr) {
            return Fail("unknown control \"" + name + "\"");
        }
        const auto index = static_cast<std::size_t>(orderInput_->id);
        if (orderNamed_.test(index)) {
            return Fail("\"" + name + "\" is named twice");
        }
        orderNamed_.set(index);
        return true;
    }
    bool OrderValue(const std::string& text) {
        if (!order) {
            order.emplace();
        }
        std::string why = order->Set(*orderInput_, text);
        orderInput_ = nullptr;
        return why.empty() || Fail(std::move(why));
    }
    bool Other(const char* what) { return AtValue() ? WrongType(what) : NotAnObject(); }
    bool WrongType(const std::string& given) {
        const char* wanted = "";
        switch (control_->kind) {
            case TInputKind::Edit:
            case TInputKind::Count:
                wanted = "a text (a JSON string)";
                break;
            case TInputKind::Tick:
                wanted = "a tick (true, false, 0 or 1)";
                break;
            case TInputKind::List:
                wanted = "an item index (an integer) or an item's text";
                break;
        }
        return Fail(std::string(Named()) + " takes " + wanted + ", not " + given);
    }
    // A number is an index by either name; where its digits are an item's
    // text ({"mortar_thickness": 10}), the message says how to name that item.
    bool NoSuchItem(const std::string& digits = {}) {
        std::string why = std::string(Named()) + " has no such item (" + ItemsAre(*control_) + ")";
        if (const std::optional<int> item = FindItem(*control_, digits); item && !digits.empty()) {
            why += "; \"" + digits + "\" is the text of item " + std::to_string(*item) +
                   ", which a JSON string names";
        }
        return Fail(std::move(why));
    }
    // The control as the line named it.
    std::string_view Named() const { return byKey_ ? control_->key : control_->name; }
    bool Tick(bool value) {
        TReportAssignment a;
        a.control = control_;
        a.tick = value;
        return Assign(std::move(a));
    }
    bool Assign(TReportAssignment a) {
        assignments.push_back(std::move(a));
        control_ = nullptr;
        return true;
    }

    int depth_ = 0;
    const TInputControl* control_ = nullptr;  // named by the key just read
    bool byKey_ = false;                      // and it was named by its key
    std::bitset<kInputControlCount> named_;
    std::bitset<kInputControlCount> namedByKey_;
    const TOrderInputRow* orderInput_ = nullptr;  // named by the key just read
    std::bitset<kOrderInputCount> orderNamed_;
};

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The record, passed through, noting whether the calculation got as far as
// emptying the pane.
class TEmptyingWatch final : public TReportSink {
  public:
    explicit TEmptyingWatch(TReportRecord& record) : record_(record) {}
    void Clear() override {
        record_.Clear();
        emptied = true;
    }
    void Add(std::string_view line) override { record_.Add(line); }
    void AddValues(std::string_view line, std::span<const TReportQuantity> numbers) override {
        record_.AddValues(line, numbers);
    }
    bool emptied = false;

  private:
    TReportRecord& record_;
};

}  // namespace

void RunEstimate(const TControlValues& controls, TEstimateResult& result,
                 const std::optional<TOrderInput>& order) {
    result.report.Clear();
    result.error.clear();
    TEmptyingWatch sink(result.report);
    try {
        const TBrickInput input = ReadBrickInput(controls);
        const TBrickEstimate estimate = RunCalculation(input, sink);
        result.paneEmptied = true;
        RunOrder(input, estimate, order, result);
    } catch (const ArithmeticError& e) {
        result.error = ErrorBoxText(e.what());
        result.paneEmptied = sink.emptied;
        NoOrder(order, result);
    }
}

TControlAssignments ParseJsonControls(std::string_view line) {
    TControlsReader reader;
    TControlAssignments parsed;
    // nlohmann's lexer takes a NUL byte for the end of the input: whatever
    // followed it would be ignored, and a line cut short would pass.
    if (line.find('\0') != std::string_view::npos) {
        parsed.error = "the line holds a NUL byte (in a JSON string it is written \\u0000)";
        return parsed;
    }
    try {
        Json::sax_parse(line.begin(), line.end(), &reader);
    } catch (const Json::exception& e) {
        reader.error = std::string("not valid JSON: ") + e.what();
    }
    parsed.error = std::move(reader.error);
    if (parsed.error.empty()) {
        parsed.assignments = std::move(reader.assignments);
        parsed.order = std::move(reader.order);
    }
    return parsed;
}

void AppendResultJson(std::string& out, const TEstimateResult& result,
                      std::optional<std::size_t> line) {
    out += '{';
    AppendLineMember(out, line);
    const std::vector<std::string>& lines = result.report.lines;
    const std::vector<TReportValue>& values = result.report.values;
    out += "\"lines\":[";
    std::size_t next = 0;  // the first value of line i
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        std::size_t end = next;
        while (end < values.size() && values[end].line == i) {
            ++end;
        }
        AppendLine(out, lines[i], std::span(values).subspan(next, end - next));
        next = end;
    }
    out += "],\"quantities\":[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TReportValue& v = values[i];
        if (i > 0) {
            out += ',';
        }
        const TRowText& text = RowText(*v.row);
        out += text.heads[v.index];
        AppendValue(out, v);
        out += text.tail;
    }
    out += ']';
    // Only where a consumer showing the lines must not empty its pane, so
    // that every other answer keeps its form.
    if (!result.paneEmptied) {
        out += ",\"pane_emptied\":false";
    }
    AppendOrderJson(out, result);
    out += ",\"error\":";
    if (result.error.empty()) {
        out += "null";
    } else {
        AppendJsonString(out, result.error);
    }
    out += "}\n";
}

void AppendArgumentErrorJson(std::string& out, std::string_view message,
                             std::optional<std::size_t> line) {
    out += '{';
    AppendLineMember(out, line);
    out += "\"argument_error\":";
    AppendJsonString(out, message);
    out += "}\n";
}

void TJsonLineBatch::Feed(std::string_view bytes, std::string& out) {
    while (!bytes.empty()) {
        const std::size_t feed = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, feed);
        if (feed != std::string_view::npos && pending_.empty() && !overlong_) {
            EndLine(piece, out);  // the whole line is at hand: no copy
        } else {
            if (!overlong_ && pending_.size() + piece.size() > kJsonLineLimit) {
                overlong_ = true;
                std::string().swap(pending_);
            }
            if (!overlong_) {
                pending_ += piece;
            }
            if (feed == std::string_view::npos) {
                return;
            }
            EndLine(pending_, out);
            pending_.clear();
        }
        bytes.remove_prefix(feed + 1);
    }
}

void TJsonLineBatch::Finish(std::string& out) {
    if (!pending_.empty() || overlong_) {
        EndLine(pending_, out);
        pending_.clear();
    }
}

namespace {

int AppendOverlongJson(std::string& out, std::optional<std::size_t> line) {
    AppendArgumentErrorJson(
        out, "the line is longer than " + std::to_string(kJsonLineLimit) + " bytes", line);
    return kExitBadArguments;
}

}  // namespace

int AnswerJsonLine(std::string_view line, TEstimateResult& result, std::string& out,
                   std::optional<std::size_t> lineNumber) {
    if (line.size() > kJsonLineLimit) {
        return AppendOverlongJson(out, lineNumber);
    }
    const TControlAssignments parsed = ParseJsonControls(line);
    if (!parsed.error.empty()) {
        AppendArgumentErrorJson(out, parsed.error, lineNumber);
        return kExitBadArguments;
    }
    RunEstimate(ControlsFor(parsed.assignments), result, parsed.order);
    AppendResultJson(out, result, lineNumber);
    return EstimateStatus(result);
}

void TJsonLineBatch::EndLine(std::string_view line, std::string& out) {
    ++lineNumber_;
    int status = 0;
    if (overlong_ || line.size() > kJsonLineLimit) {
        overlong_ = false;
        status = AppendOverlongJson(out, lineNumber_);
    } else if (IsBlank(line)) {
        return;
    } else {
        status = AnswerJsonLine(line, result_, out, lineNumber_);
    }
    status_ = std::max(status_, status);
}

}  // namespace brickcalc
