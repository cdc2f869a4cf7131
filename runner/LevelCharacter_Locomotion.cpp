// The girl's and her mount's run and idle animations and the looping sounds that go with them: footsteps, tail
// steps, mount steps, mount calls, the engine of a plane, UFO or boat, the loudspeaker ornament and the level's
// ambient sound objects. Each looping source is made on first need and kept for the level.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_GameUI.h"
#include "sdk/PlatUtils.h"

using namespace engine;
using runnertools::Child;
using runnertools::TailShown;

namespace {

// The mounts by the part of their name: step sound, call and call volume. The reward deer is named "lu" exactly.
struct MountSounds {
    // Matched anywhere in the ride's object name, so a name with extra text before or after the
    // part still finds its row.
    const char* namePart;
    const char* step;  // null: no step sound
    // Used by NiaoJiao together with callVolume; PlayIdleAni and PlayRunAni read only the step
    // sound.
    const char* call;
    float callVolume;
};
constexpr MountSounds kMountSounds[] = {
    {"chongWuZuoQi_1_huiLu", "Prefabs/OtherRes/maTiSheng", "Prefabs/OtherRes/luJiaoClip", 1},
    {"chongWuZuoQi_2_konLong", "Prefabs/OtherRes/kongLongJiaoBuShengClip", "Prefabs/OtherRes/kongLongJiaoShengClip",
     0.45f},
    {"chongWuZuoQi_3_lang", "Prefabs/OtherRes/langJiaoBuClip", "Prefabs/OtherRes/langJiaoClip", 0.6f},
    {"chongWuZuoQi_4_niu", "Prefabs/OtherRes/maTiSheng", "Prefabs/OtherRes/niuJiaoClip", 1},
    {"chongWuZuoQi_5_ma", "Prefabs/OtherRes/maTiSheng", "Prefabs/OtherRes/maJiaoClip", 0.6f},
    {"chongWuZuoQi_6_luoTuo", "Prefabs/OtherRes/maTiSheng", "Prefabs/OtherRes/luoTuoJiaoClip", 0.6f},
    {"Bird", nullptr, "Prefabs/OtherRes/niaoJiaoClip", 1},
};
// The name "lu" contains no row's part, as the search is case-sensitive, so MountRow gives null
// for it and the callers pick this clip themselves.
constexpr const char* kRewardDeerStep = "Prefabs/OtherRes/maTiSheng";

// The five mounts whose idle comes from the cross-fade on release.
constexpr const char* kCrossFadeMounts[] = {"chongWuZuoQi_2_konLong", "chongWuZuoQi_3_lang", "chongWuZuoQi_4_niu",
                                            "chongWuZuoQi_5_ma", "chongWuZuoQi_6_luoTuo"};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The first row whose part occurs in the name wins. Null means no row fits, and callers must test
// for it before reading a sound.
const MountSounds* MountRow(const std::string& rideName) {
    for (const MountSounds& row : kMountSounds) {
        if (Contains(rideName, row.namePart)) return &row;
    }
    return nullptr;
}

// A name that only contains "Bird" does not count, so the mount branches of PlayIdleAni and
// PlayRunAni pass it by even though it has a row for its call.
bool IsPetMount(const std::string& rideName) { return rideName == "lu" || Contains(rideName, "chongWuZuoQi_"); }

// Does nothing for a null object or one without an Animator, so callers can hand over the result
// of a Child lookup unchecked.
void PlayOn(GameObject* go, const char* state) {
    if (Animator* a = go ? go->GetComponent<Animator>() : nullptr) a->Play(state);
}

}  // namespace

