/*
 * Boots the game at a chosen level counter and lets an autoplayer drive the loaded layout, one
 * frame at a time, until it gives a report or game time runs out. The two lookups pass a null
 * object through as null, so their calls can be nested.
 */
#include "tests/autoplayer/OneLayout.h"

#include "engine/input/Input.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_MainUI.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace autoplayertest {

GameObject* At(GameObject* go, const std::string& path) {
    Transform* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

GameObject* Starting(GameObject* go, const std::string& start) {
    if (!go) return nullptr;
    // Searching backwards from position 0 can match only there, which makes this a prefix test:
    // "Gate" finds "Gate (2)" but not "BigGate".
    if (go->name.rfind(start, 0) == 0) return go;
    for (Transform* c : go->transform()->children())
        if (GameObject* found = Starting(c->gameObject(), start)) return found;
    return nullptr;
}

std::optional<LevelReport> OneLayout::Play(int32_t layout, const std::function<void()>& configure,
                                           const std::function<void(GameObject*)>& onFrame,
                                           autoplay::Choices choices, uint64_t seed) {
    Boot();
    ProjectStart* root = ProjectStart::Instance.get();
    root->saveManager->HasWatchLevel_1_Guide(1);
    root->saveManager->CuurrLevel(layout);
    int frames = 0;
    // Waiting and loading share 48 frames: if the SDK is ready after 5, 43 remain for the start
    // screen.
    for (; !VellUtils::commonIsInit && frames < 48; ++frames) Steps(1);
    if (configure) configure();
    Steps(48 - frames);  // the start screen has loaded the level
    level = root->mainUI->levelObj.get();
    if (!level || root->mainUI->currLocalLevelNum != layout) {
        ADD_FAILURE() << "layout " << layout << " was not loaded";
        return std::nullopt;
    }
    AutoPlayer autoPlayer(seed, choices);
    player = &autoPlayer;
    Input::SetSource(autoPlayer.input());
    std::optional<LevelReport> done;
    // The limit is on the game clock itself, so frames spent booting count too.
    while (!done && Time::time < 400) {
        World::Step(0.02f);
        done = autoPlayer.Tick();
        // A replaced level no longer matches the saved pointer, so the callback isn't handed a
        // stale one.
        if (onFrame && root->mainUI->levelObj.get() == level) onFrame(level);
    }
    // The autoplayer is local to this call, so both pointers to it are cleared before it goes.
    Input::SetSource(nullptr);
    player = nullptr;
    return done;
}

}  // namespace autoplayertest
