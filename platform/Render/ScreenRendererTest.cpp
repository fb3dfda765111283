/*
 * Builds small scenes in a real application, renders them into memory and compares chosen pixels
 * or pixel counts with values worked out by hand. The fixture supplies the application, a main
 * camera made on first use, and helpers for sprites, canvases and elements; a test adds what it
 * needs, renders, then probes the image. Image rows count down from the top while world and canvas
 * coordinates count up, so expected rows are flipped: world (x, y) lands on pixel (100 + 20x, 100
 * - 20y). Two parameter tables cover draw order and image fills, and single tests cover the rest,
 * from layer masks to text.
 */
#include "platform/Render/ScreenRenderer.h"

#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/LineRenderer.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/SkeletonLook.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Platform::Render {
namespace {

using Core::Color;
using Core::Rect;
using Engine::GameObject;
namespace UI = Engine::UI;

// Opaque and far apart in colour, so a probe that hits the wrong object gives a clearly different
// value.
constexpr Rgba8 Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, Magenta{255, 0, 255, 255},
    Cyan{0, 255, 255, 255}, Yellow{255, 255, 0, 255};
// Deliberately not black: a render without a camera is black, so the two backgrounds can be told
// apart.
constexpr Color Background{0.1f, 0.1f, 0.1f, 1};

// Turns a pixel into text such as "255,0,0,255", so a failed comparison prints both colours
// readably.
std::string Describe(Rgba8 p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
           std::to_string(p.a);
}

// A 200 x 200 screen seen by an orthographic main camera 10 units high at z -10: 20 pixels per unit,
// world (0, 0) at pixel (100, 100). Sprites are 1 unit (20 pixels) squares of one colour.
class ScreenRender : public ::testing::Test {
protected:
    // The folder carries the running test's name, so tests with different names do not share
    // files. The screen size set here must agree with the 200 x 200 used by Render and
    // FilledCanvas.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary-render-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{dir_, 1});
        UI::Screen::Of(*app_).Set(200, 200, 160);
    }
    void TearDown() override {
        // The application goes first, so it no longer exists when its folder is deleted. The error
        // code overload of remove_all reports failure without throwing, so a folder that cannot be
        // removed does not fail the test.
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

public:
    // Creates the camera on the first call and returns the same one afterwards. A test that never
    // calls this, directly or through a helper, renders with no main camera, which the background
    // test and the tests using only overlay canvases depend on.
    Engine::Camera& MainCamera() {
        if (!camera_) {
            GameObject& o = app_->CreateGameObject("Main Camera");
            o.SetTag(Engine::Camera::MainCameraTag);
            o.GetTransform().SetPosition({0, 0, -10});
            camera_ = &o.AddComponent<Engine::Camera>();
            camera_->backgroundColor = Background;
        }
        return *camera_;
    }

    // Makes sure a camera exists first, since a sprite is seen only through one. The sprite sits
    // at x 0, y 0 and covers pixels 90 to 109 both ways, so sprites left in place all overlap at
    // (100, 100).
    SpriteRenderer& MakeSprite(const std::string& name, Rgba8 colour, const std::string& layer = "Default",
                               int order = 0, float z = 0, GameObject* parent = nullptr) {
        MainCamera();
        GameObject& o = parent ? parent->CreateChild(name) : app_->CreateGameObject(name);
        o.GetTransform().SetPosition({0, 0, z});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetSprite(Sprite::FromImage(std::make_shared<Image>(100, 100, colour)));
        s.SetSortingLayerName(layer);
        s.SetSortingOrder(order);
        return s;
    }

    // An overlay canvas gets no camera, so on its own it is drawn over black; the other modes
    // bring in the main camera and with it the grey background.
    UI::Canvas& MakeCanvas(const std::string& name, UI::RenderMode mode, int order = 0,
                           const std::string& layer = "Default") {
        GameObject& o = app_->CreateGameObject(name);
        auto& c = o.AddComponent<UI::Canvas>();
        c.renderMode = mode;
        if (mode != UI::RenderMode::ScreenSpaceOverlay) {
            c.worldCamera = &MainCamera();
            c.planeDistance = 5;
        }
        c.SetSortingOrder(order);
        c.SetSortingLayerName(layer);
        // Refreshed only after the mode, camera, distance and sorting values are in place.
        c.Refresh();
        return c;
    }

    // An element of `parent` with its lower-left corner at (x, y) in canvas units (screen pixels here).
    GameObject& Element(GameObject& parent, const std::string& name, Rect r) {
        GameObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<UI::RectTransform>();
        // Both anchors on one point make the size delta the whole size, and a pivot of (0, 0)
        // makes the anchored position the lower-left corner. For example {0, 150, 50, 50} on a
        // canvas 200 high covers image rows 0 to 49.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({r.x, r.y});
        rt.SetSizeDelta({r.width, r.height});
        return o;
    }
    // No sprite is set, so the element is a plain block of the given colour and a probe can expect
    // that exact value.
    UI::Image& ImageElement(GameObject& parent, const std::string& name, Rect r, Rgba8 colour) {
        auto& image = Element(parent, name, r).AddComponent<UI::Image>();
        image.SetColor(ToColour(colour));
        return image;
    }
    // A canvas with one image over all of it.
    UI::Canvas& FilledCanvas(const std::string& name, UI::RenderMode mode, Rgba8 colour, int order = 0,
                             const std::string& layer = "Default") {
        UI::Canvas& c = MakeCanvas(name, mode, order, layer);
        ImageElement(c.GetGameObject(), name + "Fill", {0, 0, 200, 200}, colour);
        return c;
    }

    // Goes through RenderScreen, so it shows the main camera's view with overlay canvases on top;
    // RenderCamera is called directly where a test wants one camera's view alone.
    Image Render() { return RenderScreen(*app_, 200, 200); }
    Engine::Application& App() { return *app_; }

protected:
    std::filesystem::path dir_;
    std::unique_ptr<Engine::Application> app_;
    // Null until MainCamera is called. It is not owned here: the camera belongs to an object of
    // app_ and must not be used after the application is reset.
    Engine::Camera* camera_ = nullptr;
};

// --- draw order, read from the pixel where everything overlaps ---

struct OrderCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Receives the fixture and fills the scene. The lambdas are not members of the fixture, which
    // is why its helpers are public.
    std::function<void(ScreenRender&)> build;
    // The colour expected at the centre pixel, where the case's objects overlap.
    Rgba8 top;
};