// Does nothing while canPlayUpdateAni is false; DoActionBefor clears that flag so that a stunt's
// own animation is not overwritten, and DoActionAfter sets it again.
void LevelCharacter::PlayIdleAni() {
    if (!canPlayUpdateAni) return;
    const int32_t kind = LevelKind();
    if (ManRunLevel()) {
        // Runs before the ride test, so footsteps and tail steps fall silent whether she stands on
        // foot or sits on a mount.
        StopNormalRunJiaoBuSheng();
        if (!RideActive()) {
            if (kind == 0 || kind == 3) ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "Idle", 0, false);
            if (kind == 2 || kind == 6) ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "idle_tiTai", 0, false);
        } else if (IsPetMount(zuoQiMode->name)) {
            const std::string& name = zuoQiMode->name;
            // The reward deer carries its Animator on the ride object itself, the other pet mounts
            // on their child "body". Of the mounts in the table only "chongWuZuoQi_1_huiLu" gets
            // its idle here, as it matches none of the cross-fade names.
            if (name == "lu") {
                PlayOn(zuoQiMode.get(), "idle");
            } else if (std::none_of(std::begin(kCrossFadeMounts), std::end(kCrossFadeMounts),
                                    [&](const char* m) { return Contains(name, m); })) {
                PlayOn(Child(zuoQiMode.get(), "body"), "idle");
            }
            if (isPlayer && SoundOn()) {
                // The looping step source may be made while standing; it is paused or stopped just
                // below, so it is left for PlayRunAni to start.
                if (!zuoQiRunAudioSource) {
                    const MountSounds* row = MountRow(name);
                    const char* step = name == "lu" ? kRewardDeerStep : (row ? row->step : nullptr);
                    if (step) zuoQiRunAudioSource = PlayOtherResSound(step, true, 1, 1);
                }
                if (AudioSource* s = zuoQiRunAudioSource.get()) {
                    if (PlatUtils::isOppoKyx())
                        s->Stop();
                    else
                        s->Pause();
                }
            }
        }
    }
    // Stands outside the ManRunLevel branch, so it applies to level 7 whatever that test says.
    if (LocalLevel() == 7 && zuoQiMode) PlayOn(zuoQiMode.get(), "idle");
    if (kind == static_cast<int32_t>(LevelType::danRenJianQianMode))
        ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "Idle", 0, false);
    // Covers the levels that skipped the ManRunLevel branch above, where the tail steps are
    // already stopped.
    if (isPlayer && meiRenYuAudioSource && canPlayMeiRenYuZouLu) meiRenYuAudioSource->Stop();
}

// The counterpart of PlayIdleAni, held back by the same flag. It shares zuoQiRunAudioSource with
// it: whichever runs first makes the source, and later calls reuse it.
void LevelCharacter::PlayRunAni() {
    if (!canPlayUpdateAni) return;
    const int32_t kind = LevelKind();
    if (ManRunLevel()) {
        if (!RideActive()) {
            if (kind == 0 || kind == 3) {
                ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "Run", 0, false);
                PlayNormalRunJiaoBuSheng();
            }
            if (kind == 2 || kind == 6) ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "Run_tiTai", 0, false);
        } else if (IsPetMount(zuoQiMode->name)) {
            const std::string& name = zuoQiMode->name;
            if (name == "lu") {
                PlayOn(zuoQiMode.get(), "run");
            } else {
                PlayOn(Child(zuoQiMode.get(), "body"), "run");
                // This mount has a second animated part deep in its skeleton, which needs its own
                // "run" to move along with the body.
                if (Contains(name, "chongWuZuoQi_5_ma")) PlayOn(Child(zuoQiMode.get(), "body/Bone005/chiBang/body"), "run");
            }
            if (isPlayer && SoundOn()) {
                if (!zuoQiRunAudioSource) {
                    const MountSounds* row = MountRow(name);
                    const char* step = name == "lu" ? kRewardDeerStep : (row ? row->step : nullptr);
                    if (step) zuoQiRunAudioSource = PlayOtherResSound(step, true, 1, 1);
                }
                // The isPlaying test lets this be called again and again during a run without
                // starting the loop over each time.
                if (AudioSource* s = zuoQiRunAudioSource.get(); s && !s->isPlaying()) s->Play();
            }
        }
    }
    // Only resumes a source that PlayNormalRunJiaoBuSheng has already made, and only while the
    // body is in the tail state.
    if (isPlayer && meiRenYuAudioSource && canPlayMeiRenYuZouLu && SoundOn() && !meiRenYuAudioSource->isPlaying() &&
        bodyState == CharacterBodyState::WeiBa)
        meiRenYuAudioSource->Play();
    if (LocalLevel() == 7 && zuoQiMode) PlayOn(zuoQiMode.get(), "move");
    if (kind == static_cast<int32_t>(LevelType::danRenJianQianMode)) {
        ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "Run", 0, false);
        const int32_t n = LocalLevel();
        if ((n == 18 || n == 20) && zuoQiMode) {
            // Scaling by the frame time keeps the roll even at any frame rate: a 0.02 s frame
            // turns it by 12. PlayIdleAni has no such step, so the roll rests when she does.
            if (GameObject* roll = Child(zuoQiMode.get(), "mode")) roll->transform()->Rotate(600 * Time::deltaTime, 0, 0);
        }
    }
}

