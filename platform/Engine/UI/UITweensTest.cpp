#include "platform/Engine/UI/UITweens.h"

#include "platform/Engine/UI/UITestSupport.h"

#include <gtest/gtest.h>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Vector2;

namespace {

class UITweensTest : public Testing::UiTest {};

TEST_F(UITweensTest, TweensAreTaggedWithTheirTargetAndStopWithIt) {
    GameObject& o = ImageElement("Panel", {0, 0, 100, 100});
    auto& rt = *o.GetComponent<RectTransform>();
    auto& image = *o.GetComponent<Image>();
    auto& group = o.AddComponent<CanvasGroup>();
    auto& runner = app_->Tweens();
    AnchorPosTo(runner, rt, {100, 0}, 1);
    SizeDeltaTo(runner, rt, {200, 200}, 1);
    FadeGraphic(runner, image, 0, 1);
    FadeCanvasGroup(runner, group, 0, 1);
    RotateAxisTo(runner, o.GetTransform(), Axis::Z, 90, 1);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_NEAR(rt.AnchoredPosition().x, 50, 1);
    EXPECT_NEAR(rt.SizeDelta().x, 150, 1);
    EXPECT_NEAR(image.Alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().z, 45, 1);
    EXPECT_EQ(runner.KillAll(&rt), 2);
    EXPECT_TRUE(runner.IsTweening(&image));
    float x = rt.AnchoredPosition().x;
    Frame();
    EXPECT_EQ(rt.AnchoredPosition().x, x);
    // A destroyed target is never written to again.
    o.Destroy();
    Frame();
    Frame();
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

} // namespace
