/*
 * Gives the UI tests a clean world, a 1080 x 2400 screen, short builders for canvases, rectangles
 * and images, and a way to feed pointer states by hand. Recorder components append what they
 * receive to the fixture's journal through a static pointer that SetUp sets and TearDown clears.
 * The builders add a RectTransform before the canvas or image, then return the component a test
 * works with.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Register.h"
#include "engine/render/Render.h"
#include "engine/ui/Register.h"
#include "engine/ui/Ui.h"

namespace uitest {

using namespace engine;

// A behaviour that writes every pointer event it receives into a shared journal as "name.event".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    RW_COMPONENT(Recorder, Behaviour)
    static inline std::vector<std::string>* journal = nullptr;
    void Note(const char* what, const PointerEventData& e) {
        // Without a journal nothing is written, but the position below is still kept. The name is
        // read at the time of the event, so a renamed object is logged under its new name.
        if (journal) journal->push_back(gameObject()->name + "." + what);
        last = e.position;
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("beginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("endDrag", e); }
    Vector2 last;
};

class UiTest : public ::testing::Test {
protected:
    // Entries pile up in order of delivery for the whole test; a test that checks several gestures
    // clears it in between.
    std::vector<std::string> journal;
    void SetUp() override {
        World::Reset();
        RegisterRenderTypes();
        RegisterUiTypes();
        // Screen-space expectations in the tests build on this size, above all the centre at (540,
        // 1200).
        Screen::SetSize(1080, 2400);
        Recorder::journal = &journal;
    }
    // The journal pointer and the pointer source may refer to this fixture or to locals of the
    // test body, so both are dropped before the world is reset and the fixture destroyed.
    void TearDown() override {
        Recorder::journal = nullptr;
        EventSystem::SetPointerSource(nullptr);
        World::Reset();
        Screen::SetSize(1080, 2400);
    }

    static Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = GameObject::Create(name);
        go->layer = 5;
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder(sortingOrder);
        return c;
    }
    static EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    // A UI object with a rectangle under a parent, centred anchors.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchored = {0, 0},
                                   Vector2 size = {100, 100}) {
        auto* go = GameObject::Create(name);
        go->layer = 5;
        auto* rt = go->AddComponent<RectTransform>();
        // Parented first, without keeping the world pose, so the size and position set next are
        // read against the final parent. A null parent leaves the object at the top level.
        rt->SetParent(parent, false);
        rt->sizeDelta(size);
        rt->anchoredPosition(anchored);
        return rt;
    }
    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 anchored = {0, 0},
                            Vector2 size = {100, 100}) {
        return MakeRect(name, parent, anchored, size)->gameObject()->AddComponent<Image>();
    }

    // One frame of pointer state, as the input module feeds it.
    static void Pointer(bool down, Vector2 pos) { EventSystem::ProcessPointer(down, pos); }
    // Press and release are two separate frames at one point, since a single call carries just one
    // button state.
    static void Tap(Vector2 pos) {
        Pointer(true, pos);
        Pointer(false, pos);
    }
};

// A failure is reported at the lines in here rather than at the caller, so table tests need their
// SCOPED_TRACE to tell which row failed.
inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace uitest
