// The report's lines: the worked reports, the optional sections, and what an
// arithmetic error leaves in the pane at each point of the calculation; and
// beside the lines, the keyed quantities they show.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/engine/report_keys.h"
#include "tests/engine/test_support.h"

namespace brickcalc {
namespace {

using test::Calculate;
using test::Controls;
using test::Lines;
using Kind = ArithmeticErrorKind;

// Copies each record value into the test-side form that QuantitiesMismatch compares, keeping the
// order of record.values; the line index and the finite flag are not carried over.
std::vector<test::SeenQuantity> Seen(const TReportRecord& record) {
    std::vector<test::SeenQuantity> seen;
    for (const TReportValue& v : record.values) {
        seen.push_back({std::string(v.key), std::string(v.label), v.number, std::string(v.unit)});
    }
    return seen;
}

// The lines and quantities one calculation leaves in a record that held
// `previous` lines (and no quantities).
TReportRecord Record(const TControlValues& controls, const Lines& previous = {}) {
    TReportRecord record;
    // The record starts with the earlier lines so a case can tell a calculation that left the pane
    // alone from one that cleared it.
    record.lines = previous;
    // The error is swallowed on purpose, so the record is returned as it stood at the throw; the
    // error kind is checked through Calculate instead.
    try {
        RunCalculation(ReadBrickInput(controls), record);
    } catch (const ArithmeticError&) {
    }
    return record;
}

// A record's quantities point at their own lines, in order, each line's
// numbers together.
void ExpectValuesOnTheirLines(const TReportRecord& record) {
    for (std::size_t i = 0; i < record.values.size(); ++i) {
        const TReportValue& v = record.values[i];
        // An assert rather than an expect, so a bad index ends the check before record.lines is
        // indexed with it.
        ASSERT_LT(v.line, record.lines.size()) << v.key;
        // Only checks that the digits occur somewhere in their line; the exact shape of each line
        // is checked by QuantitiesMismatch.
        EXPECT_NE(record.lines[v.line].find(v.number), std::string::npos) << v.key;
        EXPECT_TRUE(v.finite) << v.key;
        if (i > 0) {
            // Indices may repeat, since the three brick sizes share one line, but they may never
            // go back.
            EXPECT_LE(record.values[i - 1].line, v.line) << v.key;
        }
    }
}

TEST(Report, DefaultsGiveTheTwentySevenLines) {
    const auto out = Calculate(Controls());
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.lines, test::DefaultReport());
}

// Starting from the 39 lines of the openings example and ending with exactly the 27 default lines
// shows that the old lines are replaced, not appended to; the third run checks the same from a
// default report.
TEST(Report, SecondCalculationReplacesTheFirst) {
    const auto first = Calculate(Controls(test::SetOpeningsExample));
    const auto second = Calculate(Controls(), first.lines);
    EXPECT_EQ(second.lines, test::DefaultReport());
    const auto again = Calculate(Controls(), second.lines);
    EXPECT_EQ(again.lines, test::DefaultReport());
}

TEST(Report, GablesWindowsAndDoorsGiveTheThirtyNineLines) {
    const auto out = Calculate(Controls(test::SetOpeningsExample));
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.lines, test::OpeningsExampleReport());
}

TEST(Report, DecimalCommaInputsAreWrittenWithPoints) {
    const auto out = Calculate(Controls([](TControlValues& c) {
        c.Edit_b = "7,25";
        c.Edit_BrickLong = "250,5";
        c.Edit_BrickWeight = "3,6";
    }));
    ASSERT_FALSE(out.error);
    EXPECT_EQ(out.lines[0], "Периметр ограждающих конструкций: 30.5 м");
    // The brick length typed as 250,5 comes out as 0.2505 in metres, the same digits as the typed
    // millimetres.
    EXPECT_EQ(out.lines[5], "Размер кирпича: 0.2505х0.12х0.065 м");
    // No comma may appear in any line, whatever C locale the run was started under.
    for (const std::string& line : out.lines) {
        EXPECT_EQ(line.find(','), std::string::npos) << line;
    }
}

