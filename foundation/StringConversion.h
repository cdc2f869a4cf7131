#pragma once
// Text to numbers, dates and identifiers in the invariant culture: '.' decimal point, ',' group separator,
// '-' and '+' signs, whatever the phone's language. A failed parse writes the type's zero into the result.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A fixed-point decimal number as the platform's 128-bit decimal: a 96-bit magnitude, a scale of 0 to 28
// decimal places and a sign.
struct Decimal {
    unsigned __int128 mantissa = 0;  // below 2^96
    int scale = 0;
    bool negative = false;

    double ToDouble() const;
    std::string ToString() const;  // invariant text, e.g. "-1234.5"
    friend bool operator==(const Decimal& a, const Decimal& b);
};

// A date and time as 100-nanosecond ticks since 0001-01-01 00:00:00 (zero ticks is the minimum date).
struct DateTime {
    int64_t ticks = 0;

    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int fractionTicks = 0);
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 Sunday ... 6 Saturday
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
};

// A 128-bit identifier, kept in the order of its text form.
struct Guid {
    std::array<uint8_t, 16> bytes{};
    std::string ToString() const;  // "00000000-0000-0000-0000-000000000000" form, lower case
    friend bool operator==(const Guid& a, const Guid& b) { return a.bytes == b.bytes; }
};

class StringConversion {
public:
    // Decimal digits with an optional leading sign, surrounding white space allowed; out of range fails.
    static bool TryParseInt(std::string_view input, int32_t& result);
    static bool TryParseLong(std::string_view input, int64_t& result);
    // Optional leading sign, digits with an optional '.' fraction, optional exponent; no group separators.
    // The invariant symbols "Infinity", "-Infinity" and "NaN" are read too.
    static bool TryParseFloat(std::string_view input, float& result);
    static bool TryParseDouble(std::string_view input, double& result);
    // Optional leading or trailing sign, ',' group separators, optional '.' fraction; no exponent.
    static bool TryParseDecimal(std::string_view input, Decimal& result);
    // "True" or "False" in any letter case.
    static bool TryParseBool(std::string_view input, bool& result);
    // Exactly the given custom pattern (yyyy, MM, dd, HH, mm, ss, fff, tt, quoted literals...), no white space.
    static bool TryParseDateTime(std::string_view input, std::string_view format, DateTime& result);
    // The first pattern that matches exactly; the minimum date when none does (an empty list included).
    static bool TryParseDateTime(std::string_view input, const std::vector<std::string>& formats,
                                 DateTime& result);
    // The standard text forms: 32 digits, 8-4-4-4-12 with hyphens, the same in braces or parentheses,
    // and the hexadecimal-fields form {0x...,0x...,0x...,{0x..,...}}.
    static bool TryParseGuid(std::string_view input, Guid& result);

    // White space as the platform's number parser sees it.
    static bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view Trim(std::string_view s);
};