// Chooses one of two loops. With a tail shown the tail steps play and the method returns, so the
// shoe steps are not started; otherwise the shoe steps need the normal body state and shoes that
// allow the sound.
void LevelCharacter::PlayNormalRunJiaoBuSheng() {
    if (!isPlayer) return;
    if (TailShown(OtherDownBodys.get())) {
        if (!meiRenYuAudioSource) {
            meiRenYuAudioSource = PlayOtherResSound("Prefabs/OtherRes/meiRenYuZouLuClip", true, 1, 1);
            // Set together with the first source, since PlayIdleAni, PlayRunAni and the branch
            // below all ask for this flag before touching the tail steps.
            canPlayMeiRenYuZouLu = true;
            if (AudioSource* s = meiRenYuAudioSource.get(); s && !s->isPlaying()) s->Play();
        } else if (canPlayMeiRenYuZouLu && !meiRenYuAudioSource->isPlaying()) {
            meiRenYuAudioSource->Play();
        }
        return;
    }
    AudioSource* steps = jiaoBuAudioSource.get();
    if (steps && !steps->isPlaying() && bodyState == CharacterBodyState::Normal &&
        ProjectCommonFun::CanPlayGaoGenXieSound(charaMode.get()))
        steps->Play();
}

// Stops both loops without asking which one is running, and keeps the sources so the next run can
// start them again.
void LevelCharacter::StopNormalRunJiaoBuSheng() {
    if (!isPlayer) return;
    if (jiaoBuAudioSource) jiaoBuAudioSource->Stop();
    if (meiRenYuAudioSource) meiRenYuAudioSource->Stop();
}

void LevelCharacter::LuJiao() {
    if (!isPlayer || !SoundOn() || !zuoQiMode) return;
    PlayOtherResSound("Prefabs/OtherRes/luJiaoClip", false, 1, 1);
    // The call repeats by scheduling itself every 3 to 5 seconds. The checks at the top end the
    // chain once the ride is gone or sound is off, and it then needs a new outside call to start.
    MyTool::DelayToDo([this] { LuJiao(); }, MyTool::GetRandomFloatNum(3, 5), &allTweens);
}

// Serves every mount in the table, not only the bird: clip and volume come from the row of the
// current ride, looked up afresh at each repeat.
void LevelCharacter::NiaoJiao() {
    if (!isPlayer || !SoundOn() || !zuoQiMode) return;
    const MountSounds* row = MountRow(zuoQiMode->name);
    ProjectStart* root = ProjectStart::Instance.get();
    // A ride of no row plays nothing; the sound player reports the missing clip.
    if (root && root->audioManager) {
        AudioClip* clip = row ? ProjectCommonFun::LoadOtherRes<AudioClip>(row->call) : nullptr;
        root->audioManager->PlaySound(clip, false, row ? row->callVolume : 1, 1);
    }
    MyTool::DelayToDo([this] { NiaoJiao(); }, MyTool::GetRandomFloatNum(6, 8), &allTweens);
}

// Brings the player object back to the origin and zero rotation of its parent, with both tweens
// running side by side for the same time.
void LevelCharacter::PlayerGuiWei(float time) {
    MyTool::TweenLocalMove(player.get(), Vector3::zero(), time, &allTweens);
    MyTool::TweenLocalRota(player.get(), Vector3::zero(), time, &allTweens);
}

void LevelCharacter::PlayOtherZaiJuFaDongJiSound() {
    Debug::Log("播放其他类型载具的发动机声音");
    const std::string name = zuoQiMode ? zuoQiMode->name : std::string();
    // The kind is the text before the first underscore: "ufo_2" gives "ufo" and so the clip
    // "Prefabs/OtherRes/ufoClip". A name without an underscore is taken whole, and no ride gives
    // an empty kind, which ends in the stop branch.
    const std::string kind = name.substr(0, name.find('_'));
    Debug::Log("zuoQiType: " + kind);
    if (kind != "feiXingQi" && kind != "ufo" && kind != "xiaoChuang" && kind != "kuaiTing") {
        StopOtherZaiJuFaDongJiSound();
        return;
    }
    AudioClip* clip = ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/" + kind + "Clip");
    if (!OtherZaiJuFaDongJiAudioSource) {
        ProjectStart* root = ProjectStart::Instance.get();
        if (root && root->audioManager) OtherZaiJuFaDongJiAudioSource = root->audioManager->PlaySound(clip, true, 1, 1);
    }
    AudioSource* s = OtherZaiJuFaDongJiAudioSource.get();
    if (!s) return;
    // The one source is reused for all these vehicles, so the clip is set on every call to follow
    // a change of ride.
    s->clip(clip);
    if (SoundOn())
        s->Play();
    else
        s->Stop();
}

void LevelCharacter::StopOtherZaiJuFaDongJiSound() {
    Debug::Log("停止播放其他类型载具的发动机声音");
    if (OtherZaiJuFaDongJiAudioSource) OtherZaiJuFaDongJiAudioSource->Stop();
}