TEST(Report, WorkedSectionLines) {
    // 0.5 x 5.3 x 3.1 = 8.215 stored below the half; 1.15 x 1.90 shows 2.18.
    const auto out = Calculate(Controls([](TControlValues& c) {
        c.CSpinEdit_FrontCount = "1";
        c.Edit_FrontWidth = "5.3";
        c.Edit_FrontLong = "3.1";
        c.CSpinEdit_WindowCount = "1";
        c.Edit_WindowHeight = "1.90";
        c.Edit_WindowWidth = "1.15";
    }));
    ASSERT_FALSE(out.error);
    ASSERT_GE(out.lines.size(), 12u);
    EXPECT_EQ(out.lines[4], "Площадь фронтона: 8.21 м2");
    EXPECT_EQ(out.lines[8], "Площадь окна: 2.18 м2");
}

TEST(Report, CountTypedPastTheRangeIsShownAsTyped) {
    const auto out =
        Calculate(Controls([](TControlValues& c) { c.CSpinEdit_FrontCount = "12345"; }));
    ASSERT_FALSE(out.error);
    EXPECT_EQ(out.lines[3], "Фронтоны: 12345 шт");
    // The gable sizes keep their first-display values, which give an area of 0 whatever the count.
    EXPECT_EQ(out.lines[4], "Площадь фронтона: 0 м2");
}

// A count typed below 0 hides its section, but area x count still counts.
TEST(Report, NegativeGableCountHidesTheSectionButCounts) {
    const auto out = Calculate(Controls([](TControlValues& c) {
        c.CSpinEdit_FrontCount = "-2";
        c.Edit_FrontWidth = "3";
        c.Edit_FrontLong = "2";
    }));
    ASSERT_FALSE(out.error);
    // Still exactly the 27 default lines, so the negative count adds no gable lines.
    ASSERT_EQ(out.lines.size(), 27u);
    // The gable area is 0.5 x 3 x 2 = 3 and its total 3 x -2 = -6, which added to the default 90
    // gives 84.
    EXPECT_EQ(out.lines[3], "Общая площадь стен: 84 м2");
}

TEST(Report, HalvesRoundAwayFromZeroAndNoNegativeZero) {
    // A real estimate is computed and only BrickCount is then overwritten, so just the rounding of
    // that one number is exercised.
    TBrickInput in = ReadBrickInput(Controls());
    TBrickEstimate e = ComputeEstimate(in);
    for (const auto& [count, text] :
         {std::pair{2.5, "3"}, std::pair{-2.5, "-3"}, std::pair{-0.4, "0"}, std::pair{-0.0, "0"}}) {
        e.BrickCount = count;
        // A fresh sink each pass, so index 4 of the masonry block, the brick count line, belongs
        // to this pass.
        TReportLines sink;
        BuildMasonryBlock(in, e, sink);
        EXPECT_EQ(sink.lines[4], std::string("Общее количество кирпича: ") + text + " шт");
    }
}

// Each kind of opening is off (count 0, whatever the tick says), counted per
// piece, or given as a total area.
enum class Section { Off, OffTicked, Pieces, Total };

