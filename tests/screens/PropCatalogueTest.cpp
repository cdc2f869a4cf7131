// The level designer's catalogue of clothes-level templates, as "Main" carries it beside the hand-placed layouts:
// bound to the templates the content has for its entries, the others left unset.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "runner/props/ClothesLevelPropCatalog.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;

namespace {

class PropCatalogue : public foundationtest::GameWorld {};

TEST_F(PropCatalogue, MainCarriesItWithTheTemplatesTheContentHas) {
    Boot();
    GameObject* holder = Find("testScene/ClothesLevelPropCatalog");
    ASSERT_NE(holder, nullptr);
    auto* catalogue = holder->GetComponent<ClothesLevelPropCatalog>();
    ASSERT_NE(catalogue, nullptr);
    for (const std::string& s : catalogue->separators) EXPECT_EQ(s, std::string(40, '-'));
    // Each reference field by name, with the name of the template it holds ("" when unset).
    struct Bound : FieldVisitor {
        std::map<std::string, std::string> templates;
        void VisitRef(const char* name, RefBase& ref, const RefType&) override {
            Object* o = ref.getObject();
            templates[name] = o ? o->name : "";
        }
    } bound;
    catalogue->VisitFields(bound);
    const std::map<std::string, std::string> expected = {
        {"钱_卡片_不会动", "door_right_money_1_50"}, {"衣服模型_人头发型", "hair_0"},
        {"衣服模型_头套", "Head cover_1"},          {"衣服模型_上半身模型", "upClothing_0"},
        {"衣服模型_下半身模型", "downClothing_0"},  {"衣服模型_鞋子", "shoe_0"},
    };
    ASSERT_EQ(bound.templates.size(), ClothesLevelPropCatalog::FieldCount());
    for (const auto& [field, name] : bound.templates) {
        const auto it = expected.find(field);
        EXPECT_EQ(name, it == expected.end() ? "" : it->second) << field;
    }
}

}  // namespace
