#include "game/UI/MessageDialogues.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/SaveSystem/UpSyncError.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/ClassicDialogues.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/ClassicTestSupport.h"
#include "game/UI/IRoomSceneUIManager.h"
#include "game/UI/UiSceneTestSupport.h"
#include "game/Util/MetricsLog.h"
#include "game/ValueObjects/ValueObject.h"
#include "platform/DI/Container.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Orvane::Tessary;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Template;
namespace EngineUI = Platform::Engine::UI;

using UI::Testing::FindNamed;

class LastErrorOnly final : public SaveSystem::ISaveSystem {
public:
    std::shared_ptr<SaveSystem::UpSyncError> error;
    LoadState LocalLoadState() const override { return LoadState::Ready; }
    void OnLocalLoadReadyOrNow(std::function<void()>) override {}
    void OnLocalLoadFailedOrNow(std::function<void()>) override {}
    SaveState LocalSaveState() const override { return SaveState::Idle; }
    Platform::Event<SaveState>& OnLocalSaveStateChanged() override { return saveState_; }
    Platform::Async::Task<LoadState> Bootstrap() override { co_return LoadState::Ready; }
    void SaveASAP() override {}
    std::shared_ptr<SaveSystem::UpSyncError> LastUpSyncError() const override { return error; }
    Platform::Event<>& OnUpSyncComplete() override { return upSync_; }
    void RequestUpSync() override {}
    void RecordUpSyncError(std::shared_ptr<SaveSystem::UpSyncError>) override {}
    Platform::Async::Task<Result<>>
    DownSyncAndOverwriteLocalData(const Orvane::Tessary::SaveSystem::DownSyncOptions& = {}) override {
        co_return Result<>::Success();
    }
    Platform::Async::Task<Result<RemoteComparisonDetails>> GetSyncRemoteComparisonDetails() override {
        co_return Result<RemoteComparisonDetails>::Success({});
    }

private:
    Platform::Event<SaveState> saveState_;
    Platform::Event<> upSync_;
};

class CountingRoomScene final : public IRoomSceneUIManager {
public:
    int closed = 0;
    void CloseAllPopUps() override { ++closed; }
    void DisplayPegStatus() override {}
    void DisplayFirstSnapDialogue() override {}
    void SwitchToSettingsScene() override {}
    void DisplayNotNowInformationDialogue() override {}
};

class RecordingSink final : public MetricsLog::ISink {
public:
    std::vector<std::pair<std::string, MetricsLog::Params>> events;
    void LogEvent(const std::string& name, const MetricsLog::Params& values) override {
        events.emplace_back(name, values);
    }
    void SetUserProperty(const std::string&, int32_t) override {}
    void LogRevenue(const std::string&, int32_t, double) override {}
    void LogAppsFlyerEvent(const std::string&, const MetricsLog::TextParams&) override {}
};

