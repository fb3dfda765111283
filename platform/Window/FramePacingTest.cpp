// The window's frame loop: the screen is drawn again only when what it shows changed, frames never
// come faster than the display's refresh rate, and the development overlay's caption.

#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITestSupport.h"
#include "platform/Render/ScreenRenderer.h"
#include "platform/Tween/TransformTweens.h"
#include "platform/Window/FrameOverlay.h"
#include "platform/Window/FramePacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Platform::Window;
using Platform::Core::Color;
using Platform::Engine::GameObject;
using Platform::Render::ScreenPainter;
namespace UI = Platform::Engine::UI;
namespace Testing = Platform::Engine::UI::Testing;

namespace {

// Elements made here must lie inside this size, or changing them would alter no pixel and the
// expected draw would be wrong. The popup, from y 200 to 280, still fits.
constexpr int Width = 200, Height = 300;

// The painter and the tween runner live through all frames of a test, because whether Paint draws
// depends on what that painter painted before.
class Pacing : public Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        panel_ = &ImageElement("Panel", {20, 20, 100, 60});
        GameObject& label = Element("Label", {20, 120, 160, 40});
        text_ = &label.AddComponent<UI::Text>();
        text_->SetText("hello");
        text_->SetFontSize(20);
    }
    // One frame of the window: the game ticks, then the painter draws only if something changed.
    bool FrameDraws(int width = Width, int height = Height) {
        // Tweens move first, so the picture is judged by where things stand in this very frame and
        // not one frame late.
        runner_.Tick(1.0 / 60.0, 1.0 / 60.0);
        Frame();
        return painter_.Paint(*app_, width, height);
    }

    // Neither pointer owns what it points at; SetUp sets both before a test body runs.
    GameObject* panel_ = nullptr;
    UI::Text* text_ = nullptr;
    Platform::Tween::Runner runner_;
    ScreenPainter painter_;
};

// One frame in a running sequence. A null change is an idle frame: nothing is touched, though a
// tween started earlier may still move things.
struct PacingRow {
    const char* name;
    std::function<void(Pacing&, GameObject& panel, UI::Text& text, Platform::Tween::Runner&)> change;
    bool draws;
};

TEST_F(Pacing, OnlyFramesThatChangeTheScreenDrawIt) {
    using Runner = Platform::Tween::Runner;
    // The rows share one scene and each builds on what the last one left, so reordering or
    // removing one can change what later rows should expect.
    const PacingRow rows[] = {
        {"idle", nullptr, false},
        {"still idle", nullptr, false},
        {"a tween starts moving the panel",
         [](Pacing&, GameObject& panel, UI::Text&, Runner& runner) {
             // 0.05 s is three ticks of 1/60 s, hence this row and the next two draw and the
             // fourth is idle. Another duration or tick length needs another number of rows.
             Platform::Tween::MoveTo(runner, panel.GetTransform(), {60, 40, 0}, 0.05);
         },
         true},
        {"the tween goes on", nullptr, true},
        {"the tween ends", nullptr, true},
        {"idle once the tween is done", nullptr, false},
        {"input types a letter",
         [](Pacing&, GameObject&, UI::Text& text, Runner&) { text.SetText("hello!"); }, true},
        {"input changes a letter in place",
         [](Pacing&, GameObject&, UI::Text& text, Runner&) { text.SetText("hallo!"); }, true},
        {"the text is recoloured",
         [](Pacing&, GameObject&, UI::Text& text, Runner&) {
             text.SetColor(Color{1, 0.3f, 0.3f, 1});
         },
         true},
        {"a typewriter animation shows fewer letters",
         [](Pacing&, GameObject&, UI::Text& text, Runner&) { text.SetMaxVisibleCharacters(3); }, true},
        {"the panel is recoloured",
         [](Pacing&, GameObject& panel, UI::Text&, Runner&) {
             panel.GetComponent<UI::Image>()->SetColor(Color{0.2f, 0.6f, 0.3f, 1});
         },
         true},
        {"the same colour again",
         [](Pacing&, GameObject& panel, UI::Text&, Runner&) {
             // Repeats the value the row before it set: the setter is called, but the screen stays
             // the same, so no draw is due.
             panel.GetComponent<UI::Image>()->SetColor(Color{0.2f, 0.6f, 0.3f, 1});
         },
         false},
        {"the panel's fill runs down",
         [](Pacing&, GameObject& panel, UI::Text&, Runner&) {
             auto* image = panel.GetComponent<UI::Image>();
             image->type = UI::Image::Type::Filled;
             image->SetFillAmount(0.5f);
         },
         true},
        {"a new element appears (a scene loads)",
         [](Pacing& t, GameObject&, UI::Text&, Runner&) {
             t.ImageElement("Popup", {10, 200, 80, 80});
         },
         true},
        {"the panel is hidden",
         [](Pacing&, GameObject& panel, UI::Text&, Runner&) { panel.SetActive(false); }, true},
        {"idle at the end", nullptr, false},
    };
    // Uses up the first draw, so the idle row that follows starts from a picture already painted.
    ASSERT_TRUE(FrameDraws()) << "the first frame always draws";
    for (const PacingRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.change)
            row.change(*this, *panel_, *text_, runner_);
        // A copy, because a draw changes the painter's own picture. A drawn frame must differ from
        // it, so a draw that alters no pixel fails the row as well.
        const Platform::Render::Image before = painter_.Picture();
        const bool drew = FrameDraws();
        EXPECT_EQ(drew, row.draws);
        // A skipped frame would have drawn the very same pixels.
        if (!drew)
            EXPECT_TRUE(painter_.Picture() == Platform::Render::RenderScreen(*app_, Width, Height));
        else
            EXPECT_FALSE(painter_.Picture() == before);
    }
    EXPECT_TRUE(reported_.empty());
}

