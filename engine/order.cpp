/*
 * Works out the purchase list from an estimate: bricks, pallets, mortar, bags of dry mix, mesh
 * length and pieces, and the brick cost, each with a waste margin. Two constexpr tables drive it,
 * one row per order input (key, caption, unit, rule, default text) and one per output line
 * (decimals and the inputs it needs), and static_asserts keep both indexed by their ids. Typed
 * inputs become exact decimals (units over 10^scale) in `ParseOrderValue`. `ComputeOrder` turns
 * each estimate double into an exact fraction of wide integers, applies the margin and pack
 * factors, and rounds once in `RoundExactProduct`. A line is left out while an input it needs has
 * no value.
 */
#include "engine/order.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/arith.h"

namespace brickcalc {
namespace {

using enum TOrderInputId;
using enum TOrderInputRule;

// Pack inputs have no default: no standard fixes how many bricks a pallet
// holds, how much dry mix a cubic metre of mortar takes, what a bag weighs or
// how long a card or roll of mesh is; each maker's data sheet says its own.
constexpr TOrderInputRow kInputs[] = {
    {BrickWaste, "brick_waste_percent", "Запас кирпича", "%", Percent, "5"},
    {MortarWaste, "mortar_waste_percent", "Запас раствора", "%", Percent, "5"},
    {MeshWaste, "mesh_waste_percent", "Запас кладочной сетки", "%", Percent, "5"},
    {BricksPerPallet, "bricks_per_pallet", "Кирпичей на поддоне", "шт", Whole, ""},
    {DryMixPerCubicMetre, "dry_mix_per_cubic_metre", "Сухой смеси на 1 м3 раствора", "кг", Positive,
     ""},
    {BagMass, "bag_mass", "Масса мешка сухой смеси", "кг", Positive, ""},
    {MeshPieceLength, "mesh_piece_length", "Длина карты или рулона сетки", "м", Positive, ""},
};
// One row for every input id.
static_assert(std::size(kInputs) == kOrderInputCount);

// Checked at compile time, so `OrderInput` can index `kInputs` directly by id.
constexpr bool InputsInIdOrder() {
    for (std::size_t i = 0; i < std::size(kInputs); ++i) {
        if (static_cast<std::size_t>(kInputs[i].id) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InputsInIdOrder());

using enum TOrderLineId;
using enum TOrderRounding;

// The last two entries of each row are the inputs the line needs and how many of them count;
// `ComputeOrder` drops the line while any of them has no value, so Pallets and BricksLeftOver
// appear only once BricksPerPallet is set.
constexpr TOrderLineRow kLines[] = {
    {BricksToBuy, "bricks_to_buy", "Кирпич с запасом", "шт", 0, Up, {}, 0},
    {Pallets, "pallets", "Поддонов", "шт", 0, Up, {BricksPerPallet}, 1},
    {BricksLeftOver,
     "bricks_left_on_last_pallet",
     "Остаток кирпича на последнем поддоне",
     "шт",
     0,
     Up,
     {BricksPerPallet},
     1},
    {MortarVolume, "mortar_volume_to_buy", "Раствор с запасом", "м3", 3, Up, {}, 0},
    {DryMixBags,
     "dry_mix_bags",
     "Мешков сухой смеси",
     "шт",
     0,
     Up,
     {DryMixPerCubicMetre, BagMass},
     2},
    {MeshLength, "mesh_length_to_buy", "Кладочная сетка с запасом", "м", 2, Up, {}, 0},
    {MeshPieces, "mesh_pieces", "Карт или рулонов сетки", "шт", 0, Up, {MeshPieceLength}, 1},
    {BricksCost, "bricks_to_buy_cost", "Цена кирпича с запасом", "р", 2, HalfAway, {}, 0},
};

constexpr bool LinesInIdOrder() {
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        if (static_cast<std::size_t>(kLines[i].id) != i) {
            return false;
        }
    }
    return true;
}
static_assert(LinesInIdOrder());

// 10^n as an integer; exact only while 10^n fits 64 bits, i.e. n ≤ 19.
constexpr std::uint64_t Pow10(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

// An unsigned integer wide enough for every product ComputeOrder forms: a
// double's significand times at most 2^971 or over at most 2^1126 (its
// smallest denormal), times a few factors below 2^64. Little-endian limbs.
class TWide {
  public:
    // 48 limbs of 32 bits give 1536 bits.
    static constexpr std::size_t kLimbs = 48;  // 1536 bits

    // The 64-bit start value fills the two lowest limbs, low half first.
    explicit TWide(std::uint64_t v = 0) {
        limbs_[0] = static_cast<std::uint32_t>(v);
        limbs_[1] = static_cast<std::uint32_t>(v >> 32);
    }

    // Schoolbook multiply by one 32-bit factor: each `t` is at most (2^32 - 1)^2 + carry, below
    // 2^64.
    void MulSmall(std::uint32_t f) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t t = std::uint64_t{limb} * f + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        CheckCarry(carry);
    }
    // A 64-bit factor is split as a × f = a × lo + (a × hi) << 32; f = 2^32 + 3 gives hi 1 and lo
    // 3.
    void Mul(std::uint64_t f) {
        const auto hi = static_cast<std::uint32_t>(f >> 32);
        if (hi == 0) {
            MulSmall(static_cast<std::uint32_t>(f));
            return;
        }
        TWide high = *this;
        high.MulSmall(hi);
        high.Shl(32);
        MulSmall(static_cast<std::uint32_t>(f));
        Add(high);
    }
    void Add(const TWide& b) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < kLimbs; ++i) {
            const std::uint64_t t = std::uint64_t{limbs_[i]} + b.limbs_[i] + carry;
            limbs_[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        CheckCarry(carry);
    }
    // Refuses with an overflow rather than lose a bit. Limbs are written from the top down so each
    // source limb is read before it is overwritten.
    void Shl(int bits) {
        if (!FitsShl(bits)) {
            ThrowArithmetic(ArithmeticErrorKind::Overflow);
        }
        const auto words = static_cast<std::size_t>(bits / 32);
        const int rest = bits % 32;
        for (std::size_t i = kLimbs; i-- > 0;) {
            std::uint64_t v = 0;
            if (i >= words) {
                v = std::uint64_t{limbs_[i - words]} << rest;
                // The `rest != 0` test avoids shifting a 32-bit limb by 32.
                if (rest != 0 && i > words) {
                    v |= limbs_[i - words - 1] >> (32 - rest);
                }
            }
            limbs_[i] = static_cast<std::uint32_t>(v);
        }
    }
    // Whether shifting left by `bits` keeps every bit.
    bool FitsShl(int bits) const {
        // The first test keeps a shift of the full width or more out even when the value is zero.
        return bits < static_cast<int>(kLimbs * 32) &&
               BitLength() + bits <= static_cast<int>(kLimbs * 32);
    }
    // Position of the highest set bit plus one, 0 for zero; a value of 1 in limb 1 gives 32 + 32 -
    // 31 = 33.
    int BitLength() const {
        for (std::size_t i = kLimbs; i-- > 0;) {
            if (limbs_[i] != 0) {
                return static_cast<int>(i * 32) + 32 - std::countl_zero(limbs_[i]);
            }
        }
        return 0;
    }
    // Compares from the most significant limb down; equal values give true.
    friend bool operator<=(const TWide& a, const TWide& b) {
        for (std::size_t i = kLimbs; i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i];
            }
        }
        return true;
    }
    friend bool operator==(const TWide& a, const TWide& b) = default;

