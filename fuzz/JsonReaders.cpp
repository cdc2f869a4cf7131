// The JSON readers. The quick reader against nlohmann's parser, as a differential: a text the quick one takes,
// nlohmann's takes too, into the same document, kind for kind and bit for bit (it may refuse more: its caller
// then asks nlohmann's parser). And the document model: what it parses it writes back as a text that parses to
// the same.
#include <cstdint>
#include <cstring>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/FastJson.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr int kMaxDepth = 256;

template <class J>
bool Same(const J& a, const J& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case nlohmann::json::value_t::object: {
            if (a.size() != b.size()) return false;
            auto x = a.begin(), y = b.begin();
            for (; x != a.end(); ++x, ++y)
                if (x.key() != y.key() || !Same(x.value(), y.value())) return false;
            return true;
        }
        case nlohmann::json::value_t::array: {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!Same(a[i], b[i])) return false;
            return true;
        }
        case nlohmann::json::value_t::number_float: {
            const double x = a.template get<double>(), y = b.template get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        default:
            return a == b;
    }
}

template <class J>
void Differential(std::string_view text) {
    J fast;
    if (!engine::ReadJsonFast(text, fast, kMaxDepth)) return;
    const J slow = J::parse(text, nullptr, false);
    FUZZ_CHECK(!slow.is_discarded());
    FUZZ_CHECK(Same(fast, slow));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Differential<nlohmann::json>(text);
    Differential<nlohmann::ordered_json>(text);

    engine::JsonValue::NestingWithin(text, 64);
    if (auto doc = engine::JsonValue::TryParse(text)) {
        const std::string once = doc->ToJson();
        const auto again = engine::JsonValue::TryParse(once);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->ToJson() == once);
        // The typed reads of what a configuration answers.
        for (const engine::JsonValue& v : doc->Elements()) {
            (void)v.Text();
            (void)v.ToInt();
            (void)v.ToLong();
            (void)v.ToFloat();
            (void)v.ToDouble();
            (void)v.ToBool();
        }
    }
    return 0;
}
