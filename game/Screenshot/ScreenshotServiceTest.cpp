/*
 * Checks the capture service against pixels that a real render of a small scene produces. The
 * fixture builds that scene once per test; a test then puts coloured markers or a target into it,
 * asks for a capture and ends the frame, and reads single pixels of the returned image. Marker
 * positions count from the upper-left corner of the 1440 x 2960 render, as image rows do, while
 * target offsets count from a canvas centre with y up. Other tests look at what remains
 * afterwards: the target's place and layer, the camera, the logged warnings and the layout
 * objects.
 */
#include "game/Screenshot/ScreenshotService.h"
#include "game/Screenshot/ShareLayoutCoordinator.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Render/Image.h"
#include "platform/Render/PostProcessing.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace Orvane::Tessary::Screenshot {
namespace {

namespace Engine = Platform::Engine;
namespace EUI = Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Render::Image;
using Platform::Render::Rgba8;

// Grey is kept for the camera's background, so a grey pixel in a capture means that nothing was
// drawn there. The other colours differ in at least one full channel, so a sampled pixel tells
// which element it came from.
constexpr Rgba8 Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, Yellow{255, 255, 0, 255},
    Magenta{255, 0, 255, 255}, Grey{128, 128, 128, 255};

// The division maps 255 to 1.0 and 128 to about 0.502. The tests compare bytes exactly, so they
// rely on the render turning 0.502 back into 128.
Color ColourOf(Rgba8 p) {
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

// An element of `parent` placed by its upper-left corner, `left` and `top` pixels from the parent's
// upper-left corner (the way the capture counts an object's rectangle).
EUI::RectTransform& PlaceFromTop(Engine::GameObject& o, float left, float top, Vector2 size) {
    // Objects made by Panel already have a RectTransform, while a bare child may not, so it is
    // added only when absent.
    auto* rt = o.GetComponent<EUI::RectTransform>();
    if (!rt)
        rt = &o.AddComponent<EUI::RectTransform>();
    // Both anchors sit on the same point, which makes the size delta the element's actual size
    // rather than a difference from the parent's size.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta(size);
    // The anchored position has y up and the anchor is the parent's top edge, so a distance down
    // from the top is negative: top 2860 becomes y = -2860.
    rt->SetAnchoredPosition({left, -top});
    return *rt;
}

// Centred in its parent, moved by `offset` (y up).
EUI::RectTransform& PlaceCentred(Engine::GameObject& o, Vector2 offset, Vector2 size) {
    auto* rt = o.GetComponent<EUI::RectTransform>();
    if (!rt)
        rt = &o.AddComponent<EUI::RectTransform>();
    // With equal anchors and pivot in the middle, the anchored position is the distance between
    // the two centres and the size delta is the full size.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(offset);
    return *rt;
}

// The image gets a colour and no sprite, so it draws as a flat rectangle. Its rectangle keeps the
// default placement until the caller sets one, which is why most callers pass the result on to a
// Place function.
EUI::Image& Panel(Engine::GameObject& parent, const std::string& name, Rgba8 colour) {
    Engine::GameObject& o = parent.CreateChild(name);
    o.AddComponent<EUI::RectTransform>();
    auto& image = o.AddComponent<EUI::Image>();
    image.SetColor(ColourOf(colour));
    return image;
}

// Pixels are compared as text so that a failed expectation shows the four channel values as
// numbers.
std::string Describe(Rgba8 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
           std::to_string(p.a) + ")";
}

// A scene with a main camera (post-processing on), a camera-space backdrop canvas whose elements
// count in the 1440 x 2960 render's pixels, the scene's overlay canvases and the capture service.
class ScreenshotServiceTest : public UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // The lambda does not run here but when the scene is loaded below; it fills the fixture's
        // pointers, so no test may use them before SetUp has finished.
        RegisterScene("Capture", [this](Engine::Scene& scene, const UI::SceneCanvases& canvases) {
            Engine::GameObject* contextObject = nullptr;
            for (auto* o : scene.RootObjects())
                if (o->Name() == "SceneContext")
                    contextObject = o;
            service_ =
                &contextObject->GetComponent<Engine::SceneContext>()->AddInstaller<ScreenshotService>();
            Engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
            cameraObject.SetTag(Engine::Camera::MainCameraTag);
            cameraObject.GetTransform().SetPosition({0, 0, -10});
            camera_ = &cameraObject.AddComponent<Engine::Camera>();
            camera_->backgroundColor = ColourOf(Grey);
            postProcessing_ = &cameraObject.AddComponent<Platform::Render::CameraPostProcessing>();
            Engine::GameObject& backdrop = scene.CreateGameObject("Backdrop");
            backdrop_ = &backdrop.AddComponent<EUI::Canvas>();
            backdrop_->renderMode = EUI::RenderMode::ScreenSpaceCamera;
            backdrop_->worldCamera = camera_;
            backdrop_->planeDistance = 200; // behind the scene canvas's copy (100)
            sceneRoot_ = canvases.sceneRoot;
            // An overlay canvas without a scaler: one unit is one pixel in the render too.
            targets_ = &scene.CreateGameObject("Targets").AddComponent<EUI::Canvas>();
        });
        Load("Capture");
        Frame();
    }