// Found by GoogleTest when it prints a parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawOrder : public ScreenRender, public ::testing::WithParamInterface<OrderCase> {};

// One probe is enough because what each case builds covers the centre: sprites span 90 to 109 and
// the filled canvases span the whole screen.
TEST_P(DrawOrder, TheRightThingIsOnTop) {
    GetParam().build(*this);
    Image image = Render();
    EXPECT_EQ(Describe(image.At(100, 100)), Describe(GetParam().top));
}

// Later creation wins a tie, so where it can the expected winner is created first: it then ends on
// top only if the key under test really decided.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    ::testing::Values(OrderCase{"HigherSortingLayerBeatsHigherOrder",
                                [](ScreenRender& t) {
                                    // Red has the lower order, 0 against 50, and is created first,
                                    // so only its layer can put it on top.
                                    t.MakeSprite("Plant", Red, "Plant", 0);
                                    t.MakeSprite("Floor", Green, "Default", 50);
                                },
                                Red},
                      OrderCase{"HigherOrderInTheSameLayer",
                                [](ScreenRender& t) {
                                    // Layer and depth are equal and the lower order is created
                                    // last, which leaves the order of 2 against 1 to decide.
                                    t.MakeSprite("High", Red, "Default", 2);
                                    t.MakeSprite("Low", Green, "Default", 1);
                                },
                                Red},
                      OrderCase{"FartherZDrawsFirst",
                                [](ScreenRender& t) {
                                    // The camera is at z -10, so z 0 is 10 units away and z 5 is
                                    // 15. The farther sprite is created last and must still end up
                                    // underneath.
                                    t.MakeSprite("Near", Red, "Default", 0, 0);
                                    t.MakeSprite("Far", Green, "Default", 0, 5);
                                },
                                Red},
                      OrderCase{"LaterCreatedOnTopWhenAllElseTies",
                                [](ScreenRender& t) {
                                    // Layer, order and depth are all equal, leaving only the order
                                    // of creation.
                                    t.MakeSprite("First", Red);
                                    t.MakeSprite("Second", Green);
                                },
                                Green},
                      OrderCase{"SortingGroupDrawsItsSubtreeAtItsOwnKey",
                                [](ScreenRender& t) {
                                    // Inside has order 10 and would beat Outside's 5 if compared
                                    // directly. The group is compared in its place with order 0,
                                    // so Outside wins.
                                    GameObject& group = t.App().CreateGameObject("Group");
                                    group.AddComponent<SortingGroup>().SetSortingOrder(0);
                                    t.MakeSprite("Inside", Red, "Default", 10, 0, &group);
                                    t.MakeSprite("Outside", Green, "Default", 5);
                                },
                                Green},
                      OrderCase{"SortingGroupAboveLiftsItsSubtree",
                                [](ScreenRender& t) {
                                    // The reverse of the case before: Inside's own -10 would lose
                                    // to 5, but its group's 6 wins. Orders inside a group matter
                                    // only among its own contents.
                                    GameObject& group = t.App().CreateGameObject("Group");
                                    group.AddComponent<SortingGroup>().SetSortingOrder(6);
                                    t.MakeSprite("Inside", Red, "Default", -10, 0, &group);
                                    t.MakeSprite("Outside", Green, "Default", 5);
                                },
                                Red},
                      OrderCase{"CameraCanvasAboveALowerSprite",
                                [](ScreenRender& t) {
                                    // Sprites and camera canvases share one ordering: the canvas
                                    // at 0 covers the sprite at -1.
                                    t.MakeSprite("Below", Red, "Default", -1);
                                    t.FilledCanvas("CameraCanvas", UI::RenderMode::ScreenSpaceCamera, Magenta,
                                                   0);
                                },
                                Magenta},
                      OrderCase{"HigherSpriteAboveACameraCanvas",
                                [](ScreenRender& t) {
                                    // The same shared ordering the other way round: the canvas
                                    // fills the screen, yet a sprite of order 1 is drawn over it.
                                    t.FilledCanvas("CameraCanvas", UI::RenderMode::ScreenSpaceCamera, Magenta,
                                                   0);
                                    t.MakeSprite("Above", Red, "Default", 1);
                                },
                                Red},
                      OrderCase{"OverlayCanvasAboveEverything",
                                [](ScreenRender& t) {
                                    // The overlay has the lowest order and is created first, while
                                    // its rivals have order 1000 in the "UI" layer. It still wins,
                                    // since overlay canvases are drawn after everything a camera
                                    // sees.
                                    t.FilledCanvas("Overlay", UI::RenderMode::ScreenSpaceOverlay, Cyan, -5);
                                    t.MakeSprite("TopSprite", Red, "UI", 1000);
                                    t.FilledCanvas("CameraCanvas", UI::RenderMode::ScreenSpaceCamera, Magenta,
                                                   1000, "UI");
                                },
                                Cyan},
                      OrderCase{"OverlayCanvasesByOrder",
                                [](ScreenRender& t) {
                                    // Among overlays the order decides, so Front with 3 stays
                                    // above Back with 2 although Back is created later.
                                    t.FilledCanvas("Front", UI::RenderMode::ScreenSpaceOverlay, Cyan, 3);
                                    t.FilledCanvas("Back", UI::RenderMode::ScreenSpaceOverlay, Yellow, 2);
                                },
                                Cyan},
                      OrderCase{"UnknownLayerSortsAsDefault",
                                [](ScreenRender& t) {
                                    // Order 1 beats 0 only if both sprites count as being in the
                                    // same layer, so this case fails if an unknown layer sorts
                                    // below Default.
                                    t.MakeSprite("Unknown", Red, "NoSuchLayer", 1);
                                    t.MakeSprite("Default", Green, "Default", 0);
                                },
                                Red},
                      OrderCase{"UnknownLayerStaysBelowPlant",
                                [](ScreenRender& t) {
                                    // Together with the previous case this bounds the unknown
                                    // layer from above: even order 100 does not lift it over
                                    // Plant.
                                    t.MakeSprite("Plant", Blue, "Plant", 0);
                                    t.MakeSprite("Unknown", Red, "NoSuchLayer", 100);
                                },
                                Blue}),
    [](const auto& info) { return std::string(info.param.name); });

