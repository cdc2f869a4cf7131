// Car ornaments: fitting one with its show-off flight, the ornaments it pushes off its mount place, what each
// ornament needs once fitted, and the body's bounce.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/UiEffects.h"
#include "runner/CarCatalogue.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_MainUI.h"

using namespace engine;
using namespace engine::tw;
using runnertools::Child;

namespace {

// Returns the spinner only after switching it on. A missing node or component gives null, so the
// caller may store the result as it comes and must test it before use.
Rotation* EnableRotation(GameObject* shiPin, const char* path) {
    GameObject* go = Child(shiPin, path);
    auto* spin = go ? go->GetComponent<Rotation>() : nullptr;
    if (spin) spin->enabled(true);
    return spin;
}

Animator* AnimatorAt(GameObject* shiPin, const char* path) {
    GameObject* go = Child(shiPin, path);
    return go ? go->GetComponent<Animator>() : nullptr;
}

ParticleSystem* ParticlesAt(GameObject* shiPin, const char* path) {
    GameObject* go = Child(shiPin, path);
    return go ? go->GetComponent<ParticleSystem>() : nullptr;
}

// Must match the name CheckAndLoadShiPin gives its copies, since fitted ornaments are found by
// child name alone.
std::string Name(int32_t n) { return "shiPin_" + std::to_string(n); }

}  // namespace

