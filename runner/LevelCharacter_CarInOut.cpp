// Getting into and out of the car: the jump in at the start, the get-out and walk onto the finish platform, the
// plane's and the UFO's drop-off, the car level's win, the car stretch of the first level, and the return to the
// car after a boat stretch.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/CarCatalogue.h"
#include "runner/CarTools.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/EndLevel.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_ResultUI.h"
#include "sdk/PlatUtils.h"

using namespace engine;
using namespace engine::tw;
using runnertools::Child;

namespace {

// Scale 0 makes the game panel vanish without deactivating it, and scale 1 brings it back.
// JumpInCarLevel1 and OutCarLevel1 use the pair around the car stretch.
void SetTargetPanelScale(float scale) {
    ProjectStart* root = ProjectStart::Instance.get();
    if (root && root->main_Game_UI) root->main_Game_UI->transform()->localScale(Vector3::one() * scale);
}

// Gives a world position below the point: with the point at height 2.0 and by 0.2 the result is at
// 1.8. A null point gives the zero vector.
Vector3 Lowered(GameObject* point, float by) {
    return point ? point->transform()->position() - Vector3(0, by, 0) : Vector3::zero();
}

}  // namespace

// Each rig comes back only if the girl started the level dressed in it. HideRigs needs no such
// test, so a hide followed by this call restores just the starting outfit.
void LevelCharacter::ShowStartRigs() {
    if (isStartDressLongSkit) runnertools::SetActive(longSkits.get(), true);
    if (isStartDressOtherDownbodys) runnertools::SetActive(OtherDownBodys.get(), true);
}

void LevelCharacter::HideRigs() {
    runnertools::SetActive(longSkits.get(), false);
    runnertools::SetActive(OtherDownBodys.get(), false);
}

// Plays the start as a chain of timers: the girl jumps for 0.7 s, the ride slides in for 0.4 s,
// and control is given after about 1.1 s. Cars 2 and 9 keep her in view all the way; with the
// others she shrinks into the roof and reappears seated.
void LevelCharacter::EnterCarStartGame() {
    // Without a start car there is nothing to get into: control comes at once.
    GameObject* car = carMode.get();
    if (!car) {
        canControl = true;
        return;
    }
    const int32_t id = CarId();
    Transform* girl = characterModePar->transform();
    GameObject* roof = CarChild("addObjs/OtherPoints/point_cheDingCenter");
    Ref<GameObject> seat(CarChild("addObjs/OtherPoints/point_playerSit"));
    if (animator) animator->Play("carJumping");
    // The jump and the seating are in no tween list: they end on their own.
    auto slideIn = [](LevelCharacter& r, std::function<void(LevelCharacter&)> then) {
        // The ride's holder glides to the runner's origin, and the follow-up waits exactly as long
        // as the glide, so nobody is seated in a car that is still moving in.
        DOLocalMove(r.zaiJuModePar->transform(), Vector3::zero(), 0.4f);
        r.AfterDelay(0.4f, std::move(then));
    };
    // Shared last step of both entries. The parent changes with the world pose kept, then the
    // position is corrected for the car's size, and control comes last so that the player can't
    // steer a half-seated girl.
    auto seated = [](LevelCharacter& r) {
        r.characterModePar->transform()->SetParent(r.ModePar->transform(), true);
        r.SetCharacterPosWhenCarScaleIsOne();
        r.canControl = true;
    };
    if (id == 2 || id == 9) {
        const bool moto = id == 2;
        DOLocalRotate(girl, Vector3::zero(), 0.7f);
        // The motorbike's jump aims 1.1 below its roof point, and car 9's aims straight at the
        // seat point.
        DOJump(girl, moto ? Lowered(roof, 1.1f) : Lowered(seat.get(), 0), 1, 1, 0.7f);
        AfterDelay(0.7f, [seat, moto, slideIn, seated](LevelCharacter& r) {
            r.characterModePar->SetActive(true);
            // She hangs on the seat while the ride slides in, so she travels with it; seated then
            // moves her back under ModePar.
            if (GameObject* s = seat.get()) r.characterModePar->transform()->SetParent(s->transform(), true);
            r.PlayCarSitAni();
            if (moto) {
                Transform* t = r.characterModePar->transform();
                // On the motorbike she snaps exactly onto the seat point. Car 9 skips this and
                // keeps the pose in which the jump left her.
                t->localPosition(Vector3::zero());
                t->localEulerAngles(Vector3::zero());
                t->localScale(Vector3::one());
            }
            slideIn(r, seated);
        });
        return;
    }
    DOJump(girl, Lowered(roof, 0.2f), 1, 1, 0.7f);
    // The shrinking starts at 0.2 s and lasts 0.5 s, so it ends at 0.7 s, together with the jump
    // and just as she is hidden.
    AfterDelay(0.2f, [](LevelCharacter& r) { DOScale(r.characterModePar->transform(), 0.4f, 0.5f); });
    AfterDelay(0.7f, [slideIn, seated](LevelCharacter& r) {
        r.characterModePar->SetActive(false);
        slideIn(r, [seated](LevelCharacter& r2) {
            r2.characterModePar->SetActive(true);
            r2.HideRigs();
            r2.PlayCarSitAni();
            // The world pose is dropped here on purpose: she was left shrunken on the roof, and
            // zeroing the local transform puts her at ModePar's origin before seated corrects the
            // position.
            r2.characterModePar->transform()->SetParent(r2.ModePar->transform(), false);
            MyTool::SetObjLocalTransToZero(r2.characterModePar.get());
            seated(r2);
        });
    });
}

