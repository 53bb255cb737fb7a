// The order list against an exact model: GMP rationals hold the double of
// the estimate and the decimal inputs exactly, and their ceilings and
// roundings are exact by construction. Random cases are seeded; the suite
// runs a sample, BRICKCALC_ORDER_SCALE=N runs N times as many.

#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/estimate.h"

namespace brickcalc {
namespace {

// Checks the engine's order arithmetic against an exact GMP rational model. Model turns each Case
// into an exact rational product and rounds it. Engine runs the same Case through
// RoundExactProduct. The two are compared as decimal text, with Expected putting the engine's
// overflow message in place of the model's answer once that answer passes fifteen digits. Draw
// supplies seeded values and margin factors so any failing case index can be replayed. Scale
// multiplies the random case counts from the environment, and an unset, unparsable, zero or
// negative setting counts as one. The later tests check the order list's texts and whole
// quantities, its limits, the reading of input texts, and that the input and line tables are
// complete.
long Scale() {
    const char* s = std::getenv("BRICKCALC_ORDER_SCALE");
    const long n = s != nullptr ? std::strtol(s, nullptr, 10) : 1;
    return n > 0 ? n : 1;
}

// Ties an mpq_t's init and clear to construction and destruction. Copying is deleted so two
// objects never clear the same rational.
class Rational {
  public:
    Rational() { mpq_init(q_); }
    // Every finite double is a dyadic rational, so mpq_set_d holds x exactly, with no rounding.
    explicit Rational(double x) : Rational() { mpq_set_d(q_, x); }
    Rational(const Rational&) = delete;
    Rational& operator=(const Rational&) = delete;
    ~Rational() { mpq_clear(q_); }
    // Builds num/den by importing each 64-bit value as one native-order word, so values wider than
    // unsigned long still fit. It canonicalizes before multiplying because mpq_mul expects
    // canonical operands. Callers pass den of at least 1.
    void MulFraction(std::uint64_t num, std::uint64_t den) {
        Rational f;
        mpz_set_ui(mpq_numref(f.q_), 0);
        mpz_import(mpq_numref(f.q_), 1, 1, sizeof num, 0, 0, &num);
        mpz_import(mpq_denref(f.q_), 1, 1, sizeof den, 0, 0, &den);
        mpq_canonicalize(f.q_);
        mpq_mul(q_, q_, f.q_);
    }
    // The model's rounding: the ceiling, or halves away from zero.
    std::string Rounded(TOrderRounding rounding) const {
        mpz_t r;
        mpz_init(r);
        if (rounding == TOrderRounding::Up) {
            // The quotient is rounded toward positive infinity, so -2.5 gives -2 and a tiny
            // negative value gives 0.
            mpz_cdiv_q(r, mpq_numref(q_), mpq_denref(q_));
        } else {
            // sign * floor((2|n| + d) / 2d)
            mpz_t n;
            mpz_t d;
            mpz_init(n);
            mpz_init(d);
            // Worked example: q = -5/2 gives n = 2*5 + 2 = 12 and d = 4. floor(12/4) = 3, and the
            // sign makes it -3. For q = 25/2 the result is floor(52/4) = 13.
            mpz_abs(n, mpq_numref(q_));
            mpz_mul_ui(n, n, 2);
            mpz_add(n, n, mpq_denref(q_));
            mpz_mul_ui(d, mpq_denref(q_), 2);
            mpz_fdiv_q(r, n, d);
            if (mpq_sgn(q_) < 0) {
                mpz_neg(r, r);
            }
            mpz_clear(n);
            mpz_clear(d);
        }
        // With a null buffer GMP allocates the text itself. It is therefore released through GMP's
        // own free function, with the size strlen + 1 that it was allocated with.
        char* text = mpz_get_str(nullptr, 10, r);
        std::string s = text;
        void (*release)(void*, std::size_t) = nullptr;
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(text, std::strlen(text) + 1);
        mpz_clear(r);
        return s;
    }

