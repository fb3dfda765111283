#pragma once
// The reminder popup's fields and buttons, and the tutorial's prompt to turn the reminders on.
//   ReminderPopupField            base of the two number fields: when enabled while a reminder is
//                                 edited it shows that reminder's number, and every number it shows
//                                 (typed, stepped or filled) is written to the popup as shown; the
//                                 popup clamps at confirm
//   ReminderPopupHour / Minute    the hour and the minute
//   OpenReminderPopupOnButton     opens the live popup for its reminder
//   ConfirmReminderPopupOnButton  Confirm of the live popup
//   CloseReminderPopupOnButton    Cancel of the live popup
//   LoadReminderDialogue          the prompt: turning on switches both reminders on; declining shows
//                                 the information dialogue, whose first button runs the callback and
//                                 closes it. Both record "TutorialNotificationPrompt" and remove the
//                                 prompt.
// With no popup or manager alive, the buttons change nothing.

#include "game/Notification/ReminderData.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/ValidatedIntInputField.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <functional>
#include <memory>

class ReminderPopup;

namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class ReminderPopupField : public ValidatedIntInputField {
public:
    // The popup above the field unless set.
    Platform::Engine::Ref<ReminderPopup> popup;

    void UpdateText(int64_t number) override;

protected:
    void Awake() override;
    void OnEnable() override;
    virtual int NumberOf(const ReminderData& reminder) const = 0;
    virtual void WriteTo(ReminderPopup& popup, int number) const = 0;
};

class ReminderPopupHour final : public ReminderPopupField {
protected:
    int NumberOf(const ReminderData& reminder) const override { return reminder.Hour(); }
    void WriteTo(ReminderPopup& popup, int number) const override;
};

class ReminderPopupMinute final : public ReminderPopupField {
protected:
    int NumberOf(const ReminderData& reminder) const override { return reminder.Minute(); }
    void WriteTo(ReminderPopup& popup, int number) const override;
};

class OpenReminderPopupOnButton final : public OnButtonBase {
public:
    std::shared_ptr<ReminderData> reminderData;

protected:
    void OnPressed() override;
};

class ConfirmReminderPopupOnButton final : public OnButtonBase {
protected:
    void OnPressed() override;
};

class CloseReminderPopupOnButton final : public OnButtonBase {
protected:
    void OnPressed() override;
};

class LoadReminderDialogue final : public Platform::Engine::Component {
public:
    // An information dialogue: its first child is the background, its second the panel.
    Platform::Engine::Template informationDialogueTemplate;
    std::function<void()> PostReminderDialogueCallback;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void TurnOnNotificationsPressed();
    void DeclinePressed();

private:
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
};
