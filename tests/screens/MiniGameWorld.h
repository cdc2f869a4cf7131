#pragma once
// The booted game with a player's runner the mini games hand back to (its make-up node with "Eye shadow_2" and
// "Lips"), a scripted finger and aiming helpers.
#include <memory>

#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "foundation/LoadingUI_game.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "tests/screens/EndLevelWorld.h"

namespace screenstest {

class MiniGameWorld : public EndLevelWorld {
protected:
    void SetUp() override {
        EndLevelWorld::SetUp();
        // The start screen's level would stand in the camera's way: these scenarios bring their own objects.
        if (root->mainUI->levelObj) {
            engine::DestroyImmediate(root->mainUI->levelObj.get());
            root->mainUI->levelObj = nullptr;
        }
        // The loading curtain's touch blocker would cover the screen; the start screen closes it in the game.
        root->loadingUI_game->gameObject()->SetActive(false);
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetSource(input);
        engine::GameObject* host = engine::GameObject::Create("player");
        host->SetActive(false);  // its level set-up never runs: the screens only call into it
        player = host->AddComponent<LevelCharacter>();
        // The model stays in the scene (her face shown), apart from the switched-off runner.
        engine::GameObject* model = engine::GameObject::Create("playerMode");
        engine::GameObject* render = Child(model, "Render");
        Child(render, "Face");
        engine::GameObject* makeup = Child(render, "Eye shadow");
        for (const char* node : {"Eye shadow_2", "Lips"}) {
            engine::GameObject* n = Child(makeup, node);
            n->AddComponent<engine::SkinnedMeshRenderer>();
            n->SetActive(false);
        }
        player->charaMode = model;
        player->yanYingAndKouHongs = makeup;
        root->mainUI->levelPlayer = player;
    }
    void TearDown() override {
        engine::Input::SetSource(nullptr);
        engine::Screen::SetSize(1080, 2400);
        EndLevelWorld::TearDown();
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // One frame each.
    void Press(engine::Vector2 at) {
        input->PointerDown(at);
        Steps(1);
    }
    void MoveTo(engine::Vector2 at) {
        input->PointerMove(at);
        Steps(1);
    }
    void Release() {
        input->PointerUp();
        Steps(1);
    }
    void Tap(engine::Vector2 at) {
        Press(at);
        Release();
    }

    std::shared_ptr<engine::ScriptedInput> input;
    LevelCharacter* player = nullptr;
};

}  // namespace screenstest
