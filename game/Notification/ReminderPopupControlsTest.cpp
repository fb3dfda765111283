#include "game/Notification/ReminderPopupControls.h"

#include "game/Analytics/RecordingService.h"
#include "game/Hub/GameManager.h"
#include "game/Notification/AndroidNotifications.h"
#include "game/Notification/NotificationManager.h"
#include "game/Notification/ReminderPopup.h"
#include "game/Plants/PlantCardTestSupport.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/MessageDialogues.h"
#include "game/UI/UiSceneTestSupport.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Device/LocalNotifications.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <map>

using namespace Orvane::Tessary::Notifications;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Engine::GameObject;
using Platform::Engine::UI::Button;
using Platform::Engine::UI::InputField;
using Platform::Engine::UI::Toggle;

namespace {

// The popup with its two fields (hour 1..12, minute 0..59), AM and PM, confirm and cancel buttons; the
// evening switch and an "edit" button for the morning reminder beside it; the manager with both
// reminders off.
class ReminderControlsTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        MetricsLog::SetSink(metrics);
        MetricsLog::SetSessionCounter([]() -> std::optional<int32_t> { return 1; });
        clock.Set(DateTime(2024, 6, 3, 12, 0, 0, 0, DateTimeKind::Local));
        RegisterScene("Reminders", [this](Platform::Engine::Scene& scene, const auto&) { Build(scene); });
        Load("Reminders");
        Frame();
    }
    void TearDown() override {
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter(nullptr);
        UiSceneTest::TearDown();
    }

    template <typename Field>
    InputField& AddField(GameObject& container, const char* name, int min, int max) {
        GameObject& o = container.CreateChild(name);
        InputField& input = o.AddComponent<InputField>();
        auto& field = o.AddComponent<Field>();
        field.min = min;
        field.max = max;
        return input;
    }
    template <typename B>
    B& AddButton(GameObject& parent, const char* name) {
        GameObject& o = parent.CreateChild(name);
        buttons[name] = &o.AddComponent<Button>();
        return o.AddComponent<B>();
    }

    void Build(Platform::Engine::Scene& scene) {
        auto& m = scene.CreateGameObject("Notifications").AddComponent<NotificationManager>();
        m.morning = morning;
        m.evening = evening;
        m.gameManager = &host;
        m.analytics = analytics;
        m.notificationSystem = std::make_shared<AndroidNotifications>(host, device, clock);
        GameObject& popupObject = scene.CreateGameObject("Popup");
        GameObject& container = popupObject.CreateChild("Container");
        popup = &popupObject.AddComponent<ReminderPopup>();
        popup->container = &container;
        hour = &AddField<ReminderPopupHour>(container, "Hour", 1, 12);
        minute = &AddField<ReminderPopupMinute>(container, "Minute", 0, 59);
        for (auto period : {TimePeriod::AM, TimePeriod::PM}) {
            GameObject& choice = container.CreateChild(TimePeriodName(period));
            auto& periodToggle = choice.AddComponent<SetPeriodToggleToReminderPopup>();
            periodToggle.period = period;
            periodToggle.toggle = &choice.AddComponent<Toggle>();
            periodToggle.text = &choice.AddComponent<Platform::Engine::UI::Text>();
            periodToggle.popup = popup;
            periods.push_back(periodToggle.toggle.Get());
        }
        AddButton<ConfirmReminderPopupOnButton>(container, "Confirm");
        AddButton<CloseReminderPopupOnButton>(container, "Cancel");
        GameObject& controls = scene.CreateGameObject("Controls");
        AddButton<OpenReminderPopupOnButton>(controls, "EditMorning").reminderData = morning;
        GameObject& switchObject = controls.CreateChild("EveningSwitch");
        eveningSwitch = &switchObject.AddComponent<Toggle>();
        auto& onToggle = switchObject.AddComponent<OnReminderToggle>();
        onToggle.reminderData = evening;
        onToggle.toggle = eveningSwitch;
    }

    // Types into a field and ends the edit, as the player would.
    void Type(InputField& field, const std::string& text) {
        field.SetText(text);
        field.OnEndEdit.Invoke(field.GetText());
    }

    std::shared_ptr<ReminderData> morning = std::make_shared<ReminderData>(
        ReminderData::Definition{"MorningReminder", 0, "Morning", "m", 8, 0, TimePeriod::AM});
    std::shared_ptr<ReminderData> evening = std::make_shared<ReminderData>(
        ReminderData::Definition{"EveningReminder", 1, "Evening", "e", 8, 0, TimePeriod::PM});
    PlantCardTestSupport::Host host;
    std::shared_ptr<Orvane::Tessary::Analytics::RecordingService> analytics =
        std::make_shared<Orvane::Tessary::Analytics::RecordingService>();
    std::shared_ptr<RecordingMetricsSink> metrics = std::make_shared<RecordingMetricsSink>();
    Platform::Device::RecordingLocalNotifications device;
    Platform::Core::ManualClock clock;
    ReminderPopup* popup = nullptr;
    InputField* hour = nullptr;
    InputField* minute = nullptr;
    std::vector<Toggle*> periods; // AM, PM
    std::map<std::string, Button*> buttons;
    Toggle* eveningSwitch = nullptr;
};

TEST_F(ReminderControlsTest, FieldsShowTheEditedReminderWhenThePopupOpens) {
    ASSERT_TRUE(morning->TryParse("7:05 AM"));
    buttons["EditMorning"]->Press();
    EXPECT_EQ(popup->Reminder(), morning);
    EXPECT_EQ(hour->GetText(), "07");
    EXPECT_EQ(minute->GetText(), "05");
    Frame();
    EXPECT_TRUE(periods[0]->IsOn());
}