// First part of the get-out at the finish: the girl is shown seated, the engine sounds stop, and
// the door swings open for 1 s before OnCarDoorOpen takes over. A ride without a door goes there
// at once.
void LevelCharacter::XiaChe() {
    characterModePar->SetActive(true);
    PlayCarSitAni();
    canLunZiZhuan = false;
    if (AudioSource* engineSound = faDongJiAudioSource.get()) {
        engineSound->Stop();
        engineSound->clip(nullptr);
    }
    faDongJiAudioSource = nullptr;
    StopOtherZaiJuFaDongJiSound();
    if (GameObject* door = carDoor.get()) {
        MyTool::TweenLocalRota(door, Vector3(0, -100, 0), 1, &allTweens, 1, LoopType::Restart, Ease::OutQuad);
        // The timer matches the door's 1 s swing and sits in the same list, so killing that list
        // cancels the door and the walk that would follow it.
        AfterDelay(1, [](LevelCharacter& r) { r.OnCarDoorOpen(); }, &allTweens);
    } else {
        OnCarDoorOpen();
    }
}

// Second part of the get-out: finds the finish platform in use, moves the camera there, brings the
// girl to the get-out point and along the walkway, and ends in CarLevel_Character_InStateCenter.
// Every missing piece shortens the route but still leads to that call.
void LevelCharacter::OnCarDoorOpen() {
    ShowStartRigs();
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root ? root->mainUI.get() : nullptr;
    GameObject* platform = nullptr;
    for (GameObject* p : {main ? main->endLeiTai_1.get() : nullptr, main ? main->endLeiTai_2.get() : nullptr}) {
        // The first active platform is taken, so endLeiTai_1 wins if both are active.
        if (!platform && p && p->activeInHierarchy()) platform = p;
    }
    if (!platform) {
        // Nowhere to walk to: the girl wins where she stands.
        Debug::LogWarning("the car level has no active finish platform");
        CarLevel_Character_InStateCenter();
        return;
    }
    Camera* cam = Camera::main();
    if (GameObject* point = Child(platform, "cameraLastPoint"); point && cam) {
        MyTool::TweenWalkMove_World(cam->gameObject(), point->transform()->position(), point->transform()->eulerAngles(),
                                    0.5f, &allTweens);
    }
    const std::string carName = carMode ? carMode->name : std::string();
    // The names are compared whole, with the "(Clone)" that instantiating adds. A renamed prefab,
    // or no car at all, falls to the four-wheel animation and walkway.
    const bool twoWheels = carName == "car_2_motuo_1(Clone)" || carName == "car_9_sanLunChe_1(Clone)";
    Ref<GameObject> walkway(Child(platform, twoWheels ? "playerPaths_motuo" : "playerPaths_fourLun"));
    ProjectCommonFun::CharacterPlayeAni(charaMode.get(), twoWheels ? "xiaChe_twoLuns" : "xiaChe_fourceLuns", 0, false);
    // Growing to full size takes 2 s, about as long as the 0.5 s step out plus the 1.4 s walk, so
    // she reaches full size as she arrives.
    DOScale(characterModePar->transform(), 1.0f, 2);
    // Kept as a function because it starts either after the step out or at once, when the car has
    // no get-out point.
    auto walk = [walkway](LevelCharacter& r) {
        ProjectCommonFun::CharacterPlayeAni(r.charaMode.get(), "Run", 0, false);
        r.PlayNormalRunJiaoBuSheng();
        GameObject* path = walkway.get();
        // Without a walkway she wins on the spot instead of waiting for a walk that can't start.
        if (!path) {
            r.CarLevel_Character_InStateCenter();
            return;
        }
        MyTool::DoWorldPathNormal(r.characterModePar.get(), MyTool::GetDoPathsNodeWoldPos(path), 1.4f, {}, {}, &r.allTweens);
        // This delay has to equal the path time above; a shorter one would start the dance while
        // she is still walking.
        r.AfterDelay(1.4f, [](LevelCharacter& r2) { r2.CarLevel_Character_InStateCenter(); }, &r.allTweens);
    };
    if (GameObject* out = xiaCheDian.get()) {
        MyTool::TweenWalkMove_World(characterModePar.get(), out->transform()->position(), out->transform()->eulerAngles(),
                                    0.5f, &allTweens);
        AfterDelay(0.5f, walk, &allTweens);
    } else {
        walk(*this);
    }
}