// All 4 x 4 x 4 = 64 combinations of gable, window and door sections are run.
TEST(Report, EachSectionAddsFourLinesOrTwoWithATotalArea) {
    const Section states[] = {Section::Off, Section::OffTicked, Section::Pieces, Section::Total};
    // Member pointers let one loop set the count and tick of each of the three kinds of opening.
    struct Kind3 {
        std::string TControlValues::*count;
        bool TControlValues::*tick;
        const char* countLabel;
        const char* totalLabel;
    };
    const Kind3 kinds[] = {
        {&TControlValues::CSpinEdit_FrontCount, &TControlValues::CheckBox_FrontS,
         "Фронтоны: ", "Общая площадь фронтонов: "},
        {&TControlValues::CSpinEdit_WindowCount, &TControlValues::CheckBox_WindowS,
         "Окна: ", "Общая площадь окон: "},
        {&TControlValues::CSpinEdit_DoorCount, &TControlValues::CheckBox_DoorS,
         "Двери: ", "Общая площадь дверей: "},
    };
    for (Section g : states) {
        for (Section w : states) {
            for (Section d : states) {
                const Section chosen[] = {g, w, d};
                TControlValues c = Controls();
                std::size_t expected = 27;
                Lines areaBlock = {test::DefaultReport()[0], test::DefaultReport()[1], ""};
                for (int k = 0; k < 3; ++k) {
                    const Section s = chosen[k];
                    // Pieces and Total both get a count of 2; both Off states get 0, so OffTicked
                    // shows that a tick alone adds no lines.
                    c.*kinds[k].count = (s == Section::Pieces || s == Section::Total) ? "2" : "0";
                    c.*kinds[k].tick = s == Section::Total || s == Section::OffTicked;
                    // Starting from the 27 default lines, a section by pieces adds four lines and
                    // one by total area adds two; with all three by pieces that is 27 + 12 = 39.
                    expected += s == Section::Pieces ? 4 : s == Section::Total ? 2 : 0;
                }
                const auto out = Calculate(c);
                ASSERT_FALSE(out.error);
                ASSERT_EQ(out.lines.size(), expected)
                    << static_cast<int>(g) << static_cast<int>(w) << static_cast<int>(d);
                // The sections follow each other in a fixed order after line 3.
                std::size_t at = 3;
                for (int k = 0; k < 3; ++k) {
                    if (chosen[k] == Section::Pieces) {
                        EXPECT_EQ(out.lines[at], std::string(kinds[k].countLabel) + "2 шт");
                        // Skips the per-piece area line, whose value this case does not check.
                        at += 2;
                    }
                    if (chosen[k] == Section::Pieces || chosen[k] == Section::Total) {
                        // The totals are 0 because the area fields keep their first-display
                        // values, so each section ends with a zero total and a blank line.
                        EXPECT_EQ(out.lines[at], std::string(kinds[k].totalLabel) + "0 м2");
                        EXPECT_EQ(out.lines[at + 1], "");
                        at += 2;
                    }
                }
                // The net wall area stays at the default 90, since every total added or taken off
                // is 0.
                EXPECT_EQ(out.lines[at], "Общая площадь стен: 90 м2");
                // The same lines with their quantities, every key where its line is.
                const TReportRecord record = Record(c);
                EXPECT_EQ(record.lines, out.lines);
                EXPECT_EQ(test::QuantitiesMismatch(record.lines, Seen(record)), "");
                ExpectValuesOnTheirLines(record);
            }
        }
    }
}

TEST(ReportQuantities, WorkedReportsShowTheirDigits) {
    const struct {
        TControlValues controls;
        // The number of values, not of lines: blank lines carry none and the brick size line
        // carries three.
        std::size_t count;
        std::vector<std::pair<const char*, const char*>> some;  // key, number
    } cases[] = {
        {Controls(),
         22,
         {{"perimeter", "30"},
          {"brick_length", "0.25"},
          {"brick_width", "0.12"},
          {"brick_height", "0.065"},
          {"brick_mass", "16701.031"},
          {"foundation_load", "0.556"}}},
        {Controls(test::SetOpeningsExample),
         31,
         {{"gable_count", "2"},
          {"window_area", "2.18"},
          {"doors_total_area", "1.6"},
          {"net_wall_area", "85.66"},
          {"total_mass", "19066.856"}}},
        // Scientific texts stay as the line writes them; the brick count
        // cannot be rounded, so the report ends after line 20.
        {Controls([](TControlValues& c) {
             // The quantities are the perimeter, the wall area, the net area, three brick sizes,
             // the thickness and the mortar, eight in all, before the brick count stops the
             // report.
             c.Edit_b = "1e15";
             c.Edit_a = "0";
             c.Edit_BrickLong = "0,00005";
         }),
         8,
         {{"wall_area", "6E15"}, {"brick_length", "5E-8"}, {"mortar_thickness", "0.01"}}},
    };
    for (const auto& c : cases) {
        const TReportRecord record = Record(c.controls);
        EXPECT_EQ(test::QuantitiesMismatch(record.lines, Seen(record)), "");
        EXPECT_EQ(record.values.size(), c.count);
        // Every value with the listed key is compared, and the key must occur at least once.
        for (const auto& [key, number] : c.some) {
            bool found = false;
            for (const TReportValue& v : record.values) {
                if (v.key == key) {
                    EXPECT_EQ(v.number, number) << key;
                    found = true;
                }
            }
            EXPECT_TRUE(found) << key;
        }
    }
}

