/*
 * Checks tweens that turn, move, scale and jump a transform or lead it along a path, in world and
 * in local space. Each test places objects, makes tweens on them, runs frames of a fixed length
 * and compares the pose with a value worked out by hand. Start values and routes are taken at the
 * first update, so objects are placed before any frame is run. Parents that are turned or shifted
 * make a mix-up of local and world space show in the result. Tests that loop over rows clear the
 * tweens before each row, since the fixture does so only around a whole test.
 */
#include <cmath>
#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tweentest::NewObject;
using tweentest::TweenTest;

namespace {

// q and -q are the same rotation.
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b) {
    // The dot product is the cosine of half the angle between the two rotations, and its sign
    // tells q from -q. The limit of 1 - 1e-6 allows about 0.16 degrees of difference.
    if (std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.eulerAngles().ToString() << " vs " << b.eulerAngles().ToString();
}

// One turn to check, with Euler angles in degrees. The expected poses are those at 0.25, 0.5 and 1
// s of a tween that lasts 1 s.
struct RotationRow {
    const char* name;
    Vector3 start;
    Vector3 end;
    RotateMode mode;
    bool relative;
    Vector3 atQuarter, atHalf, atEnd;
};

}  // namespace

TEST_F(TweenTest, RotationsShortestWayAndBeyond360) {
    // Fast takes the shorter arc: from 10 to 300 it goes back by 70, so a quarter is 10 - 17.5 =
    // -7.5, which is 352.5. FastBeyond360 blends the angles as given: 180 to 540 passes 270 at a
    // quarter. LocalAxisAdd turns about the object's own axis, so 720 about z gives 180 at a
    // quarter with the tilt of 30 kept.
    const RotationRow rows[] = {
        {"shortest way across 0", {0, 350, 0}, {0, 10, 0}, RotateMode::Fast, false, {0, 355, 0}, {0, 0, 0}, {0, 10, 0}},
        {"shortest way, the short side", {0, 10, 0}, {0, 300, 0}, RotateMode::Fast, false, {0, 352.5f, 0},
         {0, 335, 0}, {0, 300, 0}},
        {"full turn about z", {0, 0, 0}, {0, 0, 360}, RotateMode::FastBeyond360, false, {0, 0, 90}, {0, 0, 180},
         {0, 0, 0}},
        {"spin from 180 to 540", {0, 180, 0}, {0, 540, 0}, RotateMode::FastBeyond360, false, {0, 270, 0},
         {0, 0, 0}, {0, 180, 0}},
        {"z minus 360", {0, 0, 30}, {0, 0, -330}, RotateMode::FastBeyond360, false, {0, 0, -60}, {0, 0, -150},
         {0, 0, 30}},
        {"relative full turn", {0, 90, 0}, {0, -360, 0}, RotateMode::FastBeyond360, true, {0, 0, 0}, {0, 270, 0},
         {0, 90, 0}},
        {"relative shortest", {0, 10, 0}, {0, 90, 0}, RotateMode::Fast, true, {0, 32.5f, 0}, {0, 55, 0},
         {0, 100, 0}},
        {"two local turns", {30, 0, 0}, {0, 0, 720}, RotateMode::LocalAxisAdd, false, {30, 0, 180}, {30, 0, 0},
         {30, 0, 0}},
    };
    for (const auto& row : rows) {
        // Each row runs in world and in local space. The parent is turned by 40 degrees about y,
        // so reading or writing the wrong space would be off by that much.
        for (bool local : {false, true}) {
            // Tweens are cleared before the world is reset, so no tween is left holding an object
            // of the previous round.
            tw::Clear();
            World::Reset();
            Transform* parent = NewObject("parent");
            parent->localEulerAngles({0, 40, 0});
            Transform* t = NewObject("child");
            t->SetParent(parent, false);
            if (local)
                t->localEulerAngles(row.start);
            else
                t->eulerAngles(row.start);
            // SetRelative comes after the tween is made and still counts, because the end value is
            // worked out at the first update. With it, 10 and 90 give an end of 100.
            Tween tween = (local ? tw::DOLocalRotate(t, row.end, 1.0f, row.mode) : tw::DORotate(t, row.end, 1.0f, row.mode))
                              .SetEase(Ease::Linear)
                              .SetRelative(row.relative);
            auto read = [&] { return local ? t->localRotation() : t->rotation(); };
            Frames(1, 0.25f);
            EXPECT_TRUE(SameRotation(read(), Quaternion::Euler(row.atQuarter))) << row.name << (local ? " local" : "");
            Frames(1, 0.25f);
            EXPECT_TRUE(SameRotation(read(), Quaternion::Euler(row.atHalf))) << row.name << (local ? " local" : "");
            Frames(2, 0.25f);
            EXPECT_TRUE(SameRotation(read(), Quaternion::Euler(row.atEnd))) << row.name << (local ? " local" : "");
            EXPECT_FALSE(tween.IsActive());
        }
    }
}

