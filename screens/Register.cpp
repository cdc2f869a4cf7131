/*
 * Fills the engine's registries so that screen components and their button handlers can be found
 * by name at run time. RegisterScreensTypes is the entry point: it adds the component types, then
 * calls three helpers that tie a class and a method name to a member function. Last, it sets the
 * tip hook, so code that knows just ScreenHooks can reach the tip overlay through ProjectStart.
 */
#include "screens/Register.h"

#include "foundation/ProjectStart.h"
#include "foundation/ScreenHooks.h"

#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "screens/ErasedMaterialMapToolTest.h"
#include "screens/KO_ReviveUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_TipUI.h"
#include "screens/KO_MaskTipUI.h"
#include "screens/KO_GuideUI.h"
#include "screens/KO_DaPaoUI.h"
#include "screens/KO_HaoPingUI.h"

namespace {

// The button handlers of the end-of-level screens.
void RegisterEndLevelHandlers() {
    using engine::MethodRegistry;
    // The text is the lookup key and is independent of the C++ name: when a method is renamed, its
    // text has to stay as the content spells it, "Vedio" included, or the button no longer finds
    // its handler.
    MethodRegistry::Add<KO_HaoPingUI>("OneStart", &KO_HaoPingUI::OneStart);
    MethodRegistry::Add<KO_HaoPingUI>("FiveStart", &KO_HaoPingUI::FiveStart);
    MethodRegistry::Add<KO_HaoPingUI>("Btn_Close", &KO_HaoPingUI::Btn_Close);
    MethodRegistry::Add<KO_MatchUI>("Btn_VedioGet", &KO_MatchUI::Btn_VedioGet);
    MethodRegistry::Add<KO_MatchUI>("Btn_NoThanks", &KO_MatchUI::Btn_NoThanks);
    MethodRegistry::Add<KO_ReviveUI>("Btn_Vedio_Revive", &KO_ReviveUI::Btn_Vedio_Revive);
    MethodRegistry::Add<KO_ReviveUI>("Btn_Vedio_SkipLevel", &KO_ReviveUI::Btn_Vedio_SkipLevel);
    // The same text as KO_MatchUI's handler; the two don't clash because an entry belongs to its
    // class as well as its name.
    MethodRegistry::Add<KO_ReviveUI>("Btn_NoThanks", &KO_ReviveUI::Btn_NoThanks);
    MethodRegistry::Add<KO_BoxUI>("Btn_OpenBox", &KO_BoxUI::Btn_OpenBox);
    MethodRegistry::Add<KO_BoxUI>("Btn_VedioGetKey", &KO_BoxUI::Btn_VedioGetKey);
    MethodRegistry::Add<KO_BoxUI>("Btn_Back", &KO_BoxUI::Btn_Back);
    MethodRegistry::Add<KO_DaPaoUI>("Btn_Shoot", &KO_DaPaoUI::Btn_Shoot);
}

// The mini games' buttons.
void RegisterMiniGameHandlers() {
    using engine::MethodRegistry;
    // The second template argument is the type of the handler's parameter: this handler receives a
    // GameObject, while its neighbours take nothing.
    MethodRegistry::Add<KO_HuaZhuangUI, engine::GameObject>("Btn_ClickBtn", &KO_HuaZhuangUI::Btn_ClickBtn);
    MethodRegistry::Add<KO_HuaZhuangUI>("Btn_Sure", &KO_HuaZhuangUI::Btn_Sure);
    MethodRegistry::Add<KO_HuaZhuangUI>("PlayCoinPanelAni", &KO_HuaZhuangUI::PlayCoinPanelAni);
}

// The button handlers of the level flow's screens (Play runs on press-down, set by the start screen itself).
void RegisterLevelFlowHandlers() {
    using engine::MethodRegistry;
    // Btn_Home takes a bool, which arrives in the argument's intValue: 0 gives false, 1 or another
    // number true. This form names the class as text and hands over a plain Component, so the
    // static_cast relies on that text and the cast naming the same class.
    MethodRegistry::Add("KO_MainUI", "Btn_Home", [](engine::Component* c, const engine::MethodArg& a) {
        static_cast<KO_MainUI*>(c)->Btn_Home(a.intValue != 0);
    });
    MethodRegistry::Add<KO_MainUI>("Btn_Shop", &KO_MainUI::Btn_Shop);
    MethodRegistry::Add<KO_MainUI>("Btn_GetHeLP", &KO_MainUI::Btn_GetHeLP);
    MethodRegistry::Add<KO_Main_GameUI>("Btn_Car", &KO_Main_GameUI::Btn_Car);
    MethodRegistry::Add<KO_Main_GameUI>("Btn_Clothes", &KO_Main_GameUI::Btn_Clothes);
    MethodRegistry::Add<KO_GuideUI>("Btn_Close", &KO_GuideUI::Btn_Close);
    MethodRegistry::Add<KO_GuideUI>("Btn_Close_FullScreen", &KO_GuideUI::Btn_Close_FullScreen);
    MethodRegistry::Add<KO_GameUI>("ResStartGame", &KO_GameUI::ResStartGame);
    MethodRegistry::Add<KO_ResultUI>("Btn_VedioGetCoin", &KO_ResultUI::Btn_VedioGetCoin);
    // Lower-case "n" here, unlike the "Btn_NoThanks" of the match and revive screens; the key has
    // to keep that case.
    MethodRegistry::Add<KO_ResultUI>("Btn_noThanks", &KO_ResultUI::Btn_noThanks);
}

}  // namespace

// A new screen needs its type added here and its named handlers added in one of the helpers.
void RegisterScreensTypes() {
    engine::TypeRegistry::Add<KO_MainUI>();
    engine::TypeRegistry::Add<KO_Main_GameUI>();
    engine::TypeRegistry::Add<KO_GameUI>();
    engine::TypeRegistry::Add<KO_HuaZhuangUI>();
    engine::TypeRegistry::Add<KO_QiCheCaCuUI>();
    engine::TypeRegistry::Add<ErasedMaterialMapTool>();
    engine::TypeRegistry::Add<ErasedMaterialMapToolTest>();
    engine::TypeRegistry::Add<EraseObjGameControl>();
    engine::TypeRegistry::Add<KO_ReviveUI>();
    engine::TypeRegistry::Add<KO_MatchUI>();
    engine::TypeRegistry::Add<KO_HuDongUI>();
    engine::TypeRegistry::Add<KO_ResultUI>();
    engine::TypeRegistry::Add<KO_ResultUI_Point>();
    engine::TypeRegistry::Add<KO_BoxUI>();
    engine::TypeRegistry::Add<KO_BoxTool>();
    engine::TypeRegistry::Add<KO_TipUI>();
    engine::TypeRegistry::Add<KO_MaskTipUI>();
    engine::TypeRegistry::Add<KO_GuideUI>();
    engine::TypeRegistry::Add<KO_DaPaoUI>();
    engine::TypeRegistry::Add<KO_HaoPingUI>();
    RegisterEndLevelHandlers();
    RegisterMiniGameHandlers();
    RegisterLevelFlowHandlers();

    // The rewarded-video entry's success and failure texts go through the tip overlay.
    ScreenHooks::showCommonTip = [](bool isGood, const std::string& tipText) {
        // The root is looked up when a tip is shown, not when the hook is set, so registration can
        // run before the root exists. Without a root or its tip overlay the text is dropped
        // silently.
        ProjectStart* root = ProjectStart::Instance.get();
        if (root && root->tipUI) root->tipUI->ShowCommonTip(isGood, tipText);
    };
}
