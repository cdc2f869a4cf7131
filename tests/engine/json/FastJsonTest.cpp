/*
 * Feeds a table of texts to ReadJsonFast and to nlohmann's own parser and demands the same verdict
 * and the same document from both. The table runs twice, once for the sorted json type and once
 * for ordered_json, so the templated helpers serve either. The remaining tests pin what that
 * comparison leaves out: where a repeated key stands, how the depth bound counts, and what
 * ReleaseJson leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/FastJson.h"

using namespace engine;

namespace {

// Equal values and equal kinds all the way down (nlohmann's == takes 1 and 1u, or 1 and 1.0, for equal).
template <class J>
bool Same(const J& a, const J& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // With equal sizes, the one end test on b below is enough for both iterators.
        if (a.size() != b.size()) return false;
        auto ia = a.begin();
        // Walking both objects in step makes key order count: ordered documents with the same
        // members in another order differ.
        for (auto ib = b.begin(); ib != b.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !Same(ia.value(), ib.value())) return false;
        return true;
    }
    if (a.is_array()) {
        // Must come before the loop, since a const nlohmann array does not check an index past its
        // end.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

template <class J>
void ExpectAsNlohmann(const std::string& text) {
    // nlohmann reports a bad text by throwing, so the catch turns that into a verdict to compare
    // with the bool of ReadJsonFast.
    J expected;
    bool nlohmannTakes = true;
    try {
        expected = J::parse(text);
    } catch (const std::exception&) {
        nlohmannTakes = false;
    }
    J got;
    const bool fastTakes = ReadJsonFast(text, got, 256);
    if (!nlohmannTakes) {
        EXPECT_FALSE(fastTakes) << text;
        return;
    }
    // Every text nlohmann reads is read here too, to the same document.
    ASSERT_TRUE(fastTakes) << text;
    EXPECT_TRUE(Same(got, expected)) << text << "\n got " << got.dump() << "\n expected " << expected.dump();
}

// The long integers sit on the 64-bit edges: 18446744073709551615 still fits unsigned, and one
// more has to become a floating value. The last text is given its length, 7, because it holds a
// NUL byte where a plain C string would end.
const std::vector<std::string> kTexts = {
    // Documents and their kinds.
    R"({"name":"car","layer":12,"active":true,"static":false,"parent":null,"position":[0,-0.5,1e3]})",
    "  \n\t[1, -1, 0, -0, 18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]\r\n",
    "[0.30000001192092896, 1E5, 1e+5, 2.5e-3, -0.0, 123456789012345678901234567890]",
    R"([[], {}, [[[]]], {"a":{"b":{}}}])",
    R"([[1,[2,3,[4]],5],[],{"v":[6,[7,8],9]},[10,11,12,13,14,15,16,17,18]])",  // arrays within arrays, each its own
    R"({"b":1,"a":2,"b":3})",  // a repeated key: the later value
    "\xEF\xBB\xBF{\"bom\":1}",
    "\"just a string\"", "42", "true", "null",
    // Strings: escapes, surrogate pairs, UTF-8 of every length, DEL.
    R"(["\"\\\/\b\f\n\r\t", "\u00e9\u4e2d\ud83d\ude00", "caf\u00C9"])",
    "[\"h\xC3\xA9llo \xE4\xB8\xAD \xF0\x9F\x98\x80 \x7F\"]",
    // Refused, by both readers.
    "", "   ", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[1 2]", "[01]", "[1.]", "[.5]", "[-]", "[1e]", "[+1]",
    "[tru]", "[nul]", "[NaN]", "[\"tab\there\"]", "[\"\\x\"]", "[\"\\u12\"]", "[\"\\udc00\"]", "[\"\\ud800\"]",
    "[\"\\ud800\\u0041\"]", "[\"\xC0\xAF\"]", "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]", "[\"\xE4\xB8\"]",
    "[1e999]", "[\"unterminated]", "{\"a\":1} x", "[1]]", "\xEF\xBB{}", "{\"a\":1", std::string("[\"a\0b\"]", 7),
};

}  // namespace

TEST(FastJson, ReadsEveryTextAsNlohmannDoes) {
    for (const std::string& text : kTexts) {
        ExpectAsNlohmann<nlohmann::json>(text);
        ExpectAsNlohmann<nlohmann::ordered_json>(text);
    }
}

TEST(FastJson, KeepsInsertionOrderInOrderedDocuments) {
    nlohmann::ordered_json doc;
    ASSERT_TRUE(ReadJsonFast(R"({"zeta":1,"alpha":2,"zeta":3})", doc, 256));
    // The second zeta changes the value from 1 to 3 but stays in the first one's place.
    EXPECT_EQ(doc.dump(), R"({"zeta":3,"alpha":2})");
}

// Depth counts open brackets and the bound is inclusive: 20 nested arrays pass with 20 and fail
// with 19.
TEST(FastJson, RefusesTextsDeeperThanItsBound) {
    nlohmann::json doc;
    const std::string deep = std::string(20, '[') + std::string(20, ']');
    EXPECT_TRUE(ReadJsonFast(deep, doc, 20));
    EXPECT_FALSE(ReadJsonFast(deep, doc, 19));
    const std::string veryDeep = std::string(5000, '[') + std::string(5000, ']');
    EXPECT_FALSE(ReadJsonFast(veryDeep, doc, 100000));  // its own bound keeps its recursion off the stack's end
}

TEST(FastJson, ReleaseEmptiesADocumentToItsRootAsDeepAsTheReaderTakes) {
    nlohmann::json doc;
    // 255 arrays inside the outer object make 256 levels, exactly the bound passed to the reader.
    const std::string deep = std::string(255, '[') + std::string(255, ']');
    ASSERT_TRUE(ReadJsonFast(R"({"a":[1,{"b":[[],{}],"c":"a text longer than a short string"}],"d":)" + deep + "}", doc, 256));
    ReleaseJson(doc);
    // A container keeps its kind and loses its contents, so the root is {} and not null; a scalar
    // root, below, keeps its value.
    EXPECT_EQ(doc, nlohmann::json::object());
    nlohmann::json scalar = 5;
    ReleaseJson(scalar);
    EXPECT_EQ(scalar, 5);
}
