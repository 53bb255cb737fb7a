// UTF-8 <-> UTF-16 of the record's keys and texts: valid text both ways, and
// the one replacement per bad unit that keeps a damaged text readable.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/version/row_name.h"
#include "version/utf16.h"

namespace brickcalc::test {
namespace {

// One row of the conversion tables: name only labels the row, and utf8 and utf16 hold the same
// text in each encoding. In the bad-input rows they hold the input and the expected output of the
// one direction tested.
struct ConversionCase {
    std::string name;
    std::string utf8;
    std::u16string utf16;
};

// GoogleTest calls this to show a parameter in failure messages. Printing only the name keeps rows
// with long or binary text readable.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr char16_t kReplacement = 0xFFFD;

// Valid text converts both ways to the same thing.
class ValidText : public ::testing::TestWithParam<ConversionCase> {};

// Each row is checked in both directions, so neither direction may add or drop anything, a
// byte-order mark or an embedded zero included.
TEST_P(ValidText, ConvertsBothWays) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
}

// The zero rows give explicit lengths because a literal would end at the zero. The 3000-character
// rows put the tested text after a long ASCII run, past the first piece of a conversion that works
// in pieces.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValidText,
    ::testing::Values(
        ConversionCase{"empty", "", u""}, ConversionCase{"ascii", "FileVersion", u"FileVersion"},
        ConversionCase{"cyrillic", "Кирпич", u"Кирпич"},
        ConversionCase{"beyond the basic plane", "\xF0\x9F\xA7\xB1", {0xD83E, 0xDDF1}},
        ConversionCase{"a zero inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        // No byte-order mark is added, and one in the text is a character.
        ConversionCase{"byte-order mark kept",
                       "\xEF\xBB\xBF"
                       "a",
                       u"\uFEFFa"},
        ConversionCase{"noncharacter kept", "\xEF\xBF\xBF", {0xFFFF}},
        ConversionCase{"longer than one pass", std::string(3000, 'x') + "Кирпич",
                       std::u16string(3000, u'x') + u"Кирпич"}),
    RowName<ConversionCase>);

// Bad UTF-8: one U+FFFD for every byte that starts no valid character.
class BadUtf8 : public ::testing::TestWithParam<ConversionCase> {};

// Replacement goes per byte, not per broken sequence: the three bytes of an encoded surrogate give
// three U+FFFD, a sequence cut at the end gives one for each byte left, and a lead byte before an
// ASCII letter loses only itself.
TEST_P(BadUtf8, EveryBadByteBecomesOneReplacement) {
    EXPECT_EQ(Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadUtf8,
    ::testing::Values(
        ConversionCase{"stray continuation byte", "a\x80z", {u'a', kReplacement, u'z'}},
        ConversionCase{"overlong zero", "\xC0\x80", {kReplacement, kReplacement}},
        ConversionCase{
            "encoded surrogate", "\xED\xA0\x80", {kReplacement, kReplacement, kReplacement}},
        ConversionCase{"above U+10FFFF",
                       "\xF4\x90\x80\x80",
                       {kReplacement, kReplacement, kReplacement, kReplacement}},
        ConversionCase{"cut at the end", "a\xE2\x82", {u'a', kReplacement, kReplacement}},
        ConversionCase{"lead byte before a letter", "\xE2z", {kReplacement, u'z'}},
        ConversionCase{"bytes that start nothing", "\xF8\xFF", {kReplacement, kReplacement}},
        ConversionCase{"bad byte after one pass",
                       std::string(3000, 'x') + "\xFF"
                                                "z",
                       std::u16string(3000, u'x') + kReplacement + u'z'}),
    RowName<ConversionCase>);

// Bad UTF-16: one "?" for every surrogate without its partner.
class BadUtf16 : public ::testing::TestWithParam<ConversionCase> {};

// Each lone surrogate becomes one ASCII "?", not U+FFFD. In "two highs, then a low" only the first
// high is lone; the second pairs with the low and gives one four-byte character.
TEST_P(BadUtf16, EveryUnpairedSurrogateBecomesAQuestionMark) {
    EXPECT_EQ(Utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadUtf16,
    ::testing::Values(ConversionCase{"lone high surrogate", "a?z", {u'a', 0xD800, u'z'}},
                      ConversionCase{"lone low surrogate", "?", {0xDC00}},
                      ConversionCase{"high surrogate at the end", "a?", {u'a', 0xDBFF}},
                      ConversionCase{"reversed pair", "??", {0xDC00, 0xD800}},
                      ConversionCase{
                          "two highs, then a low", "?\xF0\x90\x80\x80", {0xD800, 0xD800, 0xDC00}},
                      ConversionCase{"lone surrogate after one pass", std::string(3000, 'x') + "?z",
                                     std::u16string(3000, u'x') + char16_t(0xDFFF) + u'z'}),
    RowName<ConversionCase>);

}  // namespace
}  // namespace brickcalc::test
