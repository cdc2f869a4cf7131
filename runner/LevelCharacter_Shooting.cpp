// The shots of the helper sprite and the car's cannon and rocket at the obstacles of a row. The projectiles and
// explosions come from small pools (the first inactive child of a pool object is free); a member leaves its
// pool while it flies or burns and comes back after.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;
using runnertools::Child;
using runnertools::Parent;

namespace {

// The cannon ornament's gun: the first child of its "shiPinPar".
GameObject* CannonGun(GameObject* shiPin_4) {
    GameObject* par = Child(shiPin_4, "shiPinPar");
    // Null when the ornament has no holder or the holder is empty; Shoot then treats the weapon as
    // having no cannon.
    return par && par->transform()->childCount() > 0 ? par->transform()->GetChild(0)->gameObject() : nullptr;
}

// Where a target is hit: a child "jingLingHongZhaPoint" wins; hammers and the mud bomb have their own points;
// otherwise the target raised for its kind.
Vector3 AimPoint(GameObject* target, bool rocket) {
    // Tried first for any target, so a level can set the hit point by adding this child, whatever
    // the target's name.
    if (GameObject* point = Child(target, "jingLingHongZhaPoint")) return point->transform()->position();
    const std::string& name = target->name;
    const char* own = name == "carLevelChuiZi_1"   ? "chuiZi/centerPoint"
                      : name == "carLevelChuiZi_2" ? "chuiZi (1)/chuiZi/centerPoint"
                      : name == "niBaTool_2_error" ? "mode/txPos"
                                                   : nullptr;
    if (own) {
        // If the named point is missing, the code falls through to the target's own position with
        // the raises below.
        if (GameObject* point = Child(target, own)) return point->transform()->position();
    }
    Vector3 p = target->transform()->position();
    if (runnertools::Split(name)[0] == "door") p.y += 1;
    if (name == "niBaGuanDao") p.y += 5;
    if (name == "laoShu" || name == "zhangLang") p.y += 1;
    // The rocket flies one unit higher at this gear. BlastPoint passes false, so with the gear at
    // height 0 the rocket aims at 1 and the explosion appears at 0.
    if (rocket && name == "carLevelChiLun_1_audioSourceObj") p.y += 1;
    return p;
}

// The explosion's place: the aim point, without the rocket's gear raise.
Vector3 BlastPoint(GameObject* target) { return AimPoint(target, false); }

// A pooled effect leaves its pool for the level object and comes back later.
void ReturnToPool(GameObject* fx, GameObject* pool, Vector3 scale) {
    // Being inactive is what marks a member as free for the next shot.
    fx->SetActive(false);
    if (pool) fx->transform()->SetParent(pool->transform(), true);
    // Comes after the move to the pool, because a move that keeps the world pose recalculates the
    // local scale. If the pool is gone, the effect stays hidden where it is.
    fx->transform()->localScale(scale);
}

}  // namespace

