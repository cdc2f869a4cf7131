/*
 * Turns text into integers, floating-point numbers, decimals, booleans, dates and identifiers, and
 * writes decimals and identifiers back as text. The TryParse methods return true only when the
 * whole text fits the expected form, and otherwise leave a zero or default result. Most of them
 * delegate to helpers that move a position through the text and refuse leftovers. Surrounding
 * white space is trimmed for everything except dates, which must match their pattern exactly.
 * Dates are stored as ticks of 100 nanoseconds counted from 0001-01-01, and the calendar fields
 * are computed from that count on demand.
 */
#include "foundation/StringConversion.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Accepts ASCII digits only, whatever the locale, so subtracting '0' from an accepted character
// gives 0 to 9.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds ASCII letters only; other bytes, such as parts of UTF-8 characters, pass through
// unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The length check comes first, so the loop can index both texts with one counter.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Sign and digits of an integer text; magnitude limited to maxMagnitude.
bool ParseInteger(std::string_view input, uint64_t maxPositive, uint64_t maxNegative, bool& negative,
                  uint64_t& magnitude) {
    std::string_view s = StringConversion::Trim(input);
    negative = false;
    magnitude = 0;
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    // Rejects empty text and a sign with nothing after it.
    if (i == s.size()) return false;
    // Negative numbers get their own limit because a two's complement type reaches one further
    // below zero than above it.
    uint64_t limit = negative ? maxNegative : maxPositive;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        uint64_t d = static_cast<uint64_t>(s[i] - '0');
        // Tests for overflow before multiplying, so magnitude never exceeds the limit. With limit
        // 2147483647 and magnitude 214748364, a next digit 7 gives (limit - 7) / 10 = 214748364
        // and passes, while 8 gives 214748363 and fails.
        if (magnitude > (limit - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    return true;
}

// Checks the float form and copies it without a leading '+', for from_chars.
bool FloatForm(std::string_view input, std::string& clean, bool& special, double& specialValue) {
    // The form is checked by hand because from_chars alone would also take spellings such as
    // "inf", which are refused here.
    std::string_view s = StringConversion::Trim(input);
    special = false;
    clean.clear();
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    // The special words are compared with the sign already removed, so "-Infinity" and "+infinity"
    // both match.
    std::string_view rest = s.substr(i);
    if (EqualsIgnoreCase(rest, "Infinity")) {
        special = true;
        specialValue = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // i is 0 only when no sign was read, so "NaN" is accepted and "-NaN" is not.
    if (i == 0 && EqualsIgnoreCase(rest, "NaN")) {
        special = true;
        specialValue = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (negative) clean.push_back('-');
    bool digits = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        clean.push_back(s[i]);
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        clean.push_back('.');
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            clean.push_back(s[i]);
            digits = true;
        }
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, while "." and
    // "e5" fail.
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean.push_back('e');
        ++i;
        // A plus sign in the exponent is dropped like the leading one, because from_chars does not
        // accept it there in every position a sign may take; "1E+5" is copied as "1e5".
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
            if (s[i] == '-') clean.push_back('-');
            ++i;
        }
        bool expDigits = false;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            clean.push_back(s[i]);
            expDigits = true;
        }
        // An exponent mark must be followed by digits, so "1e" and "1e-" fail.
        if (!expDigits) return false;
    }
    return i == s.size();
}

// For a value out of the type's range: infinity when the text's magnitude is large, else zero.
template <class T>
T OutOfRange(const std::string& clean) {
    // from_chars reports too large and too small with the same error code. Reading the text again
    // in the wider type tells them apart: for a float, "1e50" becomes infinity and "1e-60" becomes
    // zero.
    long double v = 0;
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    bool negative = !clean.empty() && clean[0] == '-';
    if (r.ec == std::errc()) return static_cast<T>(v);
    // Even long double overflowed or underflowed: decide by the exponent's sign.
    size_t e = clean.find('e');
    // The copied text has no plus signs, so the one character after 'e' is enough to tell a
    // negative exponent from a positive one.
    bool bigExponent = e != std::string::npos && clean[e + 1] != '-';
    T inf = std::numeric_limits<T>::infinity();
    return bigExponent ? (negative ? -inf : inf) : (negative ? -T(0) : T(0));
}

