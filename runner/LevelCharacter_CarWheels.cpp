// Wheels, body size, tyre tracks and the speed effects of a driving car.
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "foundation/character/KO_Res_Other.h"
#include "runner/CarCatalogue.h"
#include "runner/CarTools.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;
using namespace engine::tw;
using runnertools::Child;

namespace {

// Does nothing while the car is missing or hidden, for off as well as on, so the effects then keep
// their last state. The two wing trails are known only once HookUpShiPin has handled ornament 2.
void SetSpeedEffects(LevelCharacter& r, bool on) {
    if (!r.carMode || !r.carMode->activeInHierarchy()) return;
    for (GameObject* go : {r.camFengTx.get(), r.shiPin_2_chiBangWeiLiu_1.get(), r.shiPin_2_chiBangWeiLiu_2.get()})
        runnertools::SetActive(go, on);
}

Material* Mud() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->resOther ? root->resOther->GetMaterial_NiBa() : nullptr;
}

// Points into the renderer's own list, so use it at once and do not keep it beyond the life of
// that renderer.
const std::vector<Ref<Material>>* MaterialsAt(GameObject* root, const std::string& path) {
    GameObject* go = Child(root, path);
    Renderer* r = go ? go->GetComponent<Renderer>() : nullptr;
    return r ? &r->sharedMaterials() : nullptr;
}

// The list is cleared first, so a car with no active wheel set ends with an empty list and not
// with the wheels of the previous set.
void FillActiveWheels(LevelCharacter& r, GameObject* car) {
    r.allLunZis.clear();
    if (GameObject* active = runnercars::ActiveWheelSet(car)) {
        for (Transform* w : active->transform()->children()) r.allLunZis.emplace_back(w->gameObject());
    }
}

// The fly-in targets of a swap: the wheel places of set 1, and the turn each small wheel lands with.
struct FlyTarget {
    // Name of the wheel node, looked up under set 1 of the car.
    const char* wheel;
    Vector3 angles;
};
const FlyTarget kCarFlyTargets[] = {{"lunZi_qian_zuo", Vector3::zero()},
                                    {"lunZi_qian_you", Vector3(0, -180, 0)},
                                    {"lunZi_hou_zuo", Vector3::zero()},
                                    {"lunZi_hou_you", Vector3(0, -180, 0)}};
const FlyTarget kMotoFlyTargets[] = {{"lunZi_qian_zuo", Vector3(0, -180, 0)}, {"lunZi_hou_zuo", Vector3(0, -180, 0)}};

// Size classes of a wheel (by its world x-scale) and of a body (by the car's local x-scale).
float WheelClass(float scale) { return scale > 1.1f ? 1.5f : scale > 0.9f ? 1.0f : 0.5f; }
// Sizes that AdjustScale_CarBody sets (0.7, 1 and 1.5) map back to themselves, so steps can be
// repeated. The bounds are strict: exactly 1.1 still counts as 1.
float BodyClass(float scale) { return scale > 1.1f ? 1.5f : scale > 0.9f ? 1.0f : 0.7f; }

// The wheel scale one step from a class; none at the top or bottom.
std::optional<Vector3> WheelStep(float wheelClass, int32_t step, int32_t carId) {
    // Exact float comparison works because the class is one of the literals from WheelClass, not a
    // measured scale.
    if (step > 0) {
        if (wheelClass == 0.5f) return Vector3::one();
        if (wheelClass == 1.0f) {
            // Car 2 grows in x only and car 4 stops at 1.5. Each of the three big sizes has an x
            // above 1.1, so it reads back as class 1.5 and steps down to 1.
            if (carId == 2) return Vector3(3, 1, 1);
            if (carId == 4) return Vector3::one() * 1.5f;
            return Vector3::one() * 2.0f;
        }
        return std::nullopt;
    }
    if (wheelClass == 1.5f) return Vector3::one();
    if (wheelClass == 1.0f) return Vector3::one() * 0.5f;
    return std::nullopt;
}

// No value at either end of the scale: a body of class 1.5 cannot grow and one of 0.7 cannot
// shrink, and the caller then reports false.
std::optional<float> BodyStep(float bodyClass, int32_t step) {
    if (step > 0) {
        if (bodyClass == 0.7f) return 1.0f;
        if (bodyClass == 1.0f) return 1.5f;
        return std::nullopt;
    }
    if (bodyClass == 1.5f) return 1.0f;
    if (bodyClass == 1.0f) return 0.7f;
    return std::nullopt;
}

