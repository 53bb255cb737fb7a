// Entry point of the engine test programs. It sets the C library's locale
// from the environment, as Qt does at start-up, so that a run under a
// decimal-comma locale proves that no regional setting reaches a digit.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "tests/engine/test_support.h"

namespace {
bool g_expectDecimalComma = false;
}

bool brickcalc::test::ExpectDecimalComma() {
    return g_expectDecimalComma;
}

// Only meaningful in the run started with --expect-decimal-comma: if the
// locale were not really active, that run would prove nothing.
TEST(LocaleRun, CLibraryReallyUsesTheDecimalComma) {
    if (!g_expectDecimalComma) {
        GTEST_SKIP() << "plain run";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 2.5);
    EXPECT_STREQ(buf, "2,5");
    EXPECT_EQ(std::strtod("2,5", nullptr), 2.5);
}

int main(int argc, char** argv) {
    // --ru-locale=DIR runs the cases under the Russian locale compiled into DIR,
    // as the environment of a Russian desktop would set it, and expects its
    // decimal comma. It is an argument rather than an environment, so that
    // every case of the run can be its own test.
    constexpr std::string_view kRuLocale = "--ru-locale=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.substr(0, kRuLocale.size()) == kRuLocale) {
            const std::string dir(arg.substr(kRuLocale.size()));
            setenv("LOCPATH", dir.c_str(), 1);
            setenv("LC_ALL", "ru_RU.UTF-8", 1);
            setenv("LANG", "ru_RU.UTF-8", 1);
            g_expectDecimalComma = true;
        } else if (arg == "--expect-decimal-comma") {
            g_expectDecimalComma = true;
        }
    }
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