template <class T>
bool ParseFloating(std::string_view input, T& result) {
    // Set first, so every failing return below leaves zero in the result.
    result = 0;
    std::string clean;
    bool special = false;
    double specialValue = 0;
    if (!FloatForm(input, clean, special, specialValue)) return false;
    if (special) {
        result = static_cast<T>(specialValue);
        return true;
    }
    T v = 0;
    // The text has already passed FloatForm. A range error still counts as a successful parse and
    // yields infinity or zero, while any other error or an unread rest fails.
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        v = OutOfRange<T>(clean);
    else if (r.ec != std::errc() || r.ptr != clean.data() + clean.size())
        return false;
    result = v;
    return true;
}

// ---- dates ----

constexpr int64_t kTicksPerSecond = 10000000;
// 864,000,000,000 ticks, which needs 64 bits.
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;

// Counts days from 1970-01-01, which is day 0. The year is taken to start in March, so a leap day
// falls at its end and month lengths follow one formula. For 1970-01-01 the shifted year is 1969,
// era is 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. It splits the count into 400-year eras of 146097 days, then into
// year, day of year and month. For z = 0 it finds doe 135080, yoe 369, doy 306 and mp 10, which is
// day 1 of month 1; the final step adds one to the year for January and February, giving 1970.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// The day number of 0001-01-01, which is -719162. Subtracting it makes that date day 0, and
// therefore tick 0.
const int64_t kEpochDays = DaysFromCivil(1, 1, 1);

// 2000 and 2024 are leap years, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, as it indexes the table; ParseExact checks the month before it calls this.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// The position in each table carries the meaning: a month is its index plus one, and a weekday is
// its index with Sunday as 0, as DateTime::DayOfWeek counts.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDaysShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The invariant culture's standard one-letter patterns.
std::string_view StandardPattern(std::string_view f) {
    // Only one-letter formats are treated as standard patterns; longer ones are returned
    // unchanged. An unlisted letter gives an empty view, which ParseExact takes as failure, and so
    // does an empty format.
    if (f.size() != 1) return f;
    switch (f[0]) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'M': case 'm': return "MMMM dd";
        case 'Y': case 'y': return "yyyy MMMM";
        default: return {};
    }
}

// A cursor over the input. Digits may have moved the position when it fails, so a failed field
// ends the whole parse instead of being retried.
struct DateParser {
    std::string_view in;
    size_t pos = 0;

