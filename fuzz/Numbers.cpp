// The number and date parsers that read saved, configured and downloaded texts. The input's first line is a
// date pattern, the rest the text; every parser reads the text, and what each answers agrees with the others
// and reads back from its own text form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/StringConversion.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const std::string_view format = cut == std::string_view::npos ? std::string_view() : input.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? input : input.substr(cut + 1);

    int32_t i = -1;
    int64_t l = -1;
    const bool isInt = StringConversion::TryParseInt(text, i);
    const bool isLong = StringConversion::TryParseLong(text, l);
    // An int is a long that fits, and a failed parse writes 0.
    if (isInt) FUZZ_CHECK(isLong && l == i);
    if (isLong && l >= INT32_MIN && l <= INT32_MAX) FUZZ_CHECK(isInt);
    if (!isInt) FUZZ_CHECK(i == 0);
    if (!isLong) FUZZ_CHECK(l == 0);

    float f = -1;
    double d = -1;
    const bool isFloat = StringConversion::TryParseFloat(text, f);
    const bool isDouble = StringConversion::TryParseDouble(text, d);
    FUZZ_CHECK(isFloat == isDouble);
    if (isInt) FUZZ_CHECK(isDouble && d == static_cast<double>(i));

    Decimal m;
    if (StringConversion::TryParseDecimal(text, m)) {
        FUZZ_CHECK(m.scale >= 0 && m.scale <= 28);
        FUZZ_CHECK(m.mantissa < (static_cast<unsigned __int128>(1) << 96));
        Decimal back;
        FUZZ_CHECK(StringConversion::TryParseDecimal(m.ToString(), back));
        FUZZ_CHECK(back == m);
        (void)m.ToDouble();
    }

    bool b = false;
    if (StringConversion::TryParseBool(text, b)) {
        std::string_view t = StringConversion::Trim(text);
        FUZZ_CHECK(t.size() == (b ? 4u : 5u));
    }

    Guid g;
    if (StringConversion::TryParseGuid(text, g)) {
        Guid back;
        FUZZ_CHECK(StringConversion::TryParseGuid(g.ToString(), back));
        FUZZ_CHECK(back == g);
    }

    DateTime when;
    const std::vector<std::string> formats = {std::string(format), "yyyy-MM-dd HH:mm:ss"};
    for (bool one : {true, false}) {
        const bool parsed = one ? StringConversion::TryParseDateTime(text, format, when)
                                : StringConversion::TryParseDateTime(text, formats, when);
        if (!parsed) continue;
        FUZZ_CHECK(when.ticks >= 0);
        FUZZ_CHECK(when.Year() >= 1 && when.Year() <= 9999);
        FUZZ_CHECK(when.Month() >= 1 && when.Month() <= 12);
        FUZZ_CHECK(when.Day() >= 1 && when.Day() <= 31);
        FUZZ_CHECK(when == DateTime::FromParts(when.Year(), when.Month(), when.Day(), when.Hour(), when.Minute(),
                                               when.Second(), static_cast<int>(when.ticks % 10000000)));
    }
    return 0;
}
