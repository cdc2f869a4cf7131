/*
 * Pins the behaviour of JsonValue, a JSON document that is parsed, indexed, edited and written,
 * and of the field mapping that turns plain structs into JSON text and back. The JsonValue tests
 * go from parsing and failed lookups through typed reads to building and misuse. The JsonFields
 * tests then use two small structs whose Fields methods list their keys, and check the exact text
 * written, the lenient reading and the refusal of bad values. Throughout, a failure is expected as
 * an empty value, an empty optional or an error string, not as an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonFields.h"

using namespace engine;

namespace {

// A text that fails to parse is recorded as a test failure with its error, and the empty value is
// returned so that the calling test goes on.
JsonValue MustParse(std::string_view text) {
    std::string error;
    auto value = JsonValue::TryParse(text, &error);
    EXPECT_TRUE(value.has_value()) << text << ": " << error;
    return value.value_or(JsonValue());
}

}  // namespace

TEST(JsonValue, ParsesAndIndexesKeepingKeyOrder) {
    const JsonValue doc = MustParse(R"({"zeta":1,"alpha":{"inner":[10,"x",null]},"mid":true})");
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc.Count(), 3);
    EXPECT_EQ(doc.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_TRUE(doc.ContainsKey("alpha"));
    // Only the object's own keys count; "inner" lies one level down, inside "alpha".
    EXPECT_FALSE(doc.ContainsKey("inner"));

    const JsonValue inner = doc["alpha"]["inner"];
    ASSERT_TRUE(inner.IsArray());
    EXPECT_EQ(inner.Count(), 3);
    // ToInt without an argument gives an optional, so this checks both that there is a value and
    // that it is 10.
    EXPECT_EQ(inner[0].ToInt(), 10);
    EXPECT_EQ(inner[1].Text(), "x");
    EXPECT_TRUE(inner[2].IsNull());
    EXPECT_EQ(inner.Elements().size(), 3u);

    // Lookups that miss answer the empty value, and keep answering it further down.
    for (const JsonValue& miss : {inner[3], inner[-1], doc["nope"], doc["zeta"]["x"], doc[0], doc["nope"]["deeper"][2]}) {
        // The misses cover an index past the end, a negative index, an absent key, a key asked of
        // a number, an index asked of an object, and a chain that goes on from a miss.
        EXPECT_TRUE(miss.IsEmpty());
        EXPECT_EQ(miss.Type(), JsonType::None);
    }
    // Writing back keeps the parsed order.
    EXPECT_EQ(doc.ToJson(), R"({"zeta":1,"alpha":{"inner":[10,"x",null]},"mid":true})");
}

TEST(JsonValue, ParseFailuresAreReportedWithoutThrowing) {
    // The table below holds string views, so these long texts need named strings that outlive the
    // loop.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // One level over the limit, to catch an off-by-one that the 100000 levels above would not
    // show.
    const std::string tooDeep = std::string(JsonValue::MaxParseDepth + 1, '[') + std::string(JsonValue::MaxParseDepth + 1, ']');
    const std::string_view bads[] = {"",  "   ", "{", "[1,]", R"({"a":})", "nul", R"({"a" 1})", "[1] 2", "\"\xff\"",
                                     "{'a':1}", deep, tooDeep};
    for (std::string_view bad : bads) {
        std::string error;
        // The message is cut to 20 characters because two of the texts are very long.
        EXPECT_FALSE(JsonValue::TryParse(bad, &error).has_value()) << bad.substr(0, 20);
        EXPECT_FALSE(error.empty());
        // Parse has no error to hand out, so its only sign of failure is the empty value.
        EXPECT_TRUE(JsonValue::Parse(bad).IsEmpty());
    }
    // The depth limit itself is accepted, and brackets inside strings do not count.
    const std::string atLimit = std::string(JsonValue::MaxParseDepth, '[') + std::string(JsonValue::MaxParseDepth, ']');
    EXPECT_TRUE(JsonValue::TryParse(atLimit).has_value());
    // The escaped quote after the 1000 brackets must not be taken for the end of the string.
    EXPECT_EQ(MustParse("[\"" + std::string(1000, '[') + "\\\"\"]")[0].Text(), std::string(1000, '[') + "\"");
}

// Text is the form for display, not JSON: strings lose their quotes, booleans are capitalised,
// null is blank and containers give a fixed phrase. Whole floating values drop their fraction, so
// 60.0 gives "60", and 1e21 stays in exponent form.
TEST(JsonValue, TextFormOfEachKind) {
    struct Case {
        const char* json;
        const char* text;
    } cases[] = {
        {R"("abc")", "abc"},       {R"("15")", "15"},   {"15", "15"},       {"-3", "-3"},
        {"2.5", "2.5"},            {"60.0", "60"},      {"1e6", "1000000"}, {"0.1", "0.1"},
        {"1700000000123", "1700000000123"}, {"18446744073709551615", "18446744073709551615"},
        {"1e21", "1e+21"},         {"true", "True"},    {"false", "False"}, {"null", ""},
        {"{}", "JSON object"},     {"[1]", "JSON array"}, {R"("中文")", "中文"},
    };
    for (const auto& c : cases) EXPECT_EQ(MustParse(c.json).Text(), c.text) << c.json;
    EXPECT_EQ(JsonValue().Text(), "");
    // Widened to double, 0.8f is about 0.800000012, so "0.8" comes out only if the digits are
    // chosen at float precision.
    EXPECT_EQ(JsonValue(0.8f).Text(), "0.8");
}

// A string is read as the number or boolean it spells, in full: spaces around it and one leading
// plus are accepted, trailing letters are not. An int needs a whole value in range, so 60.0 gives
// 60 while 1.5 gives nothing. Numbers never count as booleans.
TEST(JsonValue, TypedReadsAcceptNumbersAndTheirTexts) {
    struct Case {
        const char* json;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<bool> asBool;
    } cases[] = {
        {"15", 15, 15.0f, std::nullopt},
        {R"("15")", 15, 15.0f, std::nullopt},
        {R"(" 7 ")", 7, 7.0f, std::nullopt},
        {R"("+4")", 4, 4.0f, std::nullopt},
        {R"("+-4")", std::nullopt, std::nullopt, std::nullopt},
        {"60.0", 60, 60.0f, std::nullopt},
        {"1.5", std::nullopt, 1.5f, std::nullopt},
        {R"("30.5")", std::nullopt, 30.5f, std::nullopt},
        {"-1", -1, -1.0f, std::nullopt},
        {"2147483648", std::nullopt, 2147483648.0f, std::nullopt},
        {R"("abc")", std::nullopt, std::nullopt, std::nullopt},
        {R"("12abc")", std::nullopt, std::nullopt, std::nullopt},
        {R"("nan")", std::nullopt, std::nullopt, std::nullopt},
        {R"("1e400")", std::nullopt, std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt, true},
        {"false", std::nullopt, std::nullopt, false},
        {R"("TRUE")", std::nullopt, std::nullopt, true},
        {R"("False")", std::nullopt, std::nullopt, false},
        {R"("yes")", std::nullopt, std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt, std::nullopt},
        {"[1]", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const JsonValue v = MustParse(c.json);
        // Comparing optionals keeps a refused read apart from a read that gives 0 or false.
        EXPECT_EQ(v.ToInt(), c.asInt) << c.json;
        EXPECT_EQ(v.ToFloat(), c.asFloat) << c.json;
        EXPECT_EQ(v.ToBool(), c.asBool) << c.json;
    }
    // One past the largest 32-bit int: ToInt refuses it in the table, and the 64-bit read takes
    // it.
    EXPECT_EQ(MustParse("2147483648").ToLong(), 2147483648LL);
    EXPECT_EQ(MustParse("0.1").ToDouble(), 0.1);
    // With an argument, the read gives a plain value and falls back to the argument when the text
    // cannot be read.
    EXPECT_EQ(MustParse(R"("x")").ToInt(-1), -1);
    EXPECT_EQ(JsonValue().ToFloat(2.5f), 2.5f);
}

TEST(JsonValue, EmptyValueHoldsNothingAndDiffersFromNull) {
    const JsonValue doc = MustParse(R"({"present":null})");
    const JsonValue missing = doc["absent"];
    EXPECT_TRUE(missing.IsEmpty());
    // The empty value writes no text at all, whereas a null that is present writes "null".
    EXPECT_EQ(missing.ToJson(), "");
    EXPECT_EQ(missing.Count(), 0);
    EXPECT_TRUE(missing.Keys().empty());
    EXPECT_TRUE(missing.Elements().empty());

    EXPECT_TRUE(doc.ContainsKey("present"));
    EXPECT_TRUE(doc["present"].IsNull());
    EXPECT_FALSE(doc["present"].IsEmpty());
    EXPECT_EQ(doc["present"].ToJson(), "null");
    EXPECT_NE(doc["present"], missing);
}

TEST(JsonValue, BuildsAndWritesCompactJsonInInsertionOrder) {
    JsonValue info = JsonValue::Object();
    info.Set("adId", "unit").Set("code", -2);
    JsonValue list = JsonValue::Array();
    // The last element added is the empty value. It is written as null, and the round trips below
    // also need it to compare equal to null once inside the list, although an empty value on its
    // own differs from null.
    list.Add(info).Add(JsonValue(nullptr)).Add(JsonValue());

    JsonValue doc;  // an empty value becomes an object on the first Set
    // Numbers keep their kind when written: the float 1.0 becomes 1.0 and not 1, unlike in Text.
    // "list" nests the array itself, while "ad_data" holds its JSON as a string, so its quotes are
    // escaped.
    doc.Set("level_id", 3)
        .Set("time", std::int64_t{1700000000123})
        .Set("value", 2.5f)
        .Set("scale", 1.0f)
        .Set("left", -1.0f)
        .Set("ratio", 0.8f)
        .Set("wide", 0.1)
        .Set("is_aes", false)
        .Set("parent", nullptr)
        .Set("text", "中文 \"quoted\"\n")
        .Set("list", list)
        .Set("ad_data", list.ToJson());
    doc.Set("level_id", 4);  // replacing keeps the key's place
    EXPECT_EQ(doc.ToJson(),
              R"({"level_id":4,"time":1700000000123,"value":2.5,"scale":1.0,"left":-1.0,"ratio":0.8,"wide":0.1,)"
              R"("is_aes":false,"parent":null,"text":"中文 \"quoted\"\n","list":[{"adId":"unit","code":-2},null,null],)"
              R"("ad_data":"[{\"adId\":\"unit\",\"code\":-2},null,null]"})");

    // What was written reads back as the same document.
    EXPECT_EQ(MustParse(doc.ToJson()), doc);
    // Text undoes the escaping, which leaves JSON that can be parsed a second time.
    EXPECT_EQ(MustParse(doc["ad_data"].Text()), list);

    // The result tells whether the key was there, so a second removal answers false.
    EXPECT_TRUE(doc.Remove("wide"));
    EXPECT_FALSE(doc.Remove("wide"));
    EXPECT_FALSE(doc.ContainsKey("wide"));
}

TEST(JsonValue, MisuseIsHarmless) {
    JsonValue number = 5;
    // Set on a number still returns something to chain on, so Add can follow it.
    number.Set("a", 1).Add(2);  // not a container: unchanged
    EXPECT_EQ(number.ToJson(), "5");
    EXPECT_FALSE(number.Remove("a"));

    // Strings that are not UTF-8 are written with a replacement character instead of failing.
    const JsonValue bad = JsonValue::Object().Set("k", std::string("a\xff" "b"));
    // The literal is split before the b because b is a hex digit and would otherwise join the
    // escape. The three bytes are U+FFFD in UTF-8.
    EXPECT_EQ(bad.ToJson(), "{\"k\":\"a\xEF\xBF\xBD" "b\"}");

    // Non-finite numbers have no JSON form and are written as null.
    EXPECT_EQ(JsonValue(std::nan("")).ToJson(), "null");
    // Text can still name an infinity, which ToJson cannot.
    EXPECT_EQ(JsonValue(INFINITY).Text(), "Infinity");
}

namespace {

// One Fields method serves both writing and reading: it passes each key with a reference to its
// member, and the order of the calls is the order of the keys. The defaults are not zero, so a
// member left alone can be told from one that was cleared.
struct Margin {
    float left = -1;
    float top = -1;
    template <class V>
    void Fields(V& v) {
        v("left", left);
        v("top", top);
    }
    bool operator==(const Margin&) const = default;
};

// Has a member of each kind the tests map: integers of two widths, bool, float, double, string, a
// nested record, lists of numbers and of records, and an optional.
struct Placement {
    std::int32_t location = 0;
    bool isTimeRefresh = false;
    Margin margin;
    float scale = 1;
    double weight = 0.25;
    std::int64_t time = 0;
    std::string name = "banner";
    std::vector<int> ids;
    std::vector<Margin> extra;
    std::optional<std::string> tag;
    template <class V>
    void Fields(V& v) {
        v("location", location);
        v("isTimeRefresh", isTimeRefresh);
        // A key with no member behind it: it is written as null, and a text that holds it still
        // reads back.
        v("parent", nullptr);
        v("margin", margin);
        v("scale", scale);
        v("weight", weight);
        v("time", time);
        v("name", name);
        v("ids", ids);
        v("extra", extra);
        v("tag", tag);
    }
    bool operator==(const Placement&) const = default;
};

}  // namespace

TEST(JsonFields, WritesFieldsInDeclarationOrder) {
    Placement p;
    p.location = 2;
    // An optional without a value is still written, as null, and empty lists as [], so no key is
    // left out.
    EXPECT_EQ(ToJsonText(p),
              R"({"location":2,"isTimeRefresh":false,"parent":null,"margin":{"left":-1.0,"top":-1.0},"scale":1.0,)"
              R"("weight":0.25,"time":0,"name":"banner","ids":[],"extra":[],"tag":null})");

    p.isTimeRefresh = true;
    p.margin = {0.8f, 180};
    p.scale = 2.5f;
    p.time = 1700000000123;
    p.ids = {3, 1};
    p.extra = {{1, 2}};
    p.tag = "t";
    const std::string text = ToJsonText(p);
    EXPECT_EQ(text,
              R"({"location":2,"isTimeRefresh":true,"parent":null,"margin":{"left":0.8,"top":180.0},"scale":2.5,)"
              R"("weight":0.25,"time":1700000000123,"name":"banner","ids":[3,1],"extra":[{"left":1.0,"top":2.0}],"tag":"t"})");

    Placement back;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, back, &error)) << error;
    // The defaulted comparison is exact, so 0.8f has to survive its short text form "0.8" without
    // change.
    EXPECT_EQ(back, p);
}

// Reading merges into the record. The nested margin gives only top, so left stays at -1; the
// number 7 becomes the string "7"; a null empties the optional; and a key the record does not know
// is ignored.
TEST(JsonFields, ReadsLenientlyAndKeepsDefaultsForMissingKeys) {
    Placement p;
    std::string error;
    ASSERT_TRUE(FromJsonText(R"({"location":"15","isTimeRefresh":"TRUE","scale":"0.5","name":7,"tag":null,)"
                             R"("margin":{"top":3},"ids":["4",5.0],"unknown":1})",
                             p, &error))
        << error;
    EXPECT_EQ(p.location, 15);
    EXPECT_TRUE(p.isTimeRefresh);
    EXPECT_EQ(p.scale, 0.5f);
    EXPECT_EQ(p.name, "7");
    EXPECT_EQ(p.margin, (Margin{-1, 3}));
    EXPECT_EQ(p.ids, (std::vector<int>{4, 5}));
    EXPECT_FALSE(p.tag.has_value());
    EXPECT_EQ(p.weight, 0.25);  // absent: unchanged
}

// 4294967296 is 2 to the 32nd, which would turn into 0 if it were cut to 32 bits instead of
// refused. The expected names include their quotes, so 'margin' cannot be satisfied by an error
// about 'margin.left'. List positions count from zero.
TEST(JsonFields, BadValuesFailTheWholeReadAndNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"location":"abc"})", "'location'"},
        {R"({"location":4294967296})", "'location'"},
        {R"({"isTimeRefresh":1})", "'isTimeRefresh'"},
        {R"({"margin":{"left":"wide"}})", "'margin.left'"},
        {R"({"margin":[1]})", "'margin'"},
        {R"({"location":3,"ids":[1,"x"]})", "'ids[1]'"},
        {R"({"ids":{"a":1}})", "'ids'"},
        {R"({"name":{"a":1}})", "'name'"},
        {R"([1,2])", "record"},
        {R"(null)", "record"},
    };
    for (const auto& c : cases) {
        Placement p;
        // 9 is neither the default 0 nor a value in the table. In the row with location 3, that
        // field reads well before ids[1] fails, so a read that stored fields as it went would
        // leave 3 here.
        p.location = 9;
        std::string error;
        EXPECT_FALSE(FromJsonText(c.json, p, &error)) << c.json;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.json << " -> " << error;
        EXPECT_EQ(p.location, 9) << c.json;  // untouched, even where earlier fields were readable
    }
    Placement p;
    std::string error;
    // Text that is not valid JSON fails through the same error string, with no field to name.
    EXPECT_FALSE(FromJsonText(R"({"location":)", p, &error));
    EXPECT_FALSE(error.empty());
}
