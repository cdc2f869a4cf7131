/*
 * Checks scalar helpers, rotations, matrices, colours and rectangles against values worked out by
 * hand. Together the rotation tests fix the convention the rest depends on: y is up, z is forward,
 * angles are in degrees, and a positive turn about y takes forward to right. Exact comparison is
 * kept for results that floats hold exactly, and the others get a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;

namespace {

// Compares each component on its own, so the tolerance bounds the error per axis and not the
// distance.
void ExpectVec(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

// A tie goes to the even neighbour: 1.5 and 2.5 both give 2. The result for -0.5 may be negative
// zero, which compares equal to 0.
TEST(Mathf, RoundsHalvesToEven) {
    struct Case { float in; float out; } cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto c : cases) EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    // Floor goes down and not towards zero, which would give 0 here.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
}

TEST(Mathf, ScalarHelpers) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-2, 0, 3), 0);
    // The fraction 2 is clamped to 1, so the result stops at the end value instead of reaching 20.
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A full step would reach 12; the move stops at its target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // The result stays in [0, 3) for negative input too: -1 + 3 = 2.
    EXPECT_NEAR(Mathf::Repeat(-1.0f, 3.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3.0f), 1.5f, 1e-6f);
    // The value rises to 2 and falls back over a period of 4, so at 3.5 it is 4 - 3.5 = 0.5.
    EXPECT_NEAR(Mathf::PingPong(3.5f, 2.0f), 0.5f, 1e-6f);
    // The difference is -340, and the shorter way round is -340 + 360 = 20.
    EXPECT_NEAR(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f, 1e-4f);
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f, 1e-6f);
    // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625. The midpoint alone could not tell this
    // curve from a straight line.
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f, 1e-6f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Z 90 takes right to up; then X 90 takes up to forward; then Y 90 takes forward to right.
    Quaternion q = Quaternion::Euler(90, 90, 90);
    ExpectVec(q * Vector3::right(), Vector3::right());
    ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // A positive turn about x tips forward downwards.
    ExpectVec(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectVec(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Quaternion, EulerAnglesReadBackInRange) {
    struct Case { Vector3 in; Vector3 out; } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{45, 180, 0}, {45, 180, 0}},
        {{0, -90, 0}, {0, 270, 0}},
    };
    // Angles come back in 0 to 360, so -10 reads as 350. The row with 45 and 180 must not return
    // as 135, 0, 180, which is the same rotation.
    for (auto c : cases) ExpectVec(Quaternion::Euler(c.in).eulerAngles(), c.out, 2e-3f);
    // Straight up: the heading survives even though the roll folds in.
    Vector3 e = Quaternion::Euler(90, 30, 0).eulerAngles();
    // At a pitch of 90, yaw and roll turn about the same axis, so the 30 degrees could be shared
    // between them; the yaw is expected to hold all of it.
    EXPECT_NEAR(e.x, 90, 1e-2f);
    EXPECT_NEAR(e.y, 30, 1e-2f);
}

TEST(Quaternion, LookFromToAngleSlerp) {
    Quaternion look = Quaternion::LookRotation(Vector3::right());
    ExpectVec(look * Vector3::forward(), Vector3::right());
    ExpectVec(look.eulerAngles(), {0, 90, 0});
    Quaternion ft = Quaternion::FromToRotation(Vector3::up(), Vector3::forward());
    ExpectVec(ft * Vector3::up(), Vector3::forward());
    // Opposite directions have no single rotation axis, since their cross product is zero, so only
    // the place where up lands is checked.
    ExpectVec(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    ExpectVec(half.eulerAngles(), {0, 45, 0});
    ExpectVec(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
    ExpectVec((Quaternion::Inverse(look) * look).eulerAngles(), {0, 0, 0});
    // One rotation, either sign.
    EXPECT_EQ(Quaternion::Euler(0, 360, 0), Quaternion::identity());
    // Guards against an equality so loose that the check above would pass for different rotations.
    EXPECT_NE(Quaternion::Euler(0, 90, 0), Quaternion::identity());
}

TEST(Matrix4x4, TrsAndInverse) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotation, then translation: (0,0,1) becomes (0,0,2), then (2,0,0), then (3,2,3).
    ExpectVec(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    ExpectVec(m.inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1});
    // A direction is scaled and rotated but not translated.
    ExpectVec(m.MultiplyVector({1, 0, 0}), {0, 0, -2});
}

TEST(Color, Color32RoundTripAndLerp) {
    Color32 c32 = Color(1.0f, 0.5f, 0.0f, 1.0f);
    // 0.5 * 255 is 127.5, which rounds up to 128, so the way back gives about 0.502 and not 0.5.
    EXPECT_EQ(c32.g, 128);
    Color back = c32;
    EXPECT_NEAR(back.g, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({9.9f, 4.9f}));
    // The far edge is outside: x runs from 0 up to, but not including, 10.
    EXPECT_FALSE(r.Contains({10, 1}));
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 3, 3)));
}