// The layer name appears in no other test here, so the count does not depend on which tests ran
// earlier in the same process.
TEST_F(ScreenRender, AnUnknownSortingLayerIsWarnedAboutOnce) {
    MakeSprite("Stray", Red, "LayerNobodyMade");
    // Recording begins after the sprite is made, so the one warning counted has to come from
    // rendering. Two renders follow to show that the second stays silent.
    Core::Console::StartRecording();
    Render();
    Render();
    auto lines = Core::Console::StopRecording();
    int warnings = 0;
    // Counts only warnings that mention this layer; unrelated console lines do not disturb the
    // result.
    for (const auto& line : lines)
        if (line.level == Core::ConsoleLevel::Warning &&
            line.text.find("LayerNobodyMade") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(ScreenRender, BackgroundIsTheMainCamerasAndBlackWithoutOne) {
    // Must come before MainCamera is called, because the fixture has no camera until then.
    EXPECT_EQ(Render().At(0, 0), (Rgba8{0, 0, 0, 255}));
    MainCamera();
    EXPECT_EQ(Render().At(0, 0), ToRgba8(Background));
}

TEST_F(ScreenRender, SizesOutsideOneToMaxSideAreRefused) {
    EXPECT_THROW(RenderScreen(*app_, 0, 10), ImageError);
    // One past the limit, together with 0 and -1, checks both ends of the range. A bad width and a
    // bad height are each tried, and both entry points refuse them with the same exception type.
    EXPECT_THROW(RenderScreen(*app_, 10, Image::MaxSide + 1), ImageError);
    EXPECT_THROW(RenderCamera(MainCamera(), -1, 10, ~0u, Color::Clear()), ImageError);
}

// --- the off-screen render of one layer ---

TEST_F(ScreenRender, RenderCameraOfOneLayerOnTransparentLeavesTheRestOut) {
    const int hidden = Engine::Layers::NameToLayer("HiddenScreenshot");
    // Stops the test if the layer does not exist, since a negative number could not be used in the
    // shift that builds the mask.
    ASSERT_GE(hidden, 0);
    GameObject& captured = MakeSprite("Captured", Red).GetGameObject();
    // World x -2 is 40 pixels left of the centre, so Captured covers columns 50 to 69 and is
    // probed at 60. Other, at x 2, is probed at 140.
    captured.GetTransform().SetPosition({-2, 0, 0});
    captured.SetLayer(hidden);
    MakeSprite("Other", Green).GetGameObject().GetTransform().SetPosition({2, 0, 0});
    FilledCanvas("Overlay", UI::RenderMode::ScreenSpaceOverlay, Cyan);
    UI::Canvas& cameraCanvas = MakeCanvas("CameraCanvas", UI::RenderMode::ScreenSpaceCamera);
    ImageElement(cameraCanvas.GetGameObject(), "OnOtherLayer", {0, 150, 50, 50}, Magenta);
    // Only this element moves to the hidden layer; the canvas object and its other child do not.
    // The yellow probe therefore shows that elements are filtered by their own layer, not by their
    // canvas's.
    ImageElement(cameraCanvas.GetGameObject(), "OnHiddenLayer", {150, 150, 50, 50}, Yellow)
        .GetGameObject()
        .SetLayer(hidden);

    // The mask has a single bit set, for the hidden layer. With a clear background, any pixel
    // nothing was drawn on has alpha 0, which is how the checks below recognise absence.
    Image image = RenderCamera(MainCamera(), 200, 200, 1u << hidden, Color::Clear());
    EXPECT_EQ(Describe(image.At(60, 100)), Describe(Red));
    EXPECT_EQ(image.At(140, 100).a, 0) << "a sprite on another layer";
    EXPECT_EQ(image.At(25, 25).a, 0) << "a canvas element on another layer";
    EXPECT_EQ(Describe(image.At(175, 25)), Describe(Yellow));
    // The overlay covers the full screen, so cyan here would mean that it had leaked into a camera
    // render.
    EXPECT_EQ(image.At(100, 180).a, 0) << "neither the overlay canvas nor a background";

    // The screen itself still shows everything, the overlay on top.
    EXPECT_EQ(Describe(Render().At(140, 100)), Describe(Cyan));
}

// A camera-space canvas is laid out for the render's size, not the screen's: an element 50 pixels
// from the lower-left corner stays 50 pixels from it in a taller render, a centred one stays centred,
// and the canvas fits the screen again afterwards.
TEST_F(ScreenRender, RenderCameraLaysCameraCanvasesOutForItsOwnSize) {
    UI::Canvas& canvas = MakeCanvas("CameraCanvas", UI::RenderMode::ScreenSpaceCamera);
    ImageElement(canvas.GetGameObject(), "Corner", {0, 0, 50, 50}, Yellow);
    auto& centred = ImageElement(canvas.GetGameObject(), "Centre", {0, 0, 60, 60}, Magenta);
    auto& rt = *centred.GetComponent<UI::RectTransform>();
    // Moves the element from the lower-left corner to the canvas centre. Anchors, pivot and
    // position all have to change; the 60 x 60 size delta stays as ImageElement set it.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition({0, 0});

    // Both width and height differ from the 200 x 200 screen, so a canvas laid out for the screen
    // would put its elements elsewhere.
    Image image = RenderCamera(MainCamera(), 300, 600, ~0u, Color::Clear());
    // In a picture 600 high the corner element covers rows 550 to 599 and columns 0 to 49. The
    // next two probes lie 5 pixels or so past its right and top edges.
    EXPECT_EQ(Describe(image.At(25, 575)), Describe(Yellow)) << "inside the corner element";
    EXPECT_EQ(image.At(55, 575).a, 0) << "just right of it";
    EXPECT_EQ(image.At(25, 545).a, 0) << "just above it";
    EXPECT_EQ(Describe(image.At(150, 300)), Describe(Magenta));
    // Centred on (150, 300), the 60-pixel square starts at column 120 and row 270, so (121, 271)
    // is just inside its corner and column 118 just outside.
    EXPECT_EQ(Describe(image.At(121, 271)), Describe(Magenta));
    EXPECT_EQ(image.At(118, 300).a, 0) << "the centred element keeps its 60 pixels";

    // The size used for the render is temporary: the camera must have no target size left and the
    // canvas must be back at 200 x 200, or the next screen render would be laid out wrongly.
    EXPECT_FALSE(MainCamera().TargetSize().has_value());
    EXPECT_EQ(canvas.GetComponent<UI::RectTransform>()->SizeDelta(), (Core::Vector2{200, 200}));
    EXPECT_EQ(Describe(Render().At(25, 175)), Describe(Yellow));
}

// A picture made at run time (a capture) shows in an image in place of a key's sprite; setting a
// key again shows the key's sprite.
TEST_F(ScreenRender, AnImageShowsPixelsMadeAtRunTime) {
    UI::Canvas& canvas = MakeCanvas("Overlay", UI::RenderMode::ScreenSpaceOverlay);
    // White, so tinting the picture by the image's colour leaves its red and green unchanged.
    auto& image = ImageElement(canvas.GetGameObject(), "Frame", {0, 0, 200, 200}, Rgba8{255, 255, 255, 255});
    // Left half red, right half green. Stretched from 20 to 200 pixels wide, source column 10
    // lands on column 100, so probes at 50 and 150 sit well inside each half and no blending at
    // the seam reaches them.
    auto pixels = std::make_shared<Image>(20, 10, Red);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            pixels->At(x, y) = Green;
    image.SetSpritePixels(pixels, {20, 10});
    Image shown = Render();
    EXPECT_EQ(Describe(shown.At(50, 100)), Describe(Red));
    EXPECT_EQ(Describe(shown.At(150, 100)), Describe(Green));
    image.SetSprite("", {});
    EXPECT_EQ(image.SpritePixels(), nullptr);
    EXPECT_EQ(Describe(Render().At(150, 100)), Describe(Rgba8{255, 255, 255, 255}));
}

// --- interface images: fill, masks, groups, the disabled tint ---

struct FillCase {
    const char* name;
    UI::Image::FillMethod method;
    // Its meaning depends on the method: for Horizontal 0 is left and 1 right, for Vertical 0 is
    // bottom and 1 top, and for Radial360 0 is the bottom.
    int origin;
    float amount;
    // Exact number of pure red pixels expected in the whole picture, out of the 10000 the element
    // covers.
    int filledPixels;
    int probeX, probeY; // image pixels (y down) that must be filled
    int emptyX, emptyY; // and one that must not (-1: none)
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

class FilledImage : public ScreenRender, public ::testing::WithParamInterface<FillCase> {};

// Counts the red pixels and also probes where they are: the count alone would accept a half filled
// from the wrong side, and the probes alone would accept a wrong amount.
TEST_P(FilledImage, ShowsItsFillAmount) {
    const FillCase& c = GetParam();
    UI::Canvas& canvas = MakeCanvas("Canvas", UI::RenderMode::ScreenSpaceOverlay);
    // 100 x 100 at the lower-left corner: image rows 100 to 199.
    UI::Image& image = ImageElement(canvas.GetGameObject(), "Dial", {0, 0, 100, 100}, Red);
    // The method, origin and amount take effect through the Filled type, so it is set along with
    // them.
    image.type = UI::Image::Type::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    Image out = Render();
    int filled = 0;
    // Scans the whole screen, not just the element, so red drawn outside it is counted too. Only
    // exact matches count, so a blended edge would make the total fall short.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            filled += out.At(x, y) == Red;
    EXPECT_EQ(filled, c.filledPixels);
    // A negative x marks a probe the case does not have, as with the filled probe of an empty
    // image.
    if (c.probeX >= 0) {
        EXPECT_EQ(Describe(out.At(c.probeX, c.probeY)), Describe(Red));
    }
    if (c.emptyX >= 0) {
        EXPECT_NE(Describe(out.At(c.emptyX, c.emptyY)), Describe(Red));
    }
}

using Fill = UI::Image::FillMethod;
// Half of 100 x 100 is 5000 pixels: from the left that is columns 0 to 49, so 25 is filled and 75
// is not. A clockwise quarter from the bottom sweeps towards the left and fills the 2500 pixels of
// the lower-left quadrant, hence (25, 175) filled and (75, 175) empty. The full horizontal case
// probes the last pixel inside, (99, 199), and the first column outside, 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilledImage,
    ::testing::Values(FillCase{"HorizontalEmpty", Fill::Horizontal, 0, 0, 0, -1, -1, 50, 150},
                      FillCase{"HorizontalHalfFromLeft", Fill::Horizontal, 0, 0.5f, 5000, 25, 150, 75, 150},
                      FillCase{"HorizontalHalfFromRight", Fill::Horizontal, 1, 0.5f, 5000, 75, 150, 25, 150},
                      FillCase{"HorizontalFull", Fill::Horizontal, 0, 1, 10000, 99, 199, 100, 150},
                      FillCase{"VerticalHalfFromTop", Fill::Vertical, 1, 0.5f, 5000, 50, 125, 50, 175},
                      FillCase{"VerticalHalfFromBottom", Fill::Vertical, 0, 0.5f, 5000, 50, 175, 50, 125},
                      FillCase{"RadialQuarterClockwiseFromBottom", Fill::Radial360, 0, 0.25f, 2500, 25, 175,
                               75, 175},
                      FillCase{"RadialFull", Fill::Radial360, 0, 1, 10000, 75, 125, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Three separate features in one picture, each in its own corner so that they do not affect one
// another. Only an overlay canvas is used, so no camera exists and the background is black, which
// keeps the blended values simple.
TEST_F(ScreenRender, MasksClipGroupsFadeAndDisabledSelectablesAreTinted) {
    UI::Canvas& canvas = MakeCanvas("Canvas", UI::RenderMode::ScreenSpaceOverlay);
    GameObject& root = canvas.GetGameObject();
    // A mask over the left half of a red image.
    GameObject& mask = Element(root, "Mask", {0, 150, 50, 50});
    // The child is 100 wide inside a mask 50 wide, so columns 50 to 99 must be cut off; the probe
    // at 75 would be red without the mask.
    mask.AddComponent<UI::RectMask2D>();
    ImageElement(mask, "Masked", {0, 0, 100, 50}, Red);
    // A white image in a group at half alpha, over the black screen.
    GameObject& group = Element(root, "Group", {0, 0, 50, 50});
    group.AddComponent<UI::CanvasGroup>().alpha = 0.5f;
    ImageElement(group, "Faded", {0, 0, 50, 50}, {255, 255, 255, 255});
    // A button that is not interactable: its white graphic is drawn tinted.
    UI::Image& face = ImageElement(root, "Button", {150, 0, 50, 50}, {255, 255, 255, 255});
    auto& button = face.GetGameObject().AddComponent<UI::Button>();
    // The disabled tint falls on the target graphic, so the button has to be told which image is
    // its face.
    button.targetGraphic = &face;
    button.SetInteractable(false);

    Image out = Render();
    EXPECT_EQ(Describe(out.At(25, 25)), Describe(Red));
    EXPECT_EQ(Describe(out.At(75, 25)), Describe({0, 0, 0, 255})) << "outside the mask";
    // Half of 255 is 127.5, which rounds to 128.
    EXPECT_EQ(Describe(out.At(25, 175)), Describe({128, 128, 128, 255}));
    // 0.78 white (199) at alpha 0.5 (128) over black.
    EXPECT_EQ(Describe(out.At(175, 175)), Describe({100, 100, 100, 255}));
    // The tint must not be written back to the image, or its own colour would be lost.
    EXPECT_EQ(face.Color(), Color::White()) << "the tint is only drawn";
}

TEST_F(ScreenRender, ARotatedSpriteIsATurnedQuad) {
    SpriteRenderer& s = MakeSprite("Diamond", Red);
    s.GetTransform().SetLocalEulerAngles({0, 0, 45});
    Image out = Render();
    // The 20-pixel square turned by 45 degrees reaches 14.1 pixels out along the axes and 7.1 along
    // the diagonals.
    EXPECT_EQ(Describe(out.At(112, 100)), Describe(Red)) << "past the unturned square's side";
    EXPECT_EQ(Describe(out.At(100, 87)), Describe(Red));
    // This pixel's centre is 7.5 from the middle on both axes. The turned square holds points
    // whose two distances add up to at most 14.1, and 15 is past that, while the unturned square
    // would reach 10 each way.
    EXPECT_NE(Describe(out.At(107, 107)), Describe(Red)) << "inside the unturned square's corner";
    EXPECT_NE(Describe(out.At(92, 92)), Describe(Red));
}

// Two elements with the same key, one pixel apart in height, pin down the height at which a
// placeholder starts to carry its name.
TEST_F(ScreenRender, PlaceholdersAreTheKeysColourWithItsNameFromFortyEightPixels) {
    UI::Canvas& canvas = MakeCanvas("Canvas", UI::RenderMode::ScreenSpaceOverlay);
    UI::Image& low = ImageElement(canvas.GetGameObject(), "Low", {0, 0, 200, 47}, {255, 255, 255, 255});
    low.SetSprite("Pots/Clay", {100, 100});
    UI::Image& tall = ImageElement(canvas.GetGameObject(), "Tall", {0, 100, 200, 48}, {255, 255, 255, 255});
    tall.SetSprite("Pots/Clay", {100, 100});
    Image out = Render();
    const Rgba8 fill = ToRgba8(PlaceholderColour("Pots/Clay"));
    // Counts pixels in a band of rows that differ from the placeholder colour. Both elements are
    // as wide as the screen, so the band holds nothing else.
    auto written = [&](int top, int height) {
        int other = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = 0; x < 200; ++x)
                other += !(out.At(x, y) == fill);
        return other;
    };
    // The lower element covers rows 153 to 199 and the taller one rows 52 to 99. Zero here also
    // proves that the fill reaches every pixel; for the other a loose minimum of 20 avoids tying
    // the test to exact letter shapes.
    EXPECT_EQ(written(153, 47), 0) << "47 pixels tall: no name";
    EXPECT_GT(written(52, 48), 20) << "48 pixels tall: the name is written";
}

TEST_F(ScreenRender, LinesAndPlayingParticlesShow) {
    MainCamera();
    GameObject& o = App().CreateGameObject("Stem");
    auto& line = o.AddComponent<LineRenderer>();
    line.SetPositions({{-4, -4, 0}, {4, -4, 0}});
    line.SetStartWidth(0.5f);
    line.SetEndWidth(0.5f);
    line.SetStartColor(ToColour(Red));
    line.SetEndColor(ToColour(Red));
    auto& sparkle = App().CreateGameObject("Sparkle").AddComponent<ParticleSystem>();
    // Otherwise the system might already be playing in the first render, which has to show the
    // background at its place.
    sparkle.SetPlayOnAwake(false);
    Image before = Render();
    // y -4 is row 180, and a width of 0.5 units is 10 pixels, so the line covers rows 175 to 184.
    // Row 172 is just above it.
    EXPECT_EQ(Describe(before.At(100, 180)), Describe(Red)) << "the line at y -4, 10 pixels wide";
    EXPECT_EQ(Describe(before.At(100, 172)), Describe(ToRgba8(Background)));
    EXPECT_EQ(Describe(before.At(100, 100)), Describe(ToRgba8(Background))) << "no marker while not playing";
    sparkle.Play();
    EXPECT_NE(Describe(Render().At(100, 100)), Describe(ToRgba8(Background)));
}

TEST_F(ScreenRender, AWiderEmissionShapeSpreadsTheParticlesAlongIt) {
    MainCamera();
    auto& sparkle = App().CreateGameObject("Sparkle").AddComponent<ParticleSystem>();
    sparkle.Play();
    Image one = Render();
    EXPECT_NE(Describe(one.At(100, 100)), Describe(ToRgba8(Background)));
    EXPECT_EQ(Describe(one.At(60, 100)), Describe(ToRgba8(Background))) << "one marker at the centre";
    sparkle.SetShapeScale({4, 1, 1}); // 4 units: markers from x -2 to 2, 40 pixels either side
    Image wide = Render();
    // World x -2, 0 and 2 fall on columns 60, 100 and 140. Column 30 is x -3.5, well past the end
    // of the shape.
    for (int x : {60, 100, 140})
        EXPECT_NE(Describe(wide.At(x, 100)), Describe(ToRgba8(Background))) << x;
    EXPECT_EQ(Describe(wide.At(30, 100)), Describe(ToRgba8(Background))) << "nothing past the shape";
}

TEST_F(ScreenRender, SkeletonsWithoutAPictureAreLabelledPlaceholders) {
    // Both default tables are shared by the whole process, so they are replaced before the
    // skeleton is built and put back at the end.
    Media::SkeletonCatalogue::SetDefaultForTesting(Media::SkeletonCatalogue::Parse(
        R"({"Skeletons/Vuzu": {"animations": {"wave": 2}, "skins": ["default", "party"]}})"));
    // With an empty table Find gives null for this key, which is what leads to the placeholder.
    SkeletonPictures::SetDefaultForTesting(SkeletonPictures::Parse("{}"));
    MainCamera();
    GameObject& o = App().CreateGameObject("Vuzu");
    o.GetTransform().SetLocalScale({4, 4, 1}); // 80 pixels: tall enough for its label
    auto& vuzu = o.AddComponent<Media::SkeletonAnimation>();
    vuzu.Skeleton().SetSkeletonData("Skeletons/Vuzu");
    vuzu.Skeleton().SetStartingAnimation("wave", true);
    vuzu.Skeleton().Initialize(true);
    vuzu.Skeleton().SetSkin("party");
    Image out = Render();
    const Rgba8 fill = ToRgba8(PlaceholderColour("Skeletons/Vuzu"));
    // The scaled square covers 60 to 139 both ways. At time 0 PoseAt gives a looping wave no tilt,
    // so the corner is where an upright square has it.
    EXPECT_EQ(Describe(out.At(65, 65)), Describe(fill)) << "a corner of the placeholder";
    int written = 0;
    for (int y = 60; y < 140; ++y)
        for (int x = 60; x < 140; ++x)
            written += !(out.At(x, y) == fill);
    EXPECT_GT(written, 20) << "\"wave, party\" is written inside";
    // Resets both tables for later tests. The checks above are EXPECTs, which let the test run on,
    // so a failed one does not skip this.
    Media::SkeletonCatalogue::SetDefaultForTesting(std::nullopt);
    SkeletonPictures::SetDefaultForTesting(std::nullopt);
}

TEST_F(ScreenRender, ABentLineHasARoundCorner) {
    MainCamera();
    auto& line = App().CreateGameObject("Stem").AddComponent<LineRenderer>();
    // The corner at (0, 4) is pixel (100, 20). No width is set, so the two probes also hold
    // LineRenderer's default: the join must reach past 0.4 units but not 0.6.
    line.SetPositions({{-4, 0, 0}, {0, 4, 0}, {4, 0, 0}});
    line.SetStartColor(ToColour(Red));
    line.SetEndColor(ToColour(Red));
    Image out = Render();
    // 0.4 units above the corner: past the end of both segments, inside the round join.
    EXPECT_EQ(Describe(out.At(100, 12)), Describe(Red));
    EXPECT_EQ(Describe(out.At(100, 8)), Describe(ToRgba8(Background))) << "0.6 units above: outside";
}

// --- text where the metrics put it ---

TEST_F(ScreenRender, WrappedTextInksEachLineWhereTheLayoutPutsIt) {
    UI::Canvas& canvas = MakeCanvas("Canvas", UI::RenderMode::ScreenSpaceOverlay);
    GameObject& box = Element(canvas.GetGameObject(), "Box", {20, 20, 120, 160});
    auto& text = box.AddComponent<UI::Text>();
    text.SetFontSize(24);
    text.SetColor(Color::White());
    text.SetItalic(false);
    text.SetText("alpha beta gamma");
    const auto& layout = text.Layout();
    // With a single line the test could not show that lines are placed separately, so it stops
    // here.
    ASSERT_GE(layout.Lines().size(), 2u) << "the text wraps";
    Image out = Render();

    // In image rows: the box's top is row 20; a local y (up from the box's bottom) is row 180 - y.
    const auto& m = layout.Metrics();
    // White text on black can be judged by one channel; above 128 counts as ink, which ignores
    // faint smoothed edges.
    std::vector<bool> rowInked(200, false);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (out.At(x, y).r > 128)
                rowInked[static_cast<size_t>(y)] = true;
    std::vector<bool> expected(200, false);
    for (const auto& line : layout.Lines()) {
        // Rounding outwards, down for the top and up for the bottom, keeps partly covered rows
        // inside the band. The descender is negative below the baseline, so subtracting it moves
        // the bottom further down the image.
        int top = static_cast<int>(std::floor(180 - line.baseline - m.ascender));
        int bottom = static_cast<int>(std::ceil(180 - line.baseline - m.descender));
        bool any = false;
        for (int y = std::max(0, top); y <= std::min(199, bottom); ++y) {
            expected[static_cast<size_t>(y)] = true;
            any = any || rowInked[static_cast<size_t>(y)];
        }
        EXPECT_TRUE(any) << "line at baseline " << line.baseline << " has no ink";
        // The line's first glyph starts at its pen position (its bearing is a pixel or two).
        const auto& first = layout.Characters()[line.firstCharacter];
        // Starts one past the last column, so a line without ink fails the nearness check below
        // instead of passing by chance.
        int leftmost = 200;
        int baselineRow = static_cast<int>(std::lround(180 - line.baseline));
        // Looks only above the baseline, so tails hanging below it do not decide where the line
        // starts.
        for (int y = std::max(0, top); y < baselineRow; ++y)
            for (int x = 0; x < 200; ++x)
                if (out.At(x, y).r > 128)
                    leftmost = std::min(leftmost, x);
        // Glyph positions are relative to the box, whose left edge is at column 20.
        EXPECT_NEAR(leftmost, 20 + first.position.x, 3) << "line at baseline " << line.baseline;
    }
    for (int y = 0; y < 200; ++y)
        EXPECT_FALSE(rowInked[static_cast<size_t>(y)] && !expected[static_cast<size_t>(y)])
            << "stray ink on row " << y;
}

// Checks only that nothing is drawn from the third letter on, not that the first two appear.
TEST_F(ScreenRender, MaxVisibleCharactersHidesTheRest) {
    UI::Canvas& canvas = MakeCanvas("Canvas", UI::RenderMode::ScreenSpaceOverlay);
    auto& text = Element(canvas.GetGameObject(), "Line", {0, 0, 200, 60}).AddComponent<UI::Text>();
    text.SetFontSize(30);
    text.SetColor(Color::White());
    text.SetText("WWWW");
    text.SetMaxVisibleCharacters(2);
    Image out = Render();
    // The layout still holds the hidden characters, so the third one's position marks where ink
    // must end. The element starts at column 0, so this x is an image column as it stands; the two
    // extra pixels below allow for smoothing at the glyph's edge.
    float cut = text.Layout().Characters()[2].position.x;
    for (int y = 0; y < 200; ++y)
        for (int x = static_cast<int>(cut) + 2; x < 200; ++x)
            ASSERT_LT(out.At(x, y).r, 128) << "ink past the second character at " << x << ", " << y;
}

// --- reading pixels ---

TEST(ReadPixels, RectanglesAreInScreenSpaceFromTheBottomLeft) {
    Image image(4, 3);
    image.At(0, 0) = Red;   // top-left
    image.At(0, 2) = Green; // bottom-left
    EXPECT_EQ(ReadPixels(image, {0, 0, 1, 1}).At(0, 0), Green);
    EXPECT_EQ(ReadPixels(image, {0, 2, 1, 1}).At(0, 0), Red);
    Image part = ReadPixels(image, {0, 0, 4, 3});
    EXPECT_EQ(part, image);
    // Partly outside: the outside reads transparent.
    Image edge = ReadPixels(image, {-1, -1, 2, 2});
    // The rectangle spans x and y from -1 to 0. Its top row is screen y 0 and its second column is
    // x 0, so the one pixel inside the image, bottom-left green, arrives at (1, 0).
    EXPECT_EQ(edge.At(1, 0), Green);
    EXPECT_EQ(edge.At(0, 0).a, 0);
    EXPECT_EQ(edge.At(1, 1).a, 0);
    // A width of 0 is refused, unlike a rectangle that is merely partly outside.
    EXPECT_THROW(ReadPixels(image, {0, 0, 0, 1}), ImageError);
}

} // namespace
} // namespace Platform::Render
