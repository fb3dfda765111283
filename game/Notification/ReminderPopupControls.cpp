#include "game/Notification/ReminderPopupControls.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Notification/NotificationManager.h"
#include "game/Notification/ReminderPopup.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"

using Orvane::Tessary::Notifications::NotificationManager;
using Platform::Engine::GameObject;

void ReminderPopupField::Awake() {
    ValidatedIntInputField::Awake();
    if (!popup)
        popup = GetGameObject().GetComponentInParent<ReminderPopup>(true);
}

void ReminderPopupField::OnEnable() {
    ValidatedIntInputField::OnEnable();
    if (auto* target = popup.Get(); target && target->Reminder())
        UpdateText(NumberOf(*target->Reminder()));
}

void ReminderPopupField::UpdateText(int64_t number) {
    ValidatedIntInputField::UpdateText(number);
    if (auto* target = popup.Get())
        WriteTo(*target, ClampNumber(number));
}

void ReminderPopupHour::WriteTo(ReminderPopup& target, int number) const {
    target.EditedHour = number;
}

void ReminderPopupMinute::WriteTo(ReminderPopup& target, int number) const {
    target.EditedMinute = number;
}

void OpenReminderPopupOnButton::OnPressed() {
    if (auto* popup = ReminderPopup::Instance.Get())
        popup->Show(reminderData);
}

void ConfirmReminderPopupOnButton::OnPressed() {
    if (auto* popup = ReminderPopup::Instance.Get())
        popup->Confirm();
}

void CloseReminderPopupOnButton::OnPressed() {
    if (auto* popup = ReminderPopup::Instance.Get())
        popup->Cancel();
}

void LoadReminderDialogue::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void LoadReminderDialogue::TurnOnNotificationsPressed() {
    if (auto* manager = NotificationManager::Instance.Get())
        manager->ActivateRemindersInTutorial();
    Orvane::Tessary::Notifications::LogTutorialNotificationPrompt(true);
    if (PostReminderDialogueCallback)
        PostReminderDialogueCallback();
    GetGameObject().Destroy();
}

void LoadReminderDialogue::DeclinePressed() {
    auto* parent = GetGameObject().GetTransform().Parent();
    if (factory_ && informationDialogueTemplate.IsValid() && parent) {
        GameObject& dialogue = factory_->Instantiate(informationDialogueTemplate, *parent);
        auto& transform = dialogue.GetTransform();
        if (auto* helper = AnimationHelper::instance.Get(); helper && transform.ChildCount() >= 2)
            helper->ObjectScaleAndGreyBackgroundFadeIn(transform.GetChild(1).GetGameObject(),
                                                       transform.GetChild(0).GetGameObject());
        if (auto* button = dialogue.GetComponentInChildren<Platform::Engine::UI::Button>(true)) {
            Platform::Engine::Ref<GameObject> created = &dialogue;
            auto callback = PostReminderDialogueCallback;
            // The button outlives neither the dialogue nor its handler: both go with the dialogue.
            button->OnClick
                .Add([created, callback]() mutable {
                    if (callback)
                        callback();
                    if (auto* object = created.Get())
                        object->Destroy();
                })
                .Detach();
        }
    }
    Orvane::Tessary::Notifications::LogTutorialNotificationPrompt(false);
    GetGameObject().Destroy();
}