// A strut's length for a wheel scale, from the name of the first child of its "info": "<at 1>_<otherwise>".
float StrutLength(GameObject* strut, float targetScaleX) {
    GameObject* info = Child(strut, "info");
    if (!info || info->transform()->childCount() == 0) return 0;
    const std::string& name = info->transform()->GetChild(0)->gameObject()->name;
    const size_t cut = name.find('_');
    // With a name of "0.8_1.2", a wheel scale of exactly 1 gives 0.8 and any other scale gives
    // 1.2. The next line cuts at a further "_", so a third part is ignored.
    const std::string part = targetScaleX == 1 ? name.substr(0, cut) : (cut == std::string::npos ? "" : name.substr(cut + 1));
    float length = 0;
    StringConversion::TryParseFloat(part.substr(0, part.find('_')), length);
    return length;
}

// Tests the second part of the name: "lunZi_qian_zuo" is a front wheel, "lunZi_hou_zuo" is not.
// Callers treat whatever is not front as rear.
bool IsFrontWheel(const GameObject* wheel) {
    const std::string& n = wheel->name;
    const size_t a = n.find('_');
    const size_t b = a == std::string::npos ? a : n.find('_', a + 1);
    return a != std::string::npos && n.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1) == "qian";
}

// One wheel parked under the ride holder while it moves to its new place.
struct MovingWheel {
    // The parent is where the wheel returns to; point and strutCopy are helpers that SettleWheels
    // destroys. All are held as references because a car may vanish while its wheels move.
    Ref<GameObject> wheel, parent, point, strutCopy;
    Vector3 targetScale;
};

// Ends both kinds of size step. Wheel steps pass scaled as true; body steps pass false, as their
// wheels keep their size.
void SettleWheels(const std::vector<MovingWheel>& wheels, bool scaled) {
    for (const MovingWheel& m : wheels) {
        GameObject* w = m.wheel.get();
        if (w) {
            // The moves end on this update; the wheel is put exactly where they lead before it goes home.
            if (GameObject* p = m.point.get()) w->transform()->localPosition(p->transform()->localPosition());
            // Set while the wheel is still under the ride holder, the space the target scale is
            // meant for. Going home afterwards keeps the world pose, whatever the car's own scale
            // is.
            if (scaled) w->transform()->localScale(m.targetScale);
            if (GameObject* parent = m.parent.get()) w->transform()->SetParent(parent->transform(), true);
        }
        // The helpers go even if the wheel is lost, or they would pile up with each step.
        if (GameObject* p = m.point.get()) Destroy(p);
        if (GameObject* s = m.strutCopy.get()) Destroy(s);
    }
}

}  // namespace

void LevelCharacter::ShowCarWeiLiu() { SetSpeedEffects(*this, true); }

void LevelCharacter::HideCarWeiLiu() { SetSpeedEffects(*this, false); }

void LevelCharacter::Change_CheLunAni(int32_t specificItemType, std::function<void()> onFinish) {
    WheelSwap(specificItemType, std::move(onFinish), false);
}

void LevelCharacter::Change_CheLun_zhanNiAni(int32_t specificItemType, std::function<void()> onFinish) {
    WheelSwap(specificItemType, std::move(onFinish), true);
}