class MessageDialogue : public UI::Testing::UiSceneTest {
protected:
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        struct Bindings final : Platform::DI::Installer {
            MessageDialogue& t;
            explicit Bindings(MessageDialogue& test) : t(test) {}
            void InstallBindings(Platform::DI::Container& c) override {
                auto strings = std::make_shared<Platform::Localization::StringTables>(
                    Platform::Localization::StringTables::Load(std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                               "strings"));
                strings->SetLocale("en");
                c.Bind<Platform::Localization::StringTables>().FromInstance(strings);
                c.Bind<SaveSystem::ISaveSystem>().FromInstance(t.saveSystem);
                c.Bind<Platform::Device::IUrlOpener>().FromInstance(t.urlOpener);
                if (t.inRoomScene)
                    c.Bind<IRoomSceneUIManager>().FromInstance(t.roomScene);
            }
        };
        context.PlainInstallers.push_back(std::make_shared<Bindings>(*this));
    }
    void SetUp() override {
        UiSceneTest::SetUp();
        RegisterScene("Room");
        Load("Room");
    }
    void TearDown() override {
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter({});
        UiSceneTest::TearDown();
    }
    template <typename T>
    T& Make(const Template& original) {
        auto canvas = CanvasManager()->TryGetCanvas(UI::CanvasType::SceneRoot);
        return canvas->SceneObjectFactory->Instantiate<T>(original,
                                                          canvas->Canvas->GetGameObject().GetTransform());
    }
    static std::string TextOf(GameObject& root, const std::string& name) {
        GameObject* o = FindNamed(root, name);
        auto* text = o ? o->GetComponent<EngineUI::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    const UI::ClassicTemplates& Templates() { return UI::ClassicTemplates::Shipped(); }

    std::shared_ptr<LastErrorOnly> saveSystem = std::make_shared<LastErrorOnly>();
    std::shared_ptr<Platform::Device::RecordingUrlOpener> urlOpener =
        std::make_shared<Platform::Device::RecordingUrlOpener>();
    std::shared_ptr<CountingRoomScene> roomScene = std::make_shared<CountingRoomScene>();
    bool inRoomScene = false;
};

// The error dialogue's texts, word for word; the detail line is the code and the message.
struct ErrorRow {
    const char* name;
    std::function<void(LoadErrorDialogue&)> display;
    const char* title;
    const char* description;
    const char* detail;
};

void PrintTo(const ErrorRow& row, std::ostream* os) {
    *os << row.name;
}

const ErrorRow errorRows[] = {
    {"Detailed", [](LoadErrorDialogue& d) { d.DisplayDetailedError(1001, "Timeout"); },
     "Something went wrong", "Please try again in a moment.", "1001\nTimeout"},
    {"General", [](LoadErrorDialogue& d) { d.DisplayGeneralError("Title", "Text", 7, "Boom"); }, "Title",
     "Text", "7\nBoom"},
    {"Link", [](LoadErrorDialogue& d) { d.DisplayLinkError(2, "No provider"); },
     "Error: Couldn't link account",
     "We ran into an issue while linking your account. If this keeps happening, please take a screenshot of "
     "the "
     "<b>full error message</b> and <b>Contact Support</b> so we can help!",
     "2\nNo provider"},
    {"Restore", [](LoadErrorDialogue& d) { d.DisplayRestoreError(1, "Disk full"); },
     "Error: Restoring backup",
     "We ran into an issue while restoring the backup. If this keeps happening, please take a screenshot of "
     "the "
     "<b>full error message</b> and <b>Contact Support</b> so we can help!",
     "1\nDisk full"},
    {"BackendUnavailable", [](LoadErrorDialogue& d) { d.DisplayPlayFabErrorTexts(1123); },
     "Error: Internet connection",
     "There was an issue connecting to our server to backup your save files. Please check your internet "
     "connection and we\u2019ll try again soon.",
     ""},
    {"BackendOther", [](LoadErrorDialogue& d) { d.DisplayPlayFabErrorTexts(1001); }, "Something went wrong",
     "Please try again in a moment.", "Last backup failed"},
    {"NoInternet", [](LoadErrorDialogue& d) { d.DisplayErrorTexts(ErrorType::InternetNotAvailable); },
     "Error: Internet connection",
     "We can\u2019t connect to the internet right now. Check your connection and try again.", ""},
    {"OtherKind", [](LoadErrorDialogue& d) { d.DisplayErrorTexts(ErrorType::AccountNotFound); },
     "Something went wrong", "Please try again in a moment.", ""},
};

class ErrorDialogueTexts : public MessageDialogue, public ::testing::WithParamInterface<ErrorRow> {};

