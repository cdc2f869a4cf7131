#pragma once
// Plain records written to and read from JSON objects, keys in the order the record declares its fields.
//
// A record declares its fields once, with a member template that hands each field to a visitor:
//
//     struct Placement {
//         int32_t location = 0;
//         bool isTimeRefresh = false;
//         float scale = 1;
//         template <class V> void Fields(V& v) {
//             v("location", location);
//             v("isTimeRefresh", isTimeRefresh);
//             v("parent", nullptr);   // always written as null, ignored when read
//             v("scale", scale);
//         }
//     };
//
//     engine::ToJsonText(Placement{})   // {"location":0,"isTimeRefresh":false,"parent":null,"scale":1.0}
//
// Field kinds: bool, any integer type, float, double, std::string, JsonValue, records, std::vector and
// std::optional of those (an empty optional is null). Fields must only hand members to the visitor:
// writing calls Fields on a const record through a cast and relies on the writer never modifying.
//
// Reading is lenient the way the document model is: a number field takes a number or a text of digits,
// a bool field a boolean or "true"/"false" in any case, a text field any scalar's text form. A missing key
// or a null keeps the field's current value (a null empties an optional). A value that cannot be read
// fails the whole read, names the field, and leaves the record untouched.
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

namespace json_fields {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
JsonValue Encode(const T& value);
template <class T>
bool Decode(const JsonValue& json, T& out, const std::string& path, std::string& error);

class Writer {
public:
    template <class F>
    void operator()(std::string_view name, const F& field) {
        object_.Set(name, Encode(field));
    }
    JsonValue Take() { return std::move(object_); }

private:
    JsonValue object_ = JsonValue::Object();
};

class Reader {
public:
    Reader(const JsonValue& object, const std::string& path, std::string& error)
        : object_(object), path_(path), error_(error) {}

    template <class F>
    void operator()(std::string_view name, F& field) {
        if (failed_ || !object_.ContainsKey(name)) return;
        const std::string path = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
        if (!Decode(object_[name], field, path, error_)) failed_ = true;
    }
    // Fields written as a constant (such as a null placeholder) are not read back.
    template <class F>
    void operator()(std::string_view, const F&&) {}
    void operator()(std::string_view, std::nullptr_t) {}

    bool Failed() const { return failed_; }

private:
    const JsonValue& object_;
    const std::string& path_;
    std::string& error_;
    bool failed_ = false;
};

template <class T>
concept Record = requires(T& record, Writer& writer, Reader& reader) {
    record.Fields(writer);
    record.Fields(reader);
};

template <class T>
JsonValue Encode(const T& value) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return JsonValue(nullptr);
    } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                         std::is_convertible_v<const T&, std::string_view>) {
        return JsonValue(value);
    } else if constexpr (IsOptional<T>::value) {
        return value ? Encode(*value) : JsonValue(nullptr);
    } else if constexpr (IsVector<T>::value) {
        JsonValue array = JsonValue::Array();
        for (const auto& element : value) {
            const typename T::value_type copy = element;  // also turns vector<bool> proxies into bools
            array.Add(Encode(copy));
        }
        return array;
    } else if constexpr (Record<T>) {
        Writer writer;
        const_cast<T&>(value).Fields(writer);
        return writer.Take();
    } else {
        static_assert(sizeof(T) == 0, "field kind not supported by JsonFields");
    }
}

inline bool Fail(std::string& error, const std::string& path, std::string_view what) {
    error = (path.empty() ? std::string("record") : "field '" + path + "'") + ": " + std::string(what);
    return false;
}

template <class T>
bool Decode(const JsonValue& json, T& out, const std::string& path, std::string& error) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        out = json;
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (json.IsNull()) {
            out.reset();
            return true;
        }
        typename T::value_type value = out.value_or(typename T::value_type{});
        if (!Decode(json, value, path, error)) return false;
        out = std::move(value);
        return true;
    } else {
        if (json.IsNull() || json.IsEmpty()) return true;
        if constexpr (std::is_same_v<T, bool>) {
            const auto value = json.ToBool();
            if (!value) return Fail(error, path, "expected a boolean");
            out = *value;
        } else if constexpr (std::is_integral_v<T>) {
            const auto value = json.ToLong();
            if (!value || !std::in_range<T>(*value)) return Fail(error, path, "expected an integer in range");
            out = static_cast<T>(*value);
        } else if constexpr (std::is_same_v<T, float>) {
            const auto value = json.ToFloat();
            if (!value) return Fail(error, path, "expected a number");
            out = *value;
        } else if constexpr (std::is_floating_point_v<T>) {
            const auto value = json.ToDouble();
            if (!value) return Fail(error, path, "expected a number");
            out = static_cast<T>(*value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (json.IsObject() || json.IsArray()) return Fail(error, path, "expected a text");
            out = json.Text();
        } else if constexpr (IsVector<T>::value) {
            if (!json.IsArray()) return Fail(error, path, "expected an array");
            T values;
            values.reserve(static_cast<std::size_t>(json.Count()));
            for (int i = 0; i < json.Count(); ++i) {
                typename T::value_type value{};
                if (!Decode(json[i], value, path + "[" + std::to_string(i) + "]", error)) return false;
                values.push_back(std::move(value));
            }
            out = std::move(values);
        } else if constexpr (Record<T>) {
            if (!json.IsObject()) return Fail(error, path, "expected an object");
            Reader reader(json, path, error);
            out.Fields(reader);
            if (reader.Failed()) return false;
        } else {
            static_assert(sizeof(T) == 0, "field kind not supported by JsonFields");
        }
        return true;
    }
}

}  // namespace json_fields

// A record as a JSON object, keys in declaration order.
template <json_fields::Record T>
JsonValue ToJsonValue(const T& record) {
    return json_fields::Encode(record);
}

// A record as compact JSON text.
template <json_fields::Record T>
std::string ToJsonText(const T& record) {
    return ToJsonValue(record).ToJson();
}

// Reads a record from a JSON object. On failure the record is unchanged and `error` names the field.
template <json_fields::Record T>
bool FromJsonValue(const JsonValue& json, T& record, std::string* error = nullptr) {
    T copy = record;
    std::string message;
    if (!json_fields::Decode(json, copy, std::string(), message) || !json.IsObject()) {
        if (error) *error = message.empty() ? "record: expected an object" : message;
        return false;
    }
    record = std::move(copy);
    return true;
}

// Parses a text and reads a record from it.
template <json_fields::Record T>
bool FromJsonText(std::string_view text, T& record, std::string* error = nullptr) {
    std::string parseError;
    const auto json = JsonValue::TryParse(text, &parseError);
    if (!json) {
        if (error) *error = parseError;
        return false;
    }
    return FromJsonValue(*json, record, error);
}

}  // namespace engine
