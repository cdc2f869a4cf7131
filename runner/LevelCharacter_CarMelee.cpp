// Car hit points, the weapon ornaments' strike, mud on the car, and the contact steps of the car obstacles and
// the pests.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/KO_Res_Other.h"
#include "runner/CarCatalogue.h"
#include "runner/CarTools.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_ReviveUI.h"

using namespace engine;
using namespace engine::tw;
using runnertools::Child;

namespace {

// The object a strike removes, by the touched trigger's name: how many levels above the trigger it sits.
struct HazardRow {
    const char* triggerName;
    // Counted in parents above the trigger, so 1 is the direct parent.
    int levelsUp;
};
constexpr HazardRow kHazards[] = {
    {"zhangAiWus_carLevelChuiZi_1_notCloseCollider", 2},
    {"zhangAiWus_carLevelChiLun_1_notCloseCollider", 1},
    {"zhangAiWus_carLevelChuiZi_2_notCloseCollider", 3},
    {"zhangLangTrigger", 1},
    {"laoShuTrigger", 1},
};

// Finds the object that a strike should switch off. The second hammer's trigger climbs three
// parents, while a name without a row climbs none and yields the trigger itself. The climb stops
// early at a root object, so the result is never null for a valid trigger.
GameObject* HazardOf(GameObject* trigger) {
    int up = 0;
    for (const HazardRow& row : kHazards)
        if (trigger->name == row.triggerName) up = row.levelsUp;
    GameObject* hazard = trigger;
    for (int i = 0; i < up; ++i) {
        Transform* parent = hazard->transform()->parent();
        if (!parent) break;
        hazard = parent->gameObject();
    }
    return hazard;
}

// Where the explosion of a struck hazard shows.
Vector3 ExplosionPoint(GameObject* hazard) {
    // The hammers explode at their moving head, not at their base. If the head isn't found, the
    // object's own position serves, raised by 1 for doors.
    const char* head = hazard->name == "carLevelChuiZi_1"   ? "chuiZi/centerPoint"
                       : hazard->name == "carLevelChuiZi_2" ? "chuiZi (1)/chuiZi/centerPoint"
                                                            : nullptr;
    if (GameObject* centre = head ? Child(hazard, head) : nullptr) return centre->transform()->position();
    Vector3 at = hazard->transform()->position();
    if (hazard->name.find("door_") != std::string::npos) at.y += 1;
    return at;
}

void PlayAllParticles(GameObject* go) {
    for (ParticleSystem* p : go->GetComponentsInChildren<ParticleSystem>(true)) p->Play();
}

// The same three ornaments, 12, 16 and 18, are listed again in CarShiPinAttck_JinZhan; a new
// weapon has to be added in both places.
const char* const kWeapons[] = {"addObjs/mainCarBody/shiPins/shiPin_12", "addObjs/mainCarBody/shiPins/shiPin_16",
                                "addObjs/mainCarBody/shiPins/shiPin_18"};

}  // namespace

// Says whether the car can strike: it must be active itself and wear at least one active weapon
// ornament. The contact steps ask this before they let a hit count.
bool LevelCharacter::canCarJinZhan() const {
    if (!carMode || !carMode->activeInHierarchy()) return false;
    for (const char* path : kWeapons) {
        GameObject* weapon = CarChild(path);
        if (weapon && weapon->activeInHierarchy()) return true;
    }
    return false;
}