TEST_P(ErrorDialogueTexts, AreShownWordForWord) {
    const ErrorRow& row = GetParam();
    saveSystem->error = std::make_shared<SaveSystem::UpSyncError>();
    saveSystem->error->ErrorMessage = "Last backup failed";
    auto& dialogue = Make<LoadErrorDialogue>(Templates().DetailedErrorDialogue);
    Frame();
    row.display(dialogue);
    GameObject& root = dialogue.GetGameObject();
    EXPECT_EQ(TextOf(root, "TitleText"), row.title);
    EXPECT_EQ(TextOf(root, "DescriptionText"), row.description);
    EXPECT_EQ(TextOf(root, "ErrorMessage"), row.detail);
    EXPECT_TRUE(dialogue.DescriptionText->RichText()) << "the authored <b> marks show bold";
}

INSTANTIATE_TEST_SUITE_P(Rows, ErrorDialogueTexts, ::testing::ValuesIn(errorRows),
                         [](const ::testing::TestParamInfo<ErrorRow>& info) {
                             return std::string(info.param.name);
                         });

// Backend and exception texts are outside text: shown as written, never as markup.
TEST_F(MessageDialogue, TheDetailLineIsPlainText) {
    auto& dialogue = Make<LoadErrorDialogue>(Templates().DetailedErrorDialogue);
    dialogue.DisplayDetailedError(500, "<color=red><b>bad</b></color> {0}");
    EXPECT_FALSE(dialogue.ErrorMessage->RichText());
    EXPECT_EQ(dialogue.ErrorMessage->GetText(), "500\n<color=red><b>bad</b></color> {0}");
}

TEST_F(MessageDialogue, ADialogueWithoutADetailLineIgnoresTheDetail) {
    auto& dialogue = Make<LoadErrorDialogue>(Templates().ErrorDialogue);
    dialogue.DisplayRestoreError(1, "Disk full");
    EXPECT_EQ(TextOf(dialogue.GetGameObject(), "TitleText"), "Error: Restoring backup");
    EXPECT_EQ(FindNamed(dialogue.GetGameObject(), "ErrorMessage"), nullptr);
    Ref<GameObject> root = &dialogue.GetGameObject();
    dialogue.OKButtonPressed();
    Frame();
    EXPECT_FALSE(root);
}

TEST_F(MessageDialogue, InformationRunsItsFinishCallbackAndGoes) {
    auto& dialogue = Make<LoadInformationDialoguePopUp>(Templates().InformationDialogue);
    EXPECT_FALSE(dialogue.PopupImage->GetGameObject().ActiveSelf()) << "hidden until an image is set";
    int finished = 0;
    dialogue.SetFinishCallback([&] { ++finished; });
    dialogue.DisplayDescriptionText("Restored!");
    EXPECT_EQ(TextOf(dialogue.GetGameObject(), "DescriptionText"), "Restored!");
    dialogue.DisplayImage(Platform::Render::Sprite::FromKey("Popups/Sun"));
    EXPECT_TRUE(dialogue.PopupImage->GetGameObject().ActiveSelf());
    Ref<GameObject> root = &dialogue.GetGameObject();
    dialogue.CloseButtonPressed();
    EXPECT_EQ(finished, 1);
    Frame();
    EXPECT_FALSE(root);
}

// In the room scene without a callback, closing hands over to the room's controller.
class MessageDialogueInRoom : public MessageDialogue {
protected:
    MessageDialogueInRoom() { inRoomScene = true; }
};

TEST_F(MessageDialogueInRoom, InformationWithoutACallbackClosesTheRoomsPopups) {
    auto& dialogue = Make<LoadInformationDialoguePopUp>(Templates().InformationDialogue);
    Ref<GameObject> root = &dialogue.GetGameObject();
    dialogue.CloseButtonPressed();
    Frame();
    EXPECT_EQ(roomScene->closed, 1);
    EXPECT_TRUE(root) << "the room's controller removes it";
}

