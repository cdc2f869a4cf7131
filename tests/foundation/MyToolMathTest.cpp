/*
 * Checks the arithmetic helpers of MyTool, then the helpers that clamp or measure object
 * transforms. The plain tests pass numbers to static functions and need no scene, while the
 * MyToolFrames tests create objects in the engine's global World, which their fixture resets on
 * both sides of a test. The generator behind the random draws is shared state too, so the test
 * that needs a repeatable sequence seeds and resets it itself. Rounded results are compared
 * exactly, because the rounding has to land on the same float as the decimal literal; results that
 * come out of rotations mostly get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/Core.h"
#include "foundation/MyTool.h"

using namespace engine;

namespace {

// With 3000 draws over three values each is expected 1000 times, with a standard deviation of
// about 26 (the root of 3000 * 1/3 * 2/3). The tolerance of 150 is nearly six of those, so a fair
// generator practically does not fail by chance.
TEST(MyToolRandom, IntIncludesItsMaximumAndIsUniform) {
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[MyTool::GetRandomIntNum(1, 3)];
    // A value enters the map when it is first drawn, so three keys, all within 1 to 3, mean that
    // both ends came up.
    ASSERT_EQ(seen.size(), 3u);
    for (auto [v, n] : seen) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
        EXPECT_NEAR(n, 1000, 150) << v;
    }
    EXPECT_EQ(MyTool::GetRandomIntNum(5, 5), 5);
    // Up to the largest integer both ends still come up.
    std::map<int, int> top;
    // An exclusive bound formed as maximum + 1 in a 32-bit int would overflow here. Over 200 draws
    // of two values, the chance of missing one of them is 2 to the power -199.
    for (int i = 0; i < 200; ++i) ++top[MyTool::GetRandomIntNum(INT32_MAX - 1, INT32_MAX)];
    EXPECT_EQ(top.size(), 2u);
    EXPECT_EQ(top.begin()->first, INT32_MAX - 1);
    EXPECT_EQ(top.rbegin()->first, INT32_MAX);
}

TEST(MyToolRandom, FloatExcludesItsMaximum) {
    // Equal bounds leave no value below the maximum, so here the bound itself is the answer.
    EXPECT_EQ(MyTool::GetRandomFloatNum(2, 2), 2.0f);
    for (int i = 0; i < 1000; ++i) {
        float v = MyTool::GetRandomFloatNum(-1, 1);
        EXPECT_GE(v, -1.0f);
        EXPECT_LT(v, 1.0f);
    }
}

// Both rounds set the seed source first and reset the shared generator second. Eight draws from
// 1001 values would agree by luck about once in 10^24 runs, so equal lists show that the sequence
// restarted.
TEST(MyToolRandom, TheSharedGeneratorFollowsTheSeedSource) {
    SystemRandom::SetSeedSource(42);
    MyTool::ResetSharedRandom();
    std::vector<int> a;
    for (int i = 0; i < 8; ++i) a.push_back(MyTool::GetRandomIntNum(0, 1000));
    SystemRandom::SetSeedSource(42);
    MyTool::ResetSharedRandom();
    std::vector<int> b;
    for (int i = 0; i < 8; ++i) b.push_back(MyTool::GetRandomIntNum(0, 1000));
    EXPECT_EQ(a, b);
}

TEST(MyToolLimits, ClampWithMinimumWinning) {
    // The bounds are crossed: minimum 10, maximum 5. Applying the maximum last would give 5; the
    // expected 10 fixes that the minimum has the last word.
    EXPECT_EQ(MyTool::LimitIntValue(7, 10, 5), 10);
    EXPECT_EQ(MyTool::LimitIntValue(7, 0, 5), 5);
    EXPECT_EQ(MyTool::LimitIntValue(-3, 0, 5), 0);
    EXPECT_EQ(MyTool::LimitFloatValue(0.5f, 1.0f, 0.0f), 1.0f);
    EXPECT_EQ(MyTool::LimitFloatValue(0.5f, 0.0f, 1.0f), 0.5f);
}

// One row of the rounding table: the input, the decimals to keep, and the result both as text and
// as a float.
struct RoundCase {
    float value;
    int decimals;
    const char* text;
    float rounded;
};

class Rounding : public ::testing::TestWithParam<RoundCase> {};

// The text and the number are checked from the same row, so the two functions cannot drift apart
// in how they round.
TEST_P(Rounding, GoesThroughSevenSignificantDigits) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(MyTool::FormatFixed7(c.value, c.decimals), c.text);
    EXPECT_EQ(MyTool::GetFloatSubXiaoShu(c.value, c.decimals), c.rounded);
}

// The value is first cut to seven significant digits and then rounded to the decimals, halves
// going away from zero: 0.5 gives 1 and 2.5 gives 3, not the even 2. With 1048576.5 the first step
// already yields 1048577, and 123456789 becomes 123456800. A small negative such as -0.0004 must
// lose its sign; only the text can show that, as -0.0f equals 0.0f.
INSTANTIATE_TEST_SUITE_P(Table, Rounding,
                         ::testing::Values(RoundCase{1.0005f, 3, "1.001", 1.001f},  // naive printf gives 1.000
                                           RoundCase{2.5555f, 3, "2.556", 2.556f},
                                           RoundCase{-2.5555f, 3, "-2.556", -2.556f},
                                           RoundCase{0.0f, 3, "0.000", 0.0f},
                                           RoundCase{-0.0004f, 3, "0.000", 0.0f},
                                           RoundCase{1.777f, 3, "1.777", 1.777f},
                                           RoundCase{5.1546392f, 3, "5.155", 5.155f},
                                           RoundCase{1048576.5f, 0, "1048577", 1048577.0f},
                                           RoundCase{123456789.0f, 2, "123456800.00", 123456800.0f},
                                           RoundCase{0.5f, 0, "1", 1.0f},
                                           RoundCase{2.5f, 0, "3", 3.0f},
                                           RoundCase{0.000123456f, 3, "0.000", 0.0f},
                                           RoundCase{12.0f, 1, "12.0", 12.0f},
                                           RoundCase{INFINITY, 3, "Infinity", INFINITY},
                                           RoundCase{-INFINITY, 0, "-Infinity", -INFINITY}));

// The slope is 2 / 0.388 = 5.15464, rounded to 5.155. The intercept comes from the first point
// with that rounded slope: 10 - 5.155 * 1.777 = 0.8396, rounded to 0.84. The second point would
// give 0.839 instead.
TEST(MyToolKxb, EachStepIsRoundedToThreeDecimals) {
    std::vector<float> kb = MyTool::GetFun_kxb(1.777f, 10, 2.165f, 12);
    ASSERT_EQ(kb.size(), 2u);
    EXPECT_EQ(kb[0], 5.155f);
    EXPECT_EQ(kb[1], 0.84f);
    // The panel lines of the screens: (1.777, 720) and (2.222, 850).
    kb = MyTool::GetFun_kxb(1.777f, 720, 2.222f, 850);
    // The rounded line no longer passes exactly through its points: 130 / 0.445 = 292.1348 becomes
    // 292.135. Hence a tolerance instead of equality.
    EXPECT_NEAR(kb[0] * 1.777f + kb[1], 720, 0.5);
    EXPECT_NEAR(kb[0] * 2.222f + kb[1], 850, 0.5);
}

TEST(MyToolKxb, EqualAbscissasGiveNonFiniteValues) {
    // The slope is 2 / 0, which in floating point is infinite and raises nothing, and the
    // intercept inherits it. A caller has to keep the two abscissas apart itself.
    std::vector<float> kb = MyTool::GetFun_kxb(2, 1, 2, 3);
    EXPECT_FALSE(std::isfinite(kb[0]));
    EXPECT_FALSE(std::isfinite(kb[1]));
}

// Trailing zeros are dropped, and the exponent form starts at eight digits before the point or
// below 0.0001, with at least two exponent digits.
TEST(MyToolFormat, GeneralTextHasSevenSignificantDigits) {
    EXPECT_EQ(MyTool::FormatGeneral7(1.5f), "1.5");
    EXPECT_EQ(MyTool::FormatGeneral7(0.1f), "0.1");
    EXPECT_EQ(MyTool::FormatGeneral7(2.0f), "2");
    EXPECT_EQ(MyTool::FormatGeneral7(1234567.0f), "1234567");
    EXPECT_EQ(MyTool::FormatGeneral7(12345678.0f), "1.234568E+07");
    EXPECT_EQ(MyTool::FormatGeneral7(0.0001f), "0.0001");
    EXPECT_EQ(MyTool::FormatGeneral7(0.00001f), "1E-05");
    EXPECT_EQ(MyTool::FormatGeneral7(-3.14159274f), "-3.141593");
}

TEST(MyToolFormat, OneDecimalCut) {
    LogCapture capture;
    EXPECT_EQ(MyTool::BaoLiuXiaoShu_YiWei(1.5f), 1.5f);
    EXPECT_TRUE(capture.Contains("BaoLiuXiaoShu_YiWei: 1.5"));
    EXPECT_EQ(MyTool::BaoLiuXiaoShu_YiWei(1.56f), 1.5f);
    // The cut goes downwards, not towards zero: -15.6 tenths become -16, where dropping the digit
    // would give -1.5.
    EXPECT_EQ(MyTool::BaoLiuXiaoShu_YiWei(-1.56f), -1.6f);
    EXPECT_EQ(MyTool::BaoLiuXiaoShu_YiWei(3.0f), 3.0f);
}

class MyToolFrames : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

TEST_F(MyToolFrames, LocalClamps) {
    GameObject* go = GameObject::Create("girl");
    go->transform()->localPosition(Vector3(5, 1, 9));
    // The limits come as the x pair, then the z pair: x 5 becomes 2, z 9 becomes 4, and y stays 1.
    MyTool::LimitObj_LocalPos_X_Z(go, -2, 2, 0, 4);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(2, 1, 4));
    go->transform()->localPosition(Vector3(-5, 3, 3));
    MyTool::LimitObj_LocalMove_X(go, -2, 2);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-2, 3, 3));
    // From (-2, 3, 3), x is clamped into 0 to 1 and becomes 0, while y and z are overwritten with
    // the last two arguments.
    MyTool::LimitObj_LocalMove_X_FixVal_Y_Z(go, 0, 1, 0, 0);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
    go->transform()->localPosition(Vector3(0.5f, 7, 7));
    MyTool::LimitObj_LocalPos_FixVal_Y_Z(go, 1, 2);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0.5f, 1, 2));
    // A turn of 60 degrees about the vertical axis has y = sin(30) = 0.5: clamped to 0.15 with w kept,
    // which the transform stores normalised: 2 asin(0.15 / |(0.15, cos 30)|).
    go->transform()->localEulerAngles(Vector3(0, 60, 0));
    // The limits are compared with the quaternion's y component, not with degrees. That component
    // stays between -1 and 1, so limits meant as degrees would hardly ever clamp.
    MyTool::LimitObj_LocalAngle_Y(go, -0.15f, 0.15f);
    float yaw = go->transform()->localEulerAngles().y;
    EXPECT_NEAR(yaw, 19.65f, 0.05f);
    EXPECT_THROW(MyTool::LimitObj_LocalMove_X(nullptr, 0, 1), NullReferenceError);
}

TEST_F(MyToolFrames, RelativePositionsAndBehind) {
    GameObject* a = GameObject::Create("a");
    a->transform()->position(Vector3(1, 0, 1));
    a->transform()->eulerAngles(Vector3(0, 90, 0));  // facing +x
    // The offset from a is (2, 2, 0). As a faces +x, the 2 along x is its forward distance and
    // shows up as z.
    Vector3 rel = MyTool::GetRelativePosition(a->transform(), Vector3(3, 2, 1));
    EXPECT_NEAR(rel.x, 0, 1e-5);
    EXPECT_NEAR(rel.y, 2, 1e-5);
    EXPECT_NEAR(rel.z, 2, 1e-5);
    EXPECT_THROW(MyTool::GetRelativePosition(nullptr, Vector3(3, 2, 1)), NullReferenceError);
    GameObject* b = GameObject::Create("b");
    b->transform()->position(Vector3(0, 0, 1));
    // The first argument is the reference: b lies 1 unit against the facing direction of a.
    EXPECT_TRUE(MyTool::Objb_IsBehindof_Obja(a, b));
    GameObject* c = GameObject::Create("c");  // unrotated: level means exactly zero along its forward axis
    b->transform()->position(Vector3(4, 5, 0));
    // Offsets of 4 to the side and 5 up do not count, and a forward distance of exactly zero is
    // not behind.
    EXPECT_FALSE(MyTool::IsBehindOnOtherObj(c, b));
    EXPECT_EQ(MyTool::GetPointForward(a->transform(), 2), Vector3(3, 0, 1));
    EXPECT_THROW(MyTool::GetPointForward(nullptr, 2), NullReferenceError);
    EXPECT_THROW(MyTool::GetPointBehind(nullptr, 2), NullReferenceError);
    EXPECT_EQ(MyTool::GetPointBehind(a->transform(), 2), Vector3(-1, 0, 1));
    a->transform()->localScale(Vector3(2, 2, 2));
    // Scale applies before rotation and position: (0, 0, 1) doubles to 2 along forward, which is
    // +x, so x = 1 + 2 = 3.
    EXPECT_EQ(MyTool::getObjChildLocalPosToWorldPos(a, Vector3(0, 0, 1)), Vector3(3, 0, 1));
    Vector3 e = MyTool::getObjChildLocalAngleToWorldAngle(a, Vector3(0, 30, 0));
    EXPECT_NEAR(e.y, 120, 1e-3);
}

TEST_F(MyToolFrames, InspectorAnglesAreSignedWholeDegrees) {
    GameObject* go = GameObject::Create("o");
    // Angles above 180 have 360 taken off, so 200 reads -160, and 10.3 is rounded to 10. The x
    // angle stays within 90 degrees of level, so the trip through a quaternion gives back the same
    // triple.
    go->transform()->eulerAngles(Vector3(-20, 200, 10.3f));
    Vector3 e = MyTool::GetInspectorRotaAngle(go->transform());
    EXPECT_EQ(e.x, -20);
    EXPECT_EQ(e.y, -160);
    EXPECT_EQ(e.z, 10);
    EXPECT_THROW(MyTool::GetInspectorRotaAngle(nullptr), NullReferenceError);
}

}  // namespace