  private:
    mpq_t q_;
};

// Stands for x times the product of num, over the product of den, scaled by 10^decimals, then
// rounded to a whole number.
struct Case {
    double x;
    std::vector<std::uint64_t> num;
    std::vector<std::uint64_t> den;
    int decimals;
    TOrderRounding rounding;
};

// Every factor is applied exactly, so the only rounding is the single one in Rounded.
std::string Model(const Case& c) {
    Rational q(c.x);
    for (std::size_t i = 0; i < c.num.size(); ++i) {
        q.MulFraction(c.num[i], 1);
    }
    for (std::size_t i = 0; i < c.den.size(); ++i) {
        q.MulFraction(1, c.den[i]);
    }
    // The tests pass at most 3 decimals, so scale stays at most 1000.
    std::uint64_t scale = 1;
    for (int i = 0; i < c.decimals; ++i) {
        scale *= 10;
    }
    q.MulFraction(scale, 1);
    return q.Rounded(c.rounding);
}

// Turns both the result and an ArithmeticError into text, so a success and a failure compare the
// same way against Expected.
std::string Engine(const Case& c) {
    try {
        return std::to_string(RoundExactProduct(c.x, c.num, c.den, c.decimals, c.rounding));
    } catch (const ArithmeticError& e) {
        return e.what();
    }
}

// The model's answer, or the engine's overflow where the model's is beyond
// the limit.
std::string Expected(const Case& c) {
    const std::string m = Model(c);
    // Only the digits count toward the limit. For example, 999999999999999.5 under HalfAway rounds
    // to 1000000000000000, which has sixteen digits and so expects the overflow message.
    const std::string digits = m[0] == '-' ? m.substr(1) : m;
    if (digits.size() > 15) {
        return ArithmeticMessage(ArithmeticErrorKind::Overflow);
    }
    return m;
}

// Seeded generator: a fixed seed gives the same sequence of cases on every run.
class Draw {
  public:
    explicit Draw(std::uint64_t seed) : rng_(seed) {}
    // n must be nonzero.
    std::uint64_t Below(std::uint64_t n) { return rng_() % n; }
    // A margin p / 10^s percent, as its factor's numerator and denominator.
    std::pair<std::uint64_t, std::uint64_t> Margin() {
        // s is 0 to 3, so one is 10^s. Worked example: s = 2 and p = 537 give the factor
        // 10537/10000, a 5.37 % margin.
        const int s = static_cast<int>(Below(4));
        std::uint64_t one = 1;
        for (int i = 0; i < s; ++i) {
            one *= 10;
        }
        std::uint64_t p = 0;
        switch (Below(4)) {
            case 0:
                p = 5 * one;  // the default
                break;
            case 1:
                p = Below(26) * one;  // a whole percent, 0 to 25
                break;
            default:
                // Any fraction up to 100 % at the chosen precision.
                p = Below(100 * one + 1);
        }
        return {100 * one + p, 100 * one};
    }
    // An estimate's value: any magnitude the walls give, whole numbers and
    // values with few significand bits included.
    double Value() {
        switch (Below(5)) {
            case 0:
                // Whole numbers below 100000.
                return static_cast<double>(Below(100000));
            case 1:
                // Up to 20 significant bits shifted right by 0 to 11 places, so the value is exact
                // in binary and has few set bits.
                return std::ldexp(static_cast<double>(Below(1 << 20)),
                                  -static_cast<int>(Below(12)));
            case 2:
                // Three-decimal values, most of which a double cannot hold exactly.
                return static_cast<double>(Below(1000000)) / 1000.0;
            default: {
                // The top 53 bits give m in [0, 1), so the significand 0.5 + m/2 lies in [0.5, 1).
                // The exponent spans 2^-20 to 2^29.
                const double m = std::ldexp(static_cast<double>(rng_() >> 11), -53);
                return std::ldexp(0.5 + m / 2, static_cast<int>(Below(50)) - 20);
            }
        }
    }