    // A field too long for an int fails rather than wrapping into a plausible value.
    bool Digits(int minCount, int maxCount, int& value) {
        value = 0;
        int n = 0;
        while (n < maxCount && pos < in.size() && IsDigit(in[pos])) {
            const int digit = in[pos] - '0';
            // Tested before the multiplication, so value never passes the int limit.
            if (value > (std::numeric_limits<int>::max() - digit) / 10) return false;
            value = value * 10 + digit;
            ++pos;
            ++n;
        }
        return n >= minCount;
    }
    bool Literal(char c) {
        if (pos < in.size() && in[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Index of the longest name matching at the position (case-insensitive), or -1.
    int Name(const char* const* names, int count) {
        // Strictly longer matches replace the best one, so among names of equal length the first
        // would stay.
        int best = -1;
        size_t bestLen = 0;
        for (int i = 0; i < count; ++i) {
            std::string_view n(names[i]);
            if (n.size() > bestLen && pos + n.size() <= in.size() && EqualsIgnoreCase(in.substr(pos, n.size()), n)) {
                best = i;
                bestLen = n.size();
            }
        }
        if (best >= 0) pos += bestLen;
        return best;
    }
};

// Walks the pattern from left to right. Each run of a field letter reads one field from the input,
// quoted or other characters must match literally, and range checks wait until the end, when all
// fields are known. The result keeps its default value unless everything passes.
bool ParseExact(std::string_view input, std::string_view pattern, DateTime& result) {
    result = DateTime{};
    std::string_view f = StandardPattern(pattern);
    if (f.empty()) return false;
    DateParser p{input};
    // -1 marks a field the pattern did not supply. Parsed digits are never negative, so the mark
    // cannot be confused with input. Hour, minute and second simply start at 0.
    int year = -1, month = -1, day = -1, hour = 0, hour12 = -1, minute = 0, second = 0, dayOfWeek = -1;
    int64_t fraction = 0;
    int ampm = -1;  // 0 AM, 1 PM
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        // The run length selects the form of a field: "M" reads one or two digits, "MM" exactly
        // two, "MMM" a short month name and four or more the full name.
        size_t run = 1;
        while (i + run < f.size() && f[i + run] == c) ++run;
        switch (c) {
            case 'y': {
                int v;
                if (run <= 2) {
                    // "y" takes one or two digits, "yy" exactly two: 00-49 are 2000s, 50-99 1900s.
                    if (!p.Digits(static_cast<int>(run), 2, v)) return false;
                    v += v < 50 ? 2000 : 1900;
                } else if (!p.Digits(static_cast<int>(run), static_cast<int>(run), v)) {
                    return false;
                }
                year = v;
                i += run;
                continue;
            }
            case 'M': {
                if (run <= 2) {
                    if (!p.Digits(static_cast<int>(run), 2, month)) return false;
                } else {
                    int m = run == 3 ? p.Name(kMonthsShort, 12) : p.Name(kMonths, 12);
                    if (m < 0) return false;
                    month = m + 1;
                }
                i += run;
                continue;
            }
            case 'd': {
                if (run <= 2) {
                    if (!p.Digits(static_cast<int>(run), 2, day)) return false;
                } else {
                    // The weekday is only remembered here, since the date may not be complete yet;
                    // it is compared at the end.
                    dayOfWeek = run == 3 ? p.Name(kDaysShort, 7) : p.Name(kDays, 7);
                    if (dayOfWeek < 0) return false;
                }
                i += run;
                continue;
            }
            case 'h':
            case 'H':
            case 'm':
            case 's': {
                // The four time letters share this branch. One letter takes one or two digits, two
                // letters take exactly two.
                if (run > 2) return false;
                int v;
                if (!p.Digits(static_cast<int>(run), 2, v)) return false;
                if (c == 'h') hour12 = v;
                if (c == 'H') hour = v;
                if (c == 'm') minute = v;
                if (c == 's') second = v;
                i += run;
                continue;
            }
            case 'f':
            case 'F': {
                // Seven digits are the finest step a tick can hold.
                if (run > 7) return false;
                int64_t v = 0;
                int n = 0;
                while (n < static_cast<int>(run) && p.pos < input.size() && IsDigit(input[p.pos])) {
                    v = v * 10 + (input[p.pos] - '0');
                    ++p.pos;
                    ++n;
                }
                // 'f' demands as many digits as it has letters, while 'F' accepts fewer, even
                // none.
                if (c == 'f' && n != static_cast<int>(run)) return false;
                // Scales the digits up to ticks: "123" read by "fff" becomes 1230000, which is
                // 0.123 seconds.
                for (int k = n; k < 7; ++k) v *= 10;
                fraction = v;
                i += run;
                continue;
            }
            case 't': {
                // "t" reads only the first letter, A or P; "tt" needs the M as well. Case does not
                // matter.
                if (run > 2) return false;
                if (p.pos >= input.size()) return false;
                char a = Lower(input[p.pos]);
                if (a != 'a' && a != 'p') return false;
                ++p.pos;
                if (run == 2 && !(p.pos < input.size() && Lower(input[p.pos]) == 'm')) return false;
                if (run == 2) ++p.pos;
                ampm = a == 'p' ? 1 : 0;
                i += run;
                continue;
            }
            case 'z':
            case 'K':
            case 'g':
                return false;  // offsets and eras are not read here
            case '\'':
            case '"': {
                // The text up to the matching quote must appear in the input as it stands. A quote
                // that is never closed makes the pattern fail.
                size_t end = f.find(c, i + 1);
                if (end == std::string_view::npos) return false;
                for (size_t k = i + 1; k < end; ++k)
                    if (!p.Literal(f[k])) return false;
                i = end + 1;
                continue;
            }
            // A backslash makes the next pattern character literal, even if it is a field letter.
            case '\\':
                if (i + 1 >= f.size() || !p.Literal(f[i + 1])) return false;
                i += 2;
                continue;
            // The percent sign reads nothing. It lets a single letter serve as a field: "d" alone
            // is the standard short date, but "%d" is just the day.
            case '%':
                ++i;
                continue;
            default:
                if (!p.Literal(c)) return false;
                ++i;
                continue;
        }
    }
    // Input left over after the pattern is a failure, trailing spaces included.
    if (p.pos != input.size()) return false;
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) return false;
        // The remainder turns 12 into 0 before the afternoon offset is added: 12 AM gives 0, 12 PM
        // gives 12 and 3 PM gives 15. Without a designator the hour counts as morning.
        hour = hour12 % 12 + (ampm == 1 ? 12 : 0);
    } else if (ampm >= 0) {
        if (hour > 23 || (ampm == 0 && hour >= 12) || (ampm == 1 && hour < 12 && hour != 0)) return false;
    }
    // Missing date parts become 1, so a pattern with only a time gives that time on 0001-01-01.
    if (year < 0) year = 1;
    if (month < 0) month = 1;
    if (day < 0) day = 1;
    // The order matters: the day is compared with DaysInMonth only after the month is known to be
    // valid. February 29 passes in 2024 and fails in 2023.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    if (hour > 23 || minute > 59 || second > 59) return false;
    DateTime d = DateTime::FromParts(year, month, day, hour, minute, second, static_cast<int>(fraction));
    // A weekday in the text must agree with the date: 0001-01-01 is accepted with Monday and
    // refused with any other name.
    if (dayOfWeek >= 0 && d.DayOfWeek() != dayOfWeek) return false;
    result = d;
    return true;
}