// One big wheel rises from the car, splits into small ones that fly to the wheel places, and
// finish then changes the real wheels. The clean form shows set n; the muddy form keeps the
// current set and dirties it. A refused call returns without calling onFinish.
void LevelCharacter::WheelSwap(int32_t n, std::function<void()> onFinish, bool muddy) {
    if (isCarChangeing) return;
    GameObject* car = carMode.get();
    GameObject* sets = CarChild("lunZis");
    // The muddy form copies the front wheel the car has on now, the clean form the one of the new
    // set.
    GameObject* source = muddy ? Child(runnercars::ActiveWheelSet(car), "lunZi_qian_zuo")
                               : Child(sets, "lunZi_" + std::to_string(n) + "/lunZi_qian_zuo");
    if (!car || !source) {
        Debug::LogWarning("no wheel set " + std::to_string(n) + " to change to");
        return;
    }
    isCarChangeing = true;
    const int32_t carId = CarId();
    GameObject* big = Instantiate(source, car->transform());
    if (muddy) {
        runnercars::SetFirstMaterial(big, Mud());
    } else if (const auto* clean = MaterialsAt(CleanCarTemplate(carId), "lunZis/lunZi_" + std::to_string(n) + "/lunZi_qian_zuo")) {
        // Materials come from the untouched template, so mud on the car's own wheels does not show
        // on the flying one.
        runnercars::GiveFreshMaterialCopies(big->GetComponent<Renderer>(), *clean);
    }
    big->SetActive(true);
    Transform* bt = big->transform();
    if (GameObject* point = CarChild("addObjs/cheLunAniPoints/Point_startCentet")) bt->position(point->transform()->position());
    bt->eulerAngles(Vector3::zero());
    // The swap's times have no floor (the size steps' have).
    const float rise = runnercars::SpeedScaled(0.4f, playerSumMoveSpeed, 0);
    const float flight = runnercars::SpeedScaled(0.8f, playerSumMoveSpeed, 0);
    DOLocalMove(bt, bt->localPosition() + Vector3(0, 1, -2), rise);
    DOLocalRotate(bt, Vector3(0, 90, 0), rise);
    DOScale(bt, bt->localScale() * 2.0f, rise);

    Ref<GameObject> carRef(car), bigRef(big);
    // Shared by the normal end and the early one, so it must cope with a lost car: the wheel work
    // is skipped, but onFinish is called and the flag cleared.
    auto finish = [carRef, n, muddy, onFinish, carId](LevelCharacter& r) {
        if (GameObject* c = carRef.get()) {
            GameObject* wheelSets = Child(c, "lunZis");
            if (muddy) {
                if (n == 1) r.LunZiZhanNiFun();
            } else {
                MyTool::ShowObjTargetChildObj(wheelSets, "lunZi_" + std::to_string(n));
                GameObject* set = Child(wheelSets, "lunZi_" + std::to_string(n));
                GameObject* clean = r.CleanCarTemplate(carId);
                // Fresh copies of the template materials also remove mud left on this set from
                // earlier.
                for (Transform* w : set ? set->transform()->children() : std::vector<Transform*>{}) {
                    const std::string path = "lunZis/lunZi_" + std::to_string(n) + "/" + w->gameObject()->name;
                    if (const auto* mats = MaterialsAt(clean, path))
                        runnercars::GiveFreshMaterialCopies(w->gameObject()->GetComponent<Renderer>(), *mats);
                }
                FillActiveWheels(r, c);
            }
        }
        // The flag is still up during the callback, so a wheel swap started from inside it is
        // refused.
        if (onFinish) onFinish();
        r.isCarChangeing = false;
    };
    AfterDelay(rise, [carRef, bigRef, flight, finish](LevelCharacter& r) {
        GameObject* c = carRef.get();
        GameObject* b = bigRef.get();
        // If the car or the big wheel is gone after the rise, there is nothing to fly, and the
        // swap ends at once.
        if (!c || !b) {
            if (b) Destroy(b);
            finish(r);
            return;
        }
        const bool moto = ProjectCommonFun::CarModeIsMoto(c);
        std::vector<FlyTarget> targets = moto ? std::vector<FlyTarget>(std::begin(kMotoFlyTargets), std::end(kMotoFlyTargets))
                                              : std::vector<FlyTarget>(std::begin(kCarFlyTargets), std::end(kCarFlyTargets));
        std::vector<Ref<GameObject>> smalls;
        const float carScaleX = c->transform()->localScale().x;
        for (const FlyTarget& target : targets) {
            // Set 1 marks the wheel places for every n. A missing place just means one small wheel
            // fewer.
            GameObject* place = Child(c, std::string("lunZis/lunZi_1/") + target.wheel);
            if (!place) continue;
            GameObject* small = Instantiate(b, c->transform());
            Transform* st = small->transform();
            // Dividing by the car's scale turns the offset into the car's local units: 3 on a car
            // at 1.5 becomes 2. One axis is enough as long as the car is scaled evenly, as
            // AdjustScale_CarBody does.
            const Vector3 to = MyTool::GetRelativePosition(c->transform(), place->transform()->position()) / carScaleX;
            DOLocalMove(st, to, flight);
            DOLocalRotate(st, target.angles, flight);
            // The big wheel had been doubled, so half of that is the original size again.
            DOScale(st, st->localScale() * 0.5f, flight);
            smalls.emplace_back(small);
        }
        Destroy(b);
        // The body bounces before the wheels arrive: in a flight of 0.8 s it starts at 0.48 s.
        r.AfterDelay(0.6f * flight, [](LevelCharacter& r2) { r2.CarBodyZhenDongOnEquic(); });
        r.AfterDelay(flight, [smalls, finish](LevelCharacter& r2) {
            for (const Ref<GameObject>& s : smalls) {
                GameObject* small = s.get();
                if (!small) continue;
                const Vector3 at = small->transform()->position();
                r2.ShowJianModeToolShangGuang_carLevel(at.x, at.y, at.z);
                Destroy(small);
            }
            finish(r2);
        });
    });
}

