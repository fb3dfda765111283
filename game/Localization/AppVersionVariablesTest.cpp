/*
 * Checks three small components on a running application: the version line, the constant localized
 * label and the platform-dependent image. The shared fixture binds one set of string tables into
 * the project container, and Make instantiates templates with that container so that the
 * components receive those tables. The two tables of cases set the platform before the object is
 * made, because the components read it while starting up. The results are then read from the
 * sibling text, image and rectangle components.
 */
#include "game/Localization/AppVersionVariables.h"
#include "game/Localization/ConstLocalizedText.h"
#include "game/Platforms/PlatformDependentImage.h"
#include "game/Screenshot/ShareTestSupport.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Image.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Orvane::Tessary::Localization {
namespace {

namespace Engine = Platform::Engine;
namespace EUI = Platform::Engine::UI;
using Engine::RuntimePlatform;

class SmallComponentsTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The quiet flag is static and outlives the fixture, so TearDown has to switch it back for
        // later tests.
        Platform::Core::Console::SetQuiet(true);
        strings_->Add("en", "Settings", "VersionLine", "{DeviceName} {VersionNumber} ({BuildNumber})");
        strings_->Add("en", "Greenhouse", "Title", "Greenhouse");
        strings_->Add("de", "Greenhouse", "Title", "Gewächshaus");
        // The builder must be set before EnsureProjectContext, which uses it to fill the
        // container; the same strings_ instance is bound so that a test can change the language
        // behind a living label.
        app_->SetProjectContextBuilder([this](Engine::ProjectContext& context) {
            context.PlainInstallers.push_back(
                std::make_shared<Screenshot::Testing::FunctionInstaller>([this](Platform::DI::Container& c) {
                    c.Bind<Platform::Localization::StringTables>().FromInstance(strings_);
                }));
        });
        app_->EnsureProjectContext();
    }
    Engine::GameObject& Make(Engine::Template t) {
        return app_->Instantiate(t, nullptr, false, app_->ProjectContainer().get());
    }
    void TearDown() override {
        Platform::Core::Console::SetQuiet(false);
        SceneTest::TearDown();
    }
    // Counts the recorded lines that contain ErrorText anywhere, so other log output does not
    // disturb the expected number; each comparison adds 0 or 1.
    int Errors(const std::vector<Platform::Core::ConsoleLine>& lines) const {
        int n = 0;
        for (const auto& line : lines)
            n += line.text.find(VariableSetters::AppVersionVariables::ErrorText) != std::string::npos;
        return n;
    }

    std::shared_ptr<Platform::Localization::StringTables> strings_ =
        std::make_shared<Platform::Localization::StringTables>();
};

