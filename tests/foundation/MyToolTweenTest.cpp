#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Core.h"
#include "foundation/MyTool.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.1f;

class Tweens : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        tw::Clear();
    }
    void TearDown() override {
        tw::Clear();
        World::Reset();
    }
};

TEST_F(Tweens, ADelayNeverRunsInsideTheCall) {
    int ran = 0;
    MyTool::DelayToDo([&] { ++ran; }, 0);
    EXPECT_EQ(ran, 0);
    World::Step(kFrame);
    EXPECT_EQ(ran, 1);
    World::RunFrames(5, kFrame);
    EXPECT_EQ(ran, 1);
    MyTool::DelayToDo({}, 0);  // an absent action ends silently
    World::Step(kFrame);
}

TEST_F(Tweens, ADelayRunsOnceItsTimeHasPassed) {
    float ranAt = -1;
    Tween t = MyTool::DelayToDo([&] { ranAt = Time::time; }, 0.5f);
    World::RunFrames(4, kFrame);
    EXPECT_LT(ranAt, 0);
    EXPECT_TRUE(t.IsActive());
    World::RunFrames(3, kFrame);
    EXPECT_GT(ranAt, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, KillingTheOwnersListCancelsPendingDelays) {
    TweenList list;
    int ran = 0;
    MyTool::DelayToDo([&] { ++ran; }, 0.2f, &list);
    MyTool::DelayToDo([&] { ran += 10; }, 0, &list);
    ASSERT_EQ(list.size(), 2u);
    World::Step(kFrame);
    EXPECT_EQ(ran, 10);
    KillTweenList(list);
    EXPECT_TRUE(list.empty());
    World::RunFrames(5, kFrame);
    EXPECT_EQ(ran, 10);
}

TEST_F(Tweens, IntegerCountEndsOnItsEndValueBeforeTheFinish) {
    TweenList list;
    std::vector<int> values;
    bool finishedAfterLast = false;
    MyTool::TweenIntNum(0, 3, 1.0f, [&](int v) { values.push_back(v); },
                        [&] { finishedAfterLast = !values.empty() && values.back() == 3; }, list);
    EXPECT_EQ(list.size(), 1u);
    World::RunFrames(15, kFrame);
    ASSERT_FALSE(values.empty());
    for (int v : values) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 3);
    }
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_TRUE(finishedAfterLast);
}

TEST_F(Tweens, FloatAndVectorTweensAreLinear) {
    std::vector<float> floats;
    Vector3 last;
    TweenList list;
    Tween f = MyTool::TweenFloatNum(0, 10, 1.0f, [&](float v) { floats.push_back(v); }, {}, &list);
    Tween v3 = MyTool::TweenVector3(Vector3(0, 0, 0), Vector3(2, 4, 6), 1.0f, [&](Vector3 v) { last = v; }, {}, &list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0] == f);
    EXPECT_TRUE(list[1] == v3);
    World::RunFrames(5, kFrame);
    ASSERT_GE(floats.size(), 2u);
    // Equal frames give equal steps.
    EXPECT_NEAR(floats[1] - floats[0], 1.0f, 1e-4);
    EXPECT_NEAR(last.y, 2 * last.x, 1e-4);
    World::RunFrames(10, kFrame);
    EXPECT_EQ(floats.back(), 10.0f);
    EXPECT_EQ(last, Vector3(2, 4, 6));
}

TEST_F(Tweens, FixedUpdateTweensStepOnTheFixedClock) {
    int steps = 0, frames = 0;
    bool done = false;
    TweenList list;
    Tween fixed = MyTool::TweenFixedUpdate([&] { ++steps; }, 0.1f, &list, [&] { done = true; });
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0] == fixed);
    MyTool::TweenUpdate([&] { ++frames; }, 10.0f);
    World::RunFrames(2, 0.1f);  // each frame holds five fixed steps
    EXPECT_TRUE(done);
    EXPECT_GE(steps, 5);
    EXPECT_LE(steps, 6);
    EXPECT_LE(frames, 2);
}