    // Captures go through the interface, as a client's would; service_ is used directly only for
    // what the interface lacks, such as the layouts, the base resolution and the pending count.
    IScreenshotService& Service() { return *service_; }

    // A marker on the backdrop, by its upper-left corner in the render's pixels.
    void Marker(const std::string& name, float left, float top, Vector2 size, Rgba8 colour) {
        // The backdrop canvas is drawn by the main camera, so a marker appears in a screen capture
        // and in an object capture with TransparentBackground off, but not in a transparent one.
        PlaceFromTop(Panel(backdrop_->GetGameObject(), name, colour).GetGameObject(), left, top, size);
    }
    // An element of an overlay canvas: by default one without a scaler (one unit is one pixel in
    // the render too), else the scene's (whose scaler makes a unit 1.3 pixels in the render).
    Engine::GameObject& Target(const std::string& name, Vector2 offset, Vector2 size,
                               std::optional<Rgba8> colour, bool onSceneCanvas = false) {
        Engine::GameObject& parent = onSceneCanvas ? sceneRoot_->GetGameObject() : targets_->GetGameObject();
        // Without a colour the object has a place and draws nothing, so a capture centred on it
        // shows the backdrop behind it.
        Engine::GameObject& o =
            colour ? Panel(parent, name, *colour).GetGameObject() : parent.CreateChild(name);
        PlaceCentred(o, offset, size);
        return o;
    }

    // Captures and ends the frame; the image, or null when the callback did not run.
    std::shared_ptr<const Image> CaptureNow(IScreenshotService::CaptureData data) {
        // The callback writes to this local by reference, so it must run within the single Frame()
        // below. A capture that took longer would come back as null here and later write to a dead
        // variable.
        std::shared_ptr<const Image> result;
        Service().Capture<int>(7, std::move(data), [&](int& context, const IScreenshotService::Image& image) {
            // The 7 is stored with the request and handed back, so a context lost or mixed up on
            // the way fails whichever test uses this helper.
            EXPECT_EQ(context, 7);
            result = image;
        });
        Frame();
        return result;
    }

    // Counts over the whole test, not since the last capture, so a test that makes several
    // captures sees the sum of their warnings.
    int Warnings() const {
        int n = 0;
        for (const auto& m : telemetry_->messages)
            n += m.level == Telemetry::LogLevel::Warning;
        return n;
    }

    // Raw pointers into the loaded scene, which owns the objects; they hold only while "Capture"
    // stays loaded.
    ScreenshotService* service_ = nullptr;
    Engine::Camera* camera_ = nullptr;
    Platform::Render::CameraPostProcessing* postProcessing_ = nullptr;
    EUI::Canvas* backdrop_ = nullptr;
    Engine::Ref<EUI::Canvas> sceneRoot_;
    Engine::Ref<EUI::Canvas> targets_;
};