// Common end of the car, plane and UFO finishes: stops the footsteps, starts the chosen dance,
// marks the level as won and, 1 s later, hands over to the winners' exit.
void LevelCharacter::CarLevel_Character_InStateCenter() {
    if (Camera* cam = Camera::main()) allTweens.push_back(tw::DOFieldOfView(cam, 60, 1));
    StopNormalRunJiaoBuSheng();
    ProjectStart* root = ProjectStart::Instance.get();
    // Without a save manager dance 1 is used. The number is part of the animation name, so 3 plays
    // "Dance_3".
    const int32_t dance = root && root->saveManager ? root->saveManager->CurrDance() : 1;
    ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "Dance_" + std::to_string(dance), 0, false);
    if (root && root->levelResultUI) root->levelResultUI->isWin = true;
    AfterDelay(1, [](LevelCharacter& r) {
        // The ride's holder moves to the level with its world pose kept, so from here on it no
        // longer follows the runner.
        if (GameObject* level = LevelObj()) r.zaiJuModePar->transform()->SetParent(level->transform(), true);
        endlevel::WinnersExit();
    }, &allTweens);
}

// Plane drop-off in timed steps: 0.8 s to the first point, 0.3 s to the second, then a 0.2 s turn,
// so the win state comes at about 1.3 s. If either point is missing, the win state comes at once.
void LevelCharacter::OnCarEndTrigger_FeiXingQi_1(GameObject* endTai_car) {
    GameObject* point1 = Child(endTai_car, "feiXingQiPoints/point_1");
    Ref<GameObject> point2(Child(endTai_car, "feiXingQiPoints/point_2"));
    if (!point1 || !point2) {
        Debug::LogWarning("the finish has no plane points");
        CarLevel_Character_InStateCenter();
        return;
    }
    // The drop-off is in no tween list: it ends on its own.
    Transform* body = player->transform();
    DOMove(body, point1->transform()->position(), 0.8f);
    // Turning around the Y axis alone keeps the runner level even if the point lies higher or
    // lower.
    DOLookAt(body, point1->transform()->position(), 0.8f, AxisConstraint::Y);
    AfterDelay(0.8f, [point2](LevelCharacter& r) {
        GameObject* p2 = point2.get();
        if (!p2) return;
        DOMove(r.player->transform(), p2->transform()->position(), 0.3f);
        r.AfterDelay(0.3f, [point2](LevelCharacter& r2) {
            // The ride is remembered here, so the timer below hides the very plane that was
            // lifted, even if zuoQiMode has changed by then.
            Ref<GameObject> ride(r2.zuoQiMode);
            if (GameObject* plane = ride.get()) DOMoveY(plane->transform(), plane->transform()->position().y + 10, 1.5f);
            r2.AfterDelay(1.5f, [ride](LevelCharacter& r3) {
                runnertools::SetActive(ride.get(), false);
                r3.StopOtherZaiJuFaDongJiSound();
            });
            if (GameObject* p = point2.get()) DORotate(r2.player->transform(), p->transform()->eulerAngles(), 0.2f);
            // The win doesn't wait for the plane: its climb lasts 1.5 s and goes on behind the
            // dance.
            r2.AfterDelay(0.2f, [](LevelCharacter& r3) { r3.CarLevel_Character_InStateCenter(); });
        });
    });
}