// Stores the parts of one ornament that need driving later and starts what it must do at once.
// FinishAddShiPin passes whenAdded as true just before it shows the ornament. lightPos comes in
// holding the ornament's own position and is replaced only for ornament 17; it may be null.
void LevelCharacter::HookUpShiPin(int32_t n, GameObject* shiPin, bool whenAdded, Vector3* lightPos) {
    switch (n) {
        case 2:
            shiPin_2_chiBangWeiLiu_1 = Child(shiPin, "C_Side wings_1_Par/C_Side wings_1/feiJiChiBangWeiLiu");
            shiPin_2_chiBangWeiLiu_2 = Child(shiPin, "C_Side wings_2_Par/C_Side wings_2/feiJiChiBangWeiLiu");
            break;
        case 10:
            if (Component* tool = shiPin->GetComponent("ShiPinTool")) tool->enabled(true);
            break;
        case 11: {
            shiPin_11_yinXiangAudioSource = shiPin->GetComponent<AudioSource>();
            const int32_t song = mainUI ? mainUI->curLevelSongId : 0;
            // Song ids count from 0 and the clips from 1, so song 0 loads danceMusic_1. Without a
            // main UI the first clip is used.
            if (AudioSource* speaker = shiPin_11_yinXiangAudioSource.get())
                speaker->clip(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/danceMusic_" + std::to_string(song + 1)));
            if (whenAdded) {
                Debug::Log("添加饰品11");
                // Shown here, ahead of the general SetActive in FinishAddShiPin, because the music
                // is started right below.
                shiPin->SetActive(true);
            }
            PlayShiPin_11_YinXiang();
            break;
        }
        case 12:
        case 18:
            if (!whenAdded) MyTool::SetLayerRecursively(shiPin, 13);
            break;
        case 14:
            shiPin_14_rotation = EnableRotation(shiPin, "shiPinPar/shiPin_14/shanYe");
            break;
        case 15: {
            carPaoPaoTx_1 = ParticlesAt(shiPin, "shiPinPar_1/shiPin_15/paoPaoTx1");
            carPaoPaoTx_2 = ParticlesAt(shiPin, "shiPinPar_1/shiPin_15/paoPaoTxSon");
            carPaoPaoTx_3 = ParticlesAt(shiPin, "shiPinPar_2/shiPin_15/paoPaoTx1");
            carPaoPaoTx_4 = ParticlesAt(shiPin, "shiPinPar_2/shiPin_15/paoPaoTxSon");
            auto show = [this] { SetCarPaoPaoTx(true); };
            auto hide = [this] { SetCarPaoPaoTx(false); };
            // The third and fourth platform slots hide the four particle objects; the other three
            // show them.
            MyGameManager::RunFun_EachPlatform(show, show, hide, hide, show);
            break;
        }
        case 16:
            if (!whenAdded) {
                if (GameObject* weapon = Child(shiPin, "shiPinPar/shiPin_16/attackWeaponCollider"))
                    MyTool::SetLayerRecursively(weapon, 13);
            }
            EnableRotation(shiPin, "shiPinPar/shiPin_16/chiLun");
            break;
        case 17: {
            // A dancer is drawn only on a fresh fitting. Later calls reuse the stored number, so
            // the same dancer comes back.
            if (whenAdded) curShiPin_17_danceCharacter = MyTool::GetRandomIntNum(1, 3);
            GameObject* dancer =
                MyTool::ShowObjTargetChildObj(Child(shiPin, "shiPinPar/shiPin_17"), std::to_string(curShiPin_17_danceCharacter));
            // The glow should appear at the dancer's body, not at the ornament's origin, so the
            // position handed in is overwritten.
            if (GameObject* body = Child(dancer, "nodes/downBody"); body && lightPos) *lightPos = body->transform()->position();
            break;
        }
        case 19:
            shiPin_19_denglong_Ani1 = AnimatorAt(shiPin, "shiPinPar_1/Lantern_1");
            shiPin_19_denglong_Ani2 = AnimatorAt(shiPin, "shiPinPar_2/Lantern_1");
            break;
        case 21:
            shiPin_21_rotation_1 = EnableRotation(shiPin, "shiPinPar_1/fengChe_shiPin_21/yeZi");
            shiPin_21_rotation_2 = EnableRotation(shiPin, "shiPinPar_2/fengChe_shiPin_21/yeZi");
            break;
        default: break;
    }
}

void LevelCharacter::SetCarPaoPaoTx(bool active) {
    for (ParticleSystem* p : {carPaoPaoTx_1.get(), carPaoPaoTx_2.get(), carPaoPaoTx_3.get(), carPaoPaoTx_4.get()}) {
        if (p) p->gameObject()->SetActive(active);
    }
}

// Runs in stages: a copy rises for 0.3 s, hangs until 0.5 s, then flies to the mount in 0.2 s, and
// FinishAddShiPin shows the real ornament at about 0.7 s. The real one stays inactive meanwhile
// and serves as the target pose. An unknown id, a car without a mount or a failed load ends the
// call with nothing fitted.
void LevelCharacter::AddCarShiPin(int32_t specificItemType) {
    const int32_t n = specificItemType;
    GameObject* shiPinPar = CarChild("addObjs/mainCarBody/shiPins");
    if (!shiPinPar || !runnercars::IsShiPinId(n)) {
        Debug::LogWarning("no ornament " + std::to_string(n) + " to fit");
        return;
    }
    GameObject* target = Child(shiPinPar, Name(n));
    // Fitted already; a car hidden on a plane or boat still counts its ornaments as shown.
    if (target && target->activeSelf()) return;
    if (!target) target = CheckAndLoadShiPin(n, false);
    if (!target) return;
    // Read before the flag is raised, as it tells whether another ornament is still in flight;
    // that doubles the rise below to keep the two copies apart.
    const bool wasShowing = isShowCarAddShiPinAniing;
    isShowCarAddShiPinAniing = true;
    Ref<GameObject> parRef(shiPinPar), targetRef(target);
    // Ornament 17 skips the flight and the bounce and is fitted within this call.
    if (n == 17) {
        FinishAddShiPin(n, parRef, targetRef);
        return;
    }
    // The copy hangs under playerSum, not the car, so it moves along with the runner and outlives
    // a change of car.
    GameObject* copy = Instantiate(target, playerSum->transform());
    Vector3 start = target->transform()->position();
    if (GameObject* point = CarChild("addObjs/cheLunAniPoints/Point_startCentet"))
        start = MyTool::GetRelativePosition(playerSum->transform(), point->transform()->position());
    Transform* t = copy->transform();
    // Starts on the runner's centre line, keeping only height and depth, and turned by 180 degrees
    // so that the rise includes a half turn.
    t->localPosition(Vector3(0, start.y, start.z));
    t->localEulerAngles(Vector3(0, 180, 0));
    copy->SetActive(true);
    const float scaleX = carMode->transform()->localScale().x;
    // Smaller cars get a higher rise: scale 1.5 gives 0.5, scale 1 gives 1 and scale 0.7 gives
    // 1.5. With another ornament in flight, a car at scale 1 gets 2.
    float rise = scaleX > 1.1f ? 0.5f : scaleX > 0.9f ? 1.0f : 1.5f;
    if (wasShowing) rise *= 2;
    // The flight is in no tween list: it ends on its own, with the copy.
    DOLocalMoveY(t, t->localPosition().y + rise, 0.3f);
    DOLocalRotate(t, Vector3::zero(), 0.3f);
    DOScale(t, t->localScale() * 2.0f, 0.3f);
    Ref<GameObject> copyRef(copy);
    AfterDelay(0.5f, [n, parRef, targetRef, copyRef](LevelCharacter& r) {
        GameObject* c = copyRef.get();
        GameObject* par = parRef.get();
        GameObject* tgt = targetRef.get();
        // If the car, the ornament or the copy went away in the meantime, the second leg is
        // dropped but the ornament is still fitted.
        if (!c || !par || !tgt) {
            if (c) Destroy(c);
            r.FinishAddShiPin(n, parRef, targetRef);
            return;
        }
        Transform* ct = c->transform();
        // Keeping the world pose avoids a jump. Under the same parent as the real ornament, its
        // local position, angles and scale can serve directly as the end values.
        ct->SetParent(par->transform(), true);
        Transform* tt = tgt->transform();
        DOLocalMove(ct, tt->localPosition(), 0.2f);
        DOLocalRotate(ct, tt->localEulerAngles(), 0.2f);
        DOScale(ct, tt->localScale(), 0.2f);
        r.AfterDelay(0.2f, [n, parRef, targetRef, copyRef](LevelCharacter& r2) {
            if (GameObject* settled = copyRef.get()) {
                // Hidden before it is destroyed, so the copy and the real ornament are not seen
                // together.
                settled->SetActive(false);
                Destroy(settled);
            }
            r2.CarBodyZhenDongOnEquic();
            r2.FinishAddShiPin(n, parRef, targetRef);
        });
    });
}

// Last step of each fitting, with or without a flight. The order matters: rivals off, hook-up,
// ornament on, then the flags read back from the objects.
void LevelCharacter::FinishAddShiPin(int32_t n, Ref<GameObject> parRef, Ref<GameObject> targetRef) {
    // The car may have changed during the flight: the ornament then goes onto the current car.
    GameObject* par = parRef.get();
    GameObject* target = targetRef.get();
    if (!par || !target) {
        par = CarChild("addObjs/mainCarBody/shiPins");
        target = par ? CheckAndLoadShiPin(n, false) : nullptr;
    }
    if (!par || !target) {
        // The flag must fall on failure too, or the next ornament would rise twice as high with
        // nothing else in the air.
        isShowCarAddShiPinAniing = false;
        return;
    }
    // Ornaments that cannot be worn with this one are switched off, not destroyed, so fitting them
    // again finds the same object.
    for (int32_t m : runnercars::ExcludedShiPins(CarId(), n)) runnertools::SetActive(Child(par, Name(m)), false);
    isShowingShiPins[static_cast<size_t>(n)] = true;
    isShowCarAddShiPinAniing = false;
    Vector3 light = target->transform()->position();
    Debug::Log("curShowShiPin: " + std::to_string(n));
    HookUpShiPin(n, target, true, &light);
    ShowJianModeToolShangGuang_carLevel(light.x, light.y, light.z);
    // Must come before RefreshShiPinFlags, which reads activeSelf and would otherwise mark the new
    // ornament as not worn.
    target->SetActive(true);
    RefreshShiPinFlags();
}

void LevelCharacter::RefreshShiPinFlags() {
    GameObject* par = CarChild("addObjs/mainCarBody/shiPins");
    if (!par) return;
    // Each ornament's own flag: a car hidden on a plane, UFO or boat keeps what it wears.
    for (int32_t m = 1; m <= runnercars::kShiPinCount; ++m) {
        GameObject* shiPin = Child(par, Name(m));
        // Indexed by ornament id, so slot 0 is not touched. An ornament that was not loaded has no
        // child and counts as not worn.
        isShowingShiPins[static_cast<size_t>(m)] = shiPin && shiPin->activeSelf();
    }
}

void LevelCharacter::CarBodyZhenDongOnEquic() {
    // A call during a running bounce is dropped. Otherwise it would read the swollen scale as the
    // resting one: started at the 1.1 peak, it would leave the body at 1.1 for good.
    if (isCarBodyZhenDongingOnEquic) return;
    isCarBodyZhenDongingOnEquic = true;
    Debug::Log("CarBodyZhenDongOnEquic");
    if (SoundOn() && isPlayer) PlayOtherResSound("Prefabs/OtherRes/pengClip", false, 1, 1);
    // The flag is cleared by its own delay, so a car replaced during the bounce does not keep it set.
    AfterDelay(0.2f, [](LevelCharacter& r) { r.isCarBodyZhenDongingOnEquic = false; });
    GameObject* body = CarChild("addObjs/mainCarBody");
    if (!body) return;
    Transform* t = body->transform();
    const Vector3 s = t->localScale();
    Tween bounce = Sequence();
    // The three steps last 0.1 + 0.05 + 0.05 = 0.2 s, the same as the delay that clears the flag;
    // change them together. A body at 1 goes to 1.1, 0.95 and back to 1.
    bounce.Append(DOScale(t, s * 1.1f, 0.1f)).Append(DOScale(t, s * 0.95f, 0.05f)).Append(DOScale(t, s, 0.05f));
    bounce.SetTarget(body);
}