// Moves the wheels one size up or down and reports whether that was possible. Refusals clear
// isCarChangeing and leave onFinish uncalled. Once a step has started the flag is not touched
// here, so clearing it is up to the caller.
bool LevelCharacter::AdjustScale_CheLun(int32_t specificItemType, bool isChangeCar, float targetCarScaleX,
                                        std::function<void()> onFinish) {
    if (!carMode) {
        Debug::LogWarning("AdjustScale_CheLun: no current car");
        isCarChangeing = false;
        return false;
    }
    const int32_t carId = CarId();
    // Car 9 has no wheel sizes; the request counts as done, and onFinish is called straight away.
    if (carId == 9) {
        isCarChangeing = false;
        if (onFinish) onFinish();
        return true;
    }
    if (specificItemType == 0) {
        isCarChangeing = false;
        return false;
    }
    GameObject* active = runnercars::ActiveWheelSet(carMode.get());
    if (!active || active->transform()->childCount() == 0) {
        Debug::LogError("currAcitvCheLuns == null");
        isCarChangeing = false;
        return false;
    }
    Debug::Log("currAcitvCheLuns: " + active->name);
    // The first wheel of the active set speaks for all of them.
    const float wheelClass = WheelClass(active->transform()->GetChild(0)->lossyScale().x);
    Debug::Log("AdjustScale_CheLun targetWorldScalse1: " + MyTool::FormatGeneral7(wheelClass));
    // Only the sign of the item counts: 3 is one step up, just like 1.
    const std::optional<Vector3> target = WheelStep(wheelClass, specificItemType > 0 ? 1 : -1, carId);
    if (!target) {
        isCarChangeing = false;
        return false;
    }
    GameObject* front = CarChild("addObjs/cheLunGangs/cheLunGang_qian");
    GameObject* rear = CarChild("addObjs/cheLunGangs/cheLunGang_hou");
    const float frontLength = StrutLength(front, target->x);
    const float rearLength = StrutLength(rear, target->x);
    const float duration = isChangeCar ? 0.1f : runnercars::SpeedScaled(0.8f, playerSumMoveSpeed, 0.1f);
    if (CarChild("addObjs/cheLunGangs")) {
        if (front) DOScaleY(front->transform(), frontLength, duration);
        if (rear) DOScaleY(rear->transform(), rearLength, duration);
    }
    std::vector<MovingWheel> moving;
    for (const Ref<GameObject>& ref : sumAllLunZis) {
        GameObject* wheel = ref.get();
        if (!wheel) continue;
        // The present parent has to be noted before the next line moves the wheel away from it.
        MovingWheel m{ref, Ref<GameObject>(wheel->transform()->parent() ? wheel->transform()->parent()->gameObject() : nullptr),
                      {}, {}, *target};
        // Outside the car, the wheel's scale and position can be animated without the car's own
        // scale mixing in.
        wheel->transform()->SetParent(zaiJuModePar->transform(), true);
        DOScale(wheel->transform(), *target, duration);
        GameObject* strut = IsFrontWheel(wheel) ? front : rear;
        if (strut) {
            GameObject* copy = Instantiate(strut, strut->transform()->parent());
            copy->SetActive(false);
            const Vector3 s = strut->transform()->localScale();
            // The real strut is still changing length, so a hidden copy gets the final length at
            // once and the landing point can be worked out from it.
            copy->transform()->localScale(Vector3(s.x, IsFrontWheel(wheel) ? frontLength : rearLength, s.z));
            m.strutCopy = copy;
            if (GameObject* point = ProjectCommonFun::FoundTargetLunZiPoint(carMode.get(), wheel, copy, target->x, targetCarScaleX)) {
                // Brought under the same holder as the wheel, so that its local position is a
                // valid end value for the wheel's move.
                point->transform()->SetParent(zaiJuModePar->transform(), true);
                m.point = point;
                DOLocalMove(wheel->transform(), point->transform()->localPosition(), duration);
            }
        }
        moving.push_back(m);
    }
    AfterDelay(duration, [moving](LevelCharacter&) { SettleWheels(moving, true); });
    // Runs 0.2 s after the wheels are due home. Adjust_CheHen finds wheels by their path below the
    // car and skips the tracks of any wheel still parked elsewhere.
    AfterDelay(duration + 0.2f, [onFinish](LevelCharacter& r) {
        r.Adjust_CheHen();
        if (onFinish) onFinish();
    });
    return true;
}

