#include "game/Notification/AndroidNotifications.h"

#include "game/Hub/IPlantCardRepository.h"
#include "game/Notification/ReminderData.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Core/Console.h"
#include "platform/Device/LocalNotifications.h"

namespace Orvane::Tessary::Notifications {

ReminderSave& ReminderSlot(GameStateNew& state, int index) {
    if (!state.Reminders)
        state.Reminders.emplace();
    if (static_cast<int>(state.Reminders->size()) <= index)
        state.Reminders->resize(static_cast<size_t>(index) + 1);
    return (*state.Reminders)[static_cast<size_t>(index)];
}

void AndroidNotifications::SendReminders(const std::vector<std::shared_ptr<ReminderData>>& reminders) {
    for (const auto& reminder : reminders)
        if (reminder)
            SendReminder(*reminder);
}

void AndroidNotifications::SendReminder(const ReminderData& reminder) {
    if (!reminder.IsActive())
        return;
    device_.RegisterChannel(
        {ReminderChannelId, ReminderChannelName, ReminderChannelDescription, ReminderChannelImportance});
    Platform::Device::LocalNotification notification{reminder.Title(), reminder.BodyText(), SmallIcon,
                                                     reminder.GetNextDate(clock_),
                                                     Platform::Core::TimeSpan::FromHours(24)};
    int32_t stored = ReminderSlot(gameManager_.GameState(), reminder.Index()).AndroidNotificationID;
    int32_t id = stored;
    if (stored <= 0) {
        id = device_.Schedule(notification, ReminderChannelId);
    } else {
        device_.Cancel(stored);
        device_.ScheduleWithId(notification, ReminderChannelId, stored);
    }
    ReminderSlot(gameManager_.GameState(), reminder.Index()).AndroidNotificationID = id;
    gameManager_.SaveGameState();
}

void AndroidNotifications::UnscheduleReminder(const ReminderData& reminder) {
    int32_t stored = ReminderSlot(gameManager_.GameState(), reminder.Index()).AndroidNotificationID;
    if (stored == 0)
        Platform::Core::Console::Error("Cannot unschedule " + reminder.Name() +
                                       " because the Android id is invalid.");
    device_.Cancel(stored);
}

void AndroidNotifications::UnscheduleAllReminders() {
    device_.CancelAll();
}

} // namespace Orvane::Tessary::Notifications
