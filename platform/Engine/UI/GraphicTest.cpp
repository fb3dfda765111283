#include "platform/Engine/UI/Graphic.h"

#include "platform/Engine/UI/UITestSupport.h"

#include <gtest/gtest.h>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Rect;
using Platform::Core::Vector2;

namespace {

class GraphicTest : public Testing::UiTest {};

TEST_F(GraphicTest, NativeSizeAndPreservedAspect) {
    Image& image = *ImageElement("Image", {0, 0, 400, 100}).GetComponent<Image>();
    image.SetSprite("leaf", {200, 100});
    image.preserveAspect = true;
    // 400 x 100 (pivot at its lower left) holds the 2:1 sprite as 200 x 100, centred.
    EXPECT_EQ(image.DrawRect(), (Rect{100, 0, 200, 100}));
    image.preserveAspect = false;
    EXPECT_EQ(image.DrawRect(), (Rect{0, 0, 400, 100}));
    image.SetNativeSize();
    EXPECT_EQ(image.Rect().Size(), (Vector2{200, 100}));
    EXPECT_EQ(image.PreferredSize(), (Vector2{200, 100}));
}

TEST_F(GraphicTest, FillAmountStaysBetweenZeroAndOne) {
    Image& image = *ImageElement("Image", {0, 0, 100, 100}).GetComponent<Image>();
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1);
    image.SetFillAmount(-1);
    EXPECT_EQ(image.FillAmount(), 0);
}

TEST_F(GraphicTest, ContainsScreenPointThroughTheCanvasScale) {
    auto& scaler = canvas_->GetGameObject().AddComponent<CanvasScaler>();
    scaler.scaleFactor = 2;
    scaler.Apply();
    Image& image = *ImageElement("Image", {10, 10, 50, 50}).GetComponent<Image>();
    // Canvas units are 2 pixels: the image covers pixels (20, 20)-(120, 120).
    EXPECT_TRUE(image.ContainsScreenPoint({110, 110}));
    EXPECT_FALSE(image.ContainsScreenPoint({130, 50}));
}

} // namespace