TEST_F(ReminderControlsTest, SwitchOnTypeNineThirtyPmAndConfirm) {
    eveningSwitch->SetIsOn(true);
    ASSERT_TRUE(popup->IsOpen());
    Frame();
    Type(*hour, "9");
    Type(*minute, "30");
    periods[1]->SetIsOn(true);
    EXPECT_EQ(hour->GetText(), "09");
    buttons["Confirm"]->Press();

    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(eveningSwitch->IsOn());
    const ReminderSave& slot = ReminderSlot(host.state, 1);
    EXPECT_TRUE(slot.IsOn);
    EXPECT_EQ(slot.ReminderTime, "9:30 PM");
    ASSERT_EQ(device.Live().size(), 1u);
    EXPECT_EQ(device.Live().begin()->second.notification.fireTime,
              DateTime(2024, 6, 3, 21, 30, 0, 0, DateTimeKind::Local));
    ASSERT_FALSE(analytics->userProperties.empty());
    EXPECT_EQ(
        std::get<std::string>(*analytics->userProperties.back().data.Find("NotificationReminderSelection")),
        "reminder2");
    ASSERT_EQ(metrics->events.size(), 1u);
    EXPECT_EQ(metrics->events[0].name, "ChangeReminderTime");
    EXPECT_EQ(std::get<std::string>(*metrics->events[0].params.Find("TimeSet")), "9:30 PM");
}

TEST_F(ReminderControlsTest, TypedMinuteAboveItsBoundShowsAndConfirmsAsTheBound) {
    buttons["EditMorning"]->Press();
    Type(*minute, "75");
    EXPECT_EQ(minute->GetText(), "59");
    EXPECT_EQ(popup->EditedMinute, 59);
    buttons["Confirm"]->Press();
    EXPECT_EQ(ReminderSlot(host.state, 0).ReminderTime, "8:59 AM");
}

TEST_F(ReminderControlsTest, CancelButtonPutsTheSwitchBackAndStoresNothing) {
    const auto stored = *host.state.Reminders;
    eveningSwitch->SetIsOn(true);
    Type(*hour, "3");
    buttons["Cancel"]->Press();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(eveningSwitch->IsOn());
    EXPECT_EQ(*host.state.Reminders, stored);
    EXPECT_EQ(evening->Hour(), 8) << "the reminder keeps its time";
    EXPECT_TRUE(device.Live().empty());
}

TEST_F(ReminderControlsTest, ButtonsWithoutALivePopupChangeNothing) {
    popup->GetGameObject().Destroy();
    Frame();
    ASSERT_FALSE(ReminderPopup::Instance);
    buttons["EditMorning"]->Press();
    eveningSwitch->SetIsOn(true);
    EXPECT_FALSE(eveningSwitch->IsOn()) << "with no popup the switch stays with the reminder";
    EXPECT_FALSE(ReminderSlot(host.state, 1).IsOn);
}

// The tutorial's prompt under a canvas, with the shipped information dialogue.
class ReminderPromptTest : public ReminderControlsTest {
protected:
    LoadReminderDialogue& Prompt() {
        GameObject* parent = &Object("Controls");
        GameObject& o = parent->CreateChild("ReminderPrompt");
        auto& factory =
            *app_->ProjectContainer()->Resolve<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
        auto& prompt = factory.AddComponent<LoadReminderDialogue>(o);
        prompt.informationDialogueTemplate =
            Orvane::Tessary::UI::ClassicTemplates::Shipped().InformationDialogue;
        prompt.PostReminderDialogueCallback = [this] { ++callbacks; };
        return prompt;
    }
    GameObject& Object(const std::string& name) {
        for (auto* o : app_->Scenes().ActiveScene()->RootObjects())
            if (o->Name() == name)
                return *o;
        throw std::logic_error("no " + name);
    }
    bool Accepted(size_t i) const {
        return std::get<bool>(*metrics->events.at(i).params.Find("AcceptNotifications"));
    }
    int callbacks = 0;
};

TEST_F(ReminderPromptTest, TurningOnSwitchesBothOnAndRunsTheCallback) {
    auto& prompt = Prompt();
    Platform::Engine::Ref<GameObject> promptObject = &prompt.GetGameObject();
    prompt.TurnOnNotificationsPressed();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(morning->IsActive());
    EXPECT_TRUE(evening->IsActive());
    EXPECT_TRUE(eveningSwitch->IsOn()) << "the switch follows without opening the popup";
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(device.Live().size(), 2u);
    ASSERT_EQ(metrics->events.size(), 1u);
    EXPECT_EQ(metrics->events[0].name, "TutorialNotificationPrompt");
    EXPECT_TRUE(Accepted(0));
    Frame();
    EXPECT_FALSE(promptObject);
}

TEST_F(ReminderPromptTest, DecliningRunsTheCallbackOnlyAfterTheDialoguesButton) {
    auto& prompt = Prompt();
    prompt.DeclinePressed();
    Frame();
    auto dialogues = Object("Controls").GetComponentsInChildren<LoadInformationDialoguePopUp>();
    ASSERT_EQ(dialogues.size(), 1u);
    Platform::Engine::Ref<GameObject> dialogue = &dialogues[0]->GetGameObject();
    EXPECT_EQ(callbacks, 0);
    ASSERT_EQ(metrics->events.size(), 1u);
    EXPECT_FALSE(Accepted(0));
    EXPECT_FALSE(evening->IsActive());
    dialogue->GetComponentInChildren<Button>()->Press();
    EXPECT_EQ(callbacks, 1);
    Frame();
    EXPECT_FALSE(dialogue);
    EXPECT_TRUE(Object("Controls").GetComponentsInChildren<LoadReminderDialogue>().empty());
}

} // namespace
