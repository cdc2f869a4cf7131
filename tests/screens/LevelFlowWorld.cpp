/*
 * Boots the game at a chosen saved counter, steps it until the start screen has its level, and
 * fills the pointers that PressPlay and InLevel work from.
 */
#include "tests/screens/LevelFlowWorld.h"

#include "engine/assets/Assets.h"
#include "foundation/MyGameManager.h"
#include "foundation/UiEffects.h"

using namespace engine;

namespace screenstest {

void LevelFlowWorld::BootAt(int32_t counter, int32_t localLevel) {
    Boot();
    root = ProjectStart::Instance.get();
    ASSERT_NE(root, nullptr);
    save = root->saveManager.get();
    save->CuurrLevel(counter);
    if (localLevel > 0) {
        // The test scene's layout of the counter's number is the one the loader takes.
        GameObject* tpl = Resources::Load<GameObject>("Levels/Level_" + std::to_string(localLevel));
        ASSERT_NE(tpl, nullptr);
        GameObject* copy = Instantiate(tpl, Find("testScene/makeLevels")->transform(), false);
        // BootAt(5, 121) thus puts layout 121 into the scene under the name Level_5.
        copy->name = "Level_" + std::to_string(counter);
        MyGameManager::test_directLoadUseSceneLevel = counter;
    }
    // One step more than the 47 the loading bar needs.
    Steps(48);
    mainUI = root->mainUI.get();
    ASSERT_NE(mainUI, nullptr);
}

void LevelFlowWorld::PressPlay() {
    auto* effect = mainUI->btn_StartObj->GetComponent<ButtonEffect>();
    ASSERT_TRUE(effect && effect->onDownHandle);
    effect->onDownHandle();
}

GameObject* LevelFlowWorld::InLevel(const std::string& path) const {
    // mainUI is null until a boot has filled it, so a lookup made too early gives null too.
    if (!mainUI || !mainUI->levelObj) return nullptr;
    Transform* t = mainUI->levelObj->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace screenstest
