/*
 * Checks the functions that turn text into numbers and back. A parser must use up the whole text
 * or answer nullopt, and a formatter must give a short text whose form does not depend on the
 * process locale. Most tests walk a table of cases; one fixture puts a decimal-comma locale in
 * force, and the last test sends random floats through FormatFloat and ParseFloat. The locale
 * belongs to the whole process, so that fixture has to restore it before another test runs.
 */
#include "engine/text/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include <unistd.h>

namespace engine {
namespace {

TEST(Numbers, ParseIntAcceptsSignedDecimalsOnly) {
    const std::pair<std::string, std::int32_t> accepted[] = {
        {"315", 315},
        {"-1234", -1234},
        {"+60", 60},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"00000000000000000000042", 42},
    };
    for (const auto& [text, value] : accepted) {
        SCOPED_TRACE("\"" + text + "\"");
        // Leading zeros do not count towards overflow: the long text ending in 42 has more digits
        // than the largest value and still parses.
        EXPECT_EQ(ParseInt(text), value);
    }
}

TEST(Numbers, ParseIntRejectsJunkBlanksAndOverflow) {
    const std::string rejected[] = {
        "abc", "12a", "123456x9", "2147483648", "-2147483649", "99999999999999999999", "",
        " 5", "5 ", "\t5", "5\n", "+", "-", "+-5", "--5", "++5", "1,000", "1 000", "1.0", "1e3",
        "0x10", "\xD9\xA3",  // an Arabic-Indic digit three
        std::string("5\0", 2),
    };
    // 2147483648 is one past the largest value and is refused, not wrapped or clamped. The last
    // case has length 2, so its closing zero byte counts as junk after the digit.
    for (const std::string& text : rejected) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(ParseInt(text), std::nullopt);
    }
}

TEST(Numbers, ParseInt64CoversTheWholeRange) {
    EXPECT_EQ(ParseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseInt64("-9223372036854775809"), std::nullopt);
    EXPECT_EQ(ParseInt64("2147483648"), 2147483648LL);
}

TEST(Numbers, ParseFloatAcceptsPointDecimalsWithSignAndExponent) {
    const std::pair<std::string, float> accepted[] = {
        {"2.5", 2.5f},     {"-0.75", -0.75f}, {"+60", 60.f},   {"0", 0.f},
        {".5", 0.5f},      {"5.", 5.f},       {"1e3", 1000.f}, {"1E-2", 0.01f},
        {"-1234", -1234.f}, {"58.9", 58.9f},  {"3.4028235e38", 3.4028235e38f},
        {"0.1", 0.1f},
    };
    for (const auto& [text, value] : accepted) {
        SCOPED_TRACE("\"" + text + "\"");
        // Equality is exact, without tolerance: the parser must arrive at the same float as the
        // compiler does for the literal.
        EXPECT_EQ(ParseFloat(text), value);
    }
}

TEST(Numbers, ParseFloatRejectsJunkCommasBlanksAndNonFiniteValues) {
    const std::string rejected[] = {
        "", "2,5", " 2.5", "2.5 ", "abc", "2.5f", "inf", "-inf", "infinity", "nan", "+-1",
        "--1", "-+1", "1e50", "-1e50", "0x1p3", "1e", ".", "-.", "1.2.3", "1,000.5", "+", "e5",
    };
    // 1e50 is well-formed but lies beyond the largest float, about 3.4e38; it must be refused and
    // not become infinity. ParseDouble accepts the same text.
    for (const std::string& text : rejected) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(ParseFloat(text), std::nullopt);
    }
}

TEST(Numbers, ParseDoubleHasTheWiderRange) {
    EXPECT_EQ(ParseDouble("1e50"), 1e50);
    EXPECT_EQ(ParseDouble("-2.5"), -2.5);
    EXPECT_EQ(ParseDouble("0.1"), 0.1);
    // The largest double is about 1.8e308, so this overflows and gives nullopt.
    EXPECT_EQ(ParseDouble("1e400"), std::nullopt);
    EXPECT_EQ(ParseDouble("2,5"), std::nullopt);
    EXPECT_EQ(ParseDouble("nan"), std::nullopt);
}

// A locale whose decimal separator is ',' is the trap: the C library's strtod then reads "2.5"
// as 2. Uses an installed one, else compiles one into a temporary folder.
class DecimalCommaLocale : public testing::Test {
protected:
    void SetUp() override {
        // Systems spell locale names differently, so several are tried. The first that works stays
        // in force and ends the set-up with folder still empty, which tells TearDown that there is
        // nothing to remove.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
            if (TrySet(name)) return;
        folder = std::filesystem::temp_directory_path() / ("seekscape-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() +
                                    "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            // The old search path is copied before setenv replaces it, since the pointer from
            // getenv may not survive that call.
            const char* old = std::getenv("LOCPATH");
            previousLocPath = old ? std::optional<std::string>(old) : std::nullopt;
            ::setenv("LOCPATH", folder.c_str(), 1);
            if (TrySet("de_DE.UTF-8")) return;
        }
        // Skipping here keeps the test body from running, but TearDown still runs and removes the
        // folder.
        GTEST_SKIP() << "no decimal-comma locale available";
    }