// ---- identifiers ----

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Appends one nibble per digit and advances pos. On failure the nibbles read so far stay in the
// vector, so callers drop it.
bool HexRun(std::string_view s, size_t& pos, size_t count, std::vector<uint8_t>& nibbles) {
    for (size_t k = 0; k < count; ++k, ++pos) {
        if (pos >= s.size()) return false;
        int v = HexValue(s[pos]);
        if (v < 0) return false;
        nibbles.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

// Joins nibbles in pairs with the high half first, so "1f" becomes the byte 31. The bytes keep the
// order of the text.
bool GuidFromNibbles(const std::vector<uint8_t>& n, Guid& g) {
    if (n.size() != 32) return false;
    for (size_t k = 0; k < 16; ++k) g.bytes[k] = static_cast<uint8_t>(n[2 * k] << 4 | n[2 * k + 1]);
    return true;
}

bool ParseHyphenated(std::string_view s, Guid& g) {
    // 32 digits and 4 hyphens. With the length fixed, reading s[pos] after any of the first four
    // groups stays inside the text.
    if (s.size() != 36) return false;
    std::vector<uint8_t> n;
    size_t pos = 0;
    const size_t groups[] = {8, 4, 4, 4, 12};
    for (size_t k = 0; k < 5; ++k) {
        if (!HexRun(s, pos, groups[k], n)) return false;
        if (k < 4) {
            if (s[pos] != '-') return false;
            ++pos;
        }
    }
    return GuidFromNibbles(n, g);
}

// One "0x" field of 1 to maxDigits hexadecimal digits, left-padded to maxDigits nibbles.
bool HexField(std::string_view s, size_t& pos, size_t maxDigits, std::vector<uint8_t>& nibbles) {
    if (pos + 2 > s.size() || s[pos] != '0' || Lower(s[pos + 1]) != 'x') return false;
    pos += 2;
    size_t start = pos;
    while (pos < s.size() && HexValue(s[pos]) >= 0) ++pos;
    size_t count = pos - start;
    if (count == 0 || count > maxDigits) return false;
    // With maxDigits 4, "0x1F" yields the nibbles 0, 0, 1, 15.
    for (size_t k = count; k < maxDigits; ++k) nibbles.push_back(0);
    for (size_t k = start; k < pos; ++k) nibbles.push_back(static_cast<uint8_t>(HexValue(s[k])));
    return true;
}

// Reads the form with one field of up to 8 digits, two of up to 4 and an inner group of eight
// fields of up to 2. After padding that makes 8 + 4 + 4 + 16 = 32 nibbles. Spaces between the
// fields are not accepted.
bool ParseHexFields(std::string_view s, Guid& g) {
    std::vector<uint8_t> n;
    size_t pos = 0;
    auto lit = [&](char c) {
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    if (!lit('{') || !HexField(s, pos, 8, n) || !lit(',') || !HexField(s, pos, 4, n) || !lit(',') ||
        !HexField(s, pos, 4, n) || !lit(',') || !lit('{'))
        return false;
    for (int k = 0; k < 8; ++k) {
        if (!HexField(s, pos, 2, n)) return false;
        if (k < 7 && !lit(',')) return false;
    }
    if (!lit('}') || !lit('}') || pos != s.size()) return false;
    return GuidFromNibbles(n, g);
}

}  // namespace

// ---- Decimal ----

double Decimal::ToDouble() const {
    // The value is the mantissa divided by ten once per scale place: mantissa 150 with scale 2
    // gives 1.5.
    double v = static_cast<double>(mantissa);
    for (int i = 0; i < scale; ++i) v /= 10.0;
    return negative ? -v : v;
}

std::string Decimal::ToString() const {
    std::string digits;
    unsigned __int128 m = mantissa;
    // The loop body runs at least once, so a zero mantissa still yields the digit "0".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    while (static_cast<int>(digits.size()) <= scale) digits.insert(digits.begin(), '0');
    // The digits were padded until there were more of them than scale places, so one always stands
    // before the point: mantissa 5 with scale 2 becomes "005" and then "0.05". Trailing zeros are
    // kept, and a negative zero is written without its sign.
    if (scale > 0) digits.insert(digits.end() - scale, '.');
    return (negative && mantissa != 0 ? "-" : "") + digits;
}

bool operator==(const Decimal& a, const Decimal& b) {
    // Zeros are equal whatever their sign or scale, so this test comes before the sign comparison.
    if (a.mantissa == 0 && b.mantissa == 0) return true;
    if (a.negative != b.negative) return false;
    // Equal values may differ in scale (1.50 and 1.5): compare without trailing zeros.
    Decimal x = a, y = b;
    // Works on copies and removes only zeros behind the point, so no value changes: mantissa 150
    // with scale 2 becomes 15 with scale 1.
    auto reduce = [](Decimal& d) {
        while (d.scale > 0 && d.mantissa % 10 == 0) {
            d.mantissa /= 10;
            --d.scale;
        }
    };
    reduce(x);
    reduce(y);
    return x.mantissa == y.mantissa && x.scale == y.scale;
}

// ---- DateTime ----

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int fractionTicks) {
    // Does no range checks; the caller must pass a real date and time, as ParseExact does after
    // its own checks.
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays;
    DateTime d;
    // The hour is widened first so that the whole sum is computed in 64 bits. One hour after the
    // start of 0001-01-01 is 36,000,000,000 ticks.
    d.ticks = days * kTicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond +
              fractionTicks;
    return d;
}

// Year, Month and Day each drop the time of day by dividing by the ticks of a day, then repeat the
// full calendar conversion and keep one part of it.
int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay + kEpochDays, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay + kEpochDays, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay + kEpochDays, y, m, d);
    return d;
}
int DateTime::Hour() const { return static_cast<int>(ticks % kTicksPerDay / (3600 * kTicksPerSecond)); }
// A day is a whole number of hours, so the remainder by one hour is enough and the date need not
// be removed first. Second and Millisecond use the same idea with smaller units.
int DateTime::Minute() const { return static_cast<int>(ticks % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>(ticks % (60 * kTicksPerSecond) / kTicksPerSecond); }
int DateTime::Millisecond() const { return static_cast<int>(ticks % kTicksPerSecond / 10000); }
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks / kTicksPerDay + 1) % 7); }

