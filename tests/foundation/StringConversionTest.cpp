/*
 * Pins down which texts StringConversion accepts and what it stores for integers, floats,
 * decimals, booleans, dates and GUIDs. Each parser returns whether it succeeded and writes its
 * value through a reference; where the tests look at the output after a failure, they find the
 * type's zero value and not what was there before. Integer and float cases run as parameter tables
 * through one test body, while the other types use local tables or plain sequences of checks. The
 * tests are independent, apart from one that changes the process-wide locale and puts it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "foundation/StringConversion.h"

namespace {

// In a row that fails, value has to be 0, since the output is compared after failures as well.
struct IntCase {
    const char* input;
    bool ok;
    int32_t value;
};

class ParseInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseInt, ReadsDecimalIntegersOrGivesZero) {
    const IntCase& c = GetParam();
    int32_t v = 99;  // a caller's preset never survives
    EXPECT_EQ(StringConversion::TryParseInt(c.input, v), c.ok) << c.input;
    EXPECT_EQ(v, c.value) << c.input;
}

// White space is skipped around the number but not inside it, and group commas, a decimal point or
// a hex prefix make the parse fail. 2147483647 is the largest 32-bit value, so one more fails,
// while -2147483648 still fits because the negative side reaches one further.
INSTANTIATE_TEST_SUITE_P(Table, ParseInt,
                         ::testing::Values(IntCase{" -7 ", true, -7}, IntCase{"+12", true, 12},
                                           IntCase{"\t42\r\n", true, 42}, IntCase{"2147483647", true, 2147483647},
                                           IntCase{"-2147483648", true, INT32_MIN}, IntCase{"1,000", false, 0},
                                           IntCase{"2147483648", false, 0}, IntCase{"", false, 0},
                                           IntCase{"-", false, 0}, IntCase{"1.0", false, 0},
                                           IntCase{"abc", false, 0}, IntCase{"1 2", false, 0},
                                           IntCase{"0x10", false, 0}));

TEST(ParseLong, ReadsTheWholeRangeAndRejectsOverflow) {
    int64_t v;
    EXPECT_TRUE(StringConversion::TryParseLong("-9223372036854775808", v));
    EXPECT_EQ(v, INT64_MIN);
    EXPECT_TRUE(StringConversion::TryParseLong(" 9223372036854775807 ", v));
    EXPECT_EQ(v, INT64_MAX);
    // One more than INT64_MAX. A wrapping sum would turn it into INT64_MIN; the parser has to fail
    // and store 0.
    EXPECT_FALSE(StringConversion::TryParseLong("9223372036854775808", v));
    EXPECT_EQ(v, 0);
}

struct FloatCase {
    const char* input;
    bool ok;
    float value;
};

class ParseFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ParseFloat, ReadsTheInvariantFloatForm) {
    const FloatCase& c = GetParam();
    float v = 7;
    EXPECT_EQ(StringConversion::TryParseFloat(c.input, v), c.ok) << c.input;
    // Compared exactly, so the parser must give the same nearest float as the compiler does for
    // the literal, for example for 2.55, which has no exact binary form.
    EXPECT_EQ(v, c.value) << c.input;
}

// Digits on one side of the point are enough, as in "+.25" and "3.", but a lone point fails, and
// so does an exponent without digits. A comma is refused both as a decimal point and as a group
// mark.
INSTANTIATE_TEST_SUITE_P(Table, ParseFloat,
                         ::testing::Values(FloatCase{"2.55", true, 2.55f}, FloatCase{"1e3", true, 1000.0f},
                                           FloatCase{" -0.5 ", true, -0.5f}, FloatCase{"+.25", true, 0.25f},
                                           FloatCase{"3.", true, 3.0f}, FloatCase{"1.5E-2", true, 0.015f},
                                           FloatCase{"2,55", false, 0}, FloatCase{"1,000.5", false, 0},
                                           FloatCase{"1e", false, 0}, FloatCase{".", false, 0},
                                           FloatCase{"", false, 0}, FloatCase{"0x1p3", false, 0}));

TEST(ParseFloat, IgnoresTheProcessLocale) {
    // A locale with a comma decimal point, if the machine has one; the parse must not notice either way.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    float v;
    EXPECT_TRUE(StringConversion::TryParseFloat("2.55", v));
    EXPECT_EQ(v, 2.55f);
    EXPECT_FALSE(StringConversion::TryParseFloat("2,55", v));
    // The checks above are EXPECT and not ASSERT, so this line is reached even when one fails and
    // later tests don't inherit the changed locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ParseFloat, ReadsTheInvariantSymbolsAndOverflow) {
    float v;
    EXPECT_TRUE(StringConversion::TryParseFloat("-Infinity", v));
    EXPECT_TRUE(std::isinf(v) && v < 0);
    EXPECT_TRUE(StringConversion::TryParseFloat("NaN", v));
    EXPECT_TRUE(std::isnan(v));
    // The largest float is about 3.4e38. Unlike an integer that is too large, a float out of range
    // succeeds and gives infinity.
    EXPECT_TRUE(StringConversion::TryParseFloat("1e39", v));
    EXPECT_TRUE(std::isinf(v));
    // Out of range without an exponent: the digits' magnitude decides.
    EXPECT_TRUE(StringConversion::TryParseFloat("-1" + std::string(39, '0'), v));
    EXPECT_TRUE(std::isinf(v) && v < 0);
    double d;
    EXPECT_TRUE(StringConversion::TryParseDouble("0.1", d));
    EXPECT_EQ(d, 0.1);
}

TEST(ParseDecimal, TakesGroupsAndATrailingSign) {
    Decimal d;
    // The group comma is dropped and the trailing minus moves to the front, so "1,234.5-" prints
    // as "-1234.5".
    ASSERT_TRUE(StringConversion::TryParseDecimal("1,234.5-", d));
    EXPECT_EQ(d.ToString(), "-1234.5");
    EXPECT_DOUBLE_EQ(d.ToDouble(), -1234.5);
    ASSERT_TRUE(StringConversion::TryParseDecimal(" +0.50 ", d));
    // The number of places written is part of the value's form: "0.50" keeps its two places and
    // does not shrink to "0.5".
    EXPECT_EQ(d.ToString(), "0.50");
    // A sign may stand before or after the digits, but not both. The failure also clears d, which
    // still held 0.50 from the parse before.
    EXPECT_FALSE(StringConversion::TryParseDecimal("-1-", d));
    EXPECT_EQ(d.ToString(), "0");
    EXPECT_FALSE(StringConversion::TryParseDecimal("1e3", d));
    EXPECT_FALSE(StringConversion::TryParseDecimal(",5", d));
    // 2^96 does not fit.
    EXPECT_FALSE(StringConversion::TryParseDecimal("79228162514264337593543950336", d));
    // 2^96 - 1, the largest magnitude that 96 bits can hold, must still be accepted.
    EXPECT_TRUE(StringConversion::TryParseDecimal("79228162514264337593543950335", d));
}

TEST(ParseDecimal, EqualValuesMayDifferInScale) {
    auto parse = [](const char* text) {
        Decimal d;
        // An ASSERT can't be used in this lambda, because it returns from the function without a
        // value and the lambda has to return a Decimal.
        EXPECT_TRUE(StringConversion::TryParseDecimal(text, d)) << text;
        return d;
    };
    // 1.50 is 150 with two places and 1.5 is 15 with one, so equality has to compare values and
    // not the stored parts. A zero equals another zero whatever its sign or scale.
    EXPECT_TRUE(parse("1.50") == parse("1.5"));
    EXPECT_TRUE(parse("-0.0") == parse("0"));
    EXPECT_FALSE(parse("1.5") == parse("2.5"));
    EXPECT_FALSE(parse("1.5") == parse("-1.5"));
    EXPECT_FALSE(parse("10") == parse("1"));
}

// At the edge of the 96-bit magnitude, rounding the first dropped digit may need one place less; a value that
// does not fit even with no places fails.
TEST(ParseDecimal, RoundsAtTheEdgeOfItsRangeWithinIt) {
    // The limit is 79228162514264337593543950335. With .5 behind it, rounding up passes the limit
    // with no place left to give up, so the parse fails; .4 rounds down and fits.
    // 7922816251426433759354395033.55 with one place would round up past the limit, so that place
    // goes too and the result ends in 034. With .54 the one place stays. The last two rows have 29
    // places, one more than the most allowed, so their last digit is rounded into the 28th.
    struct Case {
        const char* input;
        const char* value;  // nullptr: fails
    } cases[] = {
        {"79228162514264337593543950335.5", nullptr},
        {"79228162514264337593543950335.4", "79228162514264337593543950335"},
        {"-79228162514264337593543950335.9", nullptr},
        {"7922816251426433759354395033.55", "7922816251426433759354395034"},
        {"7922816251426433759354395033.54", "7922816251426433759354395033.5"},
        {"7922816251426433759354395033.50", "7922816251426433759354395033.5"},
        {"0.00000000000000000000000000005", "0.0000000000000000000000000001"},
        {"0.00000000000000000000000000004", "0.0000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Decimal d;
        const bool ok = StringConversion::TryParseDecimal(c.input, d);
        EXPECT_EQ(ok, c.value != nullptr);
        // The scale is checked on failing rows too, so d has to hold a valid value even when
        // nothing was parsed.
        EXPECT_GE(d.scale, 0);
        EXPECT_LE(d.scale, 28);
        EXPECT_EQ(d.ToString(), c.value ? c.value : "0");
    }
}

TEST(ParseBool, ReadsTrueAndFalseInAnyCase) {
    bool b = true;
    EXPECT_TRUE(StringConversion::TryParseBool("  TRUE  ", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(StringConversion::TryParseBool("false", b));
    EXPECT_FALSE(b);
    // Preset to true, so that finding false after the failed parse proves the output was cleared.
    b = true;
    EXPECT_FALSE(StringConversion::TryParseBool("1", b));
    EXPECT_FALSE(b);
}

TEST(ParseDateTime, MatchesThePatternExactly) {
    DateTime d;
    ASSERT_TRUE(StringConversion::TryParseDateTime("2024-01-31", "yyyy-MM-dd", d));
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 1);
    EXPECT_EQ(d.Day(), 31);
    // Unlike the number parsers, an exact date pattern does not skip a leading space. The failure
    // also resets the ticks left by the successful parse above.
    EXPECT_FALSE(StringConversion::TryParseDateTime(" 2024-01-31", "yyyy-MM-dd", d));
    EXPECT_EQ(d.ticks, 0);
    EXPECT_FALSE(StringConversion::TryParseDateTime("2023-02-29", "yyyy-MM-dd", d));
    // The hour field reads 07 and PM moves it to 19. The weekday is checked against the date: 31
    // January 2024 was a Wednesday, so the same text with "Thu" fails below.
    ASSERT_TRUE(StringConversion::TryParseDateTime("Wed, 31 Jan 2024 07:05:09 PM", "ddd, dd MMM yyyy hh:mm:ss tt", d));
    EXPECT_EQ(d.Hour(), 19);
    EXPECT_EQ(d.Minute(), 5);
    EXPECT_EQ(d.Second(), 9);
    EXPECT_FALSE(StringConversion::TryParseDateTime("Thu, 31 Jan 2024 07:05:09 PM", "ddd, dd MMM yyyy hh:mm:ss tt", d));
    // A pattern of just "s" is the standard sortable form with date and time, not a field for the
    // seconds.
    ASSERT_TRUE(StringConversion::TryParseDateTime("2024-01-31T10:20:30", "s", d));
    EXPECT_EQ(d, DateTime::FromParts(2024, 1, 31, 10, 20, 30));
    ASSERT_TRUE(StringConversion::TryParseDateTime("10:20:30.125", "HH:mm:ss.fff", d));
    EXPECT_EQ(d.Millisecond(), 125);
    // A backslash takes the next pattern character literally; a pattern ending in one matches nothing.
    ASSERT_TRUE(StringConversion::TryParseDateTime("10h20", "HH\\hmm", d));
    EXPECT_EQ(d.Hour(), 10);
    EXPECT_EQ(d.Minute(), 20);
    EXPECT_FALSE(StringConversion::TryParseDateTime("10:20", "HH:mm\\", d));
}

// "yy" takes exactly two digits, "y" one or two; a field too long for any value fails instead of overflowing.
TEST(ParseDateTime, YearFieldsTakeTheirDigitsAndNeverOverflow) {
    // Two-digit years fall into different centuries: 04 gives 2004 and 99 gives 1999. 4294969320
    // is 2^32 + 2024, so a sum that wrapped at 32 bits would pass it off as 2024. Twenty nines do
    // not fit 64 bits either, while leading zeros do no harm.
    struct Case {
        const char* input;
        const char* pattern;
        int year;  // 0: fails
    } cases[] = {
        {"4-01-31", "yy-MM-dd", 0},          {"04-01-31", "yy-MM-dd", 2004},     {"4-01-31", "y-MM-dd", 2004},
        {"04-01-31", "y-MM-dd", 2004},       {"99-01-31", "yy-MM-dd", 1999},     {"4294969320", "yyyyyyyyyy", 0},
        {"0000002024", "yyyyyyyyyy", 2024},  {"99999999999999999999", "yyyyyyyyyyyyyyyyyyyy", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " as " + c.pattern);
        DateTime d;
        EXPECT_EQ(StringConversion::TryParseDateTime(c.input, c.pattern, d), c.year != 0);
        // Zero ticks is what a failure leaves, so it is mapped to the table's 0 instead of being
        // asked for a year.
        EXPECT_EQ(d.ticks == 0 ? 0 : d.Year(), c.year);
    }
}

// Only days of the calendar and hours of the clock parse: February 29 in leap years alone, a 12-hour field 1 to
// 12, AM or PM agreeing with a 24-hour field; quoted text is matched as it stands, letters of fields included.
TEST(ParseDateTime, TakesOnlyRealDaysAndHours) {
    // A pattern without a date gives day 1, which leaves day 0 free to mark a failing row. 12:30
    // AM is half past midnight, so its hour is 0. In the last row the quotes keep the h from being
    // read as an hour field.
    struct Case {
        const char* input;
        const char* pattern;
        int day;  // 0: fails
        int hour;
    } cases[] = {
        {"2024-02-29", "yyyy-MM-dd", 29, 0}, {"2024-02-30", "yyyy-MM-dd", 0, 0},
        {"00:30", "hh:mm", 0, 0},            {"12:30 AM", "hh:mm tt", 1, 0},
        {"13:00 AM", "HH:mm tt", 0, 0},      {"13:00 PM", "HH:mm tt", 1, 13},
        {"at 10:20", "'at 'HH:mm", 1, 10},   {"10h20", "HH'h'mm", 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " as " + c.pattern);
        DateTime d;
        ASSERT_EQ(StringConversion::TryParseDateTime(c.input, c.pattern, d), c.day != 0);
        if (c.day == 0) continue;
        EXPECT_EQ(d.Day(), c.day);
        EXPECT_EQ(d.Hour(), c.hour);
    }
}

TEST(ParseDateTime, TriesEachPatternInOrder) {
    DateTime d;
    // The first pattern fails at the third character, where it wants a year digit and finds a
    // slash; the second then reads day, month and year.
    EXPECT_TRUE(StringConversion::TryParseDateTime("31/01/2024", std::vector<std::string>{"yyyy-MM-dd", "dd/MM/yyyy"}, d));
    EXPECT_EQ(d, DateTime::FromParts(2024, 1, 31));
    // With no patterns nothing can match, and d loses the date that the call above stored.
    EXPECT_FALSE(StringConversion::TryParseDateTime("31/01/2024", std::vector<std::string>{}, d));
    EXPECT_EQ(d.ticks, 0);
}

TEST(ParseGuid, ReadsEveryStandardForm) {
    const std::string expected = "0f8fad5b-d9cb-469f-a165-70867728950e";
    for (const char* text :
         {"0f8fad5bd9cb469fa16570867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E",
          "{0f8fad5b-d9cb-469f-a165-70867728950e}", "(0f8fad5b-d9cb-469f-a165-70867728950e)",
          " {0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}} "}) {
        // Upper case, missing hyphens, braces, parentheses and the grouped hex form with spaces
        // around it must all give the same lower-case hyphenated text.
        Guid g;
        ASSERT_TRUE(StringConversion::TryParseGuid(text, g)) << text;
        EXPECT_EQ(g.ToString(), expected) << text;
    }
    Guid g;
    // The closing bracket has to match the opening one. In the next text the last group has 11
    // digits where 12 are needed.
    EXPECT_FALSE(StringConversion::TryParseGuid("{0f8fad5b-d9cb-469f-a165-70867728950e)", g));
    EXPECT_FALSE(StringConversion::TryParseGuid("0f8fad5b-d9cb-469f-a165-70867728950", g));
    EXPECT_EQ(g.ToString(), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
