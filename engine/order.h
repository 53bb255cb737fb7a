// The order list: what to buy for an estimate, with waste margins and packs.
//
//   order texts (key=TEXT) --ParseOrderValue--> TOrderInput (exact decimals)
//   TBrickInput + TBrickEstimate (stored doubles) + TOrderInput
//       --ComputeOrder--> TOrderList: the lines shown, each an exact integer
//       count of its last decimal place, and its text
//
// Every input and line is declared once, in `OrderInputs()` and
// `OrderLines()`, with its key, Russian caption and unit, so that the report
// tool, its description and the page draw them without copying a text.
//
// Exactness. A line's value is a product of one stored double of the estimate
// (taken as the exact binary value it holds) and decimal inputs (exact
// rationals p / 10^s, never doubles). It is formed as one fraction of whole
// numbers, num / den, in wide integer arithmetic (no rounding at all), and
// rounded once to its shown decimals: up for what is bought, halves away from
// zero for the cost. So 4,800 bricks with a 0 % margin are 4,800, and 4,000
// with 5 % are 4,200: nothing that is a whole number is pushed to the next one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formulas.h"
#include "engine/input.h"

namespace brickcalc {

// An exact non-negative decimal: units / 10^scale.
struct TDecimal {
    std::uint64_t units = 0;
    int scale = 0;
    bool operator==(const TDecimal&) const = default;
};

enum class TOrderInputId : std::uint8_t {
    BrickWaste,
    MortarWaste,
    MeshWaste,
    BricksPerPallet,
    DryMixPerCubicMetre,
    BagMass,
    MeshPieceLength,
};
inline constexpr std::size_t kOrderInputCount = 7;

// What an order input accepts (all of them: digits with at most one "," or
// "." and at most kOrderMaxDecimals digits after it; no sign, no exponent).
enum class TOrderInputRule : std::uint8_t {
    Percent,   // 0 to 100
    Whole,     // 1 to kOrderMaxWhole, no fraction
    Positive,  // above 0, up to kOrderMaxPositive
};
inline constexpr int kOrderMaxDecimals = 3;
inline constexpr std::uint64_t kOrderMaxWhole = 1000000;
inline constexpr std::uint64_t kOrderMaxPositive = 1000000;

struct TOrderInputRow {
    TOrderInputId id{};
    std::string_view key;      // snake_case, the tool's argument
    std::string_view caption;  // Russian, without ": "
    std::string_view unit;     // without a leading blank
    TOrderInputRule rule{};
    // The value when none is given; empty: none, and the lines that need it
    // are not shown.
    std::string_view defaultText;
};

// Every order input, indexed by TOrderInputId.
std::span<const TOrderInputRow> OrderInputs();
const TOrderInputRow& OrderInput(TOrderInputId id);
// The input with this key; null if there is none.
const TOrderInputRow* FindOrderInput(std::string_view key);

// Reads `text` by the input's rule into `value`; returns why it cannot
// (English, naming the key), or "" when it can.
std::string ParseOrderValue(const TOrderInputRow& input, std::string_view text, TDecimal& value);
// What the rule accepts, in words ("a percentage from 0 to 100 ...").
std::string OrderRuleText(TOrderInputRule rule);

// The order inputs given; an empty one takes its default.
struct TOrderInput {
    std::array<std::optional<TDecimal>, kOrderInputCount> given{};
    // The value given, else the default; none where neither is.
    std::optional<TDecimal> Value(TOrderInputId id) const;
    // Reads and sets one input; returns ParseOrderValue's reason.
    std::string Set(const TOrderInputRow& input, std::string_view text);
};

enum class TOrderLineId : std::uint8_t {
    BricksToBuy,
    Pallets,
    BricksLeftOver,
    MortarVolume,
    DryMixBags,
    MeshLength,
    MeshPieces,
    BricksCost,
};

// How a line's exact value becomes what it shows.
enum class TOrderRounding : std::uint8_t {
    Up,        // a quantity to buy: never less than needed
    HalfAway,  // the cost, as the report rounds its own
};

struct TOrderLineRow {
    TOrderLineId id{};
    std::string_view key;
    std::string_view caption;  // Russian, without ": "
    std::string_view unit;     // without a leading blank
    int decimals = 0;
    TOrderRounding rounding{};
    // Shown only when these inputs have a value.
    std::array<TOrderInputId, 2> needs{};
    std::size_t needCount = 0;
};

// Every line the order can hold, in order.
std::span<const TOrderLineRow> OrderLines();

// The heading the text output writes above the order lines, and the one
// above the order inputs where they are listed with the form's.
inline constexpr std::string_view kOrderHeading = "Заказ материалов";
inline constexpr std::string_view kOrderInputsHeading = "Запас и упаковка";

// A shown line: its value is scaled / 10^decimals exactly.
struct TOrderValue {
    const TOrderLineRow* line = nullptr;
    std::int64_t scaled = 0;
    std::string number;  // as the report writes numbers: ".", no grouping
    std::string text;    // caption ": " number " " unit
};

struct TOrderList {
    std::vector<TOrderValue> values;
};

// The largest scaled value a line may hold: 15 significant digits, which
// the report's number rule writes exactly.
inline constexpr std::int64_t kOrderScaledLimit = 999999999999999;

// The order for a complete estimate. A quantity that is not above zero
// (openings larger than the walls) buys nothing: 0. A line beyond
// kOrderScaledLimit, or an estimate value that is not finite, throws the
// overflow (or invalid-operation) `ArithmeticError`.
TOrderList ComputeOrder(const TBrickInput& in, const TBrickEstimate& e, const TOrderInput& order);

// scaled / 10^decimals as the report writes numbers: exact, trailing zeros
// dropped, "." as the point, "-" for a negative value.
std::string OrderNumberText(std::int64_t scaled, int decimals);

// The exact rounding that ComputeOrder applies, for the tests: x times
// num[0] * num[1] * ... / (den[0] * den[1] * ...) times 10^decimals, rounded
// to a whole number; throws as ComputeOrder does beyond kOrderScaledLimit.
std::int64_t RoundExactProduct(double x, std::span<const std::uint64_t> num,
                               std::span<const std::uint64_t> den, int decimals,
                               TOrderRounding rounding);

}  // namespace brickcalc
