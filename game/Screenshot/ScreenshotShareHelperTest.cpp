/*
 * Presses share buttons in a small scene whose capture, share and analytics services only record
 * what they are asked. SetUp fills the English strings and loads the scene, Button builds a button
 * with the component to test, and Tap presses it. The capture then waits in the fake's request
 * list until the test calls Deliver, so a test can change things between the tap and the share.
 * The rules for repeated taps and for the invitation text run as tables of cases.
 */
#include "game/Screenshot/ScreenshotShareHelper.h"
#include "game/Analytics/RecordingService.h"
#include "game/ExternalShare/TextShareButton.h"
#include "game/Screenshot/ShareTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Image.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Orvane::Tessary::ScreenshotService {
namespace {

namespace Engine = Platform::Engine;
namespace EUI = Platform::Engine::UI;
using Platform::Localization::LocalizedString;
using Screenshot::Testing::FakeExternalShareService;
using Screenshot::Testing::FakeScreenshotService;

class ShareHelperTest : public UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        strings_->Add("en", "Share", "Look", "Look at my plant!");
        strings_->Add("en", "Share", "Grown", "It has grown.");
        strings_->Add("en", "Share", "Header", "My plant");
        strings_->Add("en", "Share", "Join", "Join me in the garden:");
        strings_->Add("en", "Share", "Link", "https://tessary.example/invite");
        RegisterScene("Share", [this](Engine::Scene&, const UI::SceneCanvases& canvases) {
            root_ = canvases.sceneRoot;
        });
        // Button hangs its objects under root_, which only the callback above sets, so the scene
        // has to be loaded before a test makes a button.
        Load("Share");
        Frame();
    }
    void ComposeProject(Engine::ProjectContext& context) override {
        // The container hands out the fixture's own instances, so what a component does to a
        // service can be read back from the members below.
        context.PlainInstallers.push_back(
            std::make_shared<Screenshot::Testing::FunctionInstaller>([this](Platform::DI::Container& c) {
                c.Bind<Screenshot::IScreenshotService>().FromInstance(screenshots_);
                c.Bind<ExternalShare::IExternalShareService>().FromInstance(share_);
                c.Bind<Platform::Localization::StringTables>().FromInstance(strings_);
                c.Bind<Analytics::IService>().FromInstance(analytics_);
            }));
    }

    // Builds a child of the scene root with a rect, an image and a button, then adds T last and
    // returns it. button_ follows the latest call, so after a second Button call Tap presses the
    // second one.
    template <typename T>
    T& Button(const std::string& name) {
        Engine::GameObject& o = root_->GetGameObject().CreateChild(name);
        o.AddComponent<EUI::RectTransform>();
        o.AddComponent<EUI::Image>();
        button_ = &o.AddComponent<EUI::Button>();
        return o.AddComponent<T>();
    }
    void Tap() { button_->Press(); }
    // Makes a new image on each call, so a test that compares pointers has to keep the one it
    // delivered.
    std::shared_ptr<const Platform::Render::Image> Picture() {
        return std::make_shared<const Platform::Render::Image>(4, 4, Platform::Render::Rgba8{1, 2, 3, 255});
    }

    std::shared_ptr<FakeScreenshotService> screenshots_ = std::make_shared<FakeScreenshotService>();
    std::shared_ptr<FakeExternalShareService> share_ = std::make_shared<FakeExternalShareService>();
    std::shared_ptr<Platform::Localization::StringTables> strings_ =
        std::make_shared<Platform::Localization::StringTables>();
    std::shared_ptr<Analytics::RecordingService> analytics_ = std::make_shared<Analytics::RecordingService>();
    Engine::Ref<EUI::Canvas> root_;
    EUI::Button* button_ = nullptr;
};