    void TearDown() override {
        std::setlocale(LC_NUMERIC, "C");
        if (previousLocPath)
            ::setenv("LOCPATH", previousLocPath->c_str(), 1);
        else if (!folder.empty())
            ::unsetenv("LOCPATH");
        if (!folder.empty()) {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    }

    // Changes only the numeric category. An unknown name leaves the locale as it was; one that
    // exists but uses another separator is undone by going back to "C".
    static bool TrySet(const char* name) {
        if (!std::setlocale(LC_NUMERIC, name)) return false;
        if (std::strcmp(std::localeconv()->decimal_point, ",") == 0) return true;
        std::setlocale(LC_NUMERIC, "C");
        return false;
    }

    std::filesystem::path folder;
    std::optional<std::string> previousLocPath;
};

TEST_F(DecimalCommaLocale, NumbersStillUseThePoint) {
    // Stops the test if strtod still reads the point, since the checks below would then pass
    // without proving anything.
    ASSERT_EQ(std::strtod("2.5", nullptr), 2.0) << "the locale is not in force";
    EXPECT_EQ(ParseFloat("2.5"), 2.5f);
    EXPECT_EQ(ParseDouble("-0.75"), -0.75);
    EXPECT_EQ(ParseFloat("2,5"), std::nullopt);
    EXPECT_EQ(FormatFloat(2.5f), "2.5");
    EXPECT_EQ(FormatDouble(1234.5), "1234.5");
    EXPECT_EQ(ParseInt("1234"), 1234);
}

TEST(Numbers, FormatIntAndPadInt) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-42), "-42");
    // The smallest 64-bit value has no positive counterpart, so a formatter that simply negated it
    // would overflow.
    EXPECT_EQ(FormatInt(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");

    struct Case {
        std::int64_t value;
        int width;
        std::string text;
    };
    const Case cases[] = {
        {5, 2, "05"}, {59, 2, "59"}, {0, 2, "00"}, {125, 2, "125"}, {-5, 2, "-05"},
        {7, 0, "7"},  {7, -3, "7"},  {42, 5, "00042"},
        {std::numeric_limits<std::int64_t>::min(), 2, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
        // The width counts digits and not the sign, so -5 in width 2 is "-05". A longer number is
        // not cut, as 125 shows, and a width of zero or less adds nothing.
        EXPECT_EQ(PadInt(c.value, c.width), c.text);
    }
}

TEST(Numbers, FormatFloatGivesTheShortCSharpLikeForm) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, std::string> cases[] = {
        {58.f, "58"},
        {58.9f, "58.9"},
        {-58.9f, "-58.9"},
        {0.1f, "0.1"},
        {-3.5f, "-3.5"},
        {0.f, "0"},
        {-0.f, "0"},
        {100.f, "100"},
        {1.f / 3.f, "0.33333334"},
        {123.456f, "123.456"},
        {1234567.f, "1234567"},
        {16777216.f, "16777216"},
        {1e7f, "1E+07"},
        {-1.5e10f, "-1.5E+10"},
        {3.4028235e38f, "3.4028235E+38"},
        {0.0001f, "0.0001"},
        {-0.00015f, "-0.00015"},
        {0.00001f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::nanf(""), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        // Size alone does not decide the form: 16777216 needs all its eight digits and stays
        // plain, while the smaller 1e7 has one significant digit and becomes "1E+07". On the small
        // side 0.0001 is still plain and 0.00001 is "1E-05". Negative zero loses its sign.
        EXPECT_EQ(FormatFloat(value), text);
    }
}

TEST(Numbers, FormatDoubleSwitchesToExponentPastFifteenDigits) {
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(58.9), "58.9");
    EXPECT_EQ(FormatDouble(1e14), "100000000000000");
    // 1e14 takes 15 digits and stays plain; 1e15 would take 16 and switches to the exponent.
    EXPECT_EQ(FormatDouble(1e15), "1E+15");
    // The sum is not the double nearest to 0.3, so all 17 digits are needed for the text to read
    // back as the same value.
    EXPECT_EQ(FormatDouble(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(FormatDouble(1e-300), "1E-300");
}

// Whatever the value, the text reads back as exactly that value.
TEST(Numbers, FormattedFloatsReadBackExactly) {
    // The fixed seed gives the same patterns on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        float value;
        const std::uint32_t pattern = bits(random);
        // Random bits, not random values, reach every exponent, including the tiny denormal
        // numbers. Copying the bytes is the well-defined way to view them as a float.
        std::memcpy(&value, &pattern, sizeof value);
        // Infinities and NaN are left out because ParseFloat refuses their text.
        if (!std::isfinite(value)) continue;
        const std::string text = FormatFloat(value);
        const std::optional<float> back = ParseFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, value) << text;
    }
}

}  // namespace
}  // namespace engine