// UFO drop-off: 1 s to the first point, 0.5 s for the girl to float down in the beam, and the win
// state 1 s later, at about 2.5 s. Here the girl alone goes to the second point, while the player
// object stays at the first.
void LevelCharacter::OnCarEndTrigger_ufo_1(GameObject* endTai_car) {
    GameObject* point1 = Child(endTai_car, "ufoPoints/point_1");
    Ref<GameObject> point2(Child(endTai_car, "ufoPoints/point_2"));
    if (!point1 || !point2) {
        Debug::LogWarning("the finish has no UFO points");
        CarLevel_Character_InStateCenter();
        return;
    }
    DOMove(player->transform(), point1->transform()->position(), 1);
    AfterDelay(1, [point2](LevelCharacter& r) {
        Ref<GameObject> ride(r.zuoQiMode);
        Ref<GameObject> beam(Child(ride.get(), "others/fall"));
        runnertools::SetActive(beam.get(), true);
        r.ShowStartRigs();
        // Clears any offset of the model inside its holder, since the moves below act on the
        // holder and the model must land where the holder does.
        MyTool::SetObjLocalTransToZero(r.charaMode.get());
        Transform* girl = r.characterModePar->transform();
        GameObject* p2 = point2.get();
        if (!p2) return;
        girl->rotation(p2->transform()->rotation());
        // The growth lasts 4 s, so it runs on into the dance; the win state doesn't wait for it.
        DOScale(girl, 1.0f, 4);
        DOMove(girl, p2->transform()->position(), 0.5f);
        r.AfterDelay(0.5f, [ride, beam](LevelCharacter& r2) {
            runnertools::SetActive(beam.get(), false);
            if (GameObject* ufo = ride.get()) DOMoveY(ufo->transform(), ufo->transform()->position().y + 10, 2);
            // The UFO climbs for 2 s and is then switched off, about 1 s after the win state has
            // begun.
            r2.AfterDelay(2, [ride](LevelCharacter& r3) {
                runnertools::SetActive(ride.get(), false);
                r3.StopOtherZaiJuFaDongJiSound();
            });
            r2.AfterDelay(1, [](LevelCharacter& r3) { r3.CarLevel_Character_InStateCenter(); });
        });
    });
}