// With no target and no output size the capture is 1080 x 2340. Read from the lower-left corner,
// its first row is render row 2960 - 2340 = 620, so the upper marker in rows 0 to 99 falls
// outside, and the lower one in rows 2860 to 2959 becomes image rows 2240 to 2339.
TEST_F(ScreenshotServiceTest, TheScreenIsReadFromTheRendersLowerLeftCorner) {
    Marker("LowerLeft", 0, 2960 - 100, {100, 100}, Red);
    Marker("UpperLeft", 0, 0, {100, 100}, Green); // above what a 2340-pixel capture reaches
    auto image = CaptureNow({});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 1080);
    EXPECT_EQ(image->Height(), 2340);
    EXPECT_EQ(Describe(image->At(50, 2340 - 50)), Describe(Red));
    EXPECT_EQ(Describe(image->At(150, 2340 - 50)), Describe(Grey)) << "the camera's background";
    EXPECT_EQ(Describe(image->At(50, 50)), Describe(Grey)) << "the upper-left marker is not in the capture";
    EXPECT_EQ(Warnings(), 0);
    EXPECT_TRUE(postProcessing_->RenderPostProcessing());
    EXPECT_TRUE(telemetry_->exceptions.empty());
}

// Where an object capture reads: the object's place in the view, moved by the offset, kept inside.
struct ObjectCase {
    const char* name;
    Vector2 targetOffset; // from the canvas centre, y up
    Vector2 captureOffset;
    Vector2 expectedCorner; // where the capture's upper-left corner lands in the render
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the case type; without it a failing case is printed as raw bytes.
void PrintTo(const ObjectCase& c, std::ostream* os) {
    *os << c.name;
}

class ObjectCaptureTable : public ScreenshotServiceTest, public testing::WithParamInterface<ObjectCase> {};

TEST_P(ObjectCaptureTable, ReadsTheRectangleRoundTheObject) {
    const auto& c = GetParam();
    Marker("AtCorner", c.expectedCorner.x, c.expectedCorner.y, {20, 20}, Yellow);
    // This marker touches the first one diagonally. A rectangle that starts a few pixels too far
    // up and left would show magenta at (0, 0), and one that starts too far down or right would
    // lose the yellow at (19, 19) or, once past it, at (0, 0).
    Marker("BeforeCorner", c.expectedCorner.x - 20, c.expectedCorner.y - 20, {20, 20}, Magenta);
    IScreenshotService::CaptureData data;
    // The target draws nothing, so it cannot cover the corner markers that show where the
    // rectangle landed.
    data.TargetCapture = &Target("Target", c.targetOffset, {600, 600}, std::nullopt);
    data.TargetCaptureSize = {600, 600};
    data.TargetCaptureOffset = c.captureOffset;
    data.TransparentBackground = false;
    auto image = CaptureNow(data);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), 600);
    ASSERT_EQ(image->Height(), 600);
    EXPECT_EQ(Describe(image->At(0, 0)), Describe(Yellow));
    EXPECT_EQ(Describe(image->At(19, 19)), Describe(Yellow));
    EXPECT_EQ(Describe(image->At(21, 21)), Describe(Grey));
}

// The render's centre is (720, 1480), so a 600 x 600 rectangle round it starts at (420, 1180). The
// capture offset moves it with y down: {30, 40} gives (450, 1220). At -700 the left edge would be
// 20 - 300 = -280 and is held at 0. At 740 up the top is 740 - 300 = 440. At 1400 down the top
// would be 2880 - 300 = 2580 and is held at 2960 - 600 = 2360.
INSTANTIATE_TEST_SUITE_P(
    Screenshot, ObjectCaptureTable,
    testing::Values(ObjectCase{"AtTheCentre", {0, 0}, {0, 0}, {420, 1180}},
                    ObjectCase{"OffsetRightAndDown", {0, 0}, {30, 40}, {450, 1220}},
                    ObjectCase{"NearTheLeftEdgeClampsToZero", {-700, 0}, {0, 0}, {0, 1180}},
                    ObjectCase{"InTheUpperQuarter", {0, 740}, {0, 0}, {420, 440}},
                    ObjectCase{"PastTheBottomClampsInside", {0, -1400}, {0, 0}, {420, 2360}}),
    [](const auto& info) { return std::string(info.param.name); });

