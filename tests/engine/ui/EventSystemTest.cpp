/*
 * Checks which object the event system finds under a point and which handlers then hear about a
 * press, drag or release. Hit tests query the event system directly, while most gesture tests feed
 * pointer states one frame at a time and compare the journal that Recorder components write. One
 * test goes through the pointer source and World::Step instead, to cover the path from input to
 * delivery. Tables rebuild the world for each row, so an event system, a canvas and its images
 * must be made again before any pointer state is fed.
 */
#include "UiFixture.h"

namespace uitest {
namespace {

// Two overlapping 200 x 200 images "A" and "B" near the screen centre, set up per case.
struct TopmostCase {
    const char* what;
    // Runs once both images exist and just before the ray cast. No frame is stepped in between, so
    // the hit test must already see the change.
    std::function<void(Canvas* canvas, Image* a, Image* b)> arrange;
    Vector2 point;
    const char* expected;  // name of the topmost object, "" for none
};

// With the centre at x 540, A covers x 390 to 590 and B 490 to 690, both y 1100 to 1300. So x 560
// lies in the overlap and x 460 in A alone.
TEST_F(UiTest, TheTopmostRaycastTargetIsHit) {
    const TopmostCase cases[] = {
        {"the later sibling draws on top", [](Canvas*, Image*, Image*) {}, {560, 1200}, "B"},
        {"where only A lies", [](Canvas*, Image*, Image*) {}, {460, 1200}, "A"},
        {"outside both", [](Canvas*, Image*, Image*) {}, {100, 100}, ""},
        {"B is no ray cast target", [](Canvas*, Image*, Image* b) { b->raycastTarget(false); }, {560, 1200}, "A"},
        {"B is inactive", [](Canvas*, Image*, Image* b) { b->gameObject()->SetActive(false); }, {560, 1200}, "A"},
        {"B is disabled", [](Canvas*, Image*, Image* b) { b->enabled(false); }, {560, 1200}, "A"},
        {"B is transparent but still a target",
         [](Canvas*, Image*, Image* b) { b->color(Color(1, 1, 1, 0)); }, {560, 1200}, "B"},
        {"A moved last among its siblings",
         [](Canvas*, Image* a, Image*) { a->transform()->SetAsLastSibling(); }, {560, 1200}, "A"},
        {"a child of A under B",
         [](Canvas*, Image* a, Image*) { MakeImage("A child", a->transform(), {40, 0}); }, {560, 1200}, "B"},
        {"A in a nested canvas that sorts higher",
         [](Canvas*, Image* a, Image*) {
             auto* c = a->gameObject()->AddComponent<Canvas>();
             // Without the override the nested canvas would sort with its root at 0; with it, A's
             // order of 5 beats B's 0 despite the sibling order.
             c->overrideSorting(true);
             c->sortingOrder(5);
         },
         {560, 1200}, "A"},
        {"A on another root canvas sorted above",
         [](Canvas*, Image* a, Image*) {
             Canvas* top = MakeCanvas("TopCanvas", 1);
             // Passing false keeps A's local layout, so on an equally large canvas it covers the
             // same pixels and just the canvas order, 1 against 0, decides.
             a->transform()->SetParent(top->transform(), false);
         },
         {560, 1200}, "A"},
        {"a switched-off nested canvas hides A",
         [](Canvas*, Image* a, Image* b) {
             // B is taken out first, so an empty result can only mean that A is hidden too. A's
             // own image stays enabled; it is the disabled canvas on the same object that removes
             // it.
             b->gameObject()->SetActive(false);
             auto* c = a->gameObject()->AddComponent<Canvas>();
             c->enabled(false);
         },
         {560, 1200}, ""},
        {"B scaled to nothing", [](Canvas*, Image*, Image* b) { b->transform()->localScale({0, 0, 0}); }, {560, 1200}, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        EventSystem* es = MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        Image* a = MakeImage("A", canvas->transform(), {-50, 0}, {200, 200});
        Image* b = MakeImage("B", canvas->transform(), {50, 0}, {200, 200});
        c.arrange(canvas, a, b);
        auto hits = es->RaycastAll(c.point);
        // Hits are ordered topmost first, so the front one is what a press would reach. No hits
        // map to the empty name used in the table.
        std::string top = hits.empty() ? "" : hits.front().gameObject->name;
        EXPECT_EQ(top, c.expected);
    }
}

struct GestureCase {
    const char* what;
    std::vector<std::pair<bool, Vector2>> frames;  // pointer held, position
    std::vector<std::string> expected;
};

// The pad covers x 340 to 740 and y 1000 to 1400. In the long drag, the 30-pixel move gives
// beginDrag and drag in one frame, the repeated position gives nothing, and the next move gives
// one more drag. The wobble moves about 5.8 pixels and stays a tap. A click depends on releasing
// over the pad, not on whether a drag took place; up and endDrag reach the pressed pad even when
// the release is elsewhere.
TEST_F(UiTest, PointerEventsArriveInOrder) {
    const GestureCase cases[] = {
        {"tap", {{true, {540, 1200}}, {false, {540, 1200}}}, {"pad.down", "pad.up", "pad.click"}},
        {"press, drag past the threshold, release",
         {{true, {540, 1200}}, {true, {570, 1200}}, {true, {570, 1200}}, {true, {600, 1210}}, {false, {600, 1210}}},
         {"pad.down", "pad.beginDrag", "pad.drag", "pad.drag", "pad.up", "pad.click", "pad.endDrag"}},
        {"a wobble under the threshold is no drag",
         {{true, {540, 1200}}, {true, {545, 1203}}, {false, {545, 1203}}},
         {"pad.down", "pad.up", "pad.click"}},
        {"released off the target: no click",
         {{true, {540, 1200}}, {false, {100, 100}}},
         {"pad.down", "pad.up"}},
        {"dragged off the target and released there",
         {{true, {540, 1200}}, {true, {100, 100}}, {false, {100, 100}}},
         {"pad.down", "pad.beginDrag", "pad.drag", "pad.up", "pad.endDrag"}},
        {"pressed outside", {{true, {100, 100}}, {true, {540, 1200}}, {false, {540, 1200}}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        // The journal belongs to the fixture, which is set up once for the whole table, so the
        // entries of the previous row have to be dropped by hand.
        journal.clear();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        MakeImage("pad", canvas->transform(), {}, {400, 400})->gameObject()->AddComponent<Recorder>();
        for (auto& [down, pos] : c.frames) Pointer(down, pos);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(UiTest, EventsCarryPositionsAndDeltas) {
    EventSystem* es = MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    auto* rec = MakeImage("pad", canvas->transform(), {}, {400, 400})->gameObject()->AddComponent<Recorder>();
    Pointer(true, {500, 1100});
    Pointer(true, {530, 1150});
    EXPECT_EQ(rec->last, Vector2(530, 1150));
    // The delta is measured from the previous frame, (530 - 500, 1150 - 1100), while the press
    // position keeps the point where the pointer went down. The move is about 58 pixels, enough to
    // count as a drag.
    EXPECT_EQ(es->pointer().delta, Vector2(30, 50));
    EXPECT_EQ(es->pointer().pressPosition, Vector2(500, 1100));
    EXPECT_TRUE(es->pointer().dragging);
    EXPECT_TRUE(es->IsPointerOverGameObject());
}

TEST_F(UiTest, EventsGoToTheNearestHandlerUpTheHierarchy) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    Image* parent = MakeImage("parent", canvas->transform(), {}, {400, 400});
    parent->gameObject()->AddComponent<Recorder>();
    Image* child = MakeImage("label", parent->transform(), {}, {100, 100});
    // The label lies over the parent's centre and takes the hit, but has no handler of its own, so
    // the events climb to the parent and are recorded under its name.
    Tap({540, 1200});
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.down", "parent.up", "parent.click"}));

    // A disabled handler is passed over.
    journal.clear();
    auto* own = child->gameObject()->AddComponent<Recorder>();
    own->enabled(false);
    Tap({540, 1200});
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.down", "parent.up", "parent.click"}));
    own->enabled(true);
    journal.clear();
    Tap({540, 1200});
    EXPECT_EQ(journal, (std::vector<std::string>{"label.down", "label.up", "label.click"}));
}

TEST_F(UiTest, TheInputModuleFeedsTheEventSystemEachFrame) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    MakeImage("pad", canvas->transform(), {}, {400, 400})->gameObject()->AddComponent<Recorder>();
    bool held = false;
    // The source captures a local by reference, which lets the test flip the button between
    // frames. The fixture's TearDown clears the source, so it is not called again once the local
    // is gone.
    EventSystem::SetPointerSource([&held](bool& down, Vector2& pos) {
        down = held;
        pos = {540, 1200};
        return true;
    });
    // A frame with the pointer up comes first and must record nothing; the expected journal starts
    // with the press of the second frame.
    World::Step(0.02f);
    held = true;
    World::Step(0.02f);
    held = false;
    World::Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"pad.down", "pad.up", "pad.click"}));
    // Without an event system nothing is delivered.
    journal.clear();
    // Destroyed at once rather than at the end of a frame, so that no event system is left when
    // the next step runs with the button held.
    DestroyImmediate(GameObject::Find("EventSystem"));
    held = true;
    World::Step(0.02f);
    EXPECT_TRUE(journal.empty());
}

// A handler that destroys the whole UI (a screen closing itself) does not break the delivery.
class Closer : public Behaviour, public IPointerDownHandler {
    // Destroying the root at once also destroys this component while its own handler is still
    // running, so the caller cannot rely on the handler or its object afterwards.
    RW_COMPONENT(Closer, Behaviour)
    void OnPointerDown(PointerEventData&) override { DestroyImmediate(gameObject()->transform()->root()->gameObject()); }
};

TEST_F(UiTest, AHandlerMayDestroyItsOwnScreen) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("close", canvas->transform(), {}, {400, 400});
    img->gameObject()->AddComponent<Closer>();
    // A second handler on the same object means that one press has two receivers, and the first of
    // them may take the other away.
    img->gameObject()->AddComponent<Recorder>();
    Pointer(true, {540, 1200});
    // The drag and release arrive after the pressed object is gone, so the press target remembered
    // from the first frame has to be treated as dead.
    Pointer(true, {600, 1200});
    Pointer(false, {600, 1200});
    EXPECT_EQ(GameObject::Find("Canvas"), nullptr);
}

}  // namespace
}  // namespace uitest
