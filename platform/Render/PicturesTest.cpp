// How interface pictures look: skeletons drawn as their picture and moved by their animation, and
// rounded button corners that still take taps.
#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/ScreenDump.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/UITestSupport.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/ScreenRenderer.h"
#include "platform/Render/SkeletonLook.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Platform::Render {
namespace {

using Core::Color;
namespace UI = Engine::UI;

// Screen and render share this size, so one unit of an element's rectangle is one pixel.
// Rectangles count y from the bottom and image rows from the top: y = 150 is row 400 - 1 - 150 =
// 249.
constexpr int Side = 400;
constexpr Rgba8 Blue{30, 60, 200, 255}, Red{220, 40, 40, 255};

class Pictures : public UI::Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UI::Screen::Of(*app_).Set(Side, Side, 160);
        auto* back = ImageElement("Back", {0, 0, Side, Side}).GetComponent<UI::Image>();
        back->SetColor(ToColour(Blue));
        // The backdrop covers the whole screen, so it is kept out of hit-testing and cannot take a
        // tap meant for a button.
        back->raycastTarget = false;
    }
    void TearDown() override {
        // The skeleton test replaces both defaults; resetting them here keeps its table from
        // reaching later tests, even when an assertion fails.
        Media::SkeletonCatalogue::SetDefaultForTesting(std::nullopt);
        SkeletonPictures::SetDefaultForTesting(std::nullopt);
        UiTest::TearDown();
    }
    Image Render() { return RenderScreen(*app_, Side, Side); }

    // Pixels that differ between two renders.
    static int Differing(const Image& a, const Image& b) {
        // Walks the size of a, so b must be at least as large; both come from Render() here.
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                n += !(a.At(x, y) == b.At(x, y));
        return n;
    }
    // Counts distinct colours with alpha left out, by packing red, green and blue into 24 bits:
    // Blue (30, 60, 200) becomes 0x1E3CC8.
    static size_t Colours(const Image& image) {
        std::set<uint32_t> colours;
        for (const Rgba8& p : image.Pixels())
            colours.insert(uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b);
        return colours.size();
    }
};

TEST_F(Pictures, ASkeletonDrawsItsPictureMovedByIdleWithItsNameOnlyInTheDump) {
    const char* table =
        R"({"Skeletons/Dog": {"animations": {"idle": 2, "talk": 2}, "skins": ["default"], "emoji": "🐕"}})";
    // One text feeds both catalogues, so the animations and the picture are found under the same
    // key.
    Media::SkeletonCatalogue::SetDefaultForTesting(Media::SkeletonCatalogue::Parse(table));
    SkeletonPictures::SetDefaultForTesting(SkeletonPictures::Parse(table));
    auto& dog = Element("Dog", {100, 100, 200, 200}).AddComponent<Media::SkeletonGraphic>();
    dog.Skeleton().SetSkeletonData("Skeletons/Dog");
    dog.Skeleton().SetStartingAnimation("idle", true);
    dog.Skeleton().Initialize(true);

    const Image start = Render();
    // The count takes in the whole screen, so the background adds one colour of its own.
    EXPECT_GT(Colours(start), 20u) << "a picture in colour, not a one-hue box";
    EXPECT_EQ(start.At(101, 101), Blue) << "the picture's transparent corner shows the background";
    EXPECT_EQ(start.At(99, 200), Blue) << "nothing is drawn outside the element at rest";

    dog.Skeleton().Update(0.5); // a quarter of the loop: the breath at its fullest
    const Image breathing = Render();
    EXPECT_GT(Differing(start, breathing), 100) << "idle moves the picture";

    EXPECT_NE(UI::ScreenDump(*app_).find("idle"), std::string::npos) << UI::ScreenDump(*app_);
    // At the start of a loop talk stands just as idle does: the same pixels, so no name is written.
    dog.State().SetAnimation(0, "talk", true);
    EXPECT_NE(UI::ScreenDump(*app_).find("talk"), std::string::npos);
    EXPECT_EQ(Differing(start, Render()), 0);
}

TEST_F(Pictures, ARoundedButtonShowsTheBackgroundInItsCornerAndStillTakesATapThere) {
    // 200 x 80 at (100, 150) from the lower left: image rows 170 to 249.
    auto& image = *ImageElement("Button", {100, 150, 200, 80}).GetComponent<UI::Image>();
    image.SetColor(ToColour(Red));
    int presses = 0;
    // The handler holds presses by reference, so taps must come before the test body ends.
    image.GetGameObject().AddComponent<UI::Button>().OnClick.Add([&] { ++presses; }).Detach();
    Frame();

    Image out = Render();
    EXPECT_EQ(out.At(100, 170), Blue) << "a plain button is a pill: its corner is the background";
    EXPECT_EQ(out.At(299, 249), Blue);
    EXPECT_EQ(out.At(200, 210), Red) << "its middle is the fill";
    EXPECT_EQ(out.At(102, 210), Red) << "the middle of its round end";
    // The edge is anti-aliased: along a row through the round end some pixels mix the two colours.
    int mixed = 0;
    // The pill's radius is 40, half its height. Row 180 has its centre 29.5 above the middle, so
    // the edge lies about 27 left of the arc's centre at x = 140, near x = 113 and inside this
    // scan.
    for (int x = 100; x < 140; ++x) {
        Rgba8 p = out.At(x, 180);
        mixed += !(p == Blue) && !(p == Red);
    }
    EXPECT_GT(mixed, 0);

    UI::Gestures::Tap(*app_, {101, 151}); // the lower-left corner, outside the drawn shape
    Frame();
    EXPECT_EQ(presses, 1) << "hit-testing keeps the whole rectangle";

    // No Frame() is needed after changing the radius: the next render already shows it.
    image.cornerRadius = 0.0f;
    EXPECT_EQ(Render().At(100, 170), Red) << "a radius of 0 keeps the square corner";
    image.cornerRadius = 20.0f;
    out = Render();
    EXPECT_EQ(out.At(100, 170), Blue);
    // This pixel tells the two radii apart. A 20-pixel corner ends at row 190, so row 195 is
    // filled from x = 100, while the pill's edge there would lie near x = 102.7 and leave column
    // 101 blue.
    EXPECT_EQ(out.At(101, 195), Red) << "past the 20-pixel corner the edge is straight";
}

TEST_F(Pictures, AShadowFallsOutsideAnImageAndFadesAway) {
    auto& panel = *ImageElement("Panel", {100, 100, 200, 200}).GetComponent<UI::Image>();
    panel.SetColor(ToColour(Red));
    panel.cornerRadius = 24.0f;
    panel.shadowSize = 30.0f;
    Image out = Render();
    EXPECT_EQ(out.At(200, 200), Red);
    // The panel's lower edge is at row 300, so these rows lie about 5 and 40 pixels past it, on
    // either side of the shadow size of 30.
    Rgba8 near = out.At(200, 305), far = out.At(200, 340);
    EXPECT_LT(near.b, Blue.b) << "just below the panel the shadow darkens the background";
    EXPECT_EQ(far, Blue) << "well past its spread there is no shadow";
}

} // namespace
} // namespace Platform::Render