// ---- Guid ----

std::string Guid::ToString() const {
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (size_t k = 0; k < 16; ++k) {
        // Hyphens go before bytes 4, 6, 8 and 10, which gives groups of 8, 4, 4, 4 and 12 digits,
        // a form TryParseGuid reads back to the same bytes.
        if (k == 4 || k == 6 || k == 8 || k == 10) s.push_back('-');
        s.push_back(hex[bytes[k] >> 4]);
        s.push_back(hex[bytes[k] & 15]);
    }
    return s;
}

// ---- StringConversion ----

std::string_view StringConversion::Trim(std::string_view s) {
    // The result is a view into the caller's text and lives no longer than that text does. Text of
    // white space alone gives an empty view.
    size_t b = 0, e = s.size();
    while (b < e && IsWhite(s[b])) ++b;
    while (e > b && IsWhite(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool StringConversion::TryParseInt(std::string_view input, int32_t& result) {
    result = 0;
    bool negative;
    uint64_t m;
    if (!ParseInteger(input, 2147483647ull, 2147483648ull, negative, m)) return false;
    // The negation is done in 64 bits because 2147483648, the magnitude of the smallest int, does
    // not fit in 32 signed bits.
    result = negative ? static_cast<int32_t>(-static_cast<int64_t>(m)) : static_cast<int32_t>(m);
    return true;
}

bool StringConversion::TryParseLong(std::string_view input, int64_t& result) {
    result = 0;
    bool negative;
    uint64_t m;
    if (!ParseInteger(input, 9223372036854775807ull, 9223372036854775808ull, negative, m)) return false;
    // Subtracts while still unsigned, so the magnitude of the smallest value, 9223372036854775808,
    // wraps to the right bit pattern without signed overflow.
    result = negative ? static_cast<int64_t>(0 - m) : static_cast<int64_t>(m);
    return true;
}

bool StringConversion::TryParseFloat(std::string_view input, float& result) { return ParseFloating(input, result); }

bool StringConversion::TryParseDouble(std::string_view input, double& result) { return ParseFloating(input, result); }

bool StringConversion::TryParseDecimal(std::string_view input, Decimal& result) {
    result = Decimal{};
    std::string_view s = Trim(input);
    // The mantissa is limited to 96 bits, at most 79228162514264337593543950335. Ten times that
    // plus a digit still fits in 128 bits, so the products below cannot wrap before they are
    // compared.
    const unsigned __int128 kMax = (static_cast<unsigned __int128>(1) << 96) - 1;
    size_t i = 0;
    bool leadingSign = false, negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        leadingSign = true;
        negative = s[i] == '-';
        ++i;
    }
    Decimal d;
    bool digits = false, full = false, roundUp = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (IsDigit(c)) {
            digits = true;
            unsigned __int128 next = d.mantissa * 10 + static_cast<unsigned>(c - '0');
            if (next > kMax) return false;  // the whole part does not fit
            // Commas after the first digit are skipped without checking the grouping: "1,234"
            // gives 1234 and "1,2,3" gives 123. A comma before any digit, or after the point,
            // makes the text fail.
            d.mantissa = next;
        } else if (c == ',' && digits) {
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            digits = true;
            // Once the mantissa is full, later digits are still consumed so that the text can be
            // read to its end, but they change neither the value nor the rounding.
            if (full) continue;
            unsigned __int128 next = d.mantissa * 10 + static_cast<unsigned>(s[i] - '0');
            if (next > kMax || d.scale == 28) {
                // Further fraction digits are dropped, rounding half away from zero on the first of them.
                full = true;
                roundUp = s[i] >= '5';
                continue;
            }
            d.mantissa = next;
            ++d.scale;
        }
    }
    if (!digits) return false;
    if (roundUp) {
        // Rounding up could push the mantissa past its limit. At the limit one fraction place is
        // given up instead, and with no fraction place left the number does not fit.
        if (d.mantissa < kMax) {
            ++d.mantissa;
        } else if (d.scale > 0) {
            // The largest magnitude ends in 5, so one place less it rounds up as well.
            d.mantissa = kMax / 10 + 1;
            --d.scale;
        } else {
            return false;  // beyond the decimal's range
        }
    }
    // A sign may also follow the number, so "12-" gives -12, but "-12-" is refused.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (leadingSign) return false;
        negative = s[i] == '-';
        ++i;
    }
    if (i != s.size()) return false;
    // The result is assigned only now, so each failing return above leaves it at its default.
    d.negative = negative;
    result = d;
    return true;
}