TEST_F(Tweens, SequenceOfActionsWithWaits) {
    TweenList list;
    std::vector<std::string> log;
    MyTool::SequenceAction({}, {}, [&] { log.push_back("finish"); }, list);
    EXPECT_EQ(log, std::vector<std::string>{"finish"});  // no actions: at once
    log.clear();
    MyTool::SequenceAction({[&] { log.push_back("a"); }, [&] { log.push_back("b"); }}, {0.3f, 0.3f},
                           [&] { log.push_back("finish"); }, list);
    EXPECT_EQ(log, std::vector<std::string>{"a"});  // the first action runs inside the call
    World::RunFrames(4, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    World::RunFrames(3, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "finish"}));
}

TEST_F(Tweens, KillingTheListStopsASequenceAtItsPendingWait) {
    TweenList list;
    std::vector<std::string> log;
    MyTool::SequenceAction({[&] { log.push_back("a"); }, [&] { log.push_back("b"); }}, {0.2f, 0.2f},
                           [&] { log.push_back("finish"); }, list);
    World::Step(kFrame);
    KillTweenList(list);
    World::RunFrames(10, kFrame);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(Tweens, BlinkingForEverOrForATime) {
    GameObject* obj = GameObject::Create("blink");
    obj->SetActive(false);
    TweenList list;
    bool completed = false;
    MyTool::ObjYiShanYiShanAni(obj, 5.0f, &list, -1, [&] { completed = true; });  // 0.2 s hidden, 0.2 s shown
    EXPECT_TRUE(obj->activeSelf());
    std::vector<bool> states;
    for (int i = 0; i < 16; ++i) {
        World::Step(0.05f);
        states.push_back(obj->activeSelf());
    }
    int changes = 0;
    for (size_t i = 1; i < states.size(); ++i) changes += states[i] != states[i - 1];
    EXPECT_GE(changes, 3);
    World::RunFrames(100, 0.05f);
    EXPECT_FALSE(completed);  // endless: never completes by itself
    KillTweenList(list);

    GameObject* obj2 = GameObject::Create("blink2");
    MyTool::ObjYiShanYiShanAni(obj2, 5.0f, &list, 0.5f, [&] { completed = true; });
    EXPECT_EQ(list.size(), 2u);
    World::RunFrames(12, 0.05f);
    EXPECT_TRUE(completed);
    bool stateAtEnd = obj2->activeSelf();
    World::RunFrames(20, 0.05f);
    EXPECT_EQ(obj2->activeSelf(), stateAtEnd);  // keeps the state it had when the blink ended
}

TEST_F(Tweens, ADestroyedTargetLeavesItsDelaysHarmless) {
    GameObject* obj = GameObject::Create("gone");
    MyTool::ObjYiShanYiShanAni(obj, 10.0f);
    MyTool::TweenLocalMove(obj, Vector3(5, 0, 0), 1.0f);
    World::Step(kFrame);
    DestroyImmediate(obj);
    LogCapture capture;
    World::RunFrames(30, kFrame);
    EXPECT_EQ(capture.Count(LogType::Error), 0);
    EXPECT_EQ(tw::ActiveCount(), 0);  // the endless blink and the move died with their target
}

TEST_F(Tweens, TransformTweensHandLoopsAndEaseThrough) {
    GameObject* obj = GameObject::Create("mover");
    TweenList list;
    int completions = 0;
    MyTool::TweenLocalMove(obj, Vector3(1, 0, 0), 0.2f, &list, [&] { ++completions; }, 2, LoopType::Yoyo);
    World::RunFrames(3, kFrame);
    EXPECT_EQ(completions, 0);  // the first loop ended, the second runs back
    World::RunFrames(3, kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(obj->transform()->localPosition().x, 0, 1e-4);
    EXPECT_THROW(MyTool::TweenWorldMove(nullptr, Vector3(), 1), NullReferenceError);
}

// A missing object is the caller's fault: every helper names itself in the error and appends nothing.
TEST_F(Tweens, AMissingObjectRaisesTheNullErrorInEveryHelper) {
    const std::pair<const char*, std::function<void(TweenList*)>> helpers[] = {
        {"ObjYiShanYiShanAni", [](TweenList* l) { MyTool::ObjYiShanYiShanAni(nullptr, 5.0f, l); }},
        {"TweenLocalMove", [](TweenList* l) { MyTool::TweenLocalMove(nullptr, Vector3(), 1, l); }},
        {"TweenLocalMoveX", [](TweenList* l) { MyTool::TweenLocalMoveX(nullptr, 1, 1, l); }},
        {"TweenLocalMoveY", [](TweenList* l) { MyTool::TweenLocalMoveY(nullptr, 1, 1, l); }},
        {"TweenLocalRota", [](TweenList* l) { MyTool::TweenLocalRota(nullptr, Vector3(), 1, l); }},
        {"TweenWorldRota", [](TweenList* l) { MyTool::TweenWorldRota(nullptr, Vector3(), 1, l); }},
        {"TweenLocalScale", [](TweenList* l) { MyTool::TweenLocalScale(nullptr, Vector3::one(), 1, l); }},
        {"TweenWalkMove_World", [](TweenList* l) { MyTool::TweenWalkMove_World(nullptr, Vector3(), Vector3(), 1, l); }},
        {"TweenWalkMove_Local", [](TweenList* l) { MyTool::TweenWalkMove_Local(nullptr, Vector3(), Vector3(), 1, l); }},
        {"SetObjAndAllChildsIsStatic", [](TweenList*) { MyTool::SetObjAndAllChildsIsStatic(nullptr); }},
    };
    for (const auto& [name, call] : helpers) {
        SCOPED_TRACE(name);
        TweenList list;
        try {
            call(&list);
            ADD_FAILURE() << "no error";
        } catch (const NullReferenceError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(Tweens, WalkMoveAppendsTheMoveThenTheTurn) {
    GameObject* obj = GameObject::Create("girl");
    TweenList list;
    bool done = false;
    TweenPair p = MyTool::TweenWalkMove_World(obj, Vector3(0, 0, 5), Vector3(0, 90, 0), 0.5f, &list,
                                              [&] { done = true; });
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0] == p.move);
    EXPECT_TRUE(list[1] == p.turn);
    World::RunFrames(7, kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(obj->transform()->position(), Vector3(0, 0, 5));
    EXPECT_NEAR(obj->transform()->eulerAngles().y, 90, 1e-3);
}

TEST_F(Tweens, PathColoursCycleFromRed) {
    MyTool::curDoPathColorIndex = 1;
    GameObject* obj = GameObject::Create("walker");
    std::vector<Color> colours;
    for (int i = 0; i < 8; ++i) {
        Tween t = MyTool::DoWorldPathNormal(obj, {Vector3(0, 0, 1), Vector3(1, 0, 2)}, 1.0f);
        colours.push_back(t.PathColor());
        t.Kill();
    }
    EXPECT_EQ(colours[0], Color::red());
    EXPECT_EQ(colours[1], Color::yellow());
    EXPECT_EQ(colours[6], Color::white());
    EXPECT_EQ(colours[7], Color::red());
}

TEST_F(Tweens, WorldPathKeepsTheObjectUprightAndReportsItsEnd) {
    GameObject* obj = GameObject::Create("car");
    TweenList list;
    bool done = false;
    MyTool::DoWorldPathNormal(obj, {Vector3(0, 2, 5), Vector3(5, 0, 10)}, 1.0f, {}, [&] { done = true; }, &list);
    World::RunFrames(5, kFrame);
    Vector3 e = obj->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(std::fmod(e.z, 360.0f), 0, 1e-3);
    World::RunFrames(7, kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(obj->transform()->position(), Vector3(5, 0, 10));
}

TEST_F(Tweens, TheNotNormalPathPausesAtWaypointNMinusOne) {
    GameObject* obj = GameObject::Create("girl");
    obj->transform()->position(Vector3(0, 0, 0));
    obj->transform()->eulerAngles(Vector3(20, 0, 10));  // a tilt the heading lock keeps until the end
    std::vector<int> seen;
    bool done = false;
    TweenList list;
    std::vector<Vector3> path{Vector3(0, 0, 2), Vector3(2, 1, 4), Vector3(4, 0, 6)};
    Tween t = MyTool::DoWorldPathNotNormal(obj, path, 1.0f, [&](int i) { seen.push_back(i); }, [&] { done = true; },
                                           &list);
    World::RunFrames(20, kFrame);
    EXPECT_TRUE(done);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 2);
    EXPECT_TRUE(t.IsActive());  // paused, not killed
    EXPECT_FALSE(t.IsPlaying());
    Vector3 e = obj->transform()->localEulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-4);
    EXPECT_NEAR(e.z, 0, 1e-4);
    EXPECT_EQ(list.size(), 1u);
}

// Each path move is the engine's path in its coordinates, mode, curve resolution and rotation lock: a twin
// under the same turned and shifted parent, moved by the engine's own path with those settings, keeps pace.
TEST_F(Tweens, EachPathMoveFollowsItsSpaceModeResolutionAndLock) {
    using Move = Tween (*)(GameObject*, const std::vector<Vector3>&, float, MyTool::WaypointAction, MyTool::Action,
                           TweenList*, Ease);
    struct Case {
        const char* name;
        Move move;
        bool local;
        PathMode mode;
        int resolution;
        AxisConstraint lock;
    };
    constexpr AxisConstraint kHeading = AxisConstraint::X | AxisConstraint::Z, kFree = AxisConstraint::None;
    const Case cases[] = {
        {"DoWorldPathNormal", &MyTool::DoWorldPathNormal, false, PathMode::Full3D, 10, kHeading},
        {"DoLocalPathNormal", &MyTool::DoLocalPathNormal, true, PathMode::Full3D, 10, kFree},
        {"DoLocalPathNormal_UI", &MyTool::DoLocalPathNormal_UI, true, PathMode::Sidescroller2D, 10, kFree},
        {"DoWorldPathNormal_UI", &MyTool::DoWorldPathNormal_UI, false, PathMode::Sidescroller2D, 10, kFree},
        {"DoWorldPathNotNormal", &MyTool::DoWorldPathNotNormal, false, PathMode::Full3D, 5, kHeading},
    };
    const std::vector<Vector3> path{Vector3(0, 0, 4), Vector3(3, 2, 5), Vector3(4, 0, 9)};
    auto underParent = [](const char* name) {
        GameObject* parent = GameObject::Create("parent");
        parent->transform()->position(Vector3(10, 1, -3));
        parent->transform()->eulerAngles(Vector3(0, 40, 0));
        GameObject* obj = GameObject::Create(name);
        obj->transform()->SetParent(parent->transform(), false);
        return obj;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* obj = underParent("walker");
        GameObject* twin = underParent("twin");
        TweenList list;
        Tween moved = c.move(obj, path, 2.0f, {}, {}, &list, Ease::Linear);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_TRUE(list[0] == moved);
        Transform* t = twin->transform();
        Tween expected = c.local ? tw::DOLocalPath(t, path, 2.0f, PathType::CatmullRom, c.mode, c.resolution)
                                 : tw::DOPath(t, path, 2.0f, PathType::CatmullRom, c.mode, c.resolution);
        expected.SetOptions(false, AxisConstraint::None, c.lock).SetLookAt(0).SetEase(Ease::Linear);
        for (int sample = 0; sample < 3; ++sample) {
            World::RunFrames(3, kFrame);
            Vector3 p = obj->transform()->position(), q = twin->transform()->position();
            EXPECT_FLOAT_EQ(p.x, q.x);
            EXPECT_FLOAT_EQ(p.y, q.y);
            EXPECT_FLOAT_EQ(p.z, q.z);
            EXPECT_LT(Quaternion::Angle(obj->transform()->rotation(), twin->transform()->rotation()), 1e-3f);
        }
        tw::Clear();
    }
}

TEST_F(Tweens, WaypointsFromChildrenInChildOrder) {
    GameObject* route = GameObject::Create("playerPaths_fourLun");
    EXPECT_TRUE(MyTool::GetDoPathsNodeWoldPos(route).empty());
    route->transform()->position(Vector3(10, 0, 0));
    for (float z : {5.0f, 1.0f, 3.0f}) {
        GameObject* p = GameObject::Create("p");
        p->transform()->SetParent(route->transform(), false);
        p->transform()->localPosition(Vector3(0, 0, z));
    }
    EXPECT_EQ(MyTool::GetDoPathsNodeWoldPos(route),
              (std::vector<Vector3>{Vector3(10, 0, 5), Vector3(10, 0, 1), Vector3(10, 0, 3)}));
}

TEST_F(Tweens, StaticMarkAfterTenSeconds) {
    GameObject* root = GameObject::Create("house");
    GameObject* child = GameObject::Create("wall");
    child->transform()->SetParent(root->transform());
    MyTool::SetObjAndAllChildsIsStatic(root);
    World::RunFrames(99, kFrame);
    EXPECT_FALSE(child->isStatic);
    World::RunFrames(3, kFrame);
    EXPECT_TRUE(root->isStatic);
    EXPECT_TRUE(child->isStatic);
}

}  // namespace