// Carries out a strike: finds the hazard behind the trigger, picks the weapon worn, plays that
// weapon's effect and switches the hazard off after a delay that suits the effect.
void LevelCharacter::CarShiPinAttck_JinZhan(GameObject* trigerObj) {
    if (!trigerObj) return;
    GameObject* explosion = nullptr;
    if (auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_jingLingBaoZha"); tpl && LevelObj()) {
        explosion = Instantiate(tpl, LevelObj()->transform());
        // Kept inactive until it has been placed, so it can't show at the level's origin first.
        explosion->SetActive(false);
    }
    GameObject* hazard = HazardOf(trigerObj);
    int weapon = 0;
    if (carMode && carMode->activeInHierarchy()) {
        // The first active ornament in this order is used, so 12 goes before 16 and 16 before 18.
        // If none is active, weapon stays 0 and the hazard still goes, without a weapon effect.
        for (int id : {12, 16, 18}) {
            GameObject* w = CarChild("addObjs/mainCarBody/shiPins/shiPin_" + std::to_string(id));
            if (w && w->activeInHierarchy()) {
                weapon = id;
                break;
            }
        }
    }
    GameObject* shiPin = weapon ? CarChild("addObjs/mainCarBody/shiPins/shiPin_" + std::to_string(weapon)) : nullptr;
    float hazardDelay = 0.2f;
    if (weapon == 12) {
        if (GameObject* fire = Child(shiPin, "shiPinPar/shiPin_12/fire_tx")) PlayAllParticles(fire);
        if (SoundOn() && isPlayer) PlayOtherResSound("Prefabs/OtherRes/penHuoClip", false, 1, 1);
    } else if (weapon == 16) {
        Ref<AudioSource> saw(shiPin->GetComponent<AudioSource>());
        if (SoundOn() && saw) {
            saw->volume(1);
            saw->Play();
        }
        Ref<GameObject> sparks(Child(shiPin, "shiPinPar/shiPin_16/huoHua"));
        runnertools::SetActive(sparks.get(), true);
        // A new strike cancels the previous switch-off. With strikes at 0 s and 0.6 s the sparks
        // last until 1.6 s; without this the first timer would cut them at 1 s.
        KillTweenList(chiLunTweens);
        MyTool::DelayToDo([sparks, saw] {
            runnertools::SetActive(sparks.get(), false);
            if (AudioSource* s = saw.get()) s->Stop();
        }, 1, &chiLunTweens);
    } else if (weapon == 18) {
        Ref<Animator> flower(nullptr);
        if (GameObject* f = Child(shiPin, "shiPinPar/shiRenHua")) flower = f->GetComponent<Animator>();
        if (Animator* a = flower.get()) a->Play("boZiShenChang");
        if (GameObject* neck = Child(shiPin, "shiPinPar/shiRenHua/Bone01/Bone02/Bone03/Bone04/Bone05")) {
            Tween grow = Sequence();
            // The neck needs 0.3 s to grow and 0.1 s to shrink back, so it is done before the bite
            // at 0.5 s.
            grow.Append(DOScale(neck->transform(), 2.5f, 0.3f)).Append(DOScale(neck->transform(), 1.0f, 0.1f));
            grow.SetTarget(neck);
        }
        AfterDelay(0.5f, [flower](LevelCharacter& r) {
            if (SoundOn() && r.isPlayer) PlayOtherResSound("Prefabs/OtherRes/shiRenHuaYaoClip", false, 1, 1);
            if (Animator* a = flower.get()) a->Play("attack");
            // The attack pose starts at 0.5 s and gives way to idle 0.46 s later, at about 0.96 s.
            MyTool::DelayToDo([flower] {
                if (Animator* a = flower.get()) a->Play("idle");
            }, 0.46f);
        });
        // The hazard must not vanish before the bite, so this delay equals the one that starts the
        // attack.
        hazardDelay = 0.5f;
    }
    if (explosion) {
        explosion->transform()->position(ExplosionPoint(hazard));
        if (weapon == 16) {
            // Scaled relative to the prefab's own size, and before it is shown, so the change of
            // size isn't seen.
            explosion->transform()->localScale(explosion->transform()->localScale() * 2.0f);
            explosion->SetActive(true);
            PlayOtherResSound("Prefabs/OtherRes/baoZhaClip", false, 0.5f, 1);
        }
        // The effect is over after 1 s: it goes, so strikes leave nothing behind.
        Destroy(explosion, 1);
    }
    Ref<GameObject> hazardRef(hazard);
    // The hazard is deactivated and not destroyed. The Ref covers the case that the level goes
    // away during the delay.
    MyTool::DelayToDo([hazardRef] { runnertools::SetActive(hazardRef.get(), false); }, hazardDelay);
}

// Swaps the first material of the body, the door and each wheel of the active set for mud, changes
// the tyre tracks to match, and records the state in carIsZhanNi.
void LevelCharacter::DirtCar() {
    if (!carMode) {
        Debug::LogWarning("DirtCar: no current car");
        return;
    }
    ProjectStart* root = ProjectStart::Instance.get();
    Material* mud = root && root->resOther ? root->resOther->GetMaterial_NiBa() : nullptr;
    runnercars::SetFirstMaterial(CarChild("addObjs/mainCarBody/carBodyBase"), mud);
    runnercars::SetFirstMaterial(Child(carDoor.get(), "carDoorBodyBase"), mud);
    // Wheels are children of a set, and just the set in use is painted; one chosen later isn't
    // touched here.
    if (GameObject* active = runnercars::ActiveWheelSet(carMode.get())) {
        for (Transform* w : active->transform()->children()) runnercars::SetFirstMaterial(w->gameObject(), mud);
    }
    if (GameObject* tracks = CarChild("addObjs/cheHens")) MyTool::ShowObjTargetChildObj(tracks, "cheHen_2");
    carIsZhanNi = true;
}