  private:
    std::mt19937_64 rng_;
};

TEST(OrderExact, RandomEstimatesAndMarginsMatchTheRationalModel) {
    Draw draw(20261218);
    const long n = 20000 * Scale();
    for (long i = 0; i < n; ++i) {
        // The margin is drawn before the value; changing this order changes every case that the
        // seed produces.
        const auto [mNum, mDen] = draw.Margin();
        Case c{draw.Value(),
               {mNum},
               {mDen},
               static_cast<int>(draw.Below(4)),
               draw.Below(5) == 0 ? TOrderRounding::HalfAway : TOrderRounding::Up};
        if (draw.Below(3) == 0) {
            // A pack: kilograms per cubic metre over a bag's mass, or one over
            // a length, with up to three decimals.
            c.num.push_back(1 + draw.Below(3000000));
            c.den.push_back(1000);
            c.num.push_back(1000);
            c.den.push_back(1 + draw.Below(100000));
        }
        // One case in four is negated, so both rounding modes are tried on negative values.
        if (draw.Below(4) == 0) {
            c.x = -c.x;
        }
        // hexfloat prints x exactly, so a failing case can be rebuilt from the log.
        ASSERT_EQ(Engine(c), Expected(c)) << std::hexfloat << c.x << " case " << i;
    }
}

// Values whose exact product is a whole number: t * (den / g) times the
// margin factor num / den is t * (num / g). Forming it in floating point
// would often land just above and be pushed to the next number.
TEST(OrderExact, WholeProductsStayWhole) {
    Draw draw(4800);
    const long n = 20000 * Scale();
    long naiveWrong = 0;
    for (long i = 0; i < n; ++i) {
        const auto [num, den] = draw.Margin();
        // Worked example: a 5 % margin is 105/100 with g = 5. Then x = 20t and the exact product
        // is 21t.
        const std::uint64_t g = std::gcd(num, den);
        const std::uint64_t t = 1 + draw.Below(200000);
        // t is at most 200000 and den/g at most 100000, so x is at most 2e10 and is exact in a
        // double.
        const double x = static_cast<double>(t * (den / g));
        const Case c{x, {num}, {den}, 0, TOrderRounding::Up};
        const std::string whole = std::to_string(t * (num / g));
        ASSERT_EQ(Model(c), whole);
        ASSERT_EQ(Engine(c), whole) << x << " * " << num << " / " << den;
        // The same product done in double arithmetic. It is only counted here, never asserted
        // against.
        const double naive = std::ceil(x * (static_cast<double>(num) / static_cast<double>(den)));
        naiveWrong += std::to_string(static_cast<std::uint64_t>(naive)) != whole;
    }
    // The cases are hard: double arithmetic gets a good share of them wrong.
    EXPECT_GT(naiveWrong, 0);
}

TEST(OrderExact, ExtremeMagnitudes) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    // Expected values come from the model. A tiny positive value rounds up to 1, while huge values
    // pass the fifteen-digit limit and expect overflow.
    const std::vector<Case> cases = {
        {tiny, {105}, {100}, 0, TOrderRounding::Up},
        {tiny, {105}, {100}, 3, TOrderRounding::HalfAway},
        {-tiny, {105}, {100}, 0, TOrderRounding::Up},
        {std::numeric_limits<double>::min(), {2000000}, {1}, 3, TOrderRounding::Up},
        {huge, {105}, {100}, 0, TOrderRounding::Up},
        {-huge, {1}, {1}, 2, TOrderRounding::HalfAway},
        {999999999999999.0, {1}, {1}, 0, TOrderRounding::Up},
        {999999999999998.5, {1}, {1}, 0, TOrderRounding::Up},
        {999999999999999.5, {1}, {1}, 0, TOrderRounding::HalfAway},
        {0.125, {1}, {1}, 2, TOrderRounding::HalfAway},
        {-0.125, {1}, {1}, 2, TOrderRounding::HalfAway},
        {0.015, {1}, {1}, 2, TOrderRounding::HalfAway},
        {-2.5, {1}, {1}, 0, TOrderRounding::Up},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine(c), Expected(c)) << std::hexfloat << c.x;
    }
    // A negative zero yields "0", not "-0".
    EXPECT_EQ(Engine({-0.0, {7}, {3}, 2, TOrderRounding::Up}), "0");
    // Infinity is checked only against the engine's message, since Model would feed it to
    // mpq_set_d.
    EXPECT_EQ(Engine({std::numeric_limits<double>::infinity(), {1}, {1}, 0, TOrderRounding::Up}),
              ArithmeticMessage(ArithmeticErrorKind::InvalidOperation));
}