LevelCharacter::ContactFlow LevelCharacter::OnResumeLastZaiJuContact(const TriggerContextPtr&) {
    ResumeCar();
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnJumpInCarLevel1Contact(const TriggerContextPtr& context) {
    JumpInCarLevel1(context);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnOutCarLevel1Contact(const TriggerContextPtr& context) {
    OutCarLevel1(context);
    return ContactFlow::Next;
}

// Turns the parked car into the runner's ride. The girl jumps onto it, and at 0.8 s the car is
// hung under the ride holder and becomes both carMode and zuoQiMode. The player then drives on for
// 0.6 s and a rival for 0.2 s before control comes back.
void LevelCharacter::JumpInCarLevel1(const TriggerContextPtr& context) {
    GameObject* obj = context->obj.get();
    GameObject* parent = obj && obj->transform()->parent() ? obj->transform()->parent()->gameObject() : nullptr;
    GameObject* carPar = Child(parent, "carPar");
    // The car isn't under the trigger but beside it: the first child of the sibling "carPar".
    Ref<GameObject> car(carPar && carPar->transform()->childCount() > 0 ? carPar->transform()->GetChild(0)->gameObject()
                                                                         : nullptr);
    Ref<GameObject> target(Child(obj, "carMovePoint"));
    // Checked before control is taken away, so an incomplete stretch leaves the runner running as
    // before.
    if (!car || !target) {
        Debug::LogWarning("the car stretch has no parked car or move point");
        return;
    }
    canControl = false;
    if (isPlayer) StopNormalRunJiaoBuSheng();
    const float jumpTime = 0.7f;
    MyTool::TweenWorldMove(playerSum.get(), [&] {
        Vector3 p = playerSum->transform()->position();
        // Just the depth is matched to the car; x and y keep the runner's own values. The move
        // takes 0.8 s, a little longer than the 0.7 s jump.
        p.z = car->transform()->position().z;
        return p;
    }(), jumpTime + 0.1f, &allTweens, {}, 1, LoopType::Restart, Ease::OutQuad);
    Transform* girl = characterModePar->transform();
    DOJump(girl, Lowered(Child(car.get(), "addObjs/OtherPoints/point_cheDingCenter"), 0.2f), 1, 1, jumpTime);
    AfterDelay(jumpTime, [](LevelCharacter& r) { r.characterModePar->SetActive(false); });
    AfterDelay(0.2f, [](LevelCharacter& r) { DOScale(r.characterModePar->transform(), 0.4f, 0.5f); }, &allTweens);
    if (animator) animator->Play("carJumping");
    AfterDelay(jumpTime + 0.1f, [car, target](LevelCharacter& r) {
        GameObject* c = car.get();
        if (!c) return;
        // Removes the runner's sideways offset first, so that the car, zeroed under the same
        // runner below, ends up centred on the track position.
        MyTool::SetObjLocalTransToZero(r.player.get());
        r.carMode = c;
        c->transform()->SetParent(r.zaiJuModePar->transform(), false);
        MyTool::SetObjLocalTransToZero(c);
        r.characterModePar->SetActive(true);
        r.characterModePar->transform()->SetParent(r.ModePar->transform(), false);
        MyTool::SetObjLocalTransToZero(r.characterModePar.get());
        r.HideRigs();
        r.PlayCarSitAni();
        r.SetCharacterPosWhenCarScaleIsOne();
        // Both ride fields name the car before the car level's player data is set up. OutCarLevel1
        // clears both in the same way before it restores the normal data.
        r.zuoQiMode = c;
        r.InitCarLevelPlayerData();
        GameObject* to = target.get();
        if (r.isPlayer) {
            r.faDongJiAudioSource = PlayOtherResSound("Prefabs/OtherRes/faDongJi_qiChe", true, 0.4f, 0.6f);
            if (to) MyTool::TweenWorldMove(r.playerSum.get(), to->transform()->position(), 0.6f, &r.allTweens, {}, 1,
                                           LoopType::Restart, Ease::OutQuad);
            // Control waits for the drive to the move point, about 1.4 s after the contact, so
            // that steering doesn't fight the tween. The camera change takes the same 0.6 s.
            r.AfterDelay(0.6f, [](LevelCharacter& r2) {
                SetTargetPanelScale(0);
                r2.canControl = true;
            }, &r.allTweens);
            r.ChangeCamareView(CameraViewMode::CarLevel, 0.6f);
        } else {
            if (to) MyTool::TweenWorldMove(r.playerSum.get(), to->transform()->position(), 0.2f, &r.allTweens);
            r.AfterDelay(0.2f, [car](LevelCharacter& r2) {
                // The rival's car drives through the player's: neither box collides.
                if (auto* box = r2.player->GetComponent<BoxCollider>()) box->enabled(false);
                if (GameObject* body = Child(car.get(), "addObjs/mainCarBody/carBody"))
                    if (auto* box = body->GetComponent<BoxCollider>()) box->enabled(false);
                // A rival is released after about 1 s, sooner than the player, and needs canMove
                // as well as canControl.
                r2.canControl = r2.canMove = true;
            }, &r.allTweens);
        }
    }, &allTweens);
}

// Undoes JumpInCarLevel1: the car rolls to the first point, is left behind in the level, and the
// girl jumps to the target point while the normal running setup returns. It takes 0.7 s for each
// half, about 1.4 s in all.
void LevelCharacter::OutCarLevel1(const TriggerContextPtr& context) {
    GameObject* obj = context->obj.get();
    Ref<GameObject> first(Child(obj, "carFiestMovePoint"));
    Ref<GameObject> target(Child(obj, "targetPoint"));
    if (!first || !target) {
        Debug::LogWarning("the car stretch has no get-out points");
        return;
    }
    characterModePar->SetActive(true);
    canControl = false;
    PlayCarSitAni();
    const float moveTime = 0.7f;
    if (isPlayer) {
        if (AudioSource* engineSound = faDongJiAudioSource.get()) {
            Ref<AudioSource> source(engineSound);
            // The engine winds down for 1.4 s, as long as the whole get-out, and then fades for
            // another second; where isOppoKyx holds, it stops without the fade.
            allTweens.push_back(tw::DOPitch(engineSound, 0.6f, 1.4f));
            AfterDelay(1.4f, [source](LevelCharacter& r) {
                AudioSource* s = source.get();
                if (!s) return;
                if (PlatUtils::isOppoKyx())
                    s->Stop();
                else
                    r.allTweens.push_back(tw::DOFade(s, 0, 1));
            }, &allTweens);
        }
    } else {
        // A rival drifts to 70% of its lower x limit: with a limit of -2 it goes to -1.4.
        MyTool::TweenLocalMoveX(player.get(), 0.7f * playerModeLimitX_min, moveTime, &allTweens);
    }
    Vector3 to = playerSum->transform()->position();
    to.z = first->transform()->position().z;
    MyTool::TweenWorldMove(playerSum.get(), to, moveTime, &allTweens, {}, 1, LoopType::Restart, Ease::OutQuad);
    AfterDelay(moveTime, [target, moveTime](LevelCharacter& r) {
        r.HideCarWeiLiu();
        if (GameObject* car = r.carMode.get()) {
            // The car keeps its world pose and stays where it stopped. This must come before
            // carMode is cleared, or there would be no car left to detach.
            if (GameObject* level = LevelObj()) car->transform()->SetParent(level->transform(), true);
        }
        r.carMode = nullptr;
        r.zuoQiMode = nullptr;
        r.InitNormalLevelPlayerData();
        MyTool::SetObjLocalTransToZero(r.characterModePar.get());
        if (r.animator) r.animator->Play("carJumping");
        // Half of the 0.7 s move is played as the jump and the rest in the idle pose.
        r.AfterDelay(0.35f, [](LevelCharacter& r2) {
            if (r2.animator) r2.animator->Play("Idle");
        }, &r.allTweens);
        // The last move is in no tween list: it ends on its own.
        DOLocalMove(r.player->transform(), Vector3::zero(), moveTime);
        if (GameObject* t = target.get()) DOMove(r.playerSum->transform(), t->transform()->position(), moveTime);
        if (r.isPlayer) r.ChangeCamareView(CameraViewMode::NormalLevel, moveTime);
        r.AfterDelay(moveTime, [](LevelCharacter& r2) {
            if (r2.isPlayer) {
                SetTargetPanelScale(1);
                r2.canControl = true;
                // The player doesn't simply get control back: the runner is set to run by itself,
                // with canControlPlayer off.
                r2.canControlPlayer = false;
                r2.auToRun = true;
            } else {
                // JumpInCarLevel1 switched this box off for the ride; on foot the rival collides
                // again.
                if (auto* box = r2.player->GetComponent<BoxCollider>()) box->enabled(true);
                r2.canControl = r2.canMove = true;
            }
        });
    }, &allTweens);
}
