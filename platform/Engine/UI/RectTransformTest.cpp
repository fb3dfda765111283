#include "platform/Engine/UI/RectTransform.h"

#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/UITestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Vector2;
using Platform::Core::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A child of a 400 x 300 parent whose pivot is its centre at the world origin, so the parent's
// rectangle is (-200, -150)-(200, 150).
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 bottomLeft, topRight;
};

// A failing row prints its name.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

const RectCase RectCases[] = {
    {"CentredFixedSize", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25}, {50, 25}},
    {"PivotAtLowerLeft", {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
    {"StretchOverParent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {-200, -150}, {200, 150}},
    {"StretchWithNegativeSizeDelta",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-20, -40},
     {-190, -130},
     {190, 130}},
    {"StretchedPivotOffCentre", {0, 0}, {1, 1}, {0, 1}, {5, -5}, {-20, -20}, {-195, -135}, {185, 145}},
    {"UpperRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {140, 90}, {190, 140}},
    {"BottomBarStretchedAcross", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {0, 30}, {-200, -145}, {200, -115}},
    {"LeftColumnStretchedUp", {0, 0}, {0, 1}, {0, .5f}, {8, 0}, {60, -100}, {-192, -100}, {-132, 100}},
};

class RectTransformTable : public Testing::UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTransformTable, GivesTheCorners) {
    const RectCase& c = GetParam();
    GameObject& parent = app_->CreateGameObject("Parent");
    auto& prt = parent.AddComponent<RectTransform>();
    prt.SetSizeDelta({400, 300});
    GameObject& child = parent.CreateChild("Child");
    auto& rt = child.AddComponent<RectTransform>();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.anchoredPosition);
    rt.SetSizeDelta(c.sizeDelta);

    auto corners = rt.GetWorldCorners();
    ExpectNear(corners[0], c.bottomLeft, "bottom-left");
    ExpectNear(corners[1], {c.bottomLeft.x, c.topRight.y}, "top-left");
    ExpectNear(corners[2], c.topRight, "top-right");
    ExpectNear(corners[3], {c.topRight.x, c.bottomLeft.y}, "bottom-right");
    // The transform reads the pivot.
    Vector2 pivotAt = c.bottomLeft + Vector2{(c.topRight.x - c.bottomLeft.x) * c.pivot.x,
                                             (c.topRight.y - c.bottomLeft.y) * c.pivot.y};
    ExpectNear(child.GetTransform().Position(), pivotAt, "pivot");
    // The offsets describe the same edges.
    Vector2 size = rt.Size();
    Vector2 offMin = rt.OffsetMin(), offMax = rt.OffsetMax();
    EXPECT_NEAR(offMax.x - offMin.x, size.x - (c.anchorMax.x - c.anchorMin.x) * 400, 1e-3f);
    EXPECT_NEAR(offMax.y - offMin.y, size.y - (c.anchorMax.y - c.anchorMin.y) * 300, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rects, RectTransformTable, ::testing::ValuesIn(RectCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RectTransformTest : public Testing::UiTest {};

TEST_F(RectTransformTest, OffsetsSetTheEdgesFromTheAnchors) {
    GameObject& parent = app_->CreateGameObject("Parent");
    parent.AddComponent<RectTransform>().SetSizeDelta({400, 300});
    auto& rt = parent.CreateChild("Child").AddComponent<RectTransform>();
    rt.Stretch();
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    auto corners = rt.GetWorldCorners();
    ExpectNear(corners[0], {-190, -130}, "bottom-left");
    ExpectNear(corners[2], {170, 110}, "top-right");
}

TEST_F(RectTransformTest, ParentResizeMovesAndResizesTheChildren) {
    GameObject& parent = app_->CreateGameObject("Parent");
    auto& prt = parent.AddComponent<RectTransform>();
    prt.SetSizeDelta({400, 300});
    auto& stretched = parent.CreateChild("Stretched").AddComponent<RectTransform>();
    stretched.Stretch();
    auto& corner = parent.CreateChild("Corner").AddComponent<RectTransform>();
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetSizeDelta({10, 10});
    prt.SetSizeDelta({600, 100});
    EXPECT_EQ(stretched.Size(), (Vector2{600, 100}));
    ExpectNear(corner.GetTransform().Position(), {300, 50}, "corner pivot");
}

TEST_F(RectTransformTest, ScaleAndRotationOfTheTransformApply) {
    GameObject& o = app_->CreateGameObject("Rotated");
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta({100, 50});
    o.GetTransform().SetLocalScale({2, 2, 1});
    o.GetTransform().SetLocalEulerAngles({0, 0, 90});
    auto c = rt.GetWorldCorners();
    // Bottom-left (-50, -25) x 2, turned a quarter to the left: (50, -100).
    ExpectNear(c[0], {50, -100}, "bottom-left");
    ExpectNear(c[2], {-50, 100}, "top-right");
    EXPECT_TRUE(rt.ContainsWorldPoint({0, 90, 0}));
    EXPECT_FALSE(rt.ContainsWorldPoint({90, 0, 0}));
}

// --- canvases ---

struct ScalerCase {
    const char* name;
    float match;
    float factor;
};

// A failing row prints its name.
void PrintTo(const ScalerCase& c, std::ostream* os) {
    *os << c.name;
}

// 1080 x 2340 against a reference of 800 x 600: width ratio 1.35, height ratio 3.9.
const ScalerCase ScalerCases[] = {
    {"MatchWidth", 0, 1.35f},
    {"MatchHalfway", 0.5f, 2.29456f},
    {"MatchHeight", 1, 3.9f},
};

class ScalerTable : public Testing::UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerTable, ScalesTheCanvas) {
    auto& scaler = canvas_->GetGameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {800, 600};
    scaler.matchWidthOrHeight = GetParam().match;
    scaler.Apply();
    float f = canvas_->ScaleFactor();
    EXPECT_NEAR(f, GetParam().factor, 1e-4f);
    // The canvas covers the screen: its rectangle is the screen over the factor, scaled back up.
    auto* rt = canvas_->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->Size().x, 1080 / f, 1e-2f);
    auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {0, 0}, "bottom-left");
    ExpectNear(corners[2], {1080, 2340}, "top-right");
}

INSTANTIATE_TEST_SUITE_P(Scalers, ScalerTable, ::testing::ValuesIn(ScalerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, CanvasFollowsTheScreen) {
    auto& scaler = canvas_->GetGameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    scaler.Apply();
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 1);
    Screen::Of(*app_).Set(2160, 4680, 480);
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 2);
    auto corners = canvas_->GetComponent<RectTransform>()->GetWorldCorners();
    ExpectNear(corners[2], {2160, 4680}, "top-right");
}

TEST_F(RectTransformTest, ConstantPixelSizeUsesItsFactor) {
    auto& scaler = canvas_->GetGameObject().AddComponent<CanvasScaler>();
    scaler.scaleFactor = 3;
    scaler.Apply();
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 3);
    EXPECT_FLOAT_EQ(canvas_->GetComponent<RectTransform>()->Size().y, 780);
}

} // namespace