// Pushes the whole runner back by distance over time and calls onBack when the push ends. It
// doesn't touch control itself: callers take control away first and give it back in onBack.
void LevelCharacter::KnockBack(float distance, float time, std::function<void(LevelCharacter&)> onBack) {
    DOMove(playerSum->transform(), MyTool::GetPointBehind(playerSum->transform(), distance), time);
    AfterDelay(time, std::move(onBack));
}

// Replaces the ride's smoke with sparks for 1 s. The smoke isn't switched on again here;
// OnCarObstacleContact does that afterwards if the hit calls for it.
void LevelCharacter::MaoHuoHua() {
    runnertools::SetActive(Child(zuoQiMode.get(), "addObjs/mainCarBody/txs/yan"), false);
    Ref<GameObject> sparks(Child(zuoQiMode.get(), "addObjs/mainCarBody/txs/huoHua"));
    if (!sparks) return;
    sparks->SetActive(true);
    MyTool::DelayToDo([sparks] { runnertools::SetActive(sparks.get(), false); }, 1);
}

// Decides what an obstacle does to the ride, in a fixed order: a shield absorbs the hit, a weapon
// removes the obstacle, the small boat is just pushed back, and any other ride loses a hit point
// or is wrecked. The first match ends the matter, so a shielded car keeps its weapon strike for
// later.
LevelCharacter::ContactFlow LevelCharacter::OnCarObstacleContact(const TriggerContextPtr& context) {
    if (LevelKind() != static_cast<int32_t>(LevelType::carLevel)) return ContactFlow::Next;
    if (hasHuDun) {
        PlayHuDunShineEffect();
        return ContactFlow::End;
    }
    if (canCarJinZhan()) {
        CarShiPinAttck_JinZhan(context->obj.get());
        return ContactFlow::End;
    }
    const bool onBoat = chuangMode && chuangMode->activeInHierarchy();
    // Boats are pushed half as far and for a shorter time, 10 in 0.5 s against 20 in 0.7 s.
    const float distance = onBoat ? 10.0f : 20.0f;
    const float time = onBoat ? 0.5f : 0.7f;
    // This boat loses no hit points and leaves the obstacle's collider on, so it can bump the same
    // obstacle again.
    if (zuoQiMode && zuoQiMode->name.find("xiaoChuang_1") != std::string::npos) {
        canControl = false;
        if (SoundOn()) PlayOtherResSound("Prefabs/OtherRes/zhuangJiClip", false, 1, 1);
        KnockBack(distance, time, [](LevelCharacter& r) { r.canControl = true; });
        return ContactFlow::Next;
    }
    // Switched off so that one obstacle can't hit repeatedly while the ride is still touching it.
    // Both ways on, the knock-back and the crash, switch it on again later.
    if (Collider* other = context->other.get()) other->enabled(false);
    // The last point isn't survived: a ride with 3 points goes to 2, then to 1, and the third hit
    // wrecks it.
    if (zaiJuHP < 2) {
        CrashRide(context);
        return ContactFlow::Next;
    }
    canControl = false;
    if (SoundOn()) PlayOtherResSound("Prefabs/OtherRes/zhuangJiClip", false, 1, 1);
    KnockBack(distance, time, [context](LevelCharacter& r) {
        if (Collider* other = context->other.get()) other->enabled(true);
        r.canControl = true;
    });
    // Chosen from the points before this hit is taken off, so the first hit on a ride with 3 asks
    // for the effect of 3. Moving the subtraction up would shift every effect by one hit.
    const runnercars::HitEffect hit = runnercars::HitEffectFor(zaiJuHP);
    if (hit.sparks) MaoHuoHua();
    // Runs after MaoHuoHua, which hides the smoke; in the other order, smoke meant to show would
    // be switched off again.
    if (hit.smokeChanged) {
        if (GameObject* smoke = Child(zuoQiMode.get(), "addObjs/mainCarBody/txs/yan")) {
            smoke->SetActive(hit.smokeRate > 0);
            if (auto* particles = smoke->GetComponent<ParticleSystem>(); particles && hit.smokeRate > 0)
                particles->emission().rateOverTime = hit.smokeRate;
        }
    }
    zaiJuHP -= 1;
    return ContactFlow::Next;
}

