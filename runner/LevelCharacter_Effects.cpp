// Effects every part of the runner shares: the pooled bubble, body-break and light-burst effects, the rainbow
// stars, the shield flash, the tears, and the mud the catwalk throws at the rival.
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/KO_Res_Other.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"

using namespace engine;

namespace {

// The first free object of a pool that is filled with count inactive copies under the level object on first
// use; null when every copy is busy or the template is missing.
GameObject* TakeFromPool(std::vector<Ref<GameObject>>& pool, const char* resource, int count, GameObject* level) {
    // The pool is filled once a level object exists. If the template fails to load, the pool stays
    // empty and the next call tries again.
    if (pool.empty() && level) {
        if (auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>(resource)) {
            for (int i = 0; i < count; ++i) {
                GameObject* copy = Instantiate(tpl, level->transform());
                copy->SetActive(false);
                pool.emplace_back(copy);
            }
        }
    }
    for (const Ref<GameObject>& ref : pool) {
        GameObject* go = ref.get();
        // Free means inactive, so a caller has to switch the returned object on itself; left off,
        // the same copy would be handed out again on the next call.
        if (go && !go->activeInHierarchy()) return go;
    }
    return nullptr;
}

// A burst is turned and sized as the girl's model, then left in the level at her chest where it burst: it does
// not follow her.
void PlaceWhereTheGirlIs(GameObject* tx, GameObject* characterModePar, GameObject* upBody2, GameObject* level) {
    // The first SetParent and the zeroed local transform give the effect the model's pose; the
    // second keeps that world pose while moving it under the level. Without a model holder or a
    // level, just the position below is set.
    if (characterModePar && level) {
        tx->transform()->SetParent(characterModePar->transform(), false);
        MyTool::SetObjLocalTransToZero(tx);
        tx->transform()->SetParent(level->transform(), true);
    }
    // Set last, because the steps above leave the effect at the holder's origin. upBody2 is used
    // without a test here, so callers check it first.
    tx->transform()->position(upBody2->transform()->position());
}

void PlayFirstChildParticles(GameObject* go) {
    if (go->transform()->childCount() == 0) return;
    if (auto* p = go->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()) p->Play();
}

}  // namespace

// Nothing is shown for the rival. With two copies lent for 2 s each, calls at 0, 0.5 and 1 s show
// two bubbles: the third finds both busy and returns, and a copy is free again at 2 s.
void LevelCharacter::ShowMaoPaoTx() {
    if (!isPlayer || !upBody2) return;
    GameObject* level = LevelObj();
    GameObject* tx = TakeFromPool(tx_maoPaos, "Prefabs/OtherRes/tx_maoPao", 2, level);
    if (!tx) return;
    PlaceWhereTheGirlIs(tx, characterModePar.get(), upBody2.get(), level);
    tx->SetActive(true);
    PlayFirstChildParticles(tx);
    Ref<GameObject> ref(tx);
    MyTool::DelayToDo([ref] {
        if (GameObject* t = ref.get()) t->SetActive(false);
    }, 2, &allTweens);
}

// Unlike the bubble, this runs for both runners and plays the particle system on the effect's root
// instead of its first child. Ten copies let ten bursts overlap within 2 s.
void LevelCharacter::ShowBodyPoSuiTx() {
    if (!upBody2) return;
    GameObject* level = LevelObj();
    GameObject* tx = TakeFromPool(tx_bodyPoSuis, "Prefabs/OtherRes/poSuiTx", 10, level);
    if (!tx) return;
    PlaceWhereTheGirlIs(tx, characterModePar.get(), upBody2.get(), level);
    tx->SetActive(true);
    if (auto* p = tx->GetComponent<ParticleSystem>()) p->Play();
    Ref<GameObject> ref(tx);
    MyTool::DelayToDo([ref] {
        if (GameObject* t = ref.get()) t->SetActive(false);
    }, 2, &allTweens);
}

namespace {

// A light burst goes back under the level object before it is switched off, so it dies with the level and
// never rides on with the girl's or the ride's holder.
void ReleaseBurstLater(GameObject* tx, TweenList& allTweens) {
    Ref<GameObject> ref(tx);
    MyTool::DelayToDo([ref] {
        GameObject* t = ref.get();
        if (!t) return;
        // The level is looked up when the delay ends, not when the burst starts. With no level at
        // that moment the burst is just switched off and stays under its holder.
        ProjectStart* root = ProjectStart::Instance.get();
        GameObject* level = root && root->mainUI ? root->mainUI->levelObj.get() : nullptr;
        if (level) t->transform()->SetParent(level->transform(), true);
        t->SetActive(false);
    }, 2, &allTweens);
}

}  // namespace

// For its 2 s this burst hangs under her holder and moves with her, where the bubble stays behind
// in the level. It shares its two-copy pool with the car version below, so a runner shows at most
// two of both together.
void LevelCharacter::ShowJianModeToolShangGuang() {
    if (!characterModePar || !upBody2) return;
    GameObject* tx = TakeFromPool(tx_jianModeToolShangGuangs, "Prefabs/OtherRes/jianModeToolShangGuang", 2, LevelObj());
    if (!tx) return;
    tx->transform()->SetParent(characterModePar->transform(), false);
    MyTool::SetObjLocalTransToZero(tx);
    tx->transform()->position(upBody2->transform()->position());
    tx->SetActive(true);
    PlayFirstChildParticles(tx);
    ReleaseBurstLater(tx, allTweens);
}

