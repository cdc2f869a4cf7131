/*
 * Wraps a nlohmann document in a value that has one more state, empty, for no value at all, kept
 * apart from JSON null. Lookups that miss return an empty value, so a chain of them needs no
 * checks in between. TryParse uses the quick reader first and nlohmann's parser only when that
 * refuses. Conversions to numbers and booleans parse the result of Text, so the string "12" and
 * the number 12 convert alike. Lookups hand out copies; Set, Add and Remove change the value
 * itself.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/json/FastJson.h"

namespace engine {

namespace {

// The result points into the bytes of s and lasts no longer than they do; a text of blanks only
// gives an empty view.
std::string_view TrimBlanks(std::string_view s) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// A leading '+' is accepted as decimal texts allow it; from_chars does not.
bool StripPlus(std::string_view& s) {
    if (s.empty() || s.front() != '+') return true;
    s.remove_prefix(1);
    // `+5` is left as `5`, while a bare `+` and `++5` are refused. Without the test for a minus,
    // `+-5` would pass as -5.
    return !s.empty() && s.front() != '-' && s.front() != '+';
}

// Blanks around it and one plus aside, the whole text must be a number of type T: for a 32-bit
// integer `12` passes, while `12abc`, `1.5` and the overflowing `3000000000` give nullopt.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    if (s.empty() || !StripPlus(s)) return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops without an error at the first character it cannot use, so only the end
    // position shows leftovers.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads `inf` and `nan` too, so without this the "Infinity" and "NaN" texts of
        // FormatDouble would convert to numbers.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Decimal text of a double: the shortest digits that read back to the same value, plain notation for
// magnitudes from 1e-5 up to 1e15 (so whole numbers read as integers) and exponent notation outside.
std::string FormatDouble(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    const double a = std::fabs(d);
    // Zero is named because it lies below 1e-5 and would come out as `0e+00`. 2.0 gives `2` and
    // 1e15 gives `1e+15`.
    const auto format = (a == 0.0 || (a >= 1e-5 && a < 1e15)) ? std::chars_format::fixed : std::chars_format::scientific;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d, format);
    return std::string(buffer, result.ptr);
}


}  // namespace

// Counts brackets outside strings without recursion and does not check that they match, which is
// the parser's job. With a limit of 2, `[[1]]` passes and `[[[` fails at its third bracket.
bool JsonValue::NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that the quote in `\"` does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

JsonValue::JsonValue(std::nullptr_t) : json_(nullptr), empty_(false) {}
JsonValue::JsonValue(bool value) : json_(value), empty_(false) {}
JsonValue::JsonValue(double value) : json_(value), empty_(false) {}
// A null pointer becomes an empty JSON string, since a std::string cannot be built from null; the
// result is neither JSON null nor the empty value.
JsonValue::JsonValue(const char* text) : json_(text ? std::string(text) : std::string()), empty_(false) {}
JsonValue::JsonValue(std::string_view text) : json_(std::string(text)), empty_(false) {}
JsonValue::JsonValue(std::string text) : json_(std::move(text)), empty_(false) {}

// Stores the double that the float's shortest decimal text reads as. Plain widening would turn
// 0.1f into 0.10000000149011612 and print it so; this way it stays 0.1.
JsonValue::JsonValue(float value) : empty_(false) {
    if (!std::isfinite(value)) {
        json_ = static_cast<double>(value);
        return;
    }
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, widened);
    json_ = widened;
}

// Taken by value, so a temporary is moved in and an element of another document is copied. A
// discarded document becomes the empty value.
JsonValue JsonValue::FromRaw(Ordered json) {
    JsonValue v;
    if (json.is_discarded()) return v;
    v.json_ = std::move(json);
    v.empty_ = false;
    return v;
}

JsonValue JsonValue::Object() { return FromRaw(Ordered::object()); }
JsonValue JsonValue::Array() { return FromRaw(Ordered::array()); }

std::optional<JsonValue> JsonValue::TryParse(std::string_view text, std::string* error) {
    if (Ordered doc; ReadJsonFast(text, doc, MaxParseDepth)) return FromRaw(std::move(doc));
    // Refused by the quick reader: too deep, or nlohmann's parser says why.
    if (!NestingWithin(text, MaxParseDepth)) {
        if (error) *error = "JSON nesting deeper than " + std::to_string(MaxParseDepth) + " levels";
        return std::nullopt;
    }
    // nlohmann's parser sets no depth bound of its own, so without the test above it would accept
    // the deep text just refused. Its exceptions stop here and become the error text.
    try {
        return FromRaw(Ordered::parse(text.data(), text.data() + text.size()));
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

// Drops the reason for a failure: malformed text gives the empty value, the text `null` a JSON
// null.
JsonValue JsonValue::Parse(std::string_view text) { return TryParse(text).value_or(JsonValue()); }

JsonType JsonValue::Type() const {
    if (empty_) return JsonType::None;
    switch (json_.type()) {
        case Ordered::value_t::null: return JsonType::Null;
        case Ordered::value_t::boolean: return JsonType::Boolean;
        case Ordered::value_t::number_integer:
        case Ordered::value_t::number_unsigned: return JsonType::Int;
        case Ordered::value_t::number_float: return JsonType::Float;
        case Ordered::value_t::string: return JsonType::String;
        case Ordered::value_t::array: return JsonType::Array;
        case Ordered::value_t::object: return JsonType::Object;
        default: return JsonType::None;
    }
}

// Scalars count 0, strings included; size() alone would answer 1 for them.
int JsonValue::Count() const {
    if (IsObject() || IsArray()) return static_cast<int>(json_.size());
    return 0;
}

bool JsonValue::ContainsKey(std::string_view key) const {
    return IsObject() && json_.find(std::string(key)) != json_.end();
}

// The member is copied with everything below it. The const result makes calling Set on it a
// compile error, where the change would be lost with the copy.
const JsonValue JsonValue::operator[](std::string_view key) const {
    if (!IsObject()) return {};
    const auto it = json_.find(std::string(key));
    if (it == json_.end()) return {};
    return FromRaw(*it);
}

const JsonValue JsonValue::operator[](int index) const {
    if (!IsArray() || index < 0 || static_cast<std::size_t>(index) >= json_.size()) return {};
    return FromRaw(json_[static_cast<std::size_t>(index)]);
}

std::vector<std::string> JsonValue::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) return keys;
    keys.reserve(json_.size());
    for (const auto& item : json_.items()) keys.push_back(item.key());
    return keys;
}

// For an object these are the member values without their names, in the order in which Keys lists
// the names.
std::vector<JsonValue> JsonValue::Elements() const {
    std::vector<JsonValue> elements;
    if (!IsObject() && !IsArray()) return elements;
    elements.reserve(json_.size());
    for (const auto& element : json_) elements.push_back(FromRaw(element));
    return elements;
}

std::string JsonValue::Text() const {
    if (empty_) return {};
    switch (json_.type()) {
        case Ordered::value_t::boolean: return json_.get<bool>() ? "True" : "False";
        case Ordered::value_t::number_integer: return std::to_string(json_.get<std::int64_t>());
        // Read as signed, a value above 9223372036854775807 would come out negative.
        case Ordered::value_t::number_unsigned: return std::to_string(json_.get<std::uint64_t>());
        case Ordered::value_t::number_float: return FormatDouble(json_.get<double>());
        case Ordered::value_t::string: return json_.get_ref<const std::string&>();
        case Ordered::value_t::object: return std::string(ObjectText);
        case Ordered::value_t::array: return std::string(ArrayText);
        default: return {};
    }
}

std::string JsonValue::ToJson() const {
    if (empty_) return {};
    // Gives one line with non-ASCII characters kept as they are. Invalid UTF-8 in a string is
    // replaced, where the default handler would throw.
    return json_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Going through Text shapes the results of these four: 3.0 prints as `3` and converts to an
// integer, 3.5 gives nullopt instead of being cut, and so does 1e15, whose text has an exponent. A
// boolean is never a number.
std::optional<std::int32_t> JsonValue::ToInt() const { return ParseNumber<std::int32_t>(Text()); }
std::optional<std::int64_t> JsonValue::ToLong() const { return ParseNumber<std::int64_t>(Text()); }
std::optional<float> JsonValue::ToFloat() const { return ParseNumber<float>(Text()); }
std::optional<double> JsonValue::ToDouble() const { return ParseNumber<double>(Text()); }

std::optional<bool> JsonValue::ToBool() const {
    const std::string text = Text();
    const std::string_view s = TrimBlanks(text);
    // Only a is folded, so b must be passed in lower case.
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase(s, "true")) return true;
    if (equalsIgnoringCase(s, "false")) return false;
    return std::nullopt;
}

// An empty or null value first turns into an object, so one can be built from nothing; on any
// other non-object the call changes nothing.
JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
    if (empty_ || json_.is_null()) {
        json_ = Ordered::object();
        empty_ = false;
    }
    if (!json_.is_object()) return *this;
    // The empty value has no JSON form and is stored as null, so the key exists afterwards.
    json_[std::string(key)] = value.empty_ ? Ordered(nullptr) : std::move(value.json_);
    return *this;
}

// Starts an array from an empty or null value in the same way, and leaves objects and scalars
// unchanged.
JsonValue& JsonValue::Add(JsonValue value) {
    if (empty_ || json_.is_null()) {
        json_ = Ordered::array();
        empty_ = false;
    }
    if (!json_.is_array()) return *this;
    json_.push_back(value.empty_ ? Ordered(nullptr) : std::move(value.json_));
    return *this;
}

// True only if the key was there. Unlike Set, this never turns an empty or null value into an
// object.
bool JsonValue::Remove(std::string_view key) {
    if (!IsObject()) return false;
    return json_.erase(std::string(key)) > 0;
}

}  // namespace engine