TEST(ReportTable, EveryLabelledRowHasKeysOfItsOwn) {
    std::set<std::string_view> keys;
    std::size_t numbers = 0;
    for (const TReportRow& row : ReportRows()) {
        // Rows without a label are the blank lines and carry no numbers; every labelled row
        // carries at least one.
        EXPECT_EQ(row.label.empty(), row.count == 0) << row.label;
        for (std::size_t i = 0; i < row.count; ++i) {
            // No key may appear twice anywhere in the table.
            EXPECT_TRUE(keys.insert(row.numbers[i].key).second) << row.numbers[i].key;
            // The last two characters of a row label are dropped to match the labels of
            // KeysByLabel, which have no separator; the row's unit is then expected to carry a
            // leading space.
            const std::string label(row.label.substr(0, row.label.size() - 2));
            const auto known = test::KeysByLabel().find(label);
            ASSERT_NE(known, test::KeysByLabel().end()) << label;
            ASSERT_EQ(known->second.keys.size(), row.count) << label;
            EXPECT_EQ(known->second.keys[i], row.numbers[i].key);
            EXPECT_EQ(" " + known->second.unit, row.unit);
            ++numbers;
        }
    }
    EXPECT_EQ(numbers, 31u);  // the 39-line report shows every one of them
    EXPECT_EQ(ReportRows().size(), 39u);
}

// What the pane holds after the first error, for every point where one can
// be met. The pane starts with a previous report, so that "nothing" and "the
// previous content" are told apart.
struct ErrorCase {
    const char* name;
    void (*set)(TControlValues&);
    Kind kind;
    // A function rather than a list, so that expectations can be built at run time from the golden
    // reports.
    Lines (*expected)();
};

// Lets googletest print a case by its name in failure messages.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

Lines Previous() {
    return {"previous report", ""};
}

// n must not exceed the size of all.
Lines Take(const Lines& all, std::size_t n) {
    return Lines(all.begin(), all.begin() + n);
}

// Lines 1 to 3 of the defaults, then whatever follows.
Lines Head(std::initializer_list<std::string> more) {
    // The perimeter line, the wall area line and a blank; the opening sections and the net area
    // line follow from index 3.
    Lines l = Take(test::DefaultReport(), 3);
    l.insert(l.end(), more);
    return l;
}