// A target off the vertical centre lands in its own capture, not its mirror image.
TEST_F(ScreenshotServiceTest, AnObjectInTheUpperQuarterIsInsideItsImage) {
    IScreenshotService::CaptureData data;
    // On the scene's canvas a unit is 1.3 render pixels: the centre lies 962 pixels above the
    // middle, at row 518, and the target is 260 pixels wide. It therefore covers the whole 200 x
    // 200 image, corners included. A rectangle mirrored about the middle would lie near row 2442
    // and come out transparent.
    data.TargetCapture = &Target("Upper", {0, 740}, {200, 200}, Red, true);
    data.TargetCaptureSize = {200, 200};
    auto image = CaptureNow(data);
    ASSERT_TRUE(image);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{100, 100}, std::pair{197, 197}})
        EXPECT_EQ(Describe(image->At(x, y)), Describe(Red)) << x << ", " << y;
}

TEST_F(ScreenshotServiceTest, ATransparentBackgroundDrawsOnlyTheTarget) {
    Marker("Behind", 0, 0, {1440, 2960}, Green);
    Engine::GameObject& target = Target("Target", {0, 0}, {100, 100}, Red);
    // The child keeps the default placement, which the test expects to be the middle of its
    // parent. In the 300 x 300 image the target spans 100 to 200 and the child 140 to 160, so
    // (120, 120) is target only and (150, 150) is child.
    Panel(target, "Child", Blue).GetComponent<EUI::RectTransform>()->SetSizeDelta({20, 20});
    IScreenshotService::CaptureData data;
    data.TargetCapture = &target;
    data.TargetCaptureSize = {300, 300};
    // TransparentBackground is left at its default here, and the alpha checks below depend on that
    // default being on.
    auto alone = CaptureNow(data);
    ASSERT_TRUE(alone);
    EXPECT_EQ(Describe(alone->At(150, 150)), Describe(Blue)) << "the target's child comes along";
    EXPECT_EQ(Describe(alone->At(120, 120)), Describe(Red));
    EXPECT_EQ(alone->At(10, 10).a, 0);
    EXPECT_EQ(alone->At(299, 150).a, 0);

    // The same target is captured a second time, which also needs the first capture to have put it
    // back. The green backdrop now fills the pixels that were transparent, and the target still
    // lies in front of it.
    data.TransparentBackground = false;
    auto withScene = CaptureNow(data);
    ASSERT_TRUE(withScene);
    EXPECT_EQ(Describe(withScene->At(120, 120)), Describe(Red));
    EXPECT_EQ(Describe(withScene->At(10, 10)), Describe(Green));
}

TEST_F(ScreenshotServiceTest, ARectanglePastTheRenderIsCutWithOneWarning) {
    Marker("Everywhere", 0, 0, {1440, 2960}, Green);
    IScreenshotService::CaptureData data;
    // Larger than the 1440 x 2960 render on both sides. Read from the lower-left corner, the
    // render fills columns 0 to 1439 and rows 240 to 3199 of the image; the two transparent
    // samples lie one beyond each limit.
    data.OutputSize = Vector2{1600, 3200};
    auto image = CaptureNow(data);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 1600);
    EXPECT_EQ(image->Height(), 3200);
    EXPECT_EQ(Describe(image->At(100, 3100)), Describe(Green));
    EXPECT_EQ(image->At(1500, 3100).a, 0) << "right of the render";
    EXPECT_EQ(image->At(100, 100).a, 0) << "above the render";
    EXPECT_EQ(Warnings(), 1);
}

