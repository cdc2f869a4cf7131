// A button pressed through the input module reaches its handler by name: InitEngine feeds the UI event
// system from Input's pointer. A touch that is not on the UI goes into the scene through the camera.
#include <memory>
#include <string>
#include <vector>

#include "IntegrationFixture.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace integration {
namespace {

// The button reaches this handler by name, so results go out through the static calls pointer,
// which the fixture sets and clears.
class MainScreen : public Behaviour {
    RW_COMPONENT(MainScreen, Behaviour)
    static inline std::vector<std::string>* calls = nullptr;
    void Btn_Play() {
        // What the game reads in the frame of the click: the release is this frame's.
        if (calls) calls->push_back(Input::GetMouseButtonUp(0) ? "Btn_Play on release" : "Btn_Play");
    }
};

class InputToUi : public EngineTest {
protected:
    std::vector<std::string> calls;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
    void SetUp() override {
        EngineTest::SetUp();
        // The persistent call below knows the method only as text, so the name has to be
        // registered before a click.
        MethodRegistry::Add<MainScreen>("Btn_Play", &MainScreen::Btn_Play);
        MainScreen::calls = &calls;
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        auto* screen = GameObject::Create("mainUI")->AddComponent<MainScreen>();
        screen->transform()->SetParent(canvasObject->transform(), false);
        // A 200 x 100 button in the middle of the screen (540, 1200).
        auto* buttonObject = GameObject::Create("BtnPlay");
        auto* rect = buttonObject->AddComponent<RectTransform>();
        rect->SetParent(canvasObject->transform(), false);
        // Centred on (540, 1200), the button covers x 440 to 640 and y 1150 to 1250; the positions
        // used in the tests depend on these edges.
        rect->sizeDelta({200, 100});
        auto* button = buttonObject->AddComponent<Button>();
        button->targetGraphic(buttonObject->AddComponent<Image>());
        button->onClick.AddPersistentCall(screen->gameObject(), "Btn_Play");
        Input::SetSource(script);
    }
    void TearDown() override {
        // The list is a member of this fixture and dies with it, so the static pointer must not
        // outlive it.
        MainScreen::calls = nullptr;
        EngineTest::TearDown();
    }
};

TEST_F(InputToUi, AClickThroughTheInputModuleCallsTheButtonsHandler) {
    // The finger at (620, 1230) is inside the button's edges of 640 and 1250. The slide ends at y
    // 1600 and the last tap is at x 900, both outside, so no call is expected.
    struct Case {
        const char* what;
        std::function<void(ScriptedInput&)> script;
        std::vector<std::string> expected;
    } cases[] = {
        {"mouse press and release on the button",
         [](ScriptedInput& s) { s.PointerDown({540, 1200}).Wait(2).PointerUp(); },
         {"Btn_Play on release"}},
        {"a finger tapping the button",
         [](ScriptedInput& s) { s.TouchDown(0, {620, 1230}).Wait(1).TouchUp(0); },
         {"Btn_Play on release"}},
        {"a click within one frame", [](ScriptedInput& s) { s.PointerDown({540, 1200}).PointerUp(); },
         {"Btn_Play on release"}},
        {"a tap within one frame", [](ScriptedInput& s) { s.TouchDown(0, {540, 1200}).TouchUp(0); },
         {"Btn_Play on release"}},
        {"a press that slides off before the release",
         [](ScriptedInput& s) { s.PointerDown({540, 1200}).Wait(1).DragTo({540, 1600}, 4).Wait(1).PointerUp(); },
         {}},
        {"a tap beside the button", [](ScriptedInput& s) { s.PointerDown({900, 1200}).Wait(1).PointerUp(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        c.script(*script);
        // Cases share one scene and one script, so a case has to finish before the next is queued.
        // The longest, the slide, takes 6 frames: the press, 4 of dragging and the release.
        World::RunFrames(12, 0.02f);
        EXPECT_TRUE(script->idle());
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(InputToUi, NoEventSystemNoClickAndTheGameStillReadsTheInput) {
    DestroyImmediate(GameObject::Find("EventSystem"));
    script->PointerDown({540, 1200}).Wait(1).PointerUp();
    // A single step, because the down edge is gone one frame later.
    World::Step(0.02f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    World::RunFrames(3, 0.02f);
    EXPECT_TRUE(calls.empty());
}

// Touches the scene the way the game's mini games do: in Update, unless the finger is on the UI.
class Toucher : public Behaviour {
    RW_COMPONENT(Toucher, Behaviour)
    std::vector<std::string> touched;
    void Update() override {
        // Acts on the press edge only, so a held finger isn't recorded again in later frames.
        if (!Input::GetMouseButtonDown(0)) return;
        // Asked before the ray is cast: otherwise a press on the button would also reach the scene
        // behind it. The null check covers a scene with no event system.
        if (EventSystem::current() && EventSystem::current()->IsPointerOverGameObject()) {
            touched.push_back("UI");
            return;
        }
        RaycastHit hit;
        if (Physics::Raycast(Camera::main()->ScreenPointToRay(Input::mousePosition()), hit))
            touched.push_back(hit.gameObject()->name);
        else
            touched.push_back("nothing");
    }
};

TEST_F(InputToUi, ATouchOffTheUiRaysIntoTheSceneThroughTheMainCamera) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->gameObject()->tag = "MainCamera";
    auto* box = GameObject::Create("pickup");
    box->transform()->position({0, 3, 10});
    // Rays hit trigger colliders too, so the pickup is found.
    box->AddComponent<BoxCollider>()->isTrigger = true;
    auto* toucher = GameObject::Create("game")->AddComponent<Toucher>();
    Vector3 onBox = camera->WorldToScreenPoint({0.5f, 3.5f, 10});
    // The presses land on frames 0, 2 and 4 and the last release on frame 5, within the 8 frames
    // run below.
    script->PointerDown({onBox.x, onBox.y}).Wait(1).PointerUp().Wait(1);
    script->PointerDown({540, 1200}).Wait(1).PointerUp().Wait(1);  // the button
    script->PointerDown({100, 300}).Wait(1).PointerUp();
    World::RunFrames(8, 0.02f);
    EXPECT_EQ(toucher->touched, (std::vector<std::string>{"pickup", "UI", "nothing"}));
    // Of the three taps, only the one on the button makes a click.
    EXPECT_EQ(calls, (std::vector<std::string>{"Btn_Play on release"}));
}

}  // namespace
}  // namespace integration
