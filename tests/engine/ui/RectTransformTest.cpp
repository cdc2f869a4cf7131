/*
 * Checks the arithmetic that places a rectangle from its anchors, pivot, size and anchored
 * position, and the way back from a written local position. Parents are centred on their pivots,
 * so expected values can be worked out by hand from half their width and height. Later tests cover
 * what happens when a plain transform is replaced by a rectangular one, and whether screen points
 * fall inside moved, flattened or rotated rectangles. World corners run from the bottom left
 * through the top left to the top right, which the corner indices rely on.
 */
#include "UiFixture.h"

namespace uitest {
namespace {

// A child's size is its anchor span plus sizeDelta: stretched with margins, 200 - 20 = 180 by 100
// - 10 = 90. Its local position is the anchor point plus the anchored offset: top left, (-100, 50)
// + (5, -5) = (-95, 45).
struct AnchorCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    // Measured from the child's own pivot, so a pivot at the top left gives x from 0 to 30 and y
    // from -30 to 0.
    Rect rect;            // expected local rectangle
    Vector3 localPosition;  // expected
};

// The parent is a 200 x 100 rectangle centred on its pivot (local x -100..100, y -50..50).
const AnchorCase kAnchorCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {10, 5}, {-25, -10, 50, 20}, {10, 5, 0}},
    {"top left corner", {0, 1}, {0, 1}, {0, 1}, {30, 30}, {5, -5}, {0, -30, 30, 30}, {-95, 45, 0}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-90, -45, 180, 90}, {0, 0, 0}},
    {"stretched across, pivot at the bottom", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 40}, {0, 10}, {-100, 0, 200, 40},
     {0, 10, 0}},
    {"bottom right, pivot top right", {1, 0}, {1, 0}, {1, 1}, {40, 40}, {-10, 50}, {-40, -40, 40, 40}, {90, 0, 0}},
};

TEST_F(UiTest, AnchorsPivotAndSizePlaceTheRectangle) {
    for (const auto& c : kAnchorCases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        RectTransform* parent = MakeRect("parent", nullptr, {}, {200, 100});
        // The shift and the scale of 2 affect just the world corners; the rectangle, local and
        // anchored positions must come out as if the parent were unscaled at the origin.
        parent->position({1000, 500, 0});
        parent->localScale({2, 2, 2});
        RectTransform* rt = MakeRect("child", parent);
        rt->anchorMin(c.anchorMin);
        rt->anchorMax(c.anchorMax);
        rt->pivot(c.pivot);
        rt->sizeDelta(c.sizeDelta);
        rt->anchoredPosition(c.anchored);
        EXPECT_EQ(rt->rect(), c.rect);
        ExpectNear(rt->localPosition(), c.localPosition);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored);
        auto corners = rt->GetWorldCorners();
        // The child's pivot in world space. For the top left row it is (1000 - 190, 500 + 90) =
        // (810, 590), which puts the bottom left corner at (810, 530) and the top right at (870,
        // 590).
        Vector3 base = Vector3(1000, 500, 0) + c.localPosition * 2.0f;
        ExpectNear(corners[0], base + Vector3(c.rect.xMin(), c.rect.yMin(), 0) * 2.0f);
        ExpectNear(corners[2], base + Vector3(c.rect.xMax(), c.rect.yMax(), 0) * 2.0f);

        // Resizing the parent keeps the anchored layout: the child follows its anchors.
        parent->sizeDelta({400, 200});
        EXPECT_EQ(rt->anchoredPosition(), c.anchored);
        Rect pr = parent->rect();
        // When the anchors are apart, the pivot picks the reference point between them; when they
        // coincide, it is the anchor itself. After the resize the top left child sits at (-200 +
        // 5, 100 - 5) = (-195, 95).
        Vector2 a = c.anchorMin + Vector2::Scale(c.anchorMax - c.anchorMin, c.pivot);
        ExpectNear(rt->localPosition(), Vector3(pr.xMin() + pr.width * a.x + c.anchored.x,
                                                pr.yMin() + pr.height * a.y + c.anchored.y, 0));
    }
}

