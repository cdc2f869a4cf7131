/*
 * Lets the home's code reach objects, sounds, smoke and the tip overlay without repeating null
 * checks. Child and Show accept null, so look-ups can be chained and the result tested once at the
 * end. The sound and overlay helpers go through ProjectStart and give up quietly when a part they
 * need is absent.
 */
#include "home/HomeCommon.h"

#include "engine/audio/Audio.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "home/HomeAssets.h"
#include "screens/KO_TipUI.h"
#include "screens/ScreenCommon.h"

using namespace engine;

namespace homecommon {

GameObject* Child(GameObject* parent, const std::string& path) {
    Transform* t = parent ? parent->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void Show(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Dereferences ProjectStart without a test, so it is for code that runs after the root is known to
// exist.
KO_SavaManager* Save() { return ProjectStart::Instance->saveManager.get(); }

bool SoundOn() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->saveManager && root->saveManager->IsOpenSound();
}

AudioSource* PlayOtherClip(const char* path, bool loop) {
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root || !root->audioManager) return nullptr;
    return root->audioManager->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>(path), loop);
}

GameObject* Smoke(Transform* parent) {
    GameObject* tpl = ProjectCommonFun::LoadOtherRes<GameObject>(homeassets::kSmoke);
    if (!tpl || !parent) return nullptr;
    GameObject* smoke = Instantiate(tpl, parent, false);
    smoke->transform()->localScale(Vector3::one() * 0.6f);
    smoke->SetActive(true);
    return smoke;
}

void ShowLanguageTip(const std::string& cn, const std::string& en) {
    std::string tip = screens::LanguageTip(cn, en);
    // An empty text means there is nothing to show, so the overlay is not even looked up.
    if (tip.empty()) return;
    if (KO_TipUI* tips = ProjectStart::Get(&ProjectStart::tipUI, "the home's tip")) tips->ShowTip(tip);
}

void CoinBurst(int32_t coins, GameObject* coinPanel, std::function<void()> onFinish) {
    KO_TipUI* tips = ProjectStart::Get(&ProjectStart::tipUI, "the home's coins");
    if (!tips) {
        // Without the overlay no coins fly, but the caller's follow-up still has to run, so it is
        // called at once.
        if (onFinish) onFinish();
        return;
    }
    Vector3 from = tips->centerPoint ? tips->centerPoint->transform()->position() : Vector3::zero();
    tips->Play_Money_Add_FanGun_UI_TweenAni(from, coins, coinPanel, std::move(onFinish));
}

}  // namespace homecommon