// Scales the car while its wheels keep their size and only shift to fit the new body. The return
// value follows AdjustScale_CheLun. For car 9, cb is called before the flag is cleared.
bool LevelCharacter::AdjustScale_CarBody(int32_t specificItemType, bool isChangeCar, std::function<void()> cb) {
    GameObject* car = carMode.get();
    if (!car) {
        Debug::LogWarning("AdjustScale_CarBody: no current car");
        isCarChangeing = false;
        return false;
    }
    if (CarId() == 9) {
        if (cb) cb();
        isCarChangeing = false;
        return true;
    }
    if (specificItemType == 0) {
        isCarChangeing = false;
        return false;
    }
    // A car at 1 goes to 1.5 on a positive item and to 0.7 on a negative one.
    const std::optional<float> target = BodyStep(BodyClass(car->transform()->localScale().x), specificItemType > 0 ? 1 : -1);
    if (!target) {
        isCarChangeing = false;
        return false;
    }
    const float duration = isChangeCar ? 0.1f : runnercars::SpeedScaled(0.8f, playerSumMoveSpeed, 0.1f);
    // A copy of the car at the new size, never shown, tells where the wheels go. It is built under an inactive
    // holder so that nothing in it wakes up.
    GameObject* holder = GameObject::Create("carScaleProbe");
    holder->SetActive(false);
    holder->transform()->SetParent(zaiJuModePar->transform(), false);
    GameObject* clone = Instantiate(car, holder->transform());
    clone->transform()->localPosition(car->transform()->localPosition());
    clone->transform()->localRotation(car->transform()->localRotation());
    clone->transform()->localScale(Vector3::one() * *target);
    // The probe also holds the strut copies. The landing points are moved out of it below, so they
    // do not depend on its lifetime.
    Destroy(holder, duration);
    std::vector<MovingWheel> moving;
    for (const Ref<GameObject>& ref : sumAllLunZis) {
        GameObject* wheel = ref.get();
        if (!wheel) continue;
        MovingWheel m{ref, Ref<GameObject>(wheel->transform()->parent() ? wheel->transform()->parent()->gameObject() : nullptr),
                      {}, {}, Vector3::one()};
        // Taken out of the car before it is scaled, or the wheels would grow and shrink with it.
        wheel->transform()->SetParent(zaiJuModePar->transform(), true);
        GameObject* strut = Child(clone, IsFrontWheel(wheel) ? "addObjs/cheLunGangs/cheLunGang_qian" : "addObjs/cheLunGangs/cheLunGang_hou");
        if (strut) {
            GameObject* copy = Instantiate(strut, strut->transform()->parent());
            m.strutCopy = copy;
            if (GameObject* point =
                    ProjectCommonFun::FoundTargetLunZiPoint(clone, wheel, copy, wheel->transform()->lossyScale().x, *target)) {
                point->transform()->SetParent(zaiJuModePar->transform(), true);
                m.point = point;
                DOLocalMove(wheel->transform(), point->transform()->localPosition(), duration);
            }
        }
        moving.push_back(m);
    }
    AfterDelay(duration, [moving](LevelCharacter&) { SettleWheels(moving, false); });
    // The character hangs under the car for the length of the tween, so it follows the changing
    // body, and goes back to ModePar in place when the tween ends.
    characterModePar->transform()->SetParent(car->transform(), true);
    DOScale(car->transform(), Vector3::one() * *target, duration);
    AfterDelay(duration, [cb](LevelCharacter& r) {
        r.characterModePar->transform()->SetParent(r.ModePar->transform(), true);
        // With a callback the tracks are adjusted 0.1 s after the scaling, just before cb; without
        // one, the separate delay below does it after 0.2 s.
        if (cb) {
            r.AfterDelay(0.1f, [cb](LevelCharacter& r2) {
                r2.Adjust_CheHen();
                cb();
            });
        }
    });
    if (!cb) AfterDelay(duration + 0.2f, [](LevelCharacter& r) { r.Adjust_CheHen(); });
    return true;
}