  private:
    // The bounds above keep every product inside; a carry out of the top
    // would be a fault here, not a large order.
    static void CheckCarry(std::uint64_t carry) {
        if (carry != 0) {
            ThrowArithmetic(ArithmeticErrorKind::Overflow);
        }
    }
    std::array<std::uint32_t, kLimbs> limbs_{};
};

TWide Times(TWide a, std::uint64_t f) {
    a.Mul(f);
    return a;
}

// The largest c in [0, kOrderScaledLimit] with b * c <= a; beyond the limit
// an overflow. b is not 0.
std::int64_t BoundedFloor(const TWide& a, const TWide& b) {
    // If b × (limit + 1) still fits under a, the quotient is too large. Otherwise a binary search
    // keeps b × lo ≤ a < b × hi; for a = 7 and b = 2 it ends at lo = 3.
    constexpr auto limit = static_cast<std::uint64_t>(kOrderScaledLimit);
    if (Times(b, limit + 1) <= a) {
        ThrowArithmetic(ArithmeticErrorKind::Overflow);
    }
    std::uint64_t lo = 0;          // b * lo <= a
    std::uint64_t hi = limit + 1;  // b * hi > a
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (Times(b, mid) <= a) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return static_cast<std::int64_t>(lo);
}

// Strips trailing fractional zeros: "3.0" (units 30, scale 1) becomes 3 with scale 0, so the Whole
// rule accepts it.
TDecimal Normalised(TDecimal d) {
    while (d.scale > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.scale;
    }
    return d;
}

}  // namespace