// Fires one shot at one target; the caller repeats it for each target of a row. The sprite wins
// over the cannon for pools and start position, while a rocket replaces the pooled projectile even
// when the sprite is active. The flight and the explosion then run on separate timers.
void LevelCharacter::Shoot(GameObject* target, const ShotWeapon& weapon) {
    if (!target) return;
    GameObject* level = LevelObj();
    GameObject* sprite = weapon.isEquciFuZhuJingLing ? fuZhuJingLingObj.get() : nullptr;
    const bool rocket = weapon.isCarEquicDaPaoActive && weapon.attatckId == 8 && weapon.shiPin_8;
    GameObject* gun = weapon.isCarEquicDaPaoActive && weapon.attatckId == 4 ? CannonGun(weapon.shiPin_4.get()) : nullptr;

    // The weapon's pools.
    GameObject* shotPool = nullptr;
    GameObject* blastPool = nullptr;
    if (sprite) {
        if (auto* a = sprite->GetComponent<Animator>()) a->Play("Attack");
        // Delayed callbacks hold a Ref and check it again, since the object may be gone by the
        // time they run.
        Ref<GameObject> spriteRef(sprite);
        MyTool::DelayToDo([spriteRef] {
            GameObject* s = spriteRef.get();
            if (auto* a = s ? s->GetComponent<Animator>() : nullptr) a->Play("Fly");
        }, 1.44f);
        shotPool = Child(sprite, "tx/penHuos");
        blastPool = Child(sprite, "tx/baoZhas");
    } else if (gun) {
        shotPool = Child(gun, "daPaoTxs/penHuos");
        blastPool = Child(gun, "daPaoTxs/baoZhas");
    }

    // The projectile.
    GameObject* shot = nullptr;
    Vector3 shotScale = Vector3::one();
    if (rocket) {
        GameObject* own = Child(weapon.shiPin_8.get(), "shiPinPar/shiPin_8/huoJian");
        // Leaving here also skips the explosion, so the target stays standing.
        if (!own) return;
        // The copy starts under the same parent as the ornament's rocket and therefore from its
        // place on the car.
        shot = Instantiate(own, Parent(own) ? Parent(own)->transform() : nullptr);
        shot->transform()->localScale(Vector3::one());
        if (!sprite) {
            // The ornament's own rocket is gone while its copy flies, and grows back.
            own->SetActive(false);
            Ref<GameObject> ownRef(own);
            MyTool::DelayToDo([ownRef] {
                GameObject* o = ownRef.get();
                if (!o) return;
                // Reappears half as thick, then grows to full size over one second.
                o->transform()->localScale(Vector3(1, 0.5f, 0.5f));
                o->SetActive(true);
                MyTool::TweenLocalScale(o, Vector3::one(), 1);
            }, 0.5f);
        }
    } else {
        shot = MyTool::FoundObjectPoolCanUseObj(shotPool);
        // With no free projectile this target gets neither a flight nor an explosion.
        if (!shot) return;
        // Saved before the cannon enlarges the shot, so the member goes back to its pool at its
        // old size: 1 becomes 4 in flight and 1 again afterwards.
        shotScale = shot->transform()->localScale();
    }
    if (sprite) {
        shot->transform()->localPosition(Vector3(0, 0.25f, 0.1f));
    } else if (gun) {
        if (GameObject* muzzle = Child(gun, "ShootPoint")) shot->transform()->position(muzzle->transform()->position());
        shot->transform()->localScale(shotScale * 4.0f);
        GameObject* barrel = Child(gun, "C_Artillery_1_1/C_Artillery_1_2");
        // A row with several targets calls Shoot several times at once; the flag lets the first
        // call alone start the barrel's stretch and is cleared when the barrel is back at rest.
        if (barrel && !daPaoIsTweenging) {
            daPaoIsTweenging = true;
            const bool first = gun->name == "C_Artillery_1";
            // The two gun models rest at different lengths: 1 stretches to 2, and 1.514 stretches
            // to 3.
            const float rest = first ? 1 : 1.514f;
            barrel->transform()->localScale(Vector3(1, 1, first ? 1 : 1.514f));
            Ref<LevelCharacter> self(this);
            Ref<GameObject> barrelRef(barrel);
            tw::DOScaleY(barrel->transform(), first ? 2.0f : 3.0f, 0.3f).OnComplete([self, barrelRef, rest] {
                GameObject* b = barrelRef.get();
                if (!b) return;
                tw::DOScaleY(b->transform(), rest, 0.1f).OnComplete([self] {
                    if (LevelCharacter* r = self.get()) r->daPaoIsTweenging = false;
                });
            });
        }
    }
    shot->transform()->localEulerAngles(Vector3::zero());
    // Detached from the weapon with its world pose kept, so that the moving runner doesn't drag
    // the shot along.
    if (level) shot->transform()->SetParent(level->transform(), true);
    // Also needed for a rocket copied from an ornament that an earlier target of the row has
    // already hidden, since the copy starts hidden as well.
    shot->SetActive(true);

    // The flight.
    const Vector3 aim = AimPoint(target, rocket);
    if (rocket) tw::DOScale(shot->transform(), shot->transform()->localScale() * 3.0f, 0.5f);
    Ref<GameObject> shotRef(shot), shotPoolRef(shotPool);
    Tween flight = tw::DOMove(shot->transform(), aim, rocket ? 0.7f : 1.0f);
    if (rocket) {
        flight.OnUpdate([shotRef, aim] {
            GameObject* s = shotRef.get();
            // Close to the aim there is no usable direction to face; the squared limit of 1e-8
            // means a distance of 0.0001.
            if (s && (s->transform()->position() - aim).sqrMagnitude() > 1e-8f) s->transform()->LookAt(aim);
        });
    }
    flight.OnComplete([shotRef, shotPoolRef, rocket, shotScale] {
        GameObject* s = shotRef.get();
        if (!s) return;
        // The rocket was instantiated for this shot and has no pool, so it is destroyed; the
        // others are reused.
        if (rocket)
            Destroy(s);
        else
            ReturnToPool(s, shotPoolRef.get(), shotScale);
    });

    // The explosion.
    Ref<GameObject> targetRef(target), blastPoolRef(blastPool), levelRef(level);
    const bool fromCar = !sprite;
    MyTool::DelayToDo([targetRef, blastPoolRef, levelRef, rocket, fromCar] {
        GameObject* t = targetRef.get();
        GameObject* lvl = levelRef.get();
        // A target destroyed in the meantime gets no explosion.
        if (!t) return;
        GameObject* pool = blastPoolRef.get();
        GameObject* blast = nullptr;
        if (fromCar && rocket) {
            // A car's rocket has no explosion pool, so its blast is created under the level
            // object, and ReturnToPool leaves it there inactive.
            pool = lvl;
            if (auto* tpl = lvl ? ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_jingLingBaoZha") : nullptr)
                blast = Instantiate(tpl, lvl->transform());
        } else {
            blast = MyTool::FoundObjectPoolCanUseObj(pool);
        }
        if (!blast) return;
        // Read before the move and the fourfold enlargement, so the pool gets the member back at
        // its original size.
        const Vector3 scale = blast->transform()->localScale();
        if (lvl) blast->transform()->SetParent(lvl->transform(), true);
        // The place is worked out now rather than at the shot, so the blast appears where a moving
        // target has got to.
        blast->transform()->position(BlastPoint(t));
        if (fromCar) blast->transform()->localScale(scale * 4.0f);
        blast->SetActive(true);
        PlayOtherResSound("Prefabs/OtherRes/baoZhaClip", false, 0.5f, 1);
        // The target disappears just after the blast starts, which covers the change. Once
        // inactive, it fails IsChildCanBeDestroy and no later shot picks it.
        MyTool::DelayToDo([targetRef] { runnertools::SetActive(targetRef.get(), false); }, 0.05f);
        Ref<GameObject> blastRef(blast), poolRef(pool);
        MyTool::DelayToDo([blastRef, poolRef, scale] {
            if (GameObject* b = blastRef.get()) ReturnToPool(b, poolRef.get(), scale);
        }, 1);
    }, rocket ? 0.7f : 0.6f);
}