// Dirties the wheels of the active set only and switches the tracks to cheHen_2. The flag is set
// even when the car has no wheels or tracks to change.
void LevelCharacter::LunZiZhanNiFun() {
    if (!carMode) {
        Debug::LogWarning("LunZiZhanNiFun: no current car");
        return;
    }
    Material* mud = Mud();
    if (GameObject* active = runnercars::ActiveWheelSet(carMode.get())) {
        for (Transform* w : active->transform()->children()) runnercars::SetFirstMaterial(w->gameObject(), mud);
    }
    if (GameObject* tracks = CarChild("addObjs/cheHens")) MyTool::ShowObjTargetChildObj(tracks, "cheHen_2");
    cheLunIsZhanNi = true;
}

// Straightens the wheels, then places and sizes the tyre tracks to suit the rear wheels as they
// are now. The clean template supplies the original relation between track and wheel, so repeated
// calls do not add up errors.
void LevelCharacter::Adjust_CheHen() {
    Debug::Log("Adjust_CheHen");
    for (const Ref<GameObject>& w : sumAllLunZis) {
        if (GameObject* wheel = w.get()) wheel->transform()->localEulerAngles(Vector3::zero());
    }
    GameObject* clean = CleanCarTemplate(CarId());
    GameObject* tracks = CarChild("addObjs/cheHens");
    if (!clean || !tracks) return;
    for (Transform* set : tracks->transform()->children()) {
        // Loops over a copy of the child list, because each piece leaves its set and returns to it
        // inside the loop.
        for (Transform* piece : std::vector<Transform*>(set->children())) {
            const std::string& name = piece->gameObject()->name;
            const bool left = name.find("_left") != std::string::npos;
            const std::string wheelPath = left ? "lunZis/lunZi_1/lunZi_hou_zuo" : "lunZis/lunZi_1/lunZi_hou_you";
            GameObject* wheel = CarChild(wheelPath);
            GameObject* cleanWheel = Child(clean, wheelPath);
            GameObject* reference = Child(clean, "addObjs/cheHens/" + set->gameObject()->name + (left ? "/Tire_tracks_left" : "/Tire_tracks_right"));
            if (!wheel || !cleanWheel || !reference) continue;
            Transform* rt = reference->transform();
            // Keeps the template's offset from wheel to track: a track at x 1.0 beside a wheel at
            // 0.8, with the current wheel at 1.3, gives 1.5. The height is then held at 1 or more.
            Vector3 at = rt->position() - cleanWheel->transform()->position() + wheel->transform()->position();
            at.y = std::max(at.y, 1.0f);
            piece->position(at);
            Transform* home = piece->parent();
            piece->SetParent(zaiJuModePar->transform(), true);
            const Vector3 ref = rt->lossyScale(), cw = cleanWheel->transform()->lossyScale(), cur = wheel->transform()->lossyScale();
            // Tracks grow with the wheel: 0.5 beside a template wheel of 1 becomes 1 when the
            // wheel is now 2. It is set under the ride holder, so the car's scale is not counted
            // twice.
            piece->localScale(Vector3(ref.x / cw.x * cur.x, ref.y / cw.y * cur.y, ref.z / cw.z * cur.z));
            piece->SetParent(home, true);
        }
    }
}

void LevelCharacter::ClearCheHen() {
    GameObject* tracks = Child(zuoQiMode.get(), "addObjs/cheHens");
    if (!tracks) return;
    tracks->SetActive(false);
    std::vector<GameObject*> all;
    MyTool::GetObjAllChild(tracks, all);
    for (GameObject* go : all) {
        // Hiding alone would leave the recorded trail points in place, and the old stripes could
        // show again when the tracks are switched back on.
        for (TrailRenderer* trail : go->GetComponents<TrailRenderer>()) trail->Clear();
    }
}