// Sizes the capture would use below one pixel are refused at the call, before anything waits.
struct SizeCase {
    const char* name;
    bool withTarget;
    Vector2 targetSize;
    std::optional<Vector2> outputSize;
    std::string layout;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class InvalidSizeTable : public ScreenshotServiceTest, public testing::WithParamInterface<SizeCase> {};

// An exception at the call lets the caller see a bad size at once, instead of a callback that
// silently never runs. The request must not reach the pending list either, so a later frame has
// nothing to take.
TEST_P(InvalidSizeTable, ThrowsAtTheCall) {
    const auto& c = GetParam();
    // The layout is registered for the whole table, but only the row that names "Card" uses it.
    // Its builder is empty because the call must fail before the layout is ever built.
    service_->availableLayouts.push_back({"Card", Engine::Template("Card", [](Engine::GameObject&) {})});
    IScreenshotService::CaptureData data;
    if (c.withTarget)
        data.TargetCapture = &Target("Target", {0, 0}, {10, 10}, Red);
    data.TargetCaptureSize = c.targetSize;
    data.OutputSize = c.outputSize;
    data.Layout = c.layout;
    bool called = false;
    EXPECT_THROW(
        Service().Capture(0, data, [&](std::any&, const IScreenshotService::Image&) { called = true; }),
        std::invalid_argument);
    EXPECT_EQ(service_->PendingCount(), 0u);
    Frame();
    EXPECT_FALSE(called);
}

// Which size counts depends on the kind of capture. Without a target it is the output size; with
// one it is the target size, and the row of 9000 tests the upper limit. The last row has a valid
// 10 x 10 target and still fails, because an existing layout makes the output size count as well.
INSTANTIATE_TEST_SUITE_P(
    Screenshot, InvalidSizeTable,
    testing::Values(SizeCase{"ScreenOfZeroWidth", false, {}, Vector2{0, 100}, ""},
                    SizeCase{"ScreenOfNegativeHeight", false, {}, Vector2{100, -1}, ""},
                    SizeCase{"ScreenOfLessThanOnePixel", false, {}, Vector2{0.5f, 100}, ""},
                    SizeCase{"ObjectOfTheDefaultZeroSize", true, {0, 0}, std::nullopt, ""},
                    SizeCase{"ObjectOfNegativeSize", true, {-5, 600}, std::nullopt, ""},
                    SizeCase{"ObjectLargerThanAnyImage", true, {9000, 10}, std::nullopt, ""},
                    SizeCase{"LayoutOutputOfZero", true, {10, 10}, Vector2{0, 0}, "Card"}),
    [](const auto& info) { return std::string(info.param.name); });

// A zero output size does not matter when no layout takes it.
TEST_F(ScreenshotServiceTest, AnOutputSizeThatNoCaptureUsesIsNotChecked) {
    IScreenshotService::CaptureData data;
    data.TargetCapture = &Target("Target", {0, 0}, {10, 10}, Red);
    data.TargetCaptureSize = {10, 10};
    data.OutputSize = Vector2{0, 0};
    data.Layout = "NoSuchLayout";
    EXPECT_TRUE(CaptureNow(data));
}

TEST_F(ScreenshotServiceTest, ATargetDestroyedBeforeTheFrameEndsIsLoggedWithoutACallback) {
    IScreenshotService::CaptureData data;
    Engine::GameObject& target = Target("Target", {0, 0}, {10, 10}, Red);
    data.TargetCapture = &target;
    data.TargetCaptureSize = {10, 10};
    bool called = false;
    Service().Capture(0, data, [&](std::any&, const IScreenshotService::Image&) { called = true; });
    // The request is already waiting at this point, so the service has to notice at the end of the
    // frame that the target is gone instead of using the pointer.
    target.Destroy();
    Frame();
    // The second frame shows that the request was dropped: the callback does not come late and the
    // warning is not logged again.
    Frame();
    EXPECT_FALSE(called);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(telemetry_->exceptions.empty());
}

// A failing render puts everything back: the target's place and rectangle, the layers, the camera.
TEST_F(ScreenshotServiceTest, AFailingRenderPutsEverythingBack) {
    Engine::GameObject& parent = sceneRoot_->GetGameObject();
    // Siblings on both sides of the target make its index meaningful: an object merely attached to
    // its parent again would end up last.
    parent.CreateChild("Before").AddComponent<EUI::RectTransform>();
    Engine::GameObject& target = Target("Target", {0, 0}, {10, 10}, Red, true);
    Engine::GameObject& child = Panel(target, "Child", Blue).GetGameObject();
    parent.CreateChild("After").AddComponent<EUI::RectTransform>();
    auto& rt = *target.GetComponent<EUI::RectTransform>();
    // None of these values is a common default and no two fields share one, so a field that is
    // skipped or swapped during restoring shows up below.
    rt.SetAnchors({0.2f, 0.3f}, {0.4f, 0.5f});
    rt.SetPivot({0.1f, 0.9f});
    rt.SetSizeDelta({33, 44});
    rt.SetAnchoredPosition({12, -7});
    target.GetTransform().SetLocalScale({2, 2, 1});
    const auto position = target.GetTransform().Position();
    const int ui = Engine::Layers::NameToLayer("UI");
    // Only the target changes layer and its child stays on 0. The capture moves the whole tree to
    // one layer, so restoring has to remember a layer per object, not one for the tree.
    target.SetLayer(ui);
    camera_->cullingMask = 0x5u;
    const size_t index = target.GetTransform().GetSiblingIndex();

    // One pixel over the largest side makes the render itself fail, after the target, layers and
    // camera have been changed. Unlike a bad capture size, this is not refused at the call.
    service_->baseResolution = {Image::MaxSide + 1, 2960}; // the render refuses this size
    IScreenshotService::CaptureData data;
    data.TargetCapture = &target;
    data.TargetCaptureSize = {10, 10};
    EXPECT_FALSE(CaptureNow(data));

    EXPECT_EQ(target.Parent(), &parent);
    EXPECT_EQ(target.GetTransform().GetSiblingIndex(), index);
    // "After" is the last child, so the target must be second from the end.
    EXPECT_EQ(index, parent.GetTransform().Children().size() - 2);
    EXPECT_EQ(rt.AnchorMin(), (Vector2{0.2f, 0.3f}));
    EXPECT_EQ(rt.AnchorMax(), (Vector2{0.4f, 0.5f}));
    EXPECT_EQ(rt.Pivot(), (Vector2{0.1f, 0.9f}));
    EXPECT_EQ(rt.SizeDelta(), (Vector2{33, 44}));
    EXPECT_EQ(rt.AnchoredPosition(), (Vector2{12, -7}));
    EXPECT_EQ(target.GetTransform().LocalScale(), (Platform::Core::Vector3{2, 2, 1}));
    // The world position is worked out again through the scaled canvas, so a small rounding
    // difference is allowed; the stored rectangle values above must match exactly.
    EXPECT_NEAR(target.GetTransform().Position().x, position.x, 1e-3);
    EXPECT_NEAR(target.GetTransform().Position().y, position.y, 1e-3);
    EXPECT_EQ(target.Layer(), ui);
    EXPECT_EQ(child.Layer(), 0);
    EXPECT_EQ(camera_->cullingMask, 0x5u);
    EXPECT_TRUE(postProcessing_->RenderPostProcessing());
    // The off-screen size must not stay on the camera, or later frames would be laid out for the
    // capture instead of the screen.
    EXPECT_FALSE(camera_->TargetSize().has_value());
    EXPECT_EQ(telemetry_->exceptions.size(), 1u);
    for (auto* o : app_->Scenes().ActiveScene()->RootObjects())
        EXPECT_NE(o->Name(), ScreenshotService::TemporaryCanvasName);
}

// The same restoring on the way that succeeds, and the temporary canvas goes with the frame.
TEST_F(ScreenshotServiceTest, ASuccessfulCaptureLeavesTheSceneAsItWas) {
    Engine::GameObject& target = Target("Target", {5, 6}, {10, 10}, Red, true);
    const int ui = Engine::Layers::NameToLayer("UI");
    target.SetLayer(ui);
    IScreenshotService::CaptureData data;
    data.TargetCapture = &target;
    data.TargetCaptureSize = {10, 10};
    EXPECT_TRUE(CaptureNow(data));
    EXPECT_EQ(target.Parent(), &sceneRoot_->GetGameObject());
    EXPECT_EQ(target.GetComponent<EUI::RectTransform>()->AnchoredPosition(), (Vector2{5, 6}));
    EXPECT_EQ(target.Layer(), ui);
    EXPECT_EQ(camera_->cullingMask, 0xFFFFFFFFu);
    for (auto* o : app_->Scenes().ActiveScene()->RootObjects())
        EXPECT_NE(o->Name(), ScreenshotService::TemporaryCanvasName);
}

// --- share layouts ---

// A 400 x 400 card: a white background, the frame (200 x 200, centred) and two skinned badges in
// the upper corners; the left badge's collection has "Gold", the right one's only "Default".
ShareLayout CardLayout() {
    auto sprite = [](Rgba8 colour) {
        return Platform::Render::Sprite::FromImage(std::make_shared<const Image>(1, 1, colour));
    };
    auto both = std::make_shared<SkinCollection>();
    both->skins = {{"Default", sprite(Blue)}, {"Gold", sprite(Yellow)}};
    auto defaultOnly = std::make_shared<SkinCollection>();
    defaultOnly->skins = {{"Default", sprite(Blue)}, {"Gold", std::nullopt}};
    return {
        "Card", Engine::Template("Card", [both, defaultOnly](Engine::GameObject& root) {
            const int hidden = Engine::Layers::NameToLayer(ScreenshotService::TransparentCaptureLayer);
            root.SetLayer(hidden);
            auto& canvas = root.AddComponent<EUI::Canvas>();
            auto& coordinator = root.AddComponent<ShareLayoutCoordinator>();
            coordinator.canvas = &canvas;
            // Setting a layer on the root does not reach its children, so each panel is put on the
            // capture layer itself.
            auto layered = [&](EUI::Image& image) -> EUI::Image& {
                image.GetGameObject().SetLayer(hidden);
                return image;
            };
            // Created first so that it is drawn first; the frame and the badges come later among
            // the siblings and cover it.
            PlaceCentred(layered(Panel(root, "Background", {255, 255, 255, 255})).GetGameObject(), {0, 0},
                         {400, 400});
            auto& frame = layered(Panel(root, "Frame", {255, 255, 255, 255}));
            PlaceCentred(frame.GetGameObject(), {0, 0}, {200, 200});
            coordinator.screenshotFrame = &frame;
            auto badge = [&](const std::string& name, Vector2 at) -> EUI::Image& {
                auto& image = layered(Panel(root, name, {255, 255, 255, 255}));
                // The magenta sprite stands for the badge's own design. The image's tint is white,
                // so sprite colours come through unchanged, and magenta in a result means that no
                // skin was applied to that badge.
                image.SetSpritePixels(std::make_shared<const Image>(1, 1, Magenta), {1, 1}); // as designed
                PlaceCentred(image.GetGameObject(), at, {100, 100});
                return image;
            };
            // On the 400 x 400 card, a centre 150 left and 150 up is pixel (50, 50), and its
            // mirror on the right is (350, 50). The badges span 100 pixels each and stay clear of
            // the frame, which covers 100 to 300.
            auto& left = badge("LeftBadge", {-150, 150});
            auto& right = badge("RightBadge", {150, 150});
            coordinator.shareSkinHooks = {{&left, both}, {&right, defaultOnly}};
        })};
}

struct LayoutCase {
    const char* name;
    std::string layout;
    std::string skin;
    bool framed;
    Rgba8 leftBadge, rightBadge;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutTable : public ScreenshotServiceTest, public testing::WithParamInterface<LayoutCase> {};

// Checks both ends of the layout path: a known name puts the object capture into the card at the
// output size, and an empty or unknown name returns the object capture itself.
TEST_P(LayoutTable, FramesTheObjectCaptureAsDesigned) {
    const auto& c = GetParam();
    service_->availableLayouts = {{"Other", {}}, CardLayout(), {"Card", {}}}; // the first "Card" wins
    IScreenshotService::CaptureData data;
    data.TargetCapture = &Target("Target", {0, 0}, {100, 100}, Red);
    data.TargetCaptureSize = {100, 100};
    data.OutputSize = Vector2{400, 400};
    data.Layout = c.layout;
    data.Skin = c.skin;
    auto image = CaptureNow(data);
    ASSERT_TRUE(image);
    // Without a layout the image keeps the target's 100 x 100 size, although an output size of 400
    // x 400 was given.
    if (!c.framed) {
        EXPECT_EQ(image->Width(), 100);
        EXPECT_EQ(Describe(image->At(50, 50)), Describe(Red));
        return;
    }
    ASSERT_EQ(image->Width(), 400);
    ASSERT_EQ(image->Height(), 400);
    EXPECT_EQ(Describe(image->At(200, 200)), Describe(Red)) << "the capture in the frame";
    EXPECT_EQ(Describe(image->At(399, 399)), Describe(Rgba8{255, 255, 255, 255})) << "the card";
    EXPECT_EQ(Describe(image->At(50, 50)), Describe(c.leftBadge));
    EXPECT_EQ(Describe(image->At(350, 50)), Describe(c.rightBadge));
    // The built card may be destroyed only at the end of a frame, so one more frame passes before
    // looking for it.
    Frame();
    for (auto* o : app_->Scenes().ActiveScene()->RootObjects())
        EXPECT_NE(o->Name(), "Card") << "the layout is destroyed";
}

// A badge changes only when its collection has a sprite for the skin. "Gold" turns the left badge
// yellow, while the right one, whose entry is empty, keeps its magenta design and does not fall
// back to "Default". A skin that neither collection knows leaves both as designed.
INSTANTIATE_TEST_SUITE_P(
    Screenshot, LayoutTable,
    testing::Values(LayoutCase{"NoLayout", "", "Gold", false, {}, {}},
                    LayoutCase{"ANameNoLayoutHas", "Poster", "Gold", false, {}, {}},
                    LayoutCase{"NoSkin", "Card", "", true, Magenta, Magenta},
                    LayoutCase{"DefaultSkin", "Card", "Default", true, Blue, Blue},
                    LayoutCase{"GoldWhereOneHookHasNoSprite", "Card", "Gold", true, Yellow, Magenta},
                    LayoutCase{"ASkinNoCollectionHas", "Card", "Silver", true, Magenta, Magenta}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame takes the capture as a sprite over the whole image, pivot at the lower-left corner.
TEST_F(ScreenshotServiceTest, TheLayoutsFrameTakesASpriteOverTheWholeImage) {
    auto& coordinator = app_->CreateGameObject("Layout").AddComponent<ShareLayoutCoordinator>();
    coordinator.SetScreenshot(std::make_shared<const Image>(30, 20, Red));
    ASSERT_TRUE(coordinator.Screenshot());
    EXPECT_EQ(coordinator.Screenshot()->pixelWidth, 30);
    EXPECT_EQ(coordinator.Screenshot()->pixelHeight, 20);
    EXPECT_EQ(coordinator.Screenshot()->pivot, (Vector2{0, 0}));
}

// Captures asked for in one frame all finish at its end, each with its own context.
TEST_F(ScreenshotServiceTest, SeveralCapturesInOneFrameEachGetTheirContext) {
    std::vector<std::string> done;
    IScreenshotService::CaptureData data;
    data.OutputSize = Vector2{10, 10};
    // Both requests are queued before any frame ends, with contexts of equal type. The final
    // comparison therefore checks the order of the callbacks as well as which context each one
    // received.
    for (std::string name : {"first", "second"})
        Service().Capture<std::string>(name, data,
                                       [&](std::string& context, const IScreenshotService::Image& image) {
                                           EXPECT_EQ(image->Width(), 10);
                                           done.push_back(context);
                                       });
    EXPECT_TRUE(done.empty()) << "nothing before the end of the frame";
    Frame();
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
}

} // namespace
} // namespace Orvane::Tessary::Screenshot
