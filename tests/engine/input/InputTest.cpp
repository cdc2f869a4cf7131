/*
 * Drives the input layer with scripted events and checks what the static Input queries answer
 * after a world step. A test queues actions on the fixture's ScriptedInput, World::Step samples
 * that source once, and the queries then describe that frame until the next step. Actions
 * therefore have to be queued before the step that should see them. Input and World are static
 * state that outlives a test, so the fixture resets both before and after it. In several tables
 * the rows continue from the state the row before left, so their order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/Register.h"

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Input::Reset();
        RegisterInputTypes();
        script = std::make_shared<ScriptedInput>();
        Input::SetSource(script);
    }
    void TearDown() override {
        Input::Reset();
        World::Reset();
    }
    std::shared_ptr<ScriptedInput> script;
};

// ---- held / down / up ----

TEST_F(InputTest, DownIsTrueForExactlyOneFrameThenHeldUntilUp) {
    // The three queries are packed in the order down, held, up. The loop below unpacks them by
    // position, so key and Row must keep the same order.
    auto button = [](int b) {
        return std::make_tuple(std::function<bool()>([b] { return Input::GetMouseButtonDown(b); }),
                               std::function<bool()>([b] { return Input::GetMouseButton(b); }),
                               std::function<bool()>([b] { return Input::GetMouseButtonUp(b); }));
    };
    auto key = [](KeyCode k) {
        return std::make_tuple(std::function<bool()>([k] { return Input::GetKeyDown(k); }),
                               std::function<bool()>([k] { return Input::GetKey(k); }),
                               std::function<bool()>([k] { return Input::GetKeyUp(k); }));
    };
    struct Row {
        const char* name;
        std::function<void(ScriptedInput&)> script;
        std::tuple<std::function<bool()>, std::function<bool()>, std::function<bool()>> query;
        // One number per frame: 100 for down, 10 for held, 1 for up. So 110 is the press frame, 10
        // a frame in between, 1 the release frame, and 101 a press and release inside one frame,
        // where both edges show but the button isn't held.
        std::vector<int> expected;
    };
    // Wait(n) moves the following actions n frames on. In the first row the press lands on frame 0
    // and the release on frame 2, giving 110, 10, 1; the closing 0 checks that the up edge lasts
    // one frame as well.
    const std::vector<Row> rows = {
        {"button 0 press and release", [](ScriptedInput& s) { s.PointerDown({5, 5}).Wait(2).PointerUp(); }, button(0),
         {110, 10, 1, 0}},
        {"button 1 alone", [](ScriptedInput& s) { s.PointerDown(1).Wait().PointerUp(1); }, button(1), {110, 1, 0}},
        {"button 1 untouched by button 0", [](ScriptedInput& s) { s.PointerDown(0).Wait().PointerUp(0); }, button(1),
         {0, 0, 0}},
        {"down and up in one frame", [](ScriptedInput& s) { s.PointerDown(0).PointerUp(0); }, button(0), {101, 0}},
        {"a finger landing and lifting in one frame", [](ScriptedInput& s) { s.TouchDown(0, {5, 5}).TouchUp(0); },
         button(0), {101, 0}},
        {"second down while held is no edge", [](ScriptedInput& s) { s.PointerDown(0).Wait().PointerDown(0); },
         button(0), {110, 10, 10}},
        {"Space", [](ScriptedInput& s) { s.KeyDown(KeyCode::Space).Wait(3).KeyUp(KeyCode::Space); },
         key(KeyCode::Space), {110, 10, 10, 1, 0}},
        {"KeyPress is down then up", [](ScriptedInput& s) { s.KeyPress(KeyCode::C); }, key(KeyCode::C), {110, 1, 0}},
        {"other key does not count", [](ScriptedInput& s) { s.KeyPress(KeyCode::K); }, key(KeyCode::C), {0, 0, 0}},
        {"Mouse0 as a key is button 0", [](ScriptedInput& s) { s.PointerDown(0).Wait().PointerUp(0); },
         key(KeyCode::Mouse0), {110, 1, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows here are independent: one can end with its button still held, as the double press
        // does, and that must not reach the next row.
        Input::Reset();
        script = std::make_shared<ScriptedInput>();
        Input::SetSource(script);
        row.script(*script);
        auto& [down, held, up] = row.query;
        for (size_t f = 0; f < row.expected.size(); ++f) {
            World::Step(kDt);
            int got = (down() ? 100 : 0) + (held() ? 10 : 0) + (up() ? 1 : 0);
            EXPECT_EQ(got, row.expected[f]) << "frame " << f;
        }
    }
}

TEST_F(InputTest, SourceIsSampledOncePerFrameEvenWhenRegisteredTwice) {
    struct Counting : InputSource {
        int polls = 0;
        void Poll(std::vector<InputEvent>&) override { ++polls; }
    };
    auto counting = std::make_shared<Counting>();
    // The fixture has already called RegisterInputTypes, so the two calls here try to hook
    // sampling in again. If that added a second hook, three frames would give six polls or more.
    RegisterInputTypes();
    Input::EnsureHooked();
    Input::SetSource(counting);
    World::RunFrames(3, kDt);
    EXPECT_EQ(counting->polls, 3);
}

struct Reader : Behaviour {
    RW_COMPONENT(Reader, Behaviour)
    std::vector<std::string> seen;
    void Update() override { seen.push_back(Input::GetKeyDown(KeyCode::Space) ? "U1" : "U0"); }
    void LateUpdate() override { seen.push_back(Input::GetKeyDown(KeyCode::Space) ? "L1" : "L0"); }
};

TEST_F(InputTest, StateChangesOnlyAtTheStartOfAFrame) {
    // A behaviour reading input in Update and LateUpdate of one frame sees the same edge.
    auto* reader = GameObject::Create("reader")->AddComponent<Reader>();
    // Space is never released, so the zeros in the second frame come from the edge having passed,
    // not from the key going up.
    script->KeyDown(KeyCode::Space);
    World::RunFrames(2, kDt);
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"U1", "L1", "U0", "L0"}));
}

// ---- pointer position and the mouse axes ----

TEST_F(InputTest, MouseAxesArePointerMovementTimesATenth) {
    struct Row {
        const char* name;
        std::function<void(ScriptedInput&)> frame;
        Vector2 position;
        float mouseX, mouseY;
    };
    // Each row starts from the position the last one left. The move from (100, 100) to (130, 90)
    // reads 30 * 0.1 = 3 and -10 * 0.1 = -1. Two moves in one frame are summed: 130 to 140 to 160
    // gives 3. PointerWarp and a PointerDown with a position relocate the pointer without adding
    // movement, so the drag afterwards counts from 900: -20 * 0.1 = -2.
    const std::vector<Row> rows = {
        {"placing the pointer is no movement", [](ScriptedInput& s) { s.PointerWarp({100, 100}); }, {100, 100}, 0, 0},
        {"a move", [](ScriptedInput& s) { s.PointerMove({130, 90}); }, {130, 90}, 3.0f, -1.0f},
        {"no event: no movement", [](ScriptedInput&) {}, {130, 90}, 0, 0},
        {"two moves add up", [](ScriptedInput& s) { s.PointerMove({140, 90}).PointerMove({160, 95}); }, {160, 95},
         3.0f, 0.5f},
        {"a finger landing elsewhere is no movement", [](ScriptedInput& s) { s.PointerDown({900, 50}); }, {900, 50},
         0, 0},
        {"dragging while held", [](ScriptedInput& s) { s.PointerMove({880, 50}); }, {880, 50}, -2.0f, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.frame(*script);
        World::Step(kDt);
        EXPECT_EQ(Vector2(Input::mousePosition()), row.position);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), row.mouseX);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), row.mouseY);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), row.mouseX);
        EXPECT_EQ(Input::mousePosition().z, 0.0f);
    }
}

TEST_F(InputTest, KeyAxesSmoothTowardsTheKeysAndRawAnswersAtOnce) {
    // dt 0.1: 3 units per second is 0.3 per frame.
    struct Row {
        const char* name;
        std::function<void(ScriptedInput&)> frame;
        float smooth, raw;
    };
    // The value climbs 0.3 a frame towards the raw target and stops at 1, so 0.9 + 0.3 is cut to
    // 1. Letting go drops it by the same 0.3 to 0.7. When LeftArrow asks for the opposite sign,
    // the 0.7 is thrown away first, so the result is 0 - 0.3 = -0.3 rather than 0.4. With both
    // arrows down the target is 0 and the value moves back from -0.3 to 0.
    const std::vector<Row> rows = {
        {"D pressed", [](ScriptedInput& s) { s.KeyDown(KeyCode::D); }, 0.3f, 1},
        {"held", [](ScriptedInput&) {}, 0.6f, 1},
        {"held", [](ScriptedInput&) {}, 0.9f, 1},
        {"capped at 1", [](ScriptedInput&) {}, 1.0f, 1},
        {"released: back at gravity", [](ScriptedInput& s) { s.KeyUp(KeyCode::D); }, 0.7f, 0},
        {"reversal snaps through 0", [](ScriptedInput& s) { s.KeyDown(KeyCode::LeftArrow); }, -0.3f, -1},
        {"both directions cancel", [](ScriptedInput& s) { s.KeyDown(KeyCode::RightArrow); }, 0.0f, 0},
        {"A alone", [](ScriptedInput& s) { s.KeyUp(KeyCode::RightArrow).KeyUp(KeyCode::LeftArrow).KeyDown(KeyCode::A); },
         -0.3f, -1},
        {"released", [](ScriptedInput& s) { s.KeyUp(KeyCode::A); }, 0.0f, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.frame(*script);
        World::Step(kDt);
        // The smoothed value is built from repeated float steps and needs a tolerance; the raw one
        // is exactly -1, 0 or 1.
        EXPECT_NEAR(Input::GetAxis("Horizontal"), row.smooth, 1e-5f);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), row.raw);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    }
}

TEST_F(InputTest, UnknownAxisAnswersZeroAndLogsOnce) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    // GetAxis and GetAxisRaw don't report separately: two queries for Jump, one through each,
    // leave a single error.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("Input axis Jump is not set up"));
}

// ---- touches ----

TEST_F(InputTest, MouseShowsAsOneTouchOnlyWhenAsked) {
    struct Row {
        const char* name;
        std::function<void(ScriptedInput&)> frame;
        int count;
        TouchPhase phase;
        Vector2 position, delta;
    };
    // The first five rows form one gesture. The move's delta is (20, 15) - (10, 10) = (10, 5). A
    // released touch stays listed for one frame with phase Ended and is gone in the next. Where
    // count is 0 the phase and vectors are fillers that the loop skips.
    const std::vector<Row> rows = {
        {"press", [](ScriptedInput& s) { s.PointerDown({10, 10}); }, 1, TouchPhase::Began, {10, 10}, {0, 0}},
        {"move", [](ScriptedInput& s) { s.PointerMove({20, 15}); }, 1, TouchPhase::Moved, {20, 15}, {10, 5}},
        {"still", [](ScriptedInput&) {}, 1, TouchPhase::Stationary, {20, 15}, {0, 0}},
        {"release", [](ScriptedInput& s) { s.PointerUp(); }, 1, TouchPhase::Ended, {20, 15}, {0, 0}},
        {"gone", [](ScriptedInput&) {}, 0, TouchPhase::Began, {}, {}},
        {"button 1 is no finger", [](ScriptedInput& s) { s.PointerDown(1); }, 0, TouchPhase::Began, {}, {}},
    };
    Input::simulateTouchFromMouse = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.frame(*script);
        World::Step(kDt);
        ASSERT_EQ(Input::touchCount(), row.count);
        if (row.count == 0) continue;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, row.phase);
        EXPECT_EQ(t.position, row.position);
        EXPECT_EQ(t.deltaPosition, row.delta);
    }

    // With the flag off, the press still counts as button 0 but no longer appears as a touch.
    Input::simulateTouchFromMouse = false;
    script->PointerDown({1, 1});
    World::Step(kDt);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScreenTouchesHavePhasesAndDriveTheMouse) {
    script->TouchDown(7, {100, 200});
    World::Step(kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(100, 200));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    // Finger 7 moves 20 pixels, which makes the axis 20 * 0.1 = 2; finger 8 lands far off at (500,
    // 500) and must not pull the mouse there.
    script->TouchMove(7, {120, 200}).TouchDown(8, {500, 500});
    World::Step(kDt);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 8);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);  // the mouse follows the first finger only
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    // A lifted finger is still counted in the frame of its release, so the count stays 2 here and
    // falls to 1 on the next step.
    script->TouchUp(8);
    World::Step(kDt);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    script->TouchUp(7);
    World::Step(kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    World::Step(kDt);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TouchOutOfRangeIsADefaultTouchAndAnError) {
    LogCapture log;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

// ---- the script ----

TEST_F(InputTest, ScriptCursorDragAndFrameCallback) {
    // Down at frame 0, drag over frames 1..4, up at frame 5.
    script->PointerDown({0, 0}).Wait().DragTo({40, 0}, 4).Wait().PointerUp();
    std::vector<float> axis;
    std::vector<bool> held;
    for (int f = 0; f < 7; ++f) {
        World::Step(kDt);
        axis.push_back(Input::GetAxis("Mouse X"));
        held.push_back(Input::GetMouseButton(0));
    }
    // 40 pixels over 4 frames is 10 a frame, and times 0.1 that is 1. The release frame already
    // answers not held.
    EXPECT_EQ(axis, (std::vector<float>{0, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(held, (std::vector<bool>{true, true, true, true, true, false, false}));
    EXPECT_TRUE(script->idle());
    EXPECT_EQ(script->framesSampled(), 7);

    // A callback scripts the frame being sampled; actions queued between frames land on the next one.
    int calls = 0;
    // The second call queues its key while that frame is being sampled, so the down edge shows
    // after the very same step.
    script->OnFrame([&](ScriptedInput& s) {
        if (++calls == 2) s.KeyDown(KeyCode::Escape);
    });
    World::Step(kDt);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    World::Step(kDt);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // Clear drops the callback, which keeps calls at 2, but Input still holds Escape down, so the
    // KeyUp queued afterwards gives an up edge.
    script->Clear();
    script->KeyUp(KeyCode::Escape);
    World::Step(kDt);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(calls, 2);
}

TEST_F(InputTest, PointerListenersHearEveryFrameAfterSamplingAndSurviveReset) {
    std::vector<std::pair<bool, Vector2>> heard;
    int id = Input::AddPointerListener([&](bool down, Vector2 pos) { heard.emplace_back(down, pos); });
    script->PointerDown({3, 4}).Wait().PointerMove({5, 6}).Wait().PointerUp();
    World::RunFrames(3, kDt);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], std::make_pair(true, Vector2(3, 4)));
    EXPECT_EQ(heard[1], std::make_pair(true, Vector2(5, 6)));
    EXPECT_EQ(heard[2], std::make_pair(false, Vector2(5, 6)));

    // A click within one frame is heard as both states in turn, so the UI still sees the press.
    heard.clear();
    // Frame 0 has a press and a release, frame 1 a press, frame 2 a release and a press, which
    // makes 2 + 1 + 2 = 5 calls. A PointerDown without a position stays at (7, 8).
    script->PointerDown({7, 8}).PointerUp().Wait().PointerDown().Wait().PointerUp().PointerDown();
    World::RunFrames(3, kDt);
    using Heard = std::vector<std::pair<bool, Vector2>>;
    EXPECT_EQ(heard, (Heard{{true, {7, 8}}, {false, {7, 8}}, {true, {7, 8}}, {false, {7, 8}}, {true, {7, 8}}}));
    script->PointerUp();
    World::Step(kDt);
    heard.clear();

    // Reset clears the button and the position but keeps the listener, which then hears a released
    // pointer at (0, 0).
    Input::Reset();
    World::Step(kDt);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(false, Vector2(0, 0)));

    // A throwing listener is logged and the others still hear the frame.
    LogCapture log;
    int bad = Input::AddPointerListener([](bool, Vector2) { throw std::runtime_error("listener broke"); });
    Input::RemovePointerListener(id);
    int later = 0;
    int third = Input::AddPointerListener([&](bool, Vector2) { ++later; });
    World::Step(kDt);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(log.Contains("listener broke"));
    // Listeners outlive Input::Reset, so the fixture's teardown wouldn't remove them; the third
    // would be left with a reference to the dead local later.
    Input::RemovePointerListener(bad);
    Input::RemovePointerListener(third);
}

TEST_F(InputTest, KeyNamesReadBack) {
    struct Row {
        const char* text;
        std::optional<KeyCode> key;
    };
    const Row rows[] = {
        {"Space", KeyCode::Space},   {"space", KeyCode::Space},         {"k", KeyCode::K},
        {"K", KeyCode::K},           {"7", KeyCode::Alpha7},            {"Alpha1", KeyCode::Alpha1},
        {"LeftArrow", KeyCode::LeftArrow}, {"return", KeyCode::Return}, {"F12", KeyCode::F12},
        {"Keypad3", KeyCode::Keypad3}, {"Shift", std::nullopt},         {"", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ParseKeyCode(r.text), r.key);
        if (r.key) {
            // Several spellings name one key, so the round trip compares keys and not text: 7
            // gives Alpha7, whose name must parse to Alpha7 again.
            EXPECT_EQ(ParseKeyCode(KeyCodeName(*r.key)), r.key);
        }
    }
}

}  // namespace
