/*
 * Gathers the object's audio sources at reduced volume and adds the object to the main screen's
 * level audio list, but only on the player's line. Elsewhere the collection stays empty, so
 * StopSound has nothing to stop.
 */
#include "runner/props/ZhaDan.h"

#include "engine/audio/Audio.h"
#include "foundation/ProjectStart.h"
#include "runner/props/PropTools.h"
#include "screens/KO_MainUI.h"

using namespace engine;

void ZhaDan::Start() {
    if (!proptools::AncestorNamed(gameObject(), 2, "playerLine")) return;
    ProjectStart* root = ProjectStart::Instance.get();
    if (root && root->mainUI) root->mainUI->otherLevelAudioSource.emplace_back(gameObject());
    for (AudioSource* source : gameObject()->GetComponents<AudioSource>()) {
        source->volume(0.6f);
        audioSources.emplace_back(source);
    }
}

void ZhaDan::StopSound() {
    for (const Ref<AudioSource>& source : audioSources) {
        if (AudioSource* s = source.get()) s->Stop();
    }
}
