// The level designer's catalogues of clothes-level and car-level templates, as "Main" carries them beside the
// hand-placed layouts: bound to the templates the content has for their entries, the others left unset.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runner/props/CarLevelPropCatalog.h"
#include "runner/props/ClothesLevelPropCatalog.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;

namespace {

class PropCatalogue : public foundationtest::GameWorld {};

// Every field of a catalogue by name and kind, in declaration order, with its value ("" for an unset reference).
struct Fields : FieldVisitor {
    std::vector<std::string> order;
    std::map<std::string, std::string> refs, texts;
    std::map<std::string, float> floats;
    void Visit(const char* name, std::string& s) override {
        order.push_back(name);
        texts[name] = s;
    }
    void Visit(const char* name, float& f) override {
        order.push_back(name);
        floats[name] = f;
    }
    void VisitRef(const char* name, RefBase& ref, const RefType&) override {
        order.push_back(name);
        Object* o = ref.getObject();
        refs[name] = o ? o->name : "";
    }
};

template <class Catalogue>
Fields BoundIn(GameObject* holder) {
    Fields f;
    EXPECT_NE(holder, nullptr);
    if (!holder) return f;
    auto* catalogue = holder->GetComponent<Catalogue>();
    EXPECT_NE(catalogue, nullptr);
    if (catalogue) catalogue->VisitFields(f);
    return f;
}

void ExpectBound(const Fields& f, const std::map<std::string, std::string>& expected) {
    for (const auto& [field, name] : f.refs) {
        const auto it = expected.find(field);
        EXPECT_EQ(name, it == expected.end() ? "" : it->second) << field;
    }
}

TEST_F(PropCatalogue, MainCarriesItWithTheTemplatesTheContentHas) {
    Boot();
    const Fields clothes = BoundIn<ClothesLevelPropCatalog>(Find("testScene/ClothesLevelPropCatalog"));
    for (const char* s : {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"}) EXPECT_EQ(clothes.texts.at(s), std::string(40, '-'));
    ASSERT_EQ(clothes.refs.size(), ClothesLevelPropCatalog::FieldCount());
    ExpectBound(clothes, {
                             {"钱_卡片_不会动", "door_right_money_1_50"}, {"衣服模型_人头发型", "hair_0"},
                             {"衣服模型_头套", "Head cover_1"},          {"衣服模型_上半身模型", "upClothing_0"},
                             {"衣服模型_下半身模型", "downClothing_0"},  {"衣服模型_鞋子", "shoe_0"},
                         });

    const Fields cars = BoundIn<CarLevelPropCatalog>(Find("testScene/CarLevelPropCatalog"));
    ASSERT_EQ(cars.refs.size(), 64u);
    ExpectBound(cars, {{"ufo", "ufo_1"}, {"飞行器", "feiXingQi_1"}, {"小船", "xiaoChuang_1"}, {"快挺", "kuaiTing_1"}});
}

// The car-level catalogue: 71 fields in the designer's order, a note, six layouts, six heights with their
// defaults and 58 props.
TEST_F(PropCatalogue, TheCarLevelCatalogueHasItsFieldsInOrderWithTheHeightsDefaults) {
    CarLevelPropCatalog catalogue;
    Fields f;
    catalogue.VisitFields(f);
    ASSERT_EQ(f.order.size(), 71u);
    EXPECT_EQ(f.order[0], "说明");
    EXPECT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.order[1], "纯赛车关卡_带上传送门");
    EXPECT_EQ(f.order[6], "直的彩虹桥");
    const std::vector<std::pair<std::string, float>> heights = {
        {"卡片放在水面的Y坐标", 0},     {"卡片放在地面的Y坐标", 0},     {"卡片放在空中的Y坐标", 1},
        {"钱队列放在水面的Y坐标", 0.5f}, {"钱队列放在地面的Y坐标", 1}, {"钱队列放在空中的Y坐标", 2.5f},
    };
    ASSERT_EQ(f.floats.size(), heights.size());
    for (size_t i = 0; i < heights.size(); ++i) {
        EXPECT_EQ(f.order[7 + i], heights[i].first);
        EXPECT_FLOAT_EQ(f.floats.at(heights[i].first), heights[i].second) << heights[i].first;
    }
    EXPECT_EQ(f.order[13], "卡片_钱");
    EXPECT_EQ(f.order[53], "卡片_摩托车");
    EXPECT_EQ(f.order[70], "海底场景_车关卡用");
    EXPECT_EQ(f.refs.size(), 6u + 58u);
}

}  // namespace
