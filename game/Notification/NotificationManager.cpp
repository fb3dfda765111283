#include "game/Notification/NotificationManager.h"

#include "game/Analytics/IService.h"
#include "game/Analytics/UserProperties.h"
#include "game/Hub/IPlantCardRepository.h"
#include "game/Notification/AndroidNotifications.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Util/MetricsLog.h"
#include "platform/Engine/GameObject.h"

namespace Orvane::Tessary::Notifications {

Platform::Engine::Ref<NotificationManager> NotificationManager::Instance;

std::string ReminderSelection(bool morningOn, bool eveningOn) {
    if (morningOn && eveningOn)
        return "both";
    if (!morningOn && !eveningOn)
        return "none";
    return morningOn ? "reminder1" : "reminder2";
}

void NotificationManager::Awake() {
    if (Instance && Instance.Get() != this) {
        GetGameObject().Destroy();
        return;
    }
    Instance = this;
}

void NotificationManager::Start() {
    if (Instance.Get() == this)
        LoadReminders();
}

void NotificationManager::OnDestroy() {
    if (Instance.Get() == this)
        Instance.Reset();
}

void NotificationManager::LoadReminders() {
    if (!gameManager)
        return;
    for (auto* reminder : {morning.get(), evening.get()})
        if (reminder)
            Load(*reminder);
    ScheduleDailyReminders();
}

void NotificationManager::Load(ReminderData& reminder) {
    const ReminderSave& record = ReminderSlot(gameManager->GameState(), reminder.Index());
    reminder.SetIsActive(record.IsOn);
    if (record.ReminderTime.empty() || !reminder.TryParse(record.ReminderTime))
        SaveReminder(reminder);
}

void NotificationManager::ScheduleDailyReminders() {
    if (!notificationSystem)
        return;
    notificationSystem->UnscheduleAllReminders();
    bool anyOn = (morning && morning->IsActive()) || (evening && evening->IsActive());
    if (!anyOn)
        return;
    std::vector<std::shared_ptr<ReminderData>> both;
    for (const auto& r : {morning, evening})
        if (r)
            both.push_back(r);
    notificationSystem->SendReminders(both);
}

void NotificationManager::ScheduleReminder(const ReminderData& reminder) {
    if (reminder.IsActive() && notificationSystem)
        notificationSystem->SendReminder(reminder);
}

void NotificationManager::TurnReminderOff(ReminderData& reminder) {
    reminder.SetIsActive(false);
    SaveReminder(reminder);
    if (notificationSystem)
        notificationSystem->UnscheduleReminder(reminder);
    RecordReminderProperty();
}

void NotificationManager::SaveReminder(const ReminderData& reminder) {
    if (!gameManager)
        return;
    ReminderSave& record = ReminderSlot(gameManager->GameState(), reminder.Index());
    record.IsOn = reminder.IsActive();
    record.ReminderTime = reminder.GetUnpaddedTime();
    gameManager->SaveGameState();
}

void NotificationManager::ActivateRemindersInTutorial() {
    for (auto* reminder : {morning.get(), evening.get()}) {
        if (!reminder)
            continue;
        reminder->SetIsActive(true);
        SaveReminder(*reminder);
    }
    if (analytics)
        analytics->RecordUserProperty(
            Analytics::UserProperties::Notifications::NotificationReminder(true, "both"));
    ScheduleDailyReminders();
}

void NotificationManager::RecordReminderProperty() {
    if (!analytics || !gameManager)
        return;
    auto on = [&](const std::shared_ptr<ReminderData>& r) {
        return r && ReminderSlot(gameManager->GameState(), r->Index()).IsOn;
    };
    bool morningOn = on(morning);
    bool eveningOn = on(evening);
    analytics->RecordUserProperty(Analytics::UserProperties::Notifications::NotificationReminder(
        morningOn || eveningOn, ReminderSelection(morningOn, eveningOn)));
}

void LogReminderTimeChange(const ReminderData& reminder) {
    MetricsLog::Params params;
    params.Set("TimeSet", reminder.GetUnpaddedTime());
    params.Set("SlotIndex", reminder.Index());
    params.Set("MilitaryTime", reminder.GetMilitaryTime());
    MetricsLog::Event("ChangeReminderTime", std::move(params));
}

void LogTutorialNotificationPrompt(bool accepted) {
    MetricsLog::Params params;
    params.Set("AcceptNotifications", accepted);
    MetricsLog::Event("TutorialNotificationPrompt", std::move(params));
}

} // namespace Orvane::Tessary::Notifications