// Wrecks the ride: frees the camera, shows an explosion at the ride, makes the runner vanish,
// silences its sounds and, 1.5 s later, opens the revive screen.
void LevelCharacter::CrashRide(const TriggerContextPtr& context) {
    // The camera stays where it is when the runner it may hang on goes: under the global root's object.
    Camera* cam = Camera::main();
    ProjectStart* start = ProjectStart::Instance.get();
    if (cam && start) cam->transform()->SetParent(start->transform(), true);
    GameObject* level = context->levelObj.get();
    auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_jingLingBaoZha");
    if (tpl && level) {
        GameObject* explosion = Instantiate(tpl, level->transform());
        Transform* t = explosion->transform();
        if (zuoQiMode) t->position(zuoQiMode->transform()->position());
        t->eulerAngles(Vector3::zero());
        t->localScale(Vector3::one());
        explosion->SetActive(true);
        PlayAllParticles(explosion);
        Destroy(explosion, 2);
    }
    PlayOtherResSound("Prefabs/OtherRes/baoZhaClip", false, 0.5f, 1);
    // The runner is scaled to nothing but stays active, and it is moved 10 back, so that it is
    // clear of the obstacle when the collider comes on again.
    playerSum->transform()->localScale(Vector3::zero());
    playerSum->transform()->position(MyTool::GetPointBehind(playerSum->transform(), 10));
    canControl = false;
    StopNormalRunJiaoBuSheng();
    StopOtherZaiJuFaDongJiSound();
    HideCarWeiLiu();
    StopShiPin_11_YinXiang();
    if (AudioSource* engineSound = faDongJiAudioSource.get()) engineSound->Stop();
    AfterDelay(1.5f, [context](LevelCharacter&) {
        ProjectStart* root = ProjectStart::Instance.get();
        if (root && root->reviveUI) root->reviveUI->gameObject()->SetActive(true);
        // The collider that the contact step switched off is given back together with the revive
        // screen, so the obstacle counts again after a revive.
        if (Collider* other = context->other.get()) other->enabled(true);
    }, &allTweens);
}

// A pest costs no hit points and doesn't stop the car. Shield and weapon come first, as with
// obstacles; otherwise the pest is squashed, the screen shows a splash and the car keeps a mark of
// it.
LevelCharacter::ContactFlow LevelCharacter::OnCarPestContact(const TriggerContextPtr& context) {
    if (hasHuDun) {
        PlayHuDunShineEffect();
        return ContactFlow::End;
    }
    GameObject* obj = context->obj.get();
    if (canCarJinZhan()) {
        CarShiPinAttck_JinZhan(obj);
        return ContactFlow::End;
    }
    const bool mouse = context->objName == "laoShuTrigger";
    GameObject* parent = obj && obj->transform()->parent() ? obj->transform()->parent()->gameObject() : nullptr;
    const std::string tx = mouse ? "modePar/laoShuTx/" : "modePar/zhangLangTx/";
    // The two effect objects hang beside the trigger under its parent: the live pest goes off as
    // the squashed one comes on.
    runnertools::SetActive(Child(parent, tx + "befor"), false);
    runnertools::SetActive(Child(parent, tx + "after"), true);
    if (isPlayer) {
        PlayOtherResSound("Prefabs/OtherRes/zhuangJiClip", false, 1, 1);
        // The squashing sound follows the bump by 0.3 s, so the two are heard one after the other.
        MyTool::DelayToDo([] { PlayOtherResSound("Prefabs/OtherRes/zhuangNianYeClip", false, 1, 1); }, 0.3f);
    }
    if (KO_GameUI* hud = context->gameUI.get()) {
        hud->PlayNongYeAni();
        if (mouse)
            hud->PlayLaoShu();
        else
            hud->PlayZhangLang();
    }
    (mouse ? hasZhan_laoShu : hasZhan_zhangLang) = true;
    // The stain on the car matches the pest and goes with the flag set just above, one pair for
    // the mouse and one for the other pest.
    runnertools::SetActive(CarChild(std::string("addObjs/mainCarBody/zhangLangLaoShus/") + (mouse ? "laoShu" : "zhangLang")),
                           true);
    return ContactFlow::Next;
}