// One row: the application's settings, then the exact text expected on the label and the number of
// ErrorText lines expected in the log.
struct VersionCase {
    const char* name;
    RuntimePlatform platform;
    bool release;
    const char* version;
    int build;
    const char* line;
    int errors;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionLineTable : public SmallComponentsTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(VersionLineTable, FillsTheVersionLine) {
    const auto& c = GetParam();
    app_->SetPlatform(c.platform);
    app_->SetReleaseBuild(c.release);
    app_->SetVersion(c.version);
    app_->SetBuildNumber(c.build);
    // Recording starts before the object exists and stops after the ticks, so an error logged from
    // Start falls inside it.
    Platform::Core::Console::StartRecording();
    Engine::GameObject& o = Make(Engine::Template("VersionText", [](Engine::GameObject& root) {
        root.AddComponent<EUI::RectTransform>();
        root.AddComponent<EUI::Text>();
        root.AddComponent<EUI::LocalizedText>().SetReference("Settings", "VersionLine");
        root.AddComponent<VariableSetters::AppVersionVariables>();
    }));
    auto& localized = *o.GetComponent<EUI::LocalizedText>();
    // The variables are filled in Start, so frames are run before the text is read.
    app_->Tick(0.02);
    app_->Tick(0.02);
    auto lines = Platform::Core::Console::StopRecording();
    EXPECT_EQ(o.GetComponent<EUI::Text>()->GetText(), c.line);
    const auto* build = localized.StringReference().FindVariable("BuildNumber");
    // Fatal on purpose: the next check dereferences the pointer.
    ASSERT_TRUE(build);
    // The shown text would look the same if the number were stored as a string, so the type is
    // checked separately.
    EXPECT_TRUE(std::holds_alternative<int>(*build)) << "an integer variable";
    EXPECT_EQ(Errors(lines), c.errors);
}

// The build number -1 counts as an error on the phone but not on the development desktop, while
// the release desktop logs despite its valid build 12, because its device is "Unknown". The last
// argument turns each row's name into the test's name, so names must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Localization, VersionLineTable,
                         testing::Values(VersionCase{"AndroidWithItsBuild", RuntimePlatform::Android, true,
                                                     "1.4.2", 57, "Android 1.4.2 (57)", 0},
                                         VersionCase{"PhoneWithoutABuildNumber", RuntimePlatform::IOS, true,
                                                     "1.4.2", -1, "iOS 1.4.2 (-1)", 1},
                                         VersionCase{"DevelopmentDesktop", RuntimePlatform::Desktop, false,
                                                     "0.1.0", -1, "Editor 0.1.0 (-1)", 0},
                                         VersionCase{"PlayersDesktop", RuntimePlatform::Desktop, true,
                                                     "0.1.0", 12, "Unknown 0.1.0 (12)", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// No tick is needed here: the label sets its text in Awake, during instantiation. textField is
// left empty, which also covers the fallback to the Text on the same object. After SetLocale the
// new text is expected at once, so the change must reach the label synchronously.
TEST_F(SmallComponentsTest, AConstantTextShowsItsStringAndFollowsTheLanguage) {
    Engine::Template t("Label", [](Engine::GameObject& root) {
        root.AddComponent<EUI::RectTransform>();
        root.AddComponent<EUI::Text>();
        auto& c = root.AddComponent<ConstLocalizedText>();
        c.text = {"Greenhouse", "Title"};
    });
    Engine::GameObject& made = Make(t);
    EXPECT_EQ(made.GetComponent<EUI::Text>()->GetText(), "Greenhouse");
    strings_->SetLocale("de");
    EXPECT_EQ(made.GetComponent<EUI::Text>()->GetText(), "Gewächshaus");
}

// One row: the platform, whether an Android sprite is assigned, and whether the authored image is
// expected to give way to it.
struct ImageCase {
    const char* name;
    RuntimePlatform platform;
    bool withAndroidSprite;
    bool replaced;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

class PlatformImageTable : public SmallComponentsTest, public testing::WithParamInterface<ImageCase> {};

// The sizes differ so that the result shows where it came from: the rectangle starts at 10 by 10,
// the authored sprite is 20 by 20 and the replacement is 64 by 32. A replaced image must take 64
// by 32, and an untouched one must keep 10 by 10.
TEST_P(PlatformImageTable, TakesTheAndroidSpriteOnlyOnAndroid) {
    const auto& c = GetParam();
    app_->SetPlatform(c.platform);
    auto pixels = std::make_shared<const Platform::Render::Image>(64, 32);
    Engine::Template t("Badge", [&](Engine::GameObject& root) {
        root.AddComponent<EUI::RectTransform>().SetSizeDelta({10, 10});
        auto& image = root.AddComponent<EUI::Image>();
        image.SetSprite("Sprites/Badges/Authored", {20, 20});
        auto& p = root.AddComponent<Platforms::PlatformDependentImage>();
        p.imageComponent = &image;
        p.iosSprite = Platform::Render::Sprite::FromImage(pixels);
        if (c.withAndroidSprite)
            p.androidSprite = Platform::Render::Sprite::FromImage(pixels);
    });
    Engine::GameObject& made = Make(t);
    auto& image = *made.GetComponent<EUI::Image>();
    auto size = made.GetComponent<EUI::RectTransform>()->SizeDelta();
    if (c.replaced) {
        // Compares the pointers, not the contents, so it proves that this very image was assigned.
        EXPECT_EQ(image.SpritePixels(), pixels);
        EXPECT_EQ(size, (Platform::Core::Vector2{64, 32})) << "the sprite's native size";
    } else {
        EXPECT_EQ(image.spriteKey, "Sprites/Badges/Authored");
        // The authored sprite is known only by its key here, so null pixels show that no
        // image-backed sprite was put in.
        EXPECT_EQ(image.SpritePixels(), nullptr);
        EXPECT_EQ(size, (Platform::Core::Vector2{10, 10}));
    }
}

// Only Android with a sprite replaces the image; Android without one falls back to the authored
// image.
INSTANTIATE_TEST_SUITE_P(
    Localization, PlatformImageTable,
    testing::Values(ImageCase{"AndroidWithASprite", RuntimePlatform::Android, true, true},
                    ImageCase{"AndroidWithoutASprite", RuntimePlatform::Android, false, false},
                    ImageCase{"IPhoneKeepsTheAuthoredImage", RuntimePlatform::IOS, true, false},
                    ImageCase{"DesktopKeepsTheAuthoredImage", RuntimePlatform::Desktop, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Orvane::Tessary::Localization