// The number texts are those the report's rule writes for the same value.
TEST(OrderExact, NumberTextsAreTheReportsOwn) {
    Draw draw(15);
    for (int i = 0; i < 5000; ++i) {
        const int decimals = static_cast<int>(draw.Below(4));
        // The shift of 0 to 48 bits in steps of 4 spreads magnitudes from the limit down to single
        // digits.
        std::int64_t scaled =
            static_cast<std::int64_t>(draw.Below(kOrderScaledLimit + 1) >> (4 * draw.Below(13)));
        if (draw.Below(2) == 0) {
            scaled = -scaled;
        }
        // one becomes 10^decimals, computed in Float80 to match the report's arithmetic.
        Float80 one = 1;
        for (int d = 0; d < decimals; ++d) {
            one = one * Float80(10);
        }
        ASSERT_EQ(OrderNumberText(scaled, decimals), FormatNumber(Float80(scaled) / one))
            << scaled << " / 10^" << decimals;
    }
    // Trailing zeros are dropped and a leading "0" is added before the point, as the texts below
    // show.
    EXPECT_EQ(OrderNumberText(123450, 3), "123.45");
    EXPECT_EQ(OrderNumberText(5, 2), "0.05");
    EXPECT_EQ(OrderNumberText(-5, 3), "-0.005");
    EXPECT_EQ(OrderNumberText(0, 2), "0");
}

// Builds a TOrderInput from key and text pairs. An unknown key or a refused text is recorded as a
// test failure.
TOrderInput Inputs(std::initializer_list<std::pair<std::string_view, std::string_view>> given) {
    TOrderInput order;
    for (const auto& [key, text] : given) {
        const TOrderInputRow* input = FindOrderInput(key);
        EXPECT_NE(input, nullptr) << key;
        EXPECT_EQ(order.Set(*input, text), "") << key;
    }
    return order;
}

std::vector<std::string> Texts(const TOrderList& list) {
    std::vector<std::string> texts;
    for (const TOrderValue& v : list.values) {
        texts.push_back(v.text);
    }
    return texts;
}

TEST(OrderList, DefaultEstimateWithPacks) {
    const TBrickInput in = ReadBrickInput(FirstDisplayValues());
    const TBrickEstimate e = ComputeEstimate(in);
    // Defaults: 5 % everywhere, no packs.
    EXPECT_EQ(Texts(ComputeOrder(in, e, {})),
              (std::vector<std::string>{"Кирпич с запасом: 4872 шт", "Раствор с запасом: 1.842 м3",
                                        "Кладочная сетка с запасом: 210 м",
                                        "Цена кирпича с запасом: 0 р"}));
    // Only the price changes; the estimate e is reused.
    TBrickInput priced = in;
    priced.BrickPrice = 14.9;
    // "2,5" checks that a comma is accepted as the decimal separator here too.
    const TOrderInput packs = Inputs({{"bricks_per_pallet", "480"},
                                      {"dry_mix_per_cubic_metre", "1700"},
                                      {"bag_mass", "25"},
                                      {"mesh_piece_length", "2,5"},
                                      {"brick_waste_percent", "7.5"}});
    // 4639.175... * 1.075 = 4987.11; 11 pallets of 480 hold 5280.
    // 1.7536... * 1.05 * 1700 / 25 = 125.2; 210 m / 2.5 m = 84 cards exactly.
    // 4988 * 14.9 (the double just above 14.9) = 74321.2000...
    EXPECT_EQ(Texts(ComputeOrder(priced, e, packs)),
              (std::vector<std::string>{
                  "Кирпич с запасом: 4988 шт", "Поддонов: 11 шт",
                  "Остаток кирпича на последнем поддоне: 292 шт", "Раствор с запасом: 1.842 м3",
                  "Мешков сухой смеси: 126 шт", "Кладочная сетка с запасом: 210 м",
                  "Карт или рулонов сетки: 84 шт", "Цена кирпича с запасом: 74321.2 р"}));
}

