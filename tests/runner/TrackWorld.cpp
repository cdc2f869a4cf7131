/*
 * Builds, on top of what the base fixture has made, the object tree that the track tests act on,
 * and stores each piece in the field through which the screens reach it. SetUp runs the base
 * first, because it hangs panels on gameUI and hands its screens to root. The remaining methods
 * put a runner into a situation directly: a touch goes straight to the contact handler, a row is
 * looked up by path, and a shield is attached by hand instead of being picked up.
 */
#include "tests/runner/TrackWorld.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Ui.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_MaskTipUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"
#include "screens/KO_TipUI.h"

using namespace engine;

namespace runnertest {

namespace {

// A null parent leaves the object at the top of the scene. The active flag is set before the
// caller adds components, so those of a hidden node join an object that is already inactive.
GameObject* Node(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->SetActive(active);
    return go;
}

// A panel with an "icon" and a "Text".
GameObject* CounterPanel(GameObject* parent, const std::string& name) {
    GameObject* panel = Node(parent, name);
    Node(panel, "icon");
    Node(panel, "Text")->AddComponent<Text>();
    return panel;
}

}  // namespace

void TrackTest::SetUp() {
    RunnerTest::SetUp();
    GameObject* tips = Node(nullptr, "tipUI");
    tipUI = tips->AddComponent<KO_TipUI>();
    tipUI->keyImg = Node(tips, "keyImg", false);
    tipUI->boxImg = Node(tips, "boxImg", false);
    tipUI->centerPoint = Node(tips, "centerPoint");
    GameObject* coins = Node(tips, "aniMoneys");
    // The coins count from 0, coin_0 to coin_19, while the praise images below count from 1,
    // Image_1 to Image_7.
    for (int i = 0; i < 20; ++i) Node(coins, "coin_" + std::to_string(i), false);
    tipUI->aniMoneys = coins;
    GameObject* praise = Node(tips, "guLiYus");
    for (int i = 1; i <= 7; ++i) Node(praise, "Image_" + std::to_string(i), false);
    tipUI->guLiYus = praise;
    root->tipUI = tipUI;

    GameObject* hud = gameUI->gameObject();
    gameUI->coinPanel = CounterPanel(hud, "coinPanel");
    // The lookup goes by name and its result is used unchecked, so it relies on CounterPanel
    // calling its child "Text".
    gameUI->coinText = gameUI->coinPanel->transform()->Find("Text")->gameObject()->GetComponent<Text>();
    gameUI->keyText = CounterPanel(hud, "keyPanel")->transform()->Find("Text")->gameObject()->GetComponent<Text>();
    gameUI->boxImg = Node(hud, "boxImg");
    GameObject* collection = Node(hud, "shouJiPinJunPanel", false);
    Node(collection, "Text")->AddComponent<Text>();
    Node(collection, "bar")->AddComponent<Image>();
    gameUI->shouJiPinJunPanel = collection;

    resultUI = Screen<KO_ResultUI>("levelResultUI");
    root->levelResultUI = resultUI;
    root->huaZhuangUI = Screen<KO_HuaZhuangUI>("huaZhuangUI");
    root->reviveUI = Screen<KO_ReviveUI>("reviveUI");
    root->maskTipUI = Screen<KO_MaskTipUI>("maskTipUI");
}

void TrackTest::Touch(LevelCharacter* runner, GameObject* obj) {
    // No frame has to run: the contact is handled before this returns. The object needs a Collider
    // of its own.
    runner->HandleTriggerContact(obj->GetComponent<Collider>());
}

GameObject* TrackTest::Row(const char* line, int32_t row) const {
    // Row("aiLine", 3) looks up "GameTools/GameTools_1/aiLine/3" under the level.
    return At(level, std::string("GameTools/GameTools_1/") + line + "/" + std::to_string(row));
}

GameObject* TrackTest::GiveShield(LevelCharacter* runner, const std::string& name) {
    GameObject* shield = Node(nullptr, name);
    shield->transform()->SetParent(runner->characterModePar->transform(), false);
    Node(shield, "shine", false);
    // The object and the flag are set together, so the runner's two records of its shield agree
    // from the start.
    runner->huDunObj = shield;
    runner->hasHuDun = true;
    return shield;
}

}  // namespace runnertest
