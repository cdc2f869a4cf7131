// The event system keeps its drawn lists and its last hit test between frames: whatever changes under a
// finger that does not move must still be seen at the next frame.
#include "UiFixture.h"

namespace uitest {
namespace {

struct Scene {
    Canvas* canvas;
    Image* a;  // 400 x 400 at the screen centre
    Image* b;  // 200 x 200 at the centre, drawn over A
};

struct StillCase {
    const char* what;
    std::function<void(Scene&)> change;
    const char* expected;  // the object under the pointer at the next frame, "" for none
};

class StillPointer : public UiTest {
protected:
    static constexpr Vector2 kFinger = {540, 1200};
    bool held = true;
    void SetUp() override {
        UiTest::SetUp();
        EventSystem::SetPointerSource([this](bool& down, Vector2& pos) {
            down = held;
            pos = kFinger;
            return true;
        });
    }
    static std::string Over() {
        const EventSystem* es = EventSystem::current();
        if (!es || !es->IsPointerOverGameObject()) return "";
        return es->pointer().pointerCurrentRaycast.gameObject->name;
    }
};

TEST_F(StillPointer, AChangeUnderAStillPointerIsSeenAtTheNextFrame) {
    const StillCase cases[] = {
        {"B switched off", [](Scene& s) { s.b->enabled(false); }, "A"},
        {"B deactivated", [](Scene& s) { s.b->gameObject()->SetActive(false); }, "A"},
        {"B no longer a ray cast target", [](Scene& s) { s.b->raycastTarget(false); }, "A"},
        {"B moved away", [](Scene& s) { s.b->rectTransform()->anchoredPosition({300, 0}); }, "A"},
        {"B shrunk off the point",
         [](Scene& s) {
             s.b->rectTransform()->anchoredPosition({-95, 0});
             World::Step(0.02f);  // B still under the point
             s.b->rectTransform()->sizeDelta({180, 200});
         },
         "A"},
        {"B's parent moved",
         [](Scene& s) {
             RectTransform* panel = MakeRect("panel", s.canvas->transform(), {}, {0, 0});
             s.b->transform()->SetParent(panel, false);
             World::Step(0.02f);  // seen under the panel first
             panel->anchoredPosition({-400, 0});
         },
         "A"},
        {"B stretched in a panel that shrinks",
         [](Scene& s) {
             // A panel from x 440 to 640 that B fills, both held by their left edges.
             RectTransform* panel = MakeRect("panel", s.canvas->transform(), {}, {200, 200});
             panel->pivot({0, 0.5f});
             panel->anchoredPosition({-100, 0});
             RectTransform* rb = s.b->rectTransform();
             rb->SetParent(panel, false);
             rb->pivot({0, 0.5f});
             rb->anchorMin({0, 0});
             rb->anchorMax({1, 1});
             rb->sizeDelta({0, 0});
             rb->anchoredPosition({0, 0});
             World::Step(0.02f);
             ASSERT_EQ(Over(), "B");
             // B's own pose stays; only its parent's rectangle changes (to 440..490).
             const Vector3 before = rb->localPosition();
             panel->sizeDelta({50, 200});
             ASSERT_EQ(rb->localPosition(), before);
         },
         "A"},
        {"A put over B", [](Scene& s) { s.a->transform()->SetAsLastSibling(); }, "A"},
        {"B reparented out of the canvas", [](Scene& s) { s.b->transform()->SetParent(nullptr, true); }, "A"},
        {"a live image brought in from outside any canvas",
         [](Scene& s) {
             auto* go = GameObject::Create("C");
             go->AddComponent<Image>();
             World::Step(0.02f);  // live, but on no canvas: not under the pointer
             go->transform()->SetParent(s.canvas->transform(), false);
             go->transform()->position({540, 1200, 0});
         },
         "C"},
        {"a new image added over both", [](Scene& s) { MakeImage("C", s.canvas->transform()); }, "C"},
        {"B destroyed at the end of a frame",
         [](Scene& s) {
             Destroy(s.b->gameObject());
             World::Step(0.02f);
         },
         "A"},
        {"B's holder destroyed at once", [](Scene& s) { DestroyImmediate(s.b->gameObject()); }, "A"},
        {"B's image component destroyed",
         [](Scene& s) {
             Destroy(s.b);
             World::Step(0.02f);
         },
         "A"},
        {"B under a nested canvas switched off",
         [](Scene& s) { s.b->gameObject()->AddComponent<Canvas>()->enabled(false); }, "A"},
        {"A on a nested canvas that starts sorting higher",
         [](Scene& s) {
             auto* nested = s.a->gameObject()->AddComponent<Canvas>();
             World::Step(0.02f);
             nested->overrideSorting(true);
             nested->sortingOrder(3);
         },
         "A"},
        {"B's plain-transform holder becomes a rectangle, then moves",
         [](Scene& s) {
             auto* holder = GameObject::Create("holder");
             holder->transform()->SetParent(s.canvas->transform(), false);
             s.b->transform()->SetParent(holder->transform(), false);
             World::Step(0.02f);
             holder->AddComponent<RectTransform>();
             World::Step(0.02f);
             holder->transform()->localPosition({-400, 0, 0});
         },
         "A"},
        {"the screen resized, B anchored to the top",
         [](Scene& s) {
             RectTransform* rb = s.b->rectTransform();
             rb->anchorMin({0.5f, 1});
             rb->anchorMax({0.5f, 1});
             rb->anchoredPosition({0, -1200});  // still at the centre of the 2400-pixel screen
             World::Step(0.02f);
             Screen::SetSize(1080, 1800);  // the top comes down 600 pixels and B with it, below the point
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        Screen::SetSize(1080, 2400);
        MakeEventSystem();
        Scene s{MakeCanvas(), nullptr, nullptr};
        s.a = MakeImage("A", s.canvas->transform(), {}, {400, 400});
        s.b = MakeImage("B", s.canvas->transform(), {}, {200, 200});
        World::Step(0.02f);
        ASSERT_EQ(Over(), "B");
        c.change(s);
        World::Step(0.02f);
        EXPECT_EQ(Over(), c.expected);
    }
}

// Switched back, each comes back under the finger at the next frame, and a press lands on it.
TEST_F(StillPointer, WhatComesBackUnderAStillPointerTakesThePress) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    MakeImage("A", canvas->transform(), {}, {400, 400});
    Image* b = MakeImage("B", canvas->transform(), {}, {200, 200});
    b->gameObject()->AddComponent<Recorder>();
    held = false;
    const std::function<void(bool)> toggles[] = {
        [b](bool on) { b->enabled(on); },
        [b](bool on) { b->gameObject()->SetActive(on); },
        [b](bool on) { b->raycastTarget(on); },
        [b](bool on) { b->rectTransform()->anchoredPosition({on ? 0.0f : 300.0f, 0}); },
    };
    for (const auto& toggle : toggles) {
        toggle(false);
        World::Step(0.02f);
        EXPECT_EQ(Over(), "A");
        toggle(true);
        World::Step(0.02f);
        EXPECT_EQ(Over(), "B");
    }
    held = true;
    World::Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.down"}));
}

}  // namespace
}  // namespace uitest