const ErrorCase kErrorCases[] = {
    {"perimeter_overflow",
     [](TControlValues& c) {
         // 1e308 + 1e308 overflows before anything is written, so the previous report is left as
         // it was.
         c.Edit_b = "1e308";
         c.Edit_a = "1e308";
     },
     Kind::Overflow, Previous},
    {"wall_area_overflow",
     [](TControlValues& c) {
         // This overflow comes after the pane has been cleared, so nothing at all is left, not
         // even the previous report.
         c.Edit_b = "1e300";
         c.Edit_h = "1e10";
     },
     Kind::Overflow, [] { return Lines{}; }},
    {"line1_rounding", [](TControlValues& c) { c.Edit_b = "1e17"; }, Kind::InvalidOperation,
     [] { return Lines{}; }},
    {"infinite_length", [](TControlValues& c) { c.Edit_b = "1e400"; }, Kind::InvalidOperation,
     [] { return Lines{}; }},
    {"nan_length", [](TControlValues& c) { c.Edit_b = "-NAN"; }, Kind::InvalidOperation,
     [] { return Lines{}; }},
    {"line2_rounding",
     [](TControlValues& c) {
         // The perimeter 2E16 is written, then the wall area 2e16 x 10 = 2e17 cannot be rounded.
         c.Edit_b = "1e16";
         c.Edit_a = "0";
         c.Edit_h = "10";
     },
     Kind::InvalidOperation, [] { return Lines{"Периметр ограждающих конструкций: 2E16 м"}; }},
    {"folded_gable_area_overflow",
     [](TControlValues& c) {
         c.Edit_FrontWidth = "1e300";
         c.Edit_FrontLong = "1e300";
     },
     Kind::Overflow, [] { return Head({}); }},
    {"window_area_overflow_after_gables",
     [](TControlValues& c) {
         c.CSpinEdit_FrontCount = "2";
         c.Edit_FrontWidth = "3";
         c.Edit_FrontLong = "2";
         c.CSpinEdit_WindowCount = "1";
         c.Edit_WindowHeight = "1e200";
         c.Edit_WindowWidth = "1e200";
     },
     Kind::Overflow,
     [] {
         // The gable area is 0.5 x 3 x 2 = 3 and its total 2 x 3 = 6; no window line follows,
         // because the overflow comes before any of them is written.
         return Head(
             {"Фронтоны: 2 шт", "Площадь фронтона: 3 м2", "Общая площадь фронтонов: 6 м2", ""});
     }},
    {"window_total_overflow",
     [](TControlValues& c) {
         // Each window area of 1e305 is finite; the total 9999 x 1e305 is what overflows, and none
         // of the window lines is written.
         c.CSpinEdit_WindowCount = "9999";
         c.Edit_WindowHeight = "1e305";
         c.Edit_WindowWidth = "1";
     },
     Kind::Overflow, [] { return Head({}); }},
    {"door_area_overflow_after_gables_and_windows",
     [](TControlValues& c) {
         c.CSpinEdit_FrontCount = "1";
         c.CheckBox_FrontS = true;
         c.Edit_FrontS = "4";
         c.CSpinEdit_WindowCount = "1";
         c.Edit_WindowHeight = "2";
         c.Edit_WindowWidth = "1";
         // The door area -1e300 x 1e300 overflows, after the gable section given by its total area
         // of 4 and one window of 2 x 1 have been written.
         c.Edit_DoorHeight = "-1e300";
         c.Edit_DoorWidth = "1e300";
     },
     Kind::Overflow,
     [] {
         return Head({"Общая площадь фронтонов: 4 м2", "", "Окна: 1 шт", "Площадь окна: 2 м2",
                      "Общая площадь окон: 2 м2", ""});
     }},
    {"gable_area_line_rounding",
     [](TControlValues& c) {
         c.CSpinEdit_FrontCount = "1";
         // The area 0.5 x 1e17 x 2 = 1e17 cannot be rounded: the count line is written, the area
         // line is not.
         c.Edit_FrontWidth = "1e17";
         c.Edit_FrontLong = "2";
     },
     Kind::InvalidOperation, [] { return Head({"Фронтоны: 1 шт"}); }},
    {"window_total_line_rounding",
     [](TControlValues& c) {
         c.CSpinEdit_WindowCount = "1";
         c.CheckBox_WindowS = true;
         c.Edit_WindowS = "1e17";
     },
     Kind::InvalidOperation, [] { return Head({}); }},
    {"door_total_line_rounding",
     [](TControlValues& c) {
         // The door area 1e14 is still written, but 1000 doors make a total of 1e17, which cannot
         // be rounded.
         c.CSpinEdit_DoorCount = "1000";
         c.Edit_DoorHeight = "1e14";
         c.Edit_DoorWidth = "1";
     },
     Kind::InvalidOperation,
     [] {
         return Head({"Двери: 1000 шт", "Площадь двери: 100000000000000 м2"});
     }},
    {"net_wall_area_overflow",
     // Negative counts hide their sections but their totals still count.
     [](TControlValues& c) {
         c.CSpinEdit_FrontCount = "-1";
         // The gable total is 0.5 x -1e308 x 2 x -1 = 1e308 and the window total 1e308 x -1 =
         // -1e308, so the net area 90 + 1e308 + 1e308 overflows.
         c.Edit_FrontWidth = "-1e308";
         c.Edit_FrontLong = "2";
         c.CSpinEdit_WindowCount = "-1";
         c.Edit_WindowHeight = "1e308";
         c.Edit_WindowWidth = "1";
     },
     Kind::Overflow, [] { return Head({}); }},
    {"line16_rounding",
     [](TControlValues& c) {
         c.CSpinEdit_FrontCount = "-1";
         // The gable total of 1e17 is finite, but the net area of about 1e17 that it gives cannot
         // be rounded.
         c.Edit_FrontWidth = "-1e17";
         c.Edit_FrontLong = "2";
     },
     Kind::InvalidOperation, [] { return Head({}); }},
    {"brick_length_zero", [](TControlValues& c) { c.Edit_BrickLong = "0"; }, Kind::DivisionByZero,
     [] { return Take(test::DefaultReport(), 5); }},
    // A NaN in the first stage passes through sums and products and fails at
    // its first rounding ...
    {"nan_building_length", [](TControlValues& c) { c.Edit_b = "+NAN"; }, Kind::InvalidOperation,
     [] { return Lines{}; }},
    {"nan_in_a_folded_group", [](TControlValues& c) { c.Edit_FrontWidth = "-NAN"; },
     Kind::InvalidOperation, [] { return Head({}); }},
    // ... but in the masonry stage the operation itself is invalid, so no NaN
    // reaches the line of brick sizes.
    {"nan_brick_length", [](TControlValues& c) { c.Edit_BrickLong = "+NAN"; },
     Kind::InvalidOperation, [] { return Take(test::DefaultReport(), 5); }},
    {"nan_brick_weight_after_a_sound_count", [](TControlValues& c) { c.Edit_BrickWeight = "-NAN"; },
     Kind::InvalidOperation, [] { return Take(test::DefaultReport(), 5); }},
    // The first error met still wins: the brick count's zero divisor comes
    // before the weight is used.
    {"zero_divisor_before_a_nan_operand",
     [](TControlValues& c) {
         c.Edit_BrickLong = "0";
         c.Edit_BrickHeight = "0";
         c.Edit_BrickWeight = "+NAN";
     },
     Kind::DivisionByZero, [] { return Take(test::DefaultReport(), 5); }},
    {"own_sizes_left_at_zero",
     [](TControlValues& c) {
         c.ComboBox_Brick = 0;
         c.Edit_BrickLong = "0";
         c.Edit_BrickWidth = "0";
         c.Edit_BrickHeight = "0";
     },
     Kind::DivisionByZero, [] { return Take(test::DefaultReport(), 5); }},
    {"building_of_zero_size",
     [](TControlValues& c) {
         // The area block is written with zeros, unlike the default lines, and the masonry stage
         // then fails before its first line.
         c.Edit_b = "0";
         c.Edit_a = "0";
     },
     Kind::InvalidOperation,
     [] {
         return Lines{"Периметр ограждающих конструкций: 0 м", "Площадь стен: 0 м2", "",
                      "Общая площадь стен: 0 м2", ""};
     }},
    {"mesh_without_item", [](TControlValues& c) { c.ComboBox_Masonrymesh = -1; },
     Kind::DivisionByZero, [] { return Take(test::DefaultReport(), 5); }},
    {"masonry_overflow_keeps_the_whole_area_block",
     [](TControlValues& c) {
         // The area block of the openings example is 3 + 4 + 4 + 4 + 2 = 17 lines, and all of them
         // stay.
         test::SetOpeningsExample(c);
         c.Edit_BrickPrice = "1e308";
     },
     Kind::Overflow, [] { return Take(test::OpeningsExampleReport(), 17); }},
    {"brick_count_line_rounding",
     [](TControlValues& c) {
         // The perimeter is 2 x 4.5e14 = 9e14 and the wall area 9e14 x 100 = 9E16; the masonry
         // lines up to the blank are written, then the brick count cannot be rounded.
         c.Edit_b = "4.5e14";
         c.Edit_a = "0";
         c.Edit_h = "100";
         c.ComboBox_WallThickness = 4;
     },
     Kind::InvalidOperation,
     [] {
         return Lines{"Периметр ограждающих конструкций: 900000000000000 м",
                      "Площадь стен: 9E16 м2",
                      "",
                      "Общая площадь стен: 9E16 м2",
                      "",
                      "Размер кирпича: 0.25х0.12х0.065 м",
                      "Толщина стен: 2.5 кирп.",
                      "Толщина раствора в кладке: 0.01 м",
                      ""};
     }},
    {"brick_cost_line_rounding", [](TControlValues& c) { c.Edit_BrickPrice = "1e17"; },
     Kind::InvalidOperation, [] { return Take(test::DefaultReport(), 14); }},
};

class ReportErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReportErrors, LeaveTheLinesBeforeTheError) {
    const ErrorCase& c = GetParam();
    TControlValues controls = Controls(c.set);
    // The previous lines are passed in so that each case can tell a pane left alone from one that
    // was cleared.
    const auto out = Calculate(controls, Previous());
    EXPECT_EQ(out.error, c.kind);
    EXPECT_EQ(out.lines, c.expected());
    // The next calculation with valid inputs fills the pane anew.
    EXPECT_EQ(Calculate(Controls(), out.lines).lines, test::DefaultReport());
}

// The quantities an error leaves are those of the lines it leaves.
TEST_P(ReportErrors, LeaveTheQuantitiesOfTheLinesBeforeTheError) {
    const ErrorCase& c = GetParam();
    const TReportRecord record = Record(Controls(c.set), Previous());
    EXPECT_EQ(record.lines, c.expected());
    // A pane still holding the previous report has no quantities, and its labels have no keys, so
    // QuantitiesMismatch is not asked about it.
    if (record.lines != Previous()) {
        EXPECT_EQ(test::QuantitiesMismatch(record.lines, Seen(record)), "");
    }
    ExpectValuesOnTheirLines(record);
}

// A tiny perimeter under a large net area (a gable given by its total area)
// puts the whole mass on almost no footprint: only line 38 cannot be rounded.
TEST(ReportErrorsAtTheEnd, FoundationLoadRoundingLeavesEveryLineBeforeIt) {
    const TControlValues c = Controls([](TControlValues& c) {
        c.Edit_b = "1e-10";
        c.Edit_a = "0";
        c.CSpinEdit_FrontCount = "1";
        c.CheckBox_FrontS = true;
        c.Edit_FrontS = "1e10";
    });
    const auto out = Calculate(c, Previous());
    EXPECT_EQ(out.error, Kind::InvalidOperation);
    // The same report with the load set to a value that can be rounded.
    const TBrickInput in = ReadBrickInput(c);
    TBrickEstimate e;
    e.Perimeter = ComputePerimeter(in);
    TReportLines full;
    BuildAreaBlock(in, e, full);
    ComputeMasonry(in, e);
    // Confirms that the load is the value that cannot be rounded.
    EXPECT_GT(e.FoundationLoad, 1e16);
    e.FoundationLoad = 0;
    BuildMasonryBlock(in, e, full);
    // The area block here is 3 lines, the gable total and a blank, then the net area and a blank,
    // 7 in all; with the 22 masonry lines that makes 29, and the load is at index 27.
    ASSERT_EQ(full.lines.size(), 29u);
    EXPECT_EQ(full.lines[27], "Нагрузка на фундамент от стен: 0 кг/см2");
    // The failed run keeps every line before the load and nothing in its place.
    EXPECT_EQ(out.lines, Take(full.lines, 27));
    EXPECT_EQ(out.lines[3], "Общая площадь фронтонов: 10000000000 м2");
}

// Each case becomes its own test named after ErrorCase::name, which uses only letters, digits and
// underscores as googletest test names need.
INSTANTIATE_TEST_SUITE_P(Table, ReportErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brickcalc