// x, y and z are a world position; the ride's holder gives the burst its rotation and its further
// movement.
void LevelCharacter::ShowJianModeToolShangGuang_carLevel(float x, float y, float z) {
    if (!zaiJuModePar) return;
    GameObject* tx = TakeFromPool(tx_jianModeToolShangGuangs, "Prefabs/OtherRes/jianModeToolShangGuang", 2, LevelObj());
    if (!tx) return;
    tx->transform()->SetParent(zaiJuModePar->transform(), false);
    MyTool::SetObjLocalTransToZero(tx);
    tx->transform()->position(Vector3(x, y, z));
    tx->SetActive(true);
    PlayFirstChildParticles(tx);
    ReleaseBurstLater(tx, allTweens);
}

void LevelCharacter::PlayCaiHongQiaoXingXingTx() {
    if (!characterModePar) return;
    auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/caiHongQiaoXingXingTx");
    if (!tpl) return;
    // Made anew at each call instead of pooled, and no delay switches it off here; the field keeps
    // the newest instance reachable.
    GameObject* tx = Instantiate(tpl, characterModePar->transform());
    MyTool::SetObjLocalTransToZero(tx);
    if (upBody2) tx->transform()->position(upBody2->transform()->position());
    tx->SetActive(true);
    PlayFirstChildParticles(tx);
    caiHongQiaoXingXingTx = tx;
}

void LevelCharacter::PlayHuDunShineEffect() {
    GameObject* shield = huDunObj.get();
    if (!shield || !shield->activeInHierarchy() || isShinengHuDun) return;
    if (shield->transform()->childCount() == 0) return;
    // Raised for the length of the flash, so that a call in between does not start a second
    // sequence on the same child. The end callback lowers it.
    isShinengHuDun = true;
    if (isPlayer && SoundOn()) PlayOtherResSound("Prefabs/OtherRes/huDunClip", false, 1, 1);
    Ref<GameObject> flash(shield->transform()->GetChild(0)->gameObject());
    // Each call of show returns a small function with its own copies of the reference and the
    // on/off value, because these run after this method has returned.
    auto show = [flash](bool on) {
        return [flash, on] {
            if (GameObject* f = flash.get()) f->SetActive(on);
        };
    };
    MyTool::SequenceAction({show(true), show(false), show(true), show(false)}, {0.1f, 0.1f, 0.1f, 0.1f},
                           [this, flash] {
                               if (GameObject* f = flash.get()) f->SetActive(false);
                               isShinengHuDun = false;
                           },
                           allTweens);
}

void LevelCharacter::Cry() {
    GameObject* anchor = tx_yanLei_parNode.get();
    if (!anchor) return;
    // The tears are hung under this anchor, so StopCry can hide them by switching off the anchor
    // alone.
    anchor->SetActive(true);
    if (auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_yanLei")) {
        GameObject* tears = Instantiate(tpl, anchor->transform());
        MyTool::SetObjLocalTransToZero(tears);
    }
}

void LevelCharacter::StopCry() {
    if (tx_yanLei_parNode) tx_yanLei_parNode->SetActive(false);
}

namespace {

// The names face and Face must match in full, while the other parts may stand anywhere and case
// counts: "Lips_2" stays clean, "face_2" does not.
bool KeepsClean(const std::string& name) {
    if (name == "face" || name == "Face") return true;
    for (const char* part : {"Eye shadow", "Lips", "mask_", "glasses_", "Head cover_"}) {
        if (name.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

// Runs in three steps: the splash at once, the mud on the clothes at 0.2 s while the splash still
// shows, and at 1 s bubbles in place of the splash.
void LevelCharacter::DirtAiClothes() {
    if (!characterModePar) return;
    Ref<GameObject> splash;
    if (auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_poNi")) {
        GameObject* s = Instantiate(tpl, characterModePar->transform());
        s->transform()->localPosition(Vector3(0, 1, 0.3f));
        s->transform()->localEulerAngles(Vector3::zero());
        s->transform()->localScale(Vector3(3, 3, 3));
        splash = s;
    }
    MyTool::DelayToDo([this] {
        ProjectStart* root = ProjectStart::Instance.get();
        Material* mud = root && root->resOther ? root->resOther->GetMaterial_NiBa() : nullptr;
        if (!mud) return;
        std::vector<GameObject*> all;
        for (GameObject* group : {Render.get(), OtherDownBodys.get(), longSkits.get()}) {
            if (group) MyTool::GetObjAllChild(group, all);
        }
        for (GameObject* go : all) {
            // Pieces hidden at this moment are skipped and keep their own materials.
            if (KeepsClean(go->name) || !go->activeInHierarchy()) continue;
            auto* skin = go->GetComponent<SkinnedMeshRenderer>();
            if (!skin || !skin->enabled()) continue;
            // The new list is as long as the old one, so a renderer with three material slots gets
            // the same mud in all three.
            std::vector<Ref<Material>> muddy(skin->sharedMaterials().size(), Ref<Material>(mud));
            skin->sharedMaterials(muddy);
        }
    }, 0.2f, &allTweens);
    MyTool::DelayToDo([this, splash] {
        if (GameObject* s = splash.get()) s->SetActive(false);
        auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_niQiPao");
        if (!tpl || !characterModePar) return;
        GameObject* bubbles = Instantiate(tpl, characterModePar->transform());
        if (upBody2) bubbles->transform()->position(upBody2->transform()->position());
        bubbles->transform()->localEulerAngles(Vector3::zero());
        bubbles->transform()->localScale(Vector3::one());
    }, 1, &allTweens);
}
