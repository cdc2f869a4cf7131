#pragma once
// The game's entry point and global root: it records itself in ProjectStart::Instance, applies the build
// settings and the language, brings up the SDK, writes the build's test values into the saved state and
// opens the loading screen, whose bar-full action binds the screens and scene roots into its fields.
#include <string_view>

#include "engine/core/Core.h"

namespace engine {
class Light;
}

class LoadingUI_game;
class FpsUI;
class KO_AudioManager;
class KO_SavaManager;
class AssestBundleManager;
class TestUI;
class KO_Res_Other;
class KO_MainUI;
class KO_Main_GameUI;
class KO_GameUI;
class KO_HuaZhuangUI;
class KO_QiCheCaCuUI;
class KO_ReviveUI;
class KO_MatchUI;
class KO_HomeUI;
class KO_ShopUI;
class KO_HuDongUI;
class KO_ResultUI;
class KO_BoxUI;
class KO_ShouJiFinishUI;
class KO_TipUI;
class KO_GuideUI;
class KO_DaPaoUI;
class KO_MaskTipUI;
class KO_HaoPingUI;

class ProjectStart : public engine::Behaviour {
    RW_COMPONENT(ProjectStart, engine::Behaviour)

    // The global root, valid from the first start-up step until "Main" is unloaded.
    static inline engine::Ref<ProjectStart> Instance;

    // Holder of hand-placed test layouts ("makeLevels/Level_" + number); deactivated at start-up.
    engine::Ref<engine::GameObject> testScene;
    engine::Ref<LoadingUI_game> loadingUI_game;
    engine::Ref<FpsUI> fpsUI;
    engine::Ref<KO_AudioManager> audioManager;
    engine::Ref<KO_SavaManager> saveManager;
    engine::Ref<AssestBundleManager> abManager;
    // The eighteen screens, empty until the loading bar first reaches its threshold.
    engine::Ref<KO_MainUI> mainUI;
    engine::Ref<KO_Main_GameUI> main_Game_UI;
    engine::Ref<KO_GameUI> gameUI;
    engine::Ref<KO_HuaZhuangUI> huaZhuangUI;
    engine::Ref<KO_QiCheCaCuUI> qiCheCaCuUI;
    engine::Ref<KO_ReviveUI> reviveUI;
    engine::Ref<KO_MatchUI> matchUI;
    engine::Ref<KO_HomeUI> homeUI;
    engine::Ref<KO_ShopUI> shopUI;
    engine::Ref<KO_HuDongUI> huDongUI;
    engine::Ref<KO_ResultUI> levelResultUI;
    engine::Ref<KO_BoxUI> boxUI;
    engine::Ref<KO_ShouJiFinishUI> shouJiFinishUI;
    engine::Ref<KO_TipUI> tipUI;
    engine::Ref<KO_GuideUI> guideUI;
    engine::Ref<KO_DaPaoUI> daPaoUI;
    engine::Ref<KO_MaskTipUI> maskTipUI;
    engine::Ref<KO_HaoPingUI> haoPingUI;
    engine::Ref<TestUI> testUI;
    // The four scene roots under "Scenes/".
    engine::Ref<engine::GameObject> ShowModeScene;
    engine::Ref<engine::GameObject> levelScene;
    engine::Ref<engine::GameObject> levelTempScene;
    engine::Ref<engine::GameObject> homeScene;
    // Holder of shared resources from "Prefabs/OtherRes", set by the level loader on first need.
    engine::Ref<KO_Res_Other> resOther;
    engine::Ref<engine::Light> mainLight;
    float screenWidth = 1080;
    float screenHeight = 2400;
    // Long side over short side.
    float screenRatios = 2.2f;
    // Parent of the scene's lights.
    engine::Ref<engine::GameObject> lights;

    void VisitFields(engine::FieldVisitor& v) override;

    // The global root for a step that can run once it is gone or before it is whole (a delay, a button, a
    // screen's hook): null, with an error naming the step, when there is none.
    static ProjectStart* Get(std::string_view step);
    // A screen or manager of the global root for such a step: null, with an error naming the step and what is
    // missing, when the root or that part is.
    template <class T>
    static T* Get(engine::Ref<T> ProjectStart::*part, std::string_view step) {
        ProjectStart* root = Get(step);
        T* found = root ? (root->*part).get() : nullptr;
        if (root && !found) LogMissing(step, T::TypeName);
        return found;
    }
    // The error those steps log for a part they lack ("<step>: no <what>").
    static void LogMissing(std::string_view step, std::string_view what);
    // Whether every part a step needs is there; the first one missing is logged.
    template <class... T>
    static bool Has(std::string_view step, engine::Ref<T> ProjectStart::*... parts) {
        return (... && (Get(parts, step) != nullptr));
    }

    // The loading screen's bar-full action: takes the scene root by the load mode and binds it.
    void LoadRes();
    // Binds the screens and scene roots of sceneRoot, activates the first screens, sets up post-processing.
    void OnLoadFinsh(engine::GameObject* sceneRoot);
    static void OpenCarLight();
    static void CloseCarLight();

protected:
    // The root is recorded as soon as the component exists; start-up runs before the scene's first frame,
    // once per load of "Main", after every object of the scene has been set up.
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void ApplyTestSwitches();
};
