#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Kinds of JSON value. `None` is the "empty value": what a missing key or an out-of-range index answers.
// It holds no entries and its JSON text is the empty string; stored inside a container it becomes null.
enum class JsonType { None, Null, Boolean, Int, Float, String, Array, Object };

// A JSON document or any value inside one, held by value, over nlohmann's insertion-ordered JSON.
// Objects keep their keys in insertion order, both when parsed and when written.
// Nothing here throws: failed lookups answer the empty value and failed reads answer no value.
class JsonValue {
public:
    using Ordered = nlohmann::ordered_json;

    // Placeholders given as the text form of containers; no configuration switch matches them.
    static constexpr std::string_view ObjectText = "JSON object";
    static constexpr std::string_view ArrayText = "JSON array";
    // Deeper documents are refused by the parser so that writing and copying them stays within the stack.
    static constexpr int MaxParseDepth = 256;
    // Whether the bracket nesting of a JSON text (outside strings) stays within `limit` levels; it stops
    // reading as soon as it does not, so a deep text is refused before any parser sees it.
    static bool NestingWithin(std::string_view text, int limit);

    JsonValue() = default;  // the empty value
    JsonValue(std::nullptr_t);
    JsonValue(bool value);
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
                 !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
    JsonValue(T value) : json_(value), empty_(false) {}
    // A float keeps its shortest single-precision decimal: 0.8f is held (and written) as 0.8, not 0.800000011920929.
    JsonValue(float value);
    JsonValue(double value);
    JsonValue(const char* text);
    JsonValue(std::string_view text);
    JsonValue(std::string text);
    static JsonValue FromRaw(Ordered json);

    static JsonValue Object();
    static JsonValue Array();

    // Parses a whole text. On failure answers no value and, when asked, the reason.
    static std::optional<JsonValue> TryParse(std::string_view text, std::string* error = nullptr);
    // Parses a whole text; answers the empty value when the text is not JSON.
    static JsonValue Parse(std::string_view text);

    JsonType Type() const;
    bool IsEmpty() const { return empty_; }
    bool IsNull() const { return !empty_ && json_.is_null(); }
    bool IsBoolean() const { return !empty_ && json_.is_boolean(); }
    bool IsInt() const { return !empty_ && json_.is_number_integer(); }
    bool IsFloat() const { return !empty_ && json_.is_number_float(); }
    bool IsNumber() const { return !empty_ && json_.is_number(); }
    bool IsString() const { return !empty_ && json_.is_string(); }
    bool IsArray() const { return !empty_ && json_.is_array(); }
    bool IsObject() const { return !empty_ && json_.is_object(); }

    // Entries of an object or elements of an array; 0 for anything else.
    int Count() const;
    bool ContainsKey(std::string_view key) const;
    // The value under a key (empty when absent or when this is no object). A copy: build with Set.
    const JsonValue operator[](std::string_view key) const;
    const JsonValue operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    const JsonValue operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    // The element at a position (empty when out of range or when this is no array).
    const JsonValue operator[](int index) const;
    // An object's keys in order.
    std::vector<std::string> Keys() const;
    // An array's elements, or an object's values, in order.
    std::vector<JsonValue> Elements() const;

    // The text form: a string as it is, a number in decimal (60.0 gives "60", 2.5 gives "2.5"),
    // a boolean "True"/"False", null and the empty value "", an object or an array a placeholder.
    std::string Text() const;
    // Compact JSON. The empty value gives "". Invalid UTF-8 in strings is written as U+FFFD.
    // Floats always show a fraction or an exponent (1.0f gives 1.0, -1 gives -1.0); integers never do.
    std::string ToJson() const;

    // Typed reads of the text form, so a number and a text of digits read alike ("15" and 15 give 15).
    // Surrounding blanks are ignored; anything else that does not read as the type gives no value.
    std::optional<std::int32_t> ToInt() const;
    std::optional<std::int64_t> ToLong() const;
    std::optional<float> ToFloat() const;
    std::optional<double> ToDouble() const;
    // "true"/"false" in any letter case; a JSON boolean reads the same way.
    std::optional<bool> ToBool() const;
    std::int32_t ToInt(std::int32_t fallback) const { return ToInt().value_or(fallback); }
    std::int64_t ToLong(std::int64_t fallback) const { return ToLong().value_or(fallback); }
    float ToFloat(float fallback) const { return ToFloat().value_or(fallback); }
    double ToDouble(double fallback) const { return ToDouble().value_or(fallback); }
    bool ToBool(bool fallback) const { return ToBool().value_or(fallback); }

    // Adds or replaces a key (a replaced key keeps its place). Null and the empty value become an object
    // first; on any other kind this does nothing. Answers this value, for chaining.
    JsonValue& Set(std::string_view key, JsonValue value);
    // Appends an element. Null and the empty value become an array first; on any other kind this does nothing.
    JsonValue& Add(JsonValue value);
    // Removes a key; answers whether it was there.
    bool Remove(std::string_view key);

    // The underlying document (null for the empty value).
    const Ordered& Raw() const { return json_; }

    friend bool operator==(const JsonValue& a, const JsonValue& b) {
        return a.empty_ == b.empty_ && a.json_ == b.json_;
    }

private:
    Ordered json_;
    bool empty_ = true;
};

}  // namespace engine