// Repeated taps: those closer than 0.2 s of real time to the last accepted tap are ignored.
struct TapCase {
    const char* name;
    // Real seconds between the two taps, whatever the time scale is.
    double apart;
    float timeScale;
    // Requests expected after both taps: 1 when the second is dropped, 2 when it is accepted.
    size_t captures;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class TapTable : public ShareHelperTest, public testing::WithParamInterface<TapCase> {};

TEST_P(TapTable, StartsOneCapturePerAcceptedTap) {
    const auto& c = GetParam();
    Button<ScreenshotShareHelper>("Share");
    app_->SetTimeScale(c.timeScale);
    Tap();
    Advance(c.apart);
    Tap();
    EXPECT_EQ(screenshots_->requests.size(), c.captures);
}

// The paused case tells the two clocks apart. At scale 0, game time gains 0.3 * 0 = 0 s and would
// drop the second tap, while real time gains 0.3 s, more than the 0.2 s limit, so two captures are
// expected. The last argument turns the case name into the test name, so names must be unique and
// hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Share, TapTable,
                         testing::Values(TapCase{"ATenthOfASecondApart", 0.1, 1, 1},
                                         TapCase{"ThreeTenthsApart", 0.3, 1, 2},
                                         TapCase{"ThreeTenthsApartWhileTheGameIsPaused", 0.3, 0, 2},
                                         TapCase{"ATenthApartInSlowMotion", 0.1, 0.1f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every field is given a value other than the helper's default, and the two numbers of each vector
// differ, so swapped axes would fail as well.
TEST_F(ShareHelperTest, TheCaptureIsAskedForWithTheHelpersFields) {
    auto& helper = Button<ScreenshotShareHelper>("Share");
    Engine::GameObject& target = app_->CreateGameObject("Plant");
    helper.targetCapture = &target;
    helper.targetOffset = {5, 6};
    helper.targetSize = {600, 700};
    helper.outputSize = {1080, 1920};
    helper.transparentBackground = false;
    helper.layout = Screenshot::ShareLayout{"Snapshot", {}};
    helper.skin = "Gold";
    Tap();
    // Stops the test here on a wrong count, since the next line indexes the first request.
    ASSERT_EQ(screenshots_->requests.size(), 1u);
    const auto& data = screenshots_->requests[0].data;
    EXPECT_EQ(data.TargetCapture.Get(), &target);
    EXPECT_EQ(data.TargetCaptureOffset, (Platform::Core::Vector2{5, 6}));
    EXPECT_EQ(data.TargetCaptureSize, (Platform::Core::Vector2{600, 700}));
    EXPECT_EQ(data.OutputSize, (Platform::Core::Vector2{1080, 1920}));
    EXPECT_FALSE(data.TransparentBackground);
    EXPECT_EQ(data.Layout, "Snapshot");
    EXPECT_EQ(data.Skin, "Gold");
}

// The message is the entries joined with one blank, an unset entry giving "".
TEST_F(ShareHelperTest, TheArrivedPictureIsSharedWithTheLocalizedTexts) {
    auto& helper = Button<ScreenshotShareHelper>("Share");
    helper.shareHeader = {"Share", "Header"};
    helper.shareMessage = {{"Share", "Look"}, {}, {"Share", "Grown"}};
    Tap();
    auto picture = Picture();
    screenshots_->Deliver(0, picture);
    ASSERT_EQ(share_->shared.size(), 1u);
    // Two blanks in the middle: the unset second entry adds its separator and no text, then the
    // third adds its own separator before "It has grown."
    EXPECT_EQ(share_->shared[0].message, "Look at my plant!  It has grown.");
    EXPECT_EQ(share_->shared[0].subject, "My plant");
    // Compares the pointers: the very image that was delivered has to reach the share service, not
    // a copy of it.
    EXPECT_EQ(share_->shared[0].image, picture);

    helper.shareHeader = {};
    // Moves past the 0.2 s limit. Otherwise the second tap would be dropped, and Deliver(1) would
    // throw because there is no second request.
    Advance(0.3);
    Tap();
    screenshots_->Deliver(1, picture);
    ASSERT_EQ(share_->shared.size(), 2u);
    EXPECT_EQ(share_->shared[1].subject, "");
}

TEST_F(ShareHelperTest, AHelperDestroyedBeforeThePictureArrivesSharesNothing) {
    auto& helper = Button<ScreenshotShareHelper>("Share");
    Tap();
    helper.GetGameObject().Destroy();
    // The fake keeps its requests after delivering them, so the same callback can run twice: once
    // while the object is only marked for destruction, and once when it is gone. The helper
    // reference must not be used after the Frame between them.
    screenshots_->Deliver(0, Picture()); // still this frame: the destroy is pending
    Frame();
    screenshots_->Deliver(0, Picture()); // and after it
    EXPECT_TRUE(share_->shared.empty());
}

// A fixed text goes alone: no subject, no picture, no capture.
TEST_F(ShareHelperTest, ATextShareButtonSharesItsTextAlone) {
    auto& button = Button<ExternalShare::TextShareButton>("ShareText");
    button.shareText = "Grow kindness with me";
    Tap();
    ASSERT_EQ(share_->shared.size(), 1u);
    EXPECT_EQ(share_->shared[0].message, "Grow kindness with me");
    EXPECT_EQ(share_->shared[0].subject, "");
    EXPECT_EQ(share_->shared[0].image, nullptr);
    EXPECT_TRUE(screenshots_->requests.empty());
}

// The invitation: first entry, friend code and attribution link, each unset string logged.
struct InviteCase {
    const char* name;
    // Becomes shareMessage; only its first entry may show up in the expected text.
    std::vector<LocalizedString> message;
    LocalizedString link;
    std::string expected;
    // Number of console lines that must contain UnsetStringError.
    int errors;
};

void PrintTo(const InviteCase& c, std::ostream* os) {
    *os << c.name;
}

class InviteTable : public ShareHelperTest, public testing::WithParamInterface<InviteCase> {};

// Taps an invitation button, delivers the picture and checks the message, the subject, the single
// analytics event and the number of logged errors.
TEST_P(InviteTable, SharesTheFriendCodeWithTheLink) {
    const auto& c = GetParam();
    auto& helper = Button<ScreenshotShareFriendCodeHelper>("Invite");
    Engine::GameObject& codeObject = root_->GetGameObject().CreateChild("Code");
    codeObject.AddComponent<EUI::RectTransform>();
    auto& code = codeObject.AddComponent<EUI::Text>();
    code.SetText("ABCD-1234");
    helper.friendCode = &code;
    helper.shareHeader = {"Share", "Header"};
    helper.shareMessage = c.message;
    helper.attributionLink = c.link;
    Tap();
    // The texts are looked up when the picture arrives and not at the tap, so the recording only
    // needs to span Deliver.
    Platform::Core::Console::StartRecording();
    screenshots_->Deliver(0, Picture());
    auto lines = Platform::Core::Console::StopRecording();
    ASSERT_EQ(share_->shared.size(), 1u);
    EXPECT_EQ(share_->shared[0].message, c.expected);
    EXPECT_EQ(share_->shared[0].subject, "My plant");
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0].name, "SocialGeneratedInvite");
    int errors = 0;
    // The comparison adds 1 for a line that contains the error and 0 for another, so unrelated
    // console output does not disturb the count.
    for (const auto& line : lines)
        errors += line.text.find(ScreenshotShareFriendCodeHelper::UnsetStringError) != std::string::npos;
    EXPECT_EQ(errors, c.errors);
}

// The first case has a second entry, "Look", that must stay out of the message. The other two show
// that the blanks around the code are fixed: without a link the text ends in a blank, without
// entries it starts with one, and each logs one error.
INSTANTIATE_TEST_SUITE_P(
    Share, InviteTable,
    testing::Values(
        InviteCase{"EverythingSet",
                   {{"Share", "Join"}, {"Share", "Look"}},
                   {"Share", "Link"},
                   "Join me in the garden: ABCD-1234 https://tessary.example/invite",
                   0},
        InviteCase{"UnsetLink", {{"Share", "Join"}}, {}, "Join me in the garden: ABCD-1234 ", 1},
        InviteCase{
            "NoMessageEntries", {}, {"Share", "Link"}, " ABCD-1234 https://tessary.example/invite", 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Orvane::Tessary::ScreenshotService