std::span<const TOrderInputRow> OrderInputs() {
    return kInputs;
}

// `id` must name a row; indexing relies on `InputsInIdOrder`.
const TOrderInputRow& OrderInput(TOrderInputId id) {
    return kInputs[static_cast<std::size_t>(id)];
}

// Linear search by key; an unknown key gives nullptr.
const TOrderInputRow* FindOrderInput(std::string_view key) {
    for (const TOrderInputRow& input : kInputs) {
        if (input.key == key) {
            return &input;
        }
    }
    return nullptr;
}

std::span<const TOrderLineRow> OrderLines() {
    return kLines;
}

std::string OrderRuleText(TOrderInputRule rule) {
    const std::string decimals =
        "at most " + std::to_string(kOrderMaxDecimals) + " decimals after \",\" or \".\"";
    switch (rule) {
        case Percent:
            return "a percentage from 0 to 100 (" + decimals + ")";
        case Whole:
            return "a whole number from 1 to " + std::to_string(kOrderMaxWhole);
        case Positive:
            return "a number above 0 and at most " + std::to_string(kOrderMaxPositive) + " (" +
                   decimals + ")";
    }
    // Reached only for a rule outside the enum's three values.
    return {};
}

// Returns an empty string and writes `value` on success; on refusal returns the reason and leaves
// `value` untouched.
std::string ParseOrderValue(const TOrderInputRow& input, std::string_view text, TDecimal& value) {
    const auto refuse = [&] {
        return std::string(input.key) + " takes " + OrderRuleText(input.rule) + ", not \"" +
               std::string(text) + "\"";
    };
    // Digits, at most one separator, at least one digit before it; bounded so
    // that every value is exact in 64 bits with room for the products.
    TDecimal d;
    bool point = false;
    int whole = 0;
    for (const char c : text) {
        if (c == ',' || c == '.') {
            // A separator needs a digit before it: ".5" is refused, while "5." reads as 5.
            if (point || whole == 0) {
                return refuse();
            }
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            return refuse();
        }
        if (point) {
            if (++d.scale > kOrderMaxDecimals) {
                return refuse();
            }
        } else if (++whole > 9) {
            return refuse();
        }
        d.units = d.units * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Empty text has no whole digit and is refused.
    if (whole == 0) {
        return refuse();
    }
    d = Normalised(d);
    const std::uint64_t one = Pow10(d.scale);
    switch (input.rule) {
        case Percent:
            // The bound is compared in the value's own scale: "100.5" gives 1005 against 1000 and
            // is refused; 0 is allowed.
            if (d.units > 100 * one) {
                return refuse();
            }
            break;
        case Whole:
            if (d.scale != 0 || d.units < 1 || d.units > kOrderMaxWhole) {
                return refuse();
            }
            break;
        case Positive:
            if (d.units == 0 || d.units > kOrderMaxPositive * one) {
                return refuse();
            }
            break;
    }
    value = d;
    return {};
}

// A typed value comes first, then the row's default text; a row with an empty default has no value
// until one is set.
std::optional<TDecimal> TOrderInput::Value(TOrderInputId id) const {
    if (const auto& v = given[static_cast<std::size_t>(id)]) {
        return v;
    }
    const TOrderInputRow& input = OrderInput(id);
    if (input.defaultText.empty()) {
        return std::nullopt;
    }
    TDecimal d;
    ParseOrderValue(input, input.defaultText, d);
    return d;
}

// Only an accepted text replaces the stored value; a refused one keeps the previous value and
// returns the reason.
std::string TOrderInput::Set(const TOrderInputRow& input, std::string_view text) {
    TDecimal d;
    std::string why = ParseOrderValue(input, text, d);
    if (why.empty()) {
        given[static_cast<std::size_t>(input.id)] = d;
    }
    return why;
}

// Rounds x × Πnum / Πden × 10^decimals to an integer, i.e. the result in units of 10^-decimals.
std::int64_t RoundExactProduct(double x, std::span<const std::uint64_t> num,
                               std::span<const std::uint64_t> den, int decimals,
                               TOrderRounding rounding) {
    if (!std::isfinite(x)) {
        ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);
    }
    // Both +0 and -0 give 0.
    if (x == 0) {
        return 0;
    }
    // |x| = m * 2^e exactly.
    std::uint64_t bits = 0;
    // Reads the binary64 fields: 1.5 has field 1023, so e = -52 and m = 1.5 × 2^52.
    std::memcpy(&bits, &x, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const auto field = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    // A denormal has no implicit leading bit and the fixed exponent -1074.
    int e = -1074;
    if (field != 0) {
        m |= std::uint64_t{1} << 52;
        e = field - 1075;
    }
    // The value is a / b, both whole.
    TWide a(m);
    TWide b(1);
    for (const std::uint64_t f : num) {
        a.Mul(f);
    }
    for (const std::uint64_t f : den) {
        // A zero pack size in a denominator is a division by zero, not an empty order.
        if (f == 0) {
            ThrowArithmetic(ArithmeticErrorKind::DivisionByZero);
        }
        b.Mul(f);
    }
    // Scales to the line's decimals before rounding: 0.125 with 3 decimals becomes 125. The binary
    // exponent then shifts a for e ≥ 0 or b for e < 0, keeping both whole.
    for (int i = 0; i < decimals; ++i) {
        a.MulSmall(10);
    }
    (e >= 0 ? a : b).Shl(std::abs(e));

    // The magnitude, rounded: toward the larger magnitude for Up on a
    // positive value, toward zero on a negative one (the ceiling either way),
    // and halves away from zero for HalfAway: floor((2a + b) / 2b).
    std::int64_t c = 0;
    // For a / b = 2.5 (a = 5, b = 2): floor((10 + 2) / 4) = 3.
    if (rounding == HalfAway) {
        TWide twiceA = Times(a, 2);
        twiceA.Add(b);
        c = BoundedFloor(twiceA, Times(b, 2));
    } else {
        // Up: 2.1 floors to 2 and, not being exact, becomes 3; -2.1 keeps the magnitude floor 2
        // and returns -2, its ceiling.
        c = BoundedFloor(a, b);
        if (!negative && !(Times(b, static_cast<std::uint64_t>(c)) == a)) {
            // Stepping past the limit would leave the range `BoundedFloor` guarantees.
            if (c == kOrderScaledLimit) {
                ThrowArithmetic(ArithmeticErrorKind::Overflow);
            }
            ++c;
        }
    }
    return negative ? -c : c;
}

// The scaled integer shown with trailing fractional zeros dropped: 12340 with 3 decimals gives
// "12.34", and 5 with 3 decimals gives "0.005".
std::string OrderNumberText(std::int64_t scaled, int decimals) {
    const bool negative = scaled < 0;
    // The magnitude in unsigned arithmetic: INT64_MIN has no signed negation.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    const std::uint64_t one = Pow10(decimals);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / one);
    std::uint64_t fraction = magnitude % one;
    int digits = decimals;
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    if (digits > 0) {
        std::string f = std::to_string(fraction);
        text += '.';
        // Pads the fraction back to its place: fraction 5 with 3 digits left becomes "005".
        text.append(static_cast<std::size_t>(digits) - f.size(), '0');
        text += f;
    }
    return text == "-0" ? "0" : text;
}

TOrderList ComputeOrder(const TBrickInput& in, const TBrickEstimate& e, const TOrderInput& order) {
    // A margin of p / 10^s percent makes the factor (100 * 10^s + p) / (100 * 10^s).
    struct TMargin {
        std::uint64_t num;
        std::uint64_t den;
    };
    // A margin of p / 10^s percent: "5" gives 105/100, "2.5" (units 25, scale 1) gives 1025/1000.
    // The three waste inputs always have a value through their default "5".
    const auto margin = [&order](TOrderInputId id) {
        const TDecimal w = *order.Value(id);
        const std::uint64_t den = 100 * Pow10(w.scale);
        return TMargin{den + w.units, den};
    };
    // What is bought of a quantity that is not above zero is nothing.
    const auto toBuy = [](double x, std::span<const std::uint64_t> num,
                          std::span<const std::uint64_t> den, int decimals) -> std::int64_t {
        if (!std::isfinite(x)) {
            ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);
        }
        return x > 0 ? RoundExactProduct(x, num, den, decimals, Up) : 0;
    };
    const auto shown = [&order](const TOrderLineRow& line) {
        for (std::size_t i = 0; i < line.needCount; ++i) {
            if (!order.Value(line.needs[i])) {
                return false;
            }
        }
        return true;
    };

    const TMargin brick = margin(BrickWaste);
    const TMargin mortar = margin(MortarWaste);
    const TMargin mesh = margin(MeshWaste);
    const std::uint64_t brickNum[] = {brick.num};
    const std::uint64_t brickDen[] = {brick.den};
    // Worked out once; the pallet, leftover and cost lines all build on it.
    const std::int64_t bricks = toBuy(e.BrickCount, brickNum, brickDen, 0);

    TOrderList list;
    for (const TOrderLineRow& line : kLines) {
        if (!shown(line)) {
            continue;
        }
        std::int64_t v = 0;
        switch (line.id) {
            case BricksToBuy:
                v = bricks;
                break;
            case Pallets:
            case BricksLeftOver: {
                const auto perPallet =
                    static_cast<std::int64_t>(order.Value(BricksPerPallet)->units);
                // Ceiling division; the Whole rule keeps `perPallet` at least 1. 1050 bricks at
                // 400 per pallet give 3 pallets and 3 × 400 - 1050 = 150 left over.
                const std::int64_t pallets = (bricks + perPallet - 1) / perPallet;
                v = line.id == Pallets ? pallets : pallets * perPallet - bricks;
                break;
            }
            case MortarVolume: {
                const std::uint64_t num[] = {mortar.num};
                const std::uint64_t den[] = {mortar.den};
                v = toBuy(e.MortarVolume, num, den, line.decimals);
                break;
            }
            case DryMixBags: {
                // volume * margin * (mix kg per m3) / (bag kg)
                const TDecimal mix = *order.Value(DryMixPerCubicMetre);
                const TDecimal bag = *order.Value(BagMass);
                // The decimal inputs enter as fractions: mix units / 10^scale and 10^scale / bag
                // units, so 1500 kg per m³ and 25 kg bags multiply the volume with margin by 60.
                const std::uint64_t num[] = {mortar.num, mix.units, Pow10(bag.scale)};
                const std::uint64_t den[] = {mortar.den, Pow10(mix.scale), bag.units};
                v = toBuy(e.MortarVolume, num, den, 0);
                break;
            }
            case MeshLength: {
                const std::uint64_t num[] = {mesh.num};
                const std::uint64_t den[] = {mesh.den};
                v = toBuy(e.MeshLength, num, den, line.decimals);
                break;
            }
            case MeshPieces: {
                const TDecimal piece = *order.Value(MeshPieceLength);
                // Mesh length with margin divided by the piece length, rounded up to whole pieces.
                const std::uint64_t num[] = {mesh.num, Pow10(piece.scale)};
                const std::uint64_t den[] = {mesh.den, piece.units};
                v = toBuy(e.MeshLength, num, den, 0);
                break;
            }
            case BricksCost: {
                const std::uint64_t num[] = {static_cast<std::uint64_t>(bricks)};
                // The price times the whole brick count, rounded half away from zero to the line's
                // decimals.
                v = RoundExactProduct(in.BrickPrice, num, {}, line.decimals, HalfAway);
                break;
            }
        }
        TOrderValue& value = list.values.emplace_back();
        value.line = &line;
        value.scaled = v;
        value.number = OrderNumberText(v, line.decimals);
        // The line reads "caption: number unit", with `number` also kept alone and `scaled` as the
        // exact integer.
        value.text = std::string(line.caption) + ": " + value.number + " " + std::string(line.unit);
    }
    return list;
}

}  // namespace brickcalc