TEST(OrderList, WholeQuantitiesAreNotPushedUp) {
    TBrickInput in;
    in.BrickPrice = 0.1;
    TBrickEstimate e;
    // One brick count and margin, with the expected texts for bricks to buy, pallets and bricks
    // left on the last pallet.
    struct Row {
        double bricks;
        std::string_view margin;
        std::string_view bricksToBuy;
        std::string_view pallets;
        std::string_view leftOver;
    };
    // Worked example: 4000 plus 5 % gives 4200, and 9 pallets of 480 hold 4320, leaving 120. Next,
    // 4800.000000000001 buys 4801, which needs 11 pallets (5280) with 479 left. Last, 333.3 plus
    // 0.001 % is 333.3033, which buys 334 with 146 left on one pallet.
    const Row rows[] = {
        {4800, "0", "4800", "10", "0"},    {4000, "5", "4200", "9", "120"},
        {100, "7", "107", "1", "373"},     {4800.000000000001, "0", "4801", "11", "479"},
        {0, "5", "0", "0", "0"},           {-12.5, "5", "0", "0", "0"},
        {1000, "100", "2000", "5", "400"}, {333.3, "0,001", "334", "1", "146"},
    };
    for (const Row& r : rows) {
        e.BrickCount = r.bricks;
        e.MeshLength = 200;
        const TOrderList list = ComputeOrder(
            in, e, Inputs({{"brick_waste_percent", r.margin}, {"bricks_per_pallet", "480"}}));
        // Six lines: bricks, pallets, leftover, mortar, mesh and cost. There are no bag or
        // mesh-piece lines because those inputs are not set.
        ASSERT_EQ(list.values.size(), 6u);
        EXPECT_EQ(list.values[0].number, r.bricksToBuy) << r.bricks << " + " << r.margin << " %";
        EXPECT_EQ(list.values[1].number, r.pallets) << r.bricks;
        EXPECT_EQ(list.values[2].number, r.leftOver) << r.bricks;
        // 200 m * 1.05 is 210.00000000000003 in doubles, 210 exactly here.
        EXPECT_EQ(list.values[4].number, "210");
    }
    // The cost is the bricks bought times the price, rounded once.
    e.BrickCount = 4000;
    // With the default 5 %, the order is 4200 bricks at 0.1 each, which gives 420.
    EXPECT_EQ(ComputeOrder(in, e, {}).values.back().number, "420");
}

TEST(OrderList, LimitsAndFailures) {
    TBrickInput in;
    TBrickEstimate e;
    // Far beyond the fifteen-digit limit.
    e.BrickCount = 1e300;
    try {
        ComputeOrder(in, e, {});
        ADD_FAILURE() << "no overflow";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.kind(), ArithmeticErrorKind::Overflow);
    }
    e.BrickCount = 10;
    // A NaN in any estimate value is reported as an invalid operation, not as an overflow.
    e.MortarVolume = std::numeric_limits<double>::quiet_NaN();
    try {
        ComputeOrder(in, e, {});
        ADD_FAILURE() << "no failure";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.kind(), ArithmeticErrorKind::InvalidOperation);
    }
}