TEST_F(TweenTest, EndlessSpinRestartsWithoutAJump) {
    Transform* t = NewObject();
    t->localEulerAngles({0, 180, 0});
    // From 180 to -180 is a full turn, so the end pose equals the start pose and the restart
    // cannot be seen.
    tw::DOLocalRotate(t, {0, -180, 0}, 3.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    Frames(4, 0.75f);  // one full loop
    EXPECT_TRUE(SameRotation(t->localRotation(), Quaternion::Euler(0, 180, 0)));
    // A quarter of the next loop takes 90 off the 180.
    Frames(1, 0.75f);
    EXPECT_TRUE(SameRotation(t->localRotation(), Quaternion::Euler(0, 90, 0)));
}

TEST_F(TweenTest, LookAtTurnsTowardsAPoint) {
    Transform* t = NewObject();
    t->position({1, 0, 1});
    t->eulerAngles({10, 0, 5});
    // The point lies at (10, 7, 10) from the object, so the heading is 45 degrees. Under the Y
    // constraint the height of 7 has no effect, and the tilts of 10 and 5 stay.
    tw::DOLookAt(t, {11, 7, 11}, 0.5f, AxisConstraint::Y);
    Frames(3, 0.25f);
    EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::Euler(10, 45, 5))) << "heading only";
    // The point is now at (0, 10, 10) from the object. With no constraint it pitches up, and its
    // forward axis ends along (0, 1, 1).
    tw::DOLookAt(t, {1, 10, 1 + 10}, 0.5f);
    Frames(3, 0.25f);
    EXPECT_NEAR(Vector3::Angle(t->forward(), Vector3(0, 1, 1)), 0.0f, 0.05f);
}

TEST_F(TweenTest, MovesScalesAndThePairedMoveAndTurn) {
    Transform* parent = NewObject("parent");
    parent->position({100, 0, 0});
    Transform* t = NewObject("child");
    t->SetParent(parent, false);
    t->localPosition({1, 2, 3});
    // Three tweens run at once on one transform, two of them on the same position vector. Each
    // must write its own axis over the current value, or it would undo the other.
    tw::DOLocalMoveY(t, 5.0f, 1.0f);
    tw::DOLocalMoveZ(t, -3.0f, 1.0f);
    tw::DOScaleY(t, 2.0f, 1.0f);
    Frames(5, 0.25f);
    EXPECT_EQ(t->localPosition(), Vector3(1, 5, -3)) << "per-axis moves leave the other axes alone";
    EXPECT_EQ(t->localScale(), Vector3(1, 2, 1));

    // The target is a world position. With the parent at x = 100, a move in local space would end
    // at (100, 0, 0) and fail the check.
    TweenPair pair = tw::DOMoveAndRotate(t, {0, 0, 0}, {0, 90, 0}, 0.5f);
    pair.move.SetEase(Ease::Linear);
    bool turned = false;
    // The pair holds two separate tweens, so ease and callbacks are set on each one.
    pair.turn.SetEase(Ease::Linear).OnComplete([&] { turned = true; });
    Frames(2, 0.25f);
    EXPECT_EQ(t->position(), Vector3(0, 0, 0));
    EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(turned);
}

