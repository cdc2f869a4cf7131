/*
 * Builds the world the car tests run in and gives them their shared tools. Setup hangs the screens
 * and resources on the root before a level is loaded; starting a level then loads it, begins play
 * and lets it settle. After that the tests advance time in fixed steps, look up parts of the
 * current car and place track pieces or trigger points under the loaded level.
 */
#include "tests/runner/CarWorld.h"

#include "content/runner/TrackParts.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/KO_Res_Other.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"

using namespace engine;

namespace runnertest {

void CarTest::SetUp() {
    RunnerTest::SetUp();
    Application::ResetToDefaults();
    root->reviveUI = Screen<KO_ReviveUI>("reviveUI");
    root->levelResultUI = Screen<KO_ResultUI>("resultUI");
    KO_QiCheCaCuUI* wash = Screen<KO_QiCheCaCuUI>("qiCheCaCuUI");
    GameObject* tool = GameObject::Create("erasedMaterialMapTool");
    tool->transform()->SetParent(wash->transform(), false);
    // The wash screen keeps a pointer to this tool, which sits under the screen's own transform.
    wash->erasedMaterialMapTool = tool->AddComponent<ErasedMaterialMapTool>();
    root->qiCheCaCuUI = wash;
    KO_Res_Other* res = GameObject::Create("resOther")->AddComponent<KO_Res_Other>();
    res->material_niQuanShen = Material::New("niQuanShen", "Lit");
    root->resOther = res;
}

LevelCharacter* CarTest::StartCarLevel(int32_t localLevelNum, bool withRival) {
    LoadLevel(localLevelNum, LevelType::carLevel, withRival);
    StartPlay();
    Seconds(1.2f);
    return player;
}

void CarTest::Seconds(float s) {
    // Adding 0.5 rounds to the nearest step, so a quotient just under a whole number loses no
    // frame; 0.025 s runs one step and anything below 0.01 s runs none.
    const int n = static_cast<int>(s / 0.02f + 0.5f);
    for (int i = 0; i < n; ++i) World::Step(0.02f);
}

GameObject* CarTest::Piece(const std::string& name, float z) {
    GameObject* tpl = content::trackpieces::BuildCarPiece(name);
    EXPECT_NE(tpl, nullptr) << name;
    if (!tpl) return nullptr;
    GameObject* piece = Instantiate(tpl, level->transform());
    // The copy takes the template's plain name in place of its clone name, and this must happen
    // before the template is destroyed.
    piece->name = tpl->name;
    DestroyImmediate(tpl);
    piece->transform()->localPosition(Vector3(0, 0, z));
    return piece;
}

GameObject* CarTest::CarAt(LevelCharacter* runner, const std::string& path) { return At(runner->carMode.get(), path); }

std::pair<GameObject*, GameObject*> CarTest::Level1CarTriggers(const char* line, const char* in, const char* out,
                                                               float targetX) {
    auto node = [](GameObject* parent, const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->localPosition(at);
        return go;
    };
    GameObject* row = At(level, std::string("GameTools/GameTools_1/") + line + "/7");
    GameObject* getIn = node(row, in, Vector3::zero());
    node(getIn, "carMovePoint", Vector3(0, 0, 6));
    // The exit lies 40 beyond the entrance in the row's frame, which puts its two points at 44 and
    // 48; targetX shifts only the last one sideways.
    GameObject* getOut = node(row, out, Vector3(0, 0, 40));
    node(getOut, "carFiestMovePoint", Vector3(0, 0, 4));
    node(getOut, "targetPoint", Vector3(targetX, 0, 8));
    return {getIn, getOut};
}

}  // namespace runnertest