void LevelCharacter::PlayLevelAudioSourceObjs() {
    if (!isPlayer || !SoundOn()) return;
    for (const Ref<GameObject>& ref : levelAudioSourceObjs) {
        GameObject* obj = ref.get();
        if (!obj || !obj->activeInHierarchy()) continue;
        std::vector<AudioSource*> sources = obj->GetComponents<AudioSource>();
        // An object with one source plays it at once; with two, the second follows half a second
        // later. Any other number is left silent.
        if (sources.size() == 1) {
            if (sources[0]->clip()) sources[0]->Play();
        } else if (sources.size() == 2) {
            if (sources[0]->clip()) sources[0]->Play();
            // Held as a Ref because the source may be destroyed before the delay ends; the
            // callback looks it up again.
            Ref<AudioSource> second(sources[1]);
            MyTool::DelayToDo([second] {
                if (AudioSource* s = second.get(); s && s->clip()) s->Play();
            }, 0.5f, &allTweens);
        }
    }
}

// Unlike the start, this tests neither the sound setting nor whether the object is active, so
// sources on hidden objects are stopped too.
void LevelCharacter::StopLevelAudioSourceObjs() {
    if (!isPlayer) return;
    for (const Ref<GameObject>& ref : levelAudioSourceObjs) {
        if (GameObject* obj = ref.get()) {
            for (AudioSource* s : obj->GetComponents<AudioSource>()) s->Stop();
        }
    }
}

void LevelCharacter::PlayShiPin_11_YinXiang() {
    Debug::Log("PlayShiPin_11_YinXiang");
    AudioSource* speaker = shiPin_11_yinXiangAudioSource.get();
    if (!speaker || !speaker->gameObject()->activeInHierarchy()) return;
    if (SoundOn()) {
        Debug::Log("音响播放音乐");
        ProjectStart* root = ProjectStart::Instance.get();
        if (root && root->audioManager) root->audioManager->StopGameBgm();
        if (AudioSource* engineSound = faDongJiAudioSource.get()) {
            // The engine is turned down under the music, lower for a motorbike;
            // StopShiPin_11_YinXiang brings it back to 0.1 or 0.4.
            const float to = ProjectCommonFun::CarModeIsMoto(carMode.get()) ? 0.02f : 0.07f;
            allTweens.push_back(tw::DOFade(engineSound, to, 1));
        }
        // Must be set before each start, because the fade in StopShiPin_11_YinXiang leaves the
        // volume at 0.
        speaker->volume(0.1f);
        speaker->Play();
    }
    // From here on the notes and the pulsing model are shown even when sound is off.
    GameObject* holder = speaker->gameObject();
    runnertools::SetActive(Child(holder, "shiPinPar/shiPin_11/anis/ani_yinFu"), true);
    if (GameObject* model = Child(holder, "shiPinPar/shiPin_11/modelPar")) {
        // The old pulse is ended and the scale reset first, so that the new one swings between
        // 1.35 and 1 rather than from wherever the last one stood. It loops without end and is not
        // in allTweens, so this field is the handle for stopping it.
        shiPin_11_yinXiang_Tween.Kill();
        model->transform()->localScale(Vector3::one() * 1.35f);
        shiPin_11_yinXiang_Tween = MyTool::TweenLocalScale(model, Vector3::one(), 0.4f, nullptr, {}, -1, LoopType::Yoyo);
    }
}

void LevelCharacter::StopShiPin_11_YinXiang() {
    AudioSource* speaker = shiPin_11_yinXiangAudioSource.get();
    if (!speaker || !speaker->gameObject()->activeInHierarchy()) return;
    if (PlatUtils::isOppoKyx()) {
        speaker->Stop();
    } else {
        Ref<AudioSource> source(speaker);
        // The game music returns only when the one-second fade is over, so the two do not overlap.
        // The engine volume is raised again only if the car is still the active ride.
        allTweens.push_back(tw::DOFade(speaker, 0, 1).OnComplete([this, source] {
            Debug::Log("音响停止播放音乐");
            if (AudioSource* s = source.get()) s->Stop();
            ProjectStart* root = ProjectStart::Instance.get();
            if (root && root->audioManager) root->audioManager->PlayGameBgm();
            if (carMode && carMode->activeInHierarchy() && faDongJiAudioSource) {
                const float to = ProjectCommonFun::CarModeIsMoto(carMode.get()) ? 0.1f : 0.4f;
                allTweens.push_back(tw::DOFade(faDongJiAudioSource.get(), to, 1));
            }
        }));
    }
    GameObject* holder = speaker->gameObject();
    runnertools::SetActive(Child(holder, "shiPinPar/shiPin_11/anis/ani_yinFu"), false);
    shiPin_11_yinXiang_Tween.Kill();
    shiPin_11_yinXiang_Tween = Tween();
    // The killed pulse can leave the model at any size between 1 and 1.35, so its scale is put
    // back by hand.
    if (GameObject* model = Child(holder, "shiPinPar/shiPin_11/modelPar")) model->transform()->localScale(Vector3::one());
}
