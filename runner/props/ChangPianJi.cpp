/*
 * Drives a music prop through a one-way life: Start chooses the clip and volume and records where
 * three helper objects stand, OnPlayerTrigger shows the notes and starts the sound, Close ends it.
 * Between Start and Close, Update writes the recorded world poses back, so the helpers stay put
 * whatever their parent does. The pose fields are the state shared by Start and Update. On a line
 * named "aiLine" Start goes straight to Close.
 */
#include "runner/props/ChangPianJi.h"

#include "engine/audio/Audio.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/props/PropTools.h"
#include "screens/KO_MainUI.h"

using namespace engine;

namespace {

struct SongVolumeRow {
    int32_t songId;
    float volume;
};
constexpr SongVolumeRow kSongVolumes[] = {{0, 0.42f}, {1, 0.12f}, {2, 0.15f}, {3, 0.15f}, {4, 0.15f}};

// A null object leaves the stored pose untouched; Pin skips null as well, so an unassigned
// reference drops out of both steps.
void Remember(GameObject* go, Vector3& pos, Vector3& angles) {
    if (!go) return;
    pos = go->transform()->position();
    angles = go->transform()->eulerAngles();
}

void Pin(GameObject* go, Vector3 pos, Vector3 angles) {
    if (!go) return;
    go->transform()->position(pos);
    go->transform()->eulerAngles(angles);
}

void Hide(GameObject* go) {
    if (go) go->SetActive(false);
}

}  // namespace

float ChangPianJi::SongVolume(int32_t songId) {
    for (const SongVolumeRow& row : kSongVolumes) {
        if (row.songId == songId) return row.volume;
    }
    // Negative marks an id that is not in the table. Start tests for volume >= 0, so song 7, for
    // example, keeps the volume already set on the source.
    return -1;
}

void ChangPianJi::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("audioSource", audioSource);
    v("skeletonAnimation_note", skeletonAnimation_note);
    v("onTrigger_in_chuangPianJi", onTrigger_in_chuangPianJi);
    v("onTrigger_out_chuangPianJi", onTrigger_out_chuangPianJi);
}

void ChangPianJi::Start() {
    // Close disables the component before any pose is recorded, and the return skips the rest, so
    // Update does not pin the objects to poses that were never taken.
    if (proptools::AncestorNamed(gameObject(), 2, "aiLine")) {
        Close();
        return;
    }
    ProjectStart* root = ProjectStart::Instance.get();
    // Song 0 stands in when there is no root or main screen.
    const int32_t songId = root && root->mainUI ? root->mainUI->curLevelSongId : 0;
    if (AudioSource* s = audioSource.get()) {
        // Ids count from 0 and the asset names from 1: song 0 loads danceMusic_1.
        s->clip(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/danceMusic_" + std::to_string(songId + 1)));
        if (const float volume = SongVolume(songId); volume >= 0) s->volume(volume);
    }
    // World poses, not local ones, are taken here, because Update has to cancel the movement of
    // the parent.
    Remember(skeletonAnimation_note.get(), skeletonAnimation_note_lockWorldPos, skeletonAnimation_note_lockWorldAngle);
    Remember(onTrigger_in_chuangPianJi.get(), onTrigger_in_chuangPianJi_lockWorldPos,
             onTrigger_in_chuangPianJi_lockWorldAngle);
    Remember(onTrigger_out_chuangPianJi.get(), onTrigger_out_chuangPianJi_lockWorldPos,
             onTrigger_out_chuangPianJi_lockWorldAngle);
    Hide(skeletonAnimation_note.get());
}

void ChangPianJi::Update() {
    Pin(skeletonAnimation_note.get(), skeletonAnimation_note_lockWorldPos, skeletonAnimation_note_lockWorldAngle);
    Pin(onTrigger_in_chuangPianJi.get(), onTrigger_in_chuangPianJi_lockWorldPos,
        onTrigger_in_chuangPianJi_lockWorldAngle);
    Pin(onTrigger_out_chuangPianJi.get(), onTrigger_out_chuangPianJi_lockWorldPos,
        onTrigger_out_chuangPianJi_lockWorldAngle);
}

void ChangPianJi::OnPlayerTrigger() {
    // The notes appear before the sound check, so they show even when the sound is off or there is
    // no audio source.
    if (skeletonAnimation_note) skeletonAnimation_note->SetActive(true);
    AudioSource* s = audioSource.get();
    if (!s || !proptools::SoundOn()) return;
    // Read before the source is silenced, as this is the level the fade climbs back to: song 0
    // goes from 0 to 0.42. Taken after the next line, the target would be 0.
    const float volume = s->volume();
    s->volume(0);
    // In no list: the fade runs on even once the prop is closed.
    tw::DOFade(s, volume, kFadeInTime);
    s->Play();
}

void ChangPianJi::Close() {
    if (audioSource) audioSource->Stop();
    Hide(skeletonAnimation_note.get());
    Hide(onTrigger_in_chuangPianJi.get());
    Hide(onTrigger_out_chuangPianJi.get());
    // With the component off, Update no longer writes the poses.
    enabled(false);
}