TEST(OrderInputs, TextsAreReadExactlyOrRefused) {
    struct Row {
        std::string_view key;
        std::string_view text;
        bool accepted;
        // Expected as {digits, decimals}. For example, "0.250" reads as {25, 2} and "100.000" as
        // {100, 0}, so trailing zeros are dropped.
        TDecimal value;
    };
    // The refused texts are an exponent, an empty text, a leading separator, a blank, four
    // decimals, two separators, and values outside each key's range. One more leading zero turns
    // an accepted mesh length into a refused one.
    const Row rows[] = {
        {"brick_waste_percent", "5", true, {5, 0}},
        {"brick_waste_percent", "12,5", true, {125, 1}},
        {"brick_waste_percent", "0.250", true, {25, 2}},
        {"brick_waste_percent", "100.000", true, {100, 0}},
        {"brick_waste_percent", "5.", true, {5, 0}},
        {"brick_waste_percent", "0", true, {0, 0}},
        {"brick_waste_percent", "100.001", false, {}},
        {"brick_waste_percent", "-1", false, {}},
        {"brick_waste_percent", "1e1", false, {}},
        {"brick_waste_percent", "", false, {}},
        {"brick_waste_percent", ",5", false, {}},
        {"brick_waste_percent", " 5", false, {}},
        {"brick_waste_percent", "1.2345", false, {}},
        {"brick_waste_percent", "1,2.3", false, {}},
        {"bricks_per_pallet", "480", true, {480, 0}},
        {"bricks_per_pallet", "480,0", true, {480, 0}},
        {"bricks_per_pallet", "480.5", false, {}},
        {"bricks_per_pallet", "0", false, {}},
        {"bricks_per_pallet", "1000001", false, {}},
        {"bag_mass", "0.001", true, {1, 3}},
        {"bag_mass", "1000000", true, {1000000, 0}},
        {"bag_mass", "1000000.001", false, {}},
        {"bag_mass", "0", false, {}},
        {"mesh_piece_length", "0000000002,5", false, {}},
        {"mesh_piece_length", "000000002,5", true, {25, 1}},
    };
    for (const Row& r : rows) {
        // Preset to {99, 9}, so an accepted text that left v unchanged would show as a mismatch.
        TDecimal v{99, 9};
        const std::string why = ParseOrderValue(*FindOrderInput(r.key), r.text, v);
        EXPECT_EQ(why.empty(), r.accepted) << r.key << "=" << r.text << ": " << why;
        if (r.accepted) {
            EXPECT_EQ(v, r.value) << r.key << "=" << r.text;
        } else {
            // A refusal names the key first and quotes the refused text.
            EXPECT_TRUE(why.starts_with(std::string(r.key) + " takes ")) << why;
            EXPECT_NE(why.find("\"" + std::string(r.text) + "\""), std::string::npos) << why;
        }
    }
}

TEST(OrderInputs, TablesAreComplete) {
    std::vector<std::string_view> keys;
    for (const TOrderInputRow& i : OrderInputs()) {
        // Each input must be found by its own key and resolve to the same table row.
        EXPECT_EQ(FindOrderInput(i.key), &i);
        EXPECT_FALSE(i.caption.empty());
        EXPECT_FALSE(i.unit.empty());
        // Order keys must not also be form control keys.
        EXPECT_EQ(FindFormControl(i.key), nullptr) << i.key << " is a control's key too";
        keys.push_back(i.key);
        if (!i.defaultText.empty()) {
            TDecimal d;
            // Each non-empty default text must pass the same parsing as user input.
            EXPECT_EQ(ParseOrderValue(i, i.defaultText, d), "");
        }
    }
    for (const TOrderLineRow& l : OrderLines()) {
        EXPECT_FALSE(l.caption.empty());
        EXPECT_FALSE(l.unit.empty());
        keys.push_back(l.key);
    }
    // Sorting puts duplicates side by side, so adjacent_find reports any key that the input and
    // line tables share or repeat.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

}  // namespace
}  // namespace brickcalc