bool StringConversion::TryParseBool(std::string_view input, bool& result) {
    result = false;
    std::string_view s = Trim(input);
    if (EqualsIgnoreCase(s, "True")) {
        result = true;
        return true;
    }
    // For "False" the parse succeeds and the result stays false, so callers must look at the
    // return value to tell it from a failure. Numbers such as "1" or "0" are not accepted.
    return EqualsIgnoreCase(s, "False");
}

bool StringConversion::TryParseDateTime(std::string_view input, std::string_view format, DateTime& result) {
    return ParseExact(input, format, result);
}

bool StringConversion::TryParseDateTime(std::string_view input, const std::vector<std::string>& formats,
                                        DateTime& result) {
    // The formats are tried in order and the first match wins. With "dd/MM/yyyy" ahead of
    // "MM/dd/yyyy", the text "03/04/2024" is read as 3 April.
    for (const std::string& f : formats)
        if (ParseExact(input, f, result)) return true;
    result = DateTime{};
    return false;
}

bool StringConversion::TryParseGuid(std::string_view input, Guid& result) {
    result = Guid{};
    std::string_view s = Trim(input);
    Guid g;
    bool ok = false;
    // The length chooses the form: 32 plain digits, 36 with hyphens, 38 with hyphens inside braces
    // or parentheses. The form with "0x" fields has at least 47 characters, so it cannot be
    // mistaken for one of these.
    if (s.size() == 32) {
        std::vector<uint8_t> n;
        size_t pos = 0;
        ok = HexRun(s, pos, 32, n) && GuidFromNibbles(n, g);
    } else if (s.size() == 36) {
        ok = ParseHyphenated(s, g);
    } else if (s.size() == 38 && ((s.front() == '{' && s.back() == '}') || (s.front() == '(' && s.back() == ')'))) {
        ok = ParseHyphenated(s.substr(1, 36), g);
    } else if (!s.empty() && s.front() == '{') {
        ok = ParseHexFields(s, g);
    }
    // g may be partly filled after a failure, so it is copied to the result only on success.
    if (ok) result = g;
    return ok;
}
