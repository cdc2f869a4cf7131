/*
 * Enters the foundation's component types and button handlers into the engine's registries, where
 * they are found by name. One function does it all: it names the post-processing layer, adds the
 * types, adds the handlers and finally calls the character module's own registration.
 */
#include "foundation/Register.h"

#include "foundation/AssestBundleManager.h"
#include "foundation/FoundationContent.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"
#include "foundation/TestUI.h"
#include "foundation/UiEffects.h"
#include "foundation/character/Register.h"

using namespace engine;

// Has to run before ProjectStart::OnLoadFinsh, which asks for the "PostProcessing" layer by this
// name.
void RegisterFoundationTypes() {
    // The project's named layers.
    LayerMask::SetLayerName(foundationcontent::kPostProcessingLayer, "PostProcessing");

    // A new foundation component needs its own line here, since content loading looks components
    // up by name. The screens are not in this list.
    TypeRegistry::Add<ProjectStart>();
    TypeRegistry::Add<KO_SavaManager>();
    TypeRegistry::Add<KO_AudioManager>();
    TypeRegistry::Add<AudioSourcePlay>();
    TypeRegistry::Add<AssestBundleManager>();
    TypeRegistry::Add<LoadingUI_game>();
    TypeRegistry::Add<LoadingUI_start>();
    TypeRegistry::Add<TestUI>();
    TypeRegistry::Add<CheckOpenTestUI>();
    TypeRegistry::Add<FpsUI>();
    TypeRegistry::Add<TestScene>();
    TypeRegistry::Add<TestScript>();
    TypeRegistry::Add<TestTrigger>();
    TypeRegistry::Add<ShowObjLocalAngle>();
    TypeRegistry::Add<StringConversionTest>();
    TypeRegistry::Add<SetMaxSizeForFolder>();
    TypeRegistry::Add<ButtonEffect>();
    TypeRegistry::Add<ImageEffect>();
    TypeRegistry::Add<TipOreapeater>();
    TypeRegistry::Add<Tarve_Glinting>();
    TypeRegistry::Add<LockPosAndRota>();
    TypeRegistry::Add<LockWrldAngle>();
    TypeRegistry::Add<Rotation>();
    TypeRegistry::Add<ShowLanguageObj>();
    TypeRegistry::Add<ShowTargetSonObj>();

    // Each handler's name is given as text beside the member pointer. Renaming a method does not
    // change the text, so the two have to be kept in step by hand, together with any content that
    // uses the name.
    MethodRegistry::Add<TestUI>("Btn_zhanKaiShouQi", &TestUI::Btn_zhanKaiShouQi);
    MethodRegistry::Add<TestUI>("Btn_SetLevel", &TestUI::Btn_SetLevel);
    MethodRegistry::Add<TestUI>("Btn_addLevelNum", &TestUI::Btn_addLevelNum);
    MethodRegistry::Add<TestUI>("Btn_subLevelNum", &TestUI::Btn_subLevelNum);
    MethodRegistry::Add<TestUI>("Btn_ClearGameData", &TestUI::Btn_ClearGameData);
    MethodRegistry::Add<TestUI>("Btn_AppPlayerSpeed", &TestUI::Btn_AppPlayerSpeed);
    MethodRegistry::Add<TestUI>("Btn_GuoGuan", &TestUI::Btn_GuoGuan);
    MethodRegistry::Add<KO_AudioManager>("PlayClickUISound", &KO_AudioManager::PlayClickUISound);
    MethodRegistry::Add<KO_AudioManager>("PlaySound_Click_1", &KO_AudioManager::PlaySound_Click_1);
    MethodRegistry::Add<TestScene>("Btn_ZhenDong_1", &TestScene::Btn_ZhenDong_1);
    MethodRegistry::Add<TestScene>("Btn_ZhenDong_2", &TestScene::Btn_ZhenDong_2);
    MethodRegistry::Add<TestScene>("Btn_ZhenDong_3", &TestScene::Btn_ZhenDong_3);
    MethodRegistry::Add<TestScene>("Btn_HaoPing", &TestScene::Btn_HaoPing);
    MethodRegistry::Add<StringConversionTest>("Test", &StringConversionTest::Test);

    // The character model service's components.
    RegisterCharacterTypes();
}
