/*
 * Checks that the top and bottom panels are placed by the screen's height-to-width ratio and that
 * one mud material is shared. The ratio comes from the root once MakeRoot has run, and from Screen
 * otherwise, so the start-up test insists that no root exists. Heights lie on a straight line
 * between the listed ratios.
 */
#include <gmock/gmock.h>

#include "engine/render/Screen.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/KO_Res_Other.h"
#include "tests/foundation/character/CharacterTestSupport.h"

using namespace engine;
using namespace chartest;

namespace {

class Panels : public CharacterTest {};

TEST_F(Panels, TopAndBottomPanelsFollowTheScreenRatio) {
    MakeRoot();
    struct Case {
        float ratio, up, down;
    };
    for (const Case& c : {Case{1.777f, 720, -750}, Case{2.222f, 850, -850}, Case{2.6665f, 980, -950}}) {
        root->screenRatios = c.ratio;
        GameObject* up = GameObject::Create("upPanel");
        GameObject* down = GameObject::Create("downPanel");
        // Nonzero x and z would show it if placing the panel overwrote more than y.
        up->transform()->localPosition({5, 0, 2});
        ProjectCommonFun::Adjust_UI_UpPanel(up);
        ProjectCommonFun::Adjust_UI_DownPanel(down);
        EXPECT_NEAR(up->transform()->localPosition().y, c.up, 0.5f) << c.ratio;
        EXPECT_NEAR(down->transform()->localPosition().y, c.down, 0.5f) << c.ratio;
        EXPECT_EQ(up->transform()->localPosition().x, 5.0f);
        EXPECT_EQ(up->transform()->localPosition().z, 2.0f);
    }
    root->screenRatios = 2.0f;
    // (2.0 - 1.777) / (2.222 - 1.777) = 0.501, so 100 + 0.501 * 100 = 150.1, within the tolerance.
    EXPECT_NEAR(ProjectCommonFun::GetUIPanelTargetLocalPosY(100, 200), 150, 0.5f);
}

// The screens place their panels in Awake, which may run before the global root exists: the screen's own ratio
// serves then.
TEST_F(Panels, BeforeStartUpTheScreenGivesTheRatio) {
    ASSERT_FALSE(ProjectStart::Instance);
    Screen::width = 1080;
    Screen::height = 1920;
    EXPECT_NEAR(ProjectCommonFun::GetUIPanelTargetLocalPosY(720, 850), 720, 0.5f);
    Screen::height = 2400;
    GameObject* up = GameObject::Create("upPanel");
    ProjectCommonFun::Adjust_UI_UpPanel(up);
    // 2400 / 1080 = 2.2222 is just past 2.222, and the height goes on rising there instead of
    // stopping at 850.
    EXPECT_NEAR(up->transform()->localPosition().y, 850.065f, 0.01f);
}

TEST_F(Panels, OneMudMaterialForEveryone) {
    GameObject* holder = GameObject::Create("OtherRes");
    auto* res = holder->AddComponent<KO_Res_Other>();
    Material* mud = Material::New("niQuanShen");
    mud->SetColor("_BaseColor", Color(0.3f, 0.2f, 0.1f, 1));
    res->material_niQuanShen = Ref<Material>(mud);
    Material* a = res->GetMaterial_NiBa();
    Material* b = res->GetMaterial_NiBa();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // The shared material is a separate object that takes over the source's colour.
    EXPECT_NE(a, mud);
    EXPECT_EQ(a->GetColor("_BaseColor"), mud->GetColor("_BaseColor"));
}

}  // namespace