TEST_F(TweenTest, JumpLandsExactlyOnItsEndPoint) {
    struct Row {
        Vector3 from, to;
        float power;
        int jumps;
        Ease ease;
    } rows[] = {
        {{0.3f, 0.1f, 0.7f}, {0.1f, 0.3f, 10.7f}, 1.0f, 1, Ease::OutQuad},
        {{0, 0, 0}, {10, 0, 0}, 2.0f, 1, Ease::Linear},
        {{-1.1f, 2.2f, 3.3f}, {7.7f, -0.9f, 1.3f}, 5.0f, 3, Ease::Linear},
    };
    for (const auto& row : rows) {
        tw::Clear();
        Transform* t = NewObject();
        t->position(row.from);
        float peak = -1e9f;
        bool done = false;
        // The duration of 1.563 s is no multiple of the 0.01 s step, so the last update goes past
        // the end and must be cut back to it.
        tw::DOJump(t, row.to, row.power, row.jumps, 1.563f)
            .SetEase(row.ease)
            .OnUpdate([&] { peak = std::max(peak, t->position().y - std::max(row.from.y, row.to.y)); })
            .OnComplete([&] { done = true; });
        Frames(200, 0.01f);
        EXPECT_TRUE(done);
        // Exact equality is wanted, although values such as 0.1 and 7.7 have no exact float form.
        // A last step that adds an offset to the start could miss by a rounding error.
        EXPECT_EQ(t->position().x, row.to.x);
        EXPECT_EQ(t->position().y, row.to.y);
        EXPECT_EQ(t->position().z, row.to.z);
        // Half of the power leaves room for the slope. In the last row the line has dropped about
        // 0.5 at the top of the first of three jumps, so the peak is near 4.5 of 5.
        EXPECT_GT(peak, row.power * 0.5f);
    }
    // One jump with linear ease: at half time the object is jumpPower above the middle of the line.
    Transform* t = NewObject();
    tw::DOLocalJump(t, {10, 0, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_EQ(t->localPosition(), Vector3(5, 2, 0));
    Frames(2, 0.25f);
    // Relative to (10, 0, 0) the jump ends at x = 20, so half-way is 15. With two jumps, half time
    // falls exactly between them, where the height is 0.
    tw::DOLocalJump(t, {10, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear).SetRelative();
    Frames(2, 0.25f);
    EXPECT_EQ(t->localPosition(), Vector3(15, 0, 0)) << "between two jumps it touches down";
}

// ---- paths ----

TEST_F(TweenTest, PathEndsOnTheLastWaypointAndReportsEachIndex) {
    const std::vector<Vector3> points = {{0, 0, 10}, {10, 0, 10}, {10, 0, 20}};
    // The number of expected indices also tells the callback below whether the start point was
    // prepended.
    struct Row {
        Vector3 start;
        std::vector<int> indices;
    } rows[] = {
        {{0, 0, 0}, {0, 1, 2, 3}},   // the start point is prepended
        {{0, 0, 10}, {0, 1, 2}},     // the object already stands on the first waypoint
    };
    for (const auto& row : rows) {
        tw::Clear();
        Transform* t = NewObject();
        t->position(row.start);
        std::vector<int> indices;
        std::vector<float> gaps;
        bool done = false;
        tw::DOPath(t, points, 3.0f)
                         .SetEase(Ease::Linear)
                         .OnWaypointChange([&](int i) {
                             indices.push_back(i);
                             // Turns a reported index into one where 0 is the start and k is
                             // points[k - 1]. In the second row index 0 is already the first
                             // waypoint, so k is 1.
                             size_t k = i + (row.indices.size() == 4 ? 0 : 1);
                             Vector3 wp = k == 0 ? Vector3() : points[k - 1];
                             // The position is read inside the callback, so it is the one set by
                             // the same update that reports the waypoint.
                             gaps.push_back(Vector3::Distance(t->position(), wp));
                         })
                         .OnComplete([&] { done = true; });
        Frames(200, 0.02f);
        EXPECT_TRUE(done);
        EXPECT_EQ(indices, row.indices);
        EXPECT_EQ(t->position().x, 10.0f);
        EXPECT_EQ(t->position().z, 20.0f);
        // Reported at the update that passes the waypoint: within one step of travel (about 0.2).
        for (float g : gaps) EXPECT_LT(g, 0.25f);
    }
}

TEST_F(TweenTest, PathMovesAtConstantSpeedThroughItsWaypoints) {
    Transform* t = NewObject();
    const std::vector<Vector3> points = {{1, 0, 0}, {1, 0, 5}, {8, 0, 5}, {8, 3, 0}};
    Tween path = tw::DOPath(t, points, 2.0f, PathType::CatmullRom, PathMode::Full3D, 10).SetEase(Ease::Linear);
    std::vector<Vector3> samples;
    float length = 0;
    for (int i = 0; i < 200; ++i) {
        Frames(1, 0.01f);
        samples.push_back(t->position());
        // The length is read after the first frame because the route depends on the start
        // position, which is taken then.
        if (i == 0) length = path.PathLength();
    }
    EXPECT_GT(length, 1.0f + 5.0f + 7.0f);  // longer than the chords: it curves
    // Neighbouring samples must lie 1/200 of the length apart, within 5 percent. Equal steps of a
    // curve's own parameter would not give equal distances, as the spans here run from 1 to 7
    // units.
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_NEAR(Vector3::Distance(samples[i - 1], samples[i]), length / 200.0f, length / 200.0f * 0.05f) << i;
    EXPECT_EQ(t->position(), Vector3(8, 3, 0));
}

TEST_F(TweenTest, PathHeadingOnlyWithXAndZLocked) {
    // The heights go from 0 to 5 to 12 and down to 8, so an object that follows the direction
    // freely has to pitch.
    const std::vector<Vector3> points = {{0, 5, 10}, {10, 12, 20}, {20, 8, 20}};
    for (bool locked : {true, false}) {
        tw::Clear();
        Transform* t = NewObject();
        float maxTilt = 0;
        int checks = 0;
        tw::DOPath(t, points, 2.0f)
            .SetEase(Ease::Linear)
            .SetOptions(false, AxisConstraint::None, locked ? AxisConstraint::X | AxisConstraint::Z : AxisConstraint::None)
            .SetLookAt(0)
            .OnUpdate([&] {
                Vector3 e = t->eulerAngles();
                // Euler angles come back as 0 to 360, so a small backward tilt reads as, say, 350.
                // Taking the smaller of e and 360 - e makes that 10.
                float tiltX = std::min(e.x, 360 - e.x), tiltZ = std::min(e.z, 360 - e.z);
                maxTilt = std::max({maxTilt, tiltX, tiltZ});
                // The heading follows the path: the forward axis points along the horizontal motion.
                Vector3 ahead = t->forward();
                ahead.y = 0;
                // The forward axis has length 1, so a horizontal part above 0.5 means a pitch
                // below 60 degrees. At a steeper angle the heading would say little.
                EXPECT_GT(ahead.magnitude(), 0.5f);
                ++checks;
            });
        Frames(120, 0.02f);
        // The checks sit inside a callback and would pass unnoticed if it did not run, so the
        // number of runs is checked too.
        EXPECT_GT(checks, 50);
        if (locked) {
            EXPECT_LT(maxTilt, 1e-3f);
        } else {
            EXPECT_GT(maxTilt, 5.0f) << "unlocked, the object pitches along the climb";
        }
    }
}

TEST_F(TweenTest, PathModesLocalCoordinatesColourAndClosing) {
    // Side-scroller 2D: turns within the x-y plane, right axis along the path.
    Transform* ui = NewObject("marker");
    // The route goes from the origin to (10, 10), a straight diagonal, so the angle is 45 degrees
    // at any moment and the ease does not matter.
    tw::DOPath(ui, {{10, 10, 0}}, 1.0f, PathType::CatmullRom, PathMode::Sidescroller2D).SetLookAt(0);
    Frames(2, 0.25f);
    EXPECT_TRUE(SameRotation(ui->rotation(), Quaternion::Euler(0, 0, 45)));

    // Local coordinates under a moved parent.
    Transform* parent = NewObject("parent");
    parent->position({100, 0, 0});
    Transform* t = NewObject("child");
    t->SetParent(parent, false);
    Tween local = tw::DOLocalPath(t, {{0, 0, 5}, {0, 0, 10}}, 1.0f, PathType::Linear, PathMode::Full3D, 10,
                                  Color::red());
    EXPECT_EQ(local.PathColor(), Color::red());
    EXPECT_EQ(tw::DOPath(NewObject(), {{1, 1, 1}}, 1.0f).PathColor(), Color::white());
    // Before the first update the route has not been laid out, so even the fraction 1.0 gives the
    // start point.
    EXPECT_EQ(local.PathPointAt(1.0f), Vector3()) << "not started: the start point";
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(local.PathLength(), 10.0f);
    // PathPointAt takes a fraction of the length, so 0.5 is 5 of 10 units whatever the ease. The
    // object itself is at 0.75 of the way at half time, which is 7.5.
    EXPECT_EQ(local.PathPointAt(0.5f), Vector3(0, 0, 5));
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 7.5f));  // OutQuad
    Frames(2, 0.5f);
    // The local end (0, 0, 10) plus the parent's offset of 100 in x.
    EXPECT_EQ(t->position(), Vector3(100, 0, 10));

    // A closed path comes back to where it started.
    Transform* loop = NewObject("loop");
    loop->position({1, 2, 3});
    // The first option closes the route, adding a last stretch from (5, 2, 8) back to the start
    // point.
    tw::DOPath(loop, {{5, 2, 3}, {5, 2, 8}}, 1.0f).SetOptions(true);
    Frames(5, 0.25f);
    EXPECT_EQ(loop->position(), Vector3(1, 2, 3));

    // An empty route is the start point only; the tween still takes its time.
    Transform* still = NewObject("still");
    still->position({4, 4, 4});
    bool done = false;
    std::vector<int> indices;
    // With no waypoints the start point is the only one, so index 0 is reported once and
    // completion waits for the full 0.5 s.
    tw::DOPath(still, {}, 0.5f).OnWaypointChange([&](int i) { indices.push_back(i); }).OnComplete([&] { done = true; });
    Frames(1, 0.25f);
    EXPECT_FALSE(done);
    Frames(1, 0.25f);
    EXPECT_TRUE(done);
    EXPECT_EQ(still->position(), Vector3(4, 4, 4));
    EXPECT_EQ(indices, (std::vector<int>{0}));
}

// Pausing from the waypoint callback stops the route there; the tween stays alive.
TEST_F(TweenTest, PathPausedAtAWaypoint) {
    Transform* t = NewObject();
    const std::vector<Vector3> points = {{0, 0, 5}, {0, 0, 10}, {0, 0, 15}};
    // Declared before it is assigned, because the callback captures it by reference and uses it to
    // pause the tween it belongs to.
    Tween path;
    bool completed = false;
    path = tw::DOPath(t, points, 3.0f, PathType::CatmullRom, PathMode::Full3D, 5)
               .SetEase(Ease::Linear)
               .OnWaypointChange([&](int i) {
                   // The start point is prepended as index 0, so index 2 is the second waypoint
                   // given, at z = 10.
                   if (i == 2) {
                       path.Pause();
                       Vector3 e = t->localEulerAngles();
                       t->localEulerAngles({0, e.y, 0});
                   }
               })
               .OnComplete([&] { completed = true; });
    // The 200 frames make 4 s, more than the 3 s of the path, so an unpaused tween would have
    // completed.
    Frames(200, 0.02f);
    EXPECT_TRUE(path.IsActive());
    EXPECT_FALSE(path.IsPlaying());
    EXPECT_FALSE(completed);
    // At 15 units in 3 s, one update covers 0.1. The pause can therefore come slightly past the
    // waypoint, and 0.25 allows for that.
    EXPECT_NEAR(t->position().z, 10.0f, 0.25f);
}

// Yoyo paths report the waypoints again on the way back, in the order passed.
TEST_F(TweenTest, PathYoyoReportsWaypointsBothWays) {
    Transform* t = NewObject();
    std::vector<int> indices;
    tw::DOPath(t, {{0, 0, 5}, {0, 0, 10}}, 1.0f)
        .SetLoops(2, LoopType::Yoyo)
        .OnWaypointChange([&](int i) { indices.push_back(i); });
    Frames(100, 0.02f);
    // The far end is the turning point and is reported once, not once for each direction.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_EQ(t->position(), Vector3(0, 0, 0));
}
