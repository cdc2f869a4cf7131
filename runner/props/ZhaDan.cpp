#include "runner/props/ZhaDan.h"

#include "engine/audio/Audio.h"
#include "foundation/ProjectStart.h"
#include "runner/RunnerTools.h"
#include "screens/KO_MainUI.h"

using namespace engine;

void ZhaDan::Start() {
    GameObject* grandParent = runnertools::Parent(runnertools::Parent(gameObject()));
    if (!grandParent || grandParent->name != "playerLine") return;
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