TEST_F(MessageDialogue, TheAnnouncementsCloseButtonRecordsOneEventAndGoes) {
    auto sink = std::make_shared<RecordingSink>();
    MetricsLog::SetSink(sink);
    MetricsLog::SetSessionCounter([] { return std::optional<int32_t>(3); });
    auto& announcement = Make<LoadAnnouncement>(Templates().Announcement);
    auto version = std::make_shared<ValueObjects::StringObject>();
    version->SetTo("1.4.2");
    announcement.currentVersionNumber = version;
    Ref<GameObject> root = &announcement.GetGameObject();
    announcement.CloseButtonPressed();
    Frame();
    EXPECT_FALSE(root);
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].first, "AnnouncementButtonPressed");
    const auto& values = sink->events[0].second;
    ASSERT_NE(values.Find("Campaign"), nullptr);
    EXPECT_EQ(std::get<std::string>(*values.Find("Campaign")), "Version1.4.2Announcement");
    EXPECT_EQ(std::get<std::string>(*values.Find("Source")), "Announcement");
}

// The action button records the same event, then fades out to the virality feature over a panel
// copied under the announcement's parent.
TEST_F(MessageDialogue, TheAnnouncementsActionButtonFadesOutToItsScene) {
    RegisterScene(LoadAnnouncement::ActionScene);
    auto sink = std::make_shared<RecordingSink>();
    MetricsLog::SetSink(sink);
    MetricsLog::SetSessionCounter([] { return std::optional<int32_t>(3); });
    auto& helper = app_->CreateGameObject("AnimationHelper").AddComponent<AnimationHelper>();
    auto& announcement = Make<LoadAnnouncement>(Templates().Announcement);
    announcement.ActionButtonPressed();
    ASSERT_TRUE(helper.BlackPanelObject);
    EXPECT_EQ(helper.BlackPanelObject->Parent(), announcement.GetGameObject().Parent());
    EXPECT_EQ(sink->events.size(), 1u);
    Advance(0.6);
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), LoadAnnouncement::ActionScene);
}

TEST_F(MessageDialogue, ThePlayerRequestFormOpensThroughTheUrlOpenerOnly) {
    auto& dialogue = Make<LoadPlayerRequestDialogue>(Templates().PlayerRequestDialogue);
    ASSERT_TRUE(dialogue.formUrl.starts_with("https://")) << "the shipped setting";
    dialogue.GotoFormButtonPressed();
    EXPECT_EQ(urlOpener->Opened(), std::vector<std::string>{dialogue.formUrl});
    dialogue.formUrl = "javascript:alert(1)";
    dialogue.GotoFormButtonPressed();
    EXPECT_EQ(urlOpener->Opened().size(), 1u) << "only http and https addresses open";
    Ref<GameObject> root = &dialogue.GetGameObject();
    dialogue.CloseButtonPressed();
    Frame();
    EXPECT_FALSE(root);
}

// The save system's callers: the restore error and the information dialogue appear over the scene.
TEST_F(MessageDialogue, ClassicDialoguesShowTheRealDialogues) {
    auto dialogues = app_->ProjectContainer()->Resolve<UI::IClassicDialogues>();
    dialogues->DisplayRestoreError(3, "Corrupt <b>file</b>");
    auto canvas = CanvasManager()->TryGetCanvas(UI::CanvasType::ModalStack);
    GameObject* error = FindNamed(canvas->Canvas->GetGameObject(), "DetailedErrorDialogue");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(TextOf(*error, "TitleText"), "Error: Restoring backup");
    EXPECT_EQ(TextOf(*error, "ErrorMessage"), "3\nCorrupt <b>file</b>");

    int finished = 0;
    dialogues->DisplayInformation("Restored", [&] { ++finished; });
    GameObject* info = FindNamed(canvas->Canvas->GetGameObject(), "InformationDialogue");
    ASSERT_NE(info, nullptr);
    info->GetComponent<LoadInformationDialoguePopUp>()->CloseButtonPressed();
    EXPECT_EQ(finished, 1);
}

} // namespace
