#pragma once
// The booted game with the home screen ready to open as the start screen's Home button opens it (the level
// destroyed, the level scene and the start screen hidden), a scripted finger, and helpers to stand the girl
// somewhere in the house.
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"
#include "home/HomeCharacter.h"
#include "home/KO_HomeUI.h"
#include "screens/KO_MainUI.h"
#include "tests/foundation/GameWorld.h"

namespace hometest {

class HomeWorld : public foundationtest::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetSource(input);
        engine::AudioRecord::Clear();
        Boot();
        root = ProjectStart::Instance.get();
        save = root->saveManager.get();
        save->CuurrLevel(bootCounter);
        Steps(48);  // the screens are bound and the start screen stands over its level
        home = root->homeUI.get();
        // The curtain's touch blocker would cover the screen; the start screen closes it in the game.
        if (liftCurtain) root->loadingUI_game->gameObject()->SetActive(false);
    }
    void TearDown() override {
        engine::Input::SetSource(nullptr);
        engine::Screen::SetSize(1080, 2400);
        GameWorld::TearDown();
    }

    // What the start screen's Home button does once the house bundle is there.
    void OpenHome() {
        if (KO_MainUI* main = root->mainUI.get()) {
            if (main->levelObj) engine::DestroyImmediate(main->levelObj.get());
            main->gameObject()->SetActive(false);
        }
        if (root->levelScene) root->levelScene->SetActive(false);
        home->gameObject()->SetActive(true);
    }
    // The game's error lines (not the SDK's own), one per line: empty when there were none.
    static std::string Errors(const engine::LogCapture& capture) {
        std::string text;
        for (const auto& l : capture.lines())
            if (l.type == engine::LogType::Error && l.text.rfind("[VellCommon]", 0) != 0) text += l.text + "\n";
        return text;
    }
    // Frames of one fixed step each for about that many seconds.
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    engine::GameObject* House(const std::string& path) const {
        engine::Transform* t = home->house ? home->house->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    HomeCharacter* Girl() const { return root->homeScene->GetComponentInChildren<HomeCharacter>(true); }
    // Puts the girl at a place of the house, standing still. She is taken there from far away, so that the move is
    // a placement and passes through no other ring.
    void StandAt(engine::Vector3 world) {
        HomeCharacter* girl = Girl();
        girl->player_rb->velocity = engine::Vector3::zero();
        girl->player->transform()->position({world.x, world.y, world.z + 60});
        Steps(1);
        girl->player->transform()->position(world);
    }
    void StandIn(const std::string& housePath) { StandAt(House(housePath)->transform()->position()); }
    // Far from every ring and trigger.
    void StandAside() { StandAt({0, 0, 60}); }

    // The saved level counter the start screen first opens with; whether the set-up takes the curtain away at once.
    int32_t bootCounter = 1;
    bool liftCurtain = true;
    std::shared_ptr<engine::ScriptedInput> input;
    ProjectStart* root = nullptr;
    KO_SavaManager* save = nullptr;
    KO_HomeUI* home = nullptr;
};

}  // namespace hometest