// The scene is untouched throughout, so the new height alone causes the draw, and only once: the
// second frame at 340 high is idle again.
TEST_F(Pacing, ANewScreenSizeDrawsAgainAtThatSize) {
    ASSERT_TRUE(FrameDraws());
    EXPECT_FALSE(FrameDraws());
    EXPECT_TRUE(FrameDraws(Width, Height + 40));
    EXPECT_EQ(painter_.Picture().Height(), Height + 40);
    EXPECT_FALSE(FrameDraws(Width, Height + 40));
}

// A fake clock that the pacer sleeps on.
struct FakeClock {
    double now = 50;
    // A sleep takes exactly the time asked for, which lets the test below count frames within
    // tight bounds on any machine.
    FramePacer Pacer() {
        return FramePacer([this] { return now; }, [this](double s) { now += s; });
    }
};

TEST_F(Pacing, FramesNeverComeFasterThanTheDisplayShowsThem) {
    // reportedHz is what the display claims; expectedHz is the rate left after the pacer's
    // handling of unknown and out-of-range values.
    struct Row {
        const char* name;
        double reportedHz;
        double expectedHz;
    };
    const Row rows[] = {
        {"unknown rate: 60", 0, 60},
        {"a 144 Hz display", 144, 144},
        {"a 50 Hz display", 50, 50},
        {"nonsense fast: capped", 100000, FramePacer::FastestRate},
        {"nonsense slow: raised", 3, FramePacer::SlowestRate},
    };
    GameObject* panel = panel_;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeClock clock;
        FramePacer pacer = clock.Pacer();
        pacer.SetRefreshRate(row.reportedHz);
        EXPECT_NEAR(pacer.Target(), 1.0 / row.expectedHz, 1e-12);
        // Half a second of frames that all change the screen (a panel sliding), each frame's work far
        // shorter than the display's interval: as many presents as the display shows, never more.
        const double start = clock.now;
        int presents = 0, frames = 0;
        // Runs on fake time: at 60 Hz a frame takes 1/60 s, so about 30 frames fit, and at the 240
        // cap about 120.
        while (clock.now - start < 0.5) {
            pacer.Step();
            // Neighbouring frames get different positions, also at the wrap from 49 to 0, so each
            // has something new to draw while the panel stays on the screen.
            panel->GetTransform().SetPosition({static_cast<float>(frames % 50), 20, 0});
            // Shorter than the 4.17 ms interval of the fastest rate, so Wait has time left to
            // sleep in each row. Without Wait, frames would follow each other every 0.5 ms, about
            // 1000 in the half second.
            clock.now += 0.0005; // the tick and the draw
            // FrameDraws ticks tweens by 1/60 s at any rate, but no tween runs here, so the fake
            // clock alone sets the pace.
            if (FrameDraws())
                ++presents;
            ++frames;
            pacer.Wait();
        }
        // One frame of slack each way covers rounding at the end of the half second: 29 to 31
        // presents at 60 Hz, 11 to 13 at 24.
        EXPECT_LE(presents, static_cast<int>(0.5 * row.expectedHz) + 1);
        EXPECT_GE(presents, static_cast<int>(0.5 * row.expectedHz) - 1);
    }
}

TEST(FrameOverlay, TheFrameTimeShowsOnlyInDevelopmentBuilds) {
    // The background's red is 200, below the 230 looked for later, so untouched background cannot
    // pass for writing.
    Platform::Render::Image picture(300, 500, Platform::Render::Rgba8{200, 220, 240, 255});
    const Platform::Render::Image clean = picture;
    DrawFrameOverlay(picture, 0.00325);
#ifdef TESSARY_DEV_TOOLS
    EXPECT_EQ(FrameTimeCaption(0.00325), "draw 3.25 ms");
    const Platform::Render::PixelRect box = FrameOverlayBox(picture.Width(), picture.Height());
    ASSERT_FALSE(box.IsEmpty());
    // At 300 wide the box has its minimum width of 120, under the half of 150. A picture 240 wide
    // or narrower would fail here.
    EXPECT_LT(box.width, picture.Width() / 2);
    bool inked = false, outsideClean = true;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // Right and Bottom are taken as one past the last pixel, so the box's edge pixels
            // count as inside and the next ones must be unchanged.
            const bool inside = x >= box.x && x < box.Right() && y >= box.y && y < box.Bottom();
            const bool same = picture.At(x, y) == clean.At(x, y);
            if (inside && picture.At(x, y).r > 230)
                inked = true; // white writing on the dark box
            if (!inside && !same)
                outsideClean = false;
        }
    EXPECT_TRUE(inked);
    EXPECT_TRUE(outsideClean);
#else
    EXPECT_EQ(FrameTimeCaption(0.00325), "");
    EXPECT_TRUE(FrameOverlayBox(picture.Width(), picture.Height()).IsEmpty());
    EXPECT_TRUE(picture == clean);
#endif
}

} // namespace
