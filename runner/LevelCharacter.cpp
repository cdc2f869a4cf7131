// The runner's declared fields, its deactivation and destruction, and the helpers every concern shares.
#include "runner/LevelCharacter.h"

#include "engine/audio/Audio.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "screens/ErasedMaterialMapTool.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_QiCheCaCuUI.h"

using namespace engine;

void LevelCharacter::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    // Set on the runner's template in the level content.
    v("isPlayer", isPlayer);
    v("playerSum", playerSum);
    v("player", player);
    v("ModePar", ModePar);
    v("characterModePar", characterModePar);
    v("zaiJuModePar", zaiJuModePar);
    // Read and written by name by the developer panel.
    v("playerSumMoveSpeed", playerSumMoveSpeed);
}

AudioSource* LevelCharacter::CharaModeFootsteps() const { return jiaoBuAudioSource.get(); }

void LevelCharacter::OnDisable() {
    // Activation moved the listener onto the player's runner; hand it back. Pending steps stay: they die with
    // the level.
    if (!isPlayer) return;
    ProjectStart* root = ProjectStart::Instance.get();
    KO_AudioManager* audio = root ? root->audioManager.get() : nullptr;
    if (!audio) return;
    if (auto* listener = audio->GetComponent<AudioListener>()) listener->enabled(true);
}

void LevelCharacter::OnDestroy() {
    if (isPlayer) {
        // Looping sources go back to the sound pool once they have no clip.
        // The car wash's scrub is one of them: the wiping tool holds it, the runner's car wash took it.
        ProjectStart* root = ProjectStart::Instance.get();
        KO_QiCheCaCuUI* wash = root ? root->qiCheCaCuUI.get() : nullptr;
        ErasedMaterialMapTool* tool = wash ? wash->erasedMaterialMapTool.get() : nullptr;
        for (AudioSource* s : {tool ? tool->qiCheCaChuAudioSource.get() : nullptr, zhiBangAudioSource.get(),
                               faDongJiAudioSource.get(), jiaoBuAudioSource.get(), zuoQiRunAudioSource.get(),
                               meiRenYuAudioSource.get(), OtherZaiJuFaDongJiAudioSource.get()}) {
            if (s) s->clip(nullptr);
        }
    }
    StopLevelAudioSourceObjs();
    KillTweenList(allTweens);
    // The wheel tweens act on the level's wheels only; they end with them.
    KillTweenList(chiLunTweens);
    shiPin_11_yinXiang_Tween.Kill();
}

bool LevelCharacter::SoundOn() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->saveManager && root->saveManager->IsOpenSound();
}

AudioSource* LevelCharacter::PlayOtherResSound(const std::string& path, bool loop, float volume, float pitch) {
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root || !root->audioManager) return nullptr;
    return root->audioManager->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>(path), loop, volume, pitch);
}

KO_GameUI* LevelCharacter::Hud() const {
    if (KO_GameUI* hud = gameUI.get()) return hud;
    return ProjectStart::Instance ? ProjectStart::Instance->gameUI.get() : nullptr;
}

int32_t LevelCharacter::LevelKind() const {
    KO_GameUI* hud = Hud();
    return hud ? static_cast<int32_t>(hud->levelType) : 0;
}

bool LevelCharacter::ManRunLevel() const {
    KO_GameUI* hud = Hud();
    return hud && hud->IsManRunLevel();
}

bool LevelCharacter::RideActive() const { return zuoQiMode && zuoQiMode->activeInHierarchy(); }

GameObject* LevelCharacter::LevelObj() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->mainUI ? root->mainUI->levelObj.get() : nullptr;
}

int32_t LevelCharacter::LocalLevel() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->mainUI ? root->mainUI->currLocalLevelNum : 0;
}