TEST_F(UiTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
    RectTransform* parent = MakeRect("parent", nullptr, {}, {200, 100});
    RectTransform* rt = MakeRect("child", parent);
    rt->anchorMin({0, 1});
    rt->anchorMax({0, 1});
    rt->localPosition({-50, 20, 3});
    // The anchor is the parent's top left corner at (-100, 50), so the local position (-50, 20)
    // reads back as (-50 + 100, 20 - 50). Depth has no anchor and passes through; the later
    // two-dimensional write leaves it at 3.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(50, -30));
    ExpectNear(rt->anchoredPosition3D(), {50, -30, 3});
    rt->anchoredPosition({0, 0});
    ExpectNear(rt->localPosition(), {-100, 50, 3});
}

TEST_F(UiTest, OffsetsAndEdgeInsets) {
    RectTransform* parent = MakeRect("parent", nullptr, {}, {200, 100});
    RectTransform* rt = MakeRect("child", parent);
    rt->anchorMin({0, 0});
    rt->anchorMax({1, 1});
    rt->offsetMin({10, 5});
    rt->offsetMax({-30, -15});
    // With anchors at the parent's corners the offsets act as margins: 200 - 10 - 30 = 160 wide
    // and 100 - 5 - 15 = 80 high.
    EXPECT_EQ(rt->rect().size(), Vector2(160, 80));
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 5));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -15));
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    auto corners = rt->GetWorldCorners();
    // The parent's top edge is at y 50, so the inset of 10 puts the child's top at 40 and the size
    // of 30 its bottom at 10.
    EXPECT_NEAR(corners[1].y, 40, 1e-4f) << "10 below the parent's top edge";
    EXPECT_NEAR(corners[0].y, 10, 1e-4f);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    EXPECT_NEAR(rt->rect().width, 50, 1e-4f);
}

TEST_F(UiTest, AddingARectTransformReplacesThePlainOneKeepingPoseAndChildren) {
    auto* go = GameObject::Create("panel");
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(go->transform());
    go->transform()->position({1, 2, 3});
    go->transform()->localScale({2, 2, 2});
    // This reference watches the old transform and must turn empty when it is replaced. A raw
    // pointer taken before the AddComponent call would be left dangling, so code has to fetch
    // transform() again.
    Ref<Transform> old(go->transform());
    auto* rt = go->AddComponent<RectTransform>();
    EXPECT_EQ(go->transform(), rt);
    EXPECT_FALSE(old);
    ExpectNear(rt->position(), {1, 2, 3});
    ExpectNear(rt->localScale(), {2, 2, 2});
    ASSERT_EQ(rt->childCount(), 1);
    EXPECT_EQ(child->transform()->parent(), rt);

    // A graphic added to a plain object brings its rectangle with it.
    auto* plain = GameObject::Create("toast");
    plain->AddComponent<Image>();
    EXPECT_NE(dynamic_cast<RectTransform*>(plain->transform()), nullptr);
}

TEST_F(UiTest, ScreenPointsAgainstRectangles) {
    RectTransform* rt = MakeRect("r", nullptr, {}, {100, 50});
    rt->position({300, 400, 0});
    // The rectangle covers x 250 to 350 and y 375 to 425.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {260, 380}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {360, 400}));
    Vector2 local;
    // With no camera given, screen pixels are taken as world coordinates, so the local point is
    // simply (310 - 300, 390 - 400).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {310, 390}, nullptr, local));
    EXPECT_EQ(local, Vector2(10, -10));
    // Flattened to nothing, a rectangle contains no point.
    rt->localScale({0, 0, 0});
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {300, 400}));
    // Rotated a quarter turn about z, the long side stands up.
    rt->localScale({1, 1, 1});
    rt->eulerAngles({0, 0, 90});
    // The turned rectangle covers x 275 to 325 and y 350 to 450, so a point 40 above the centre is
    // now inside and one 40 to the right is outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {300, 440}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {340, 400}));
}

}  // namespace
}  // namespace uitest
