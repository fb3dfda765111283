/*
 * Ties a story button to one storyline. OnEnable reads the manager's state and subscribes to its
 * events, so the button starts out right and follows later changes; events for other storylines
 * are ignored by name. OnDisable ends the subscriptions, and PlayNextBeatAction passes its action
 * on to the manager.
 */
#include "game/StoryBeats/PlayNextBeatUI.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"

namespace Orvane::Tessary::StoryBeats {

void PlayNextBeatUI::InjectDependencies(std::shared_ptr<IManager> manager,
                                        std::shared_ptr<UI::Modal::IManager> modals) {
    manager_ = std::move(manager);
    // Kept as a weak pointer, so this component does not keep the modal manager alive; it is
    // locked at the moment a modal is pushed.
    modals_ = modals;
}

void PlayNextBeatUI::OnEnable() {
    if (!manager_)
        return;
    if (auto* button = playButton.Get())
        button->SetInteractable(manager_->BeatsRemainingFor(storyline));
    // The handlers hold this reference instead of a raw this and return when it yields null.
    Platform::Engine::Ref<PlayNextBeatUI> self = this;
    subscriptions_ += manager_->OnBeatsRemainingChanged([self](const StorylineReference& s, bool remaining) {
        auto* ui = self.Get();
        if (!ui || s.internalName != ui->storyline.internalName)
            return;
        if (auto* button = ui->playButton.Get())
            button->SetInteractable(remaining);
    });
    subscriptions_ += manager_->OnNoMoreBeatsLeft([self](const StorylineReference& s) {
        auto* ui = self.Get();
        if (!ui || s.internalName != ui->storyline.internalName || !ui->noMoreStoryModal.IsValid())
            return;
        if (auto modals = ui->modals_.lock())
            modals->PushModal(ui->noMoreStoryModal);
    });
    if (auto* object = playButtonObject.Get())
        object->SetActive(manager_->UserEntitledTo(storyline));
    subscriptions_ += manager_->OnUserEntitlementsChanged([self](const StorylineReference& s, bool entitled) {
        auto* ui = self.Get();
        if (!ui || s.internalName != ui->storyline.internalName)
            return;
        if (auto* object = ui->playButtonObject.Get())
            object->SetActive(entitled);
    });
}

void PlayNextBeatUI::OnDisable() {
    // OnEnable subscribes anew each time, so without this a second enabling would leave two sets
    // of handlers.
    subscriptions_.Clear();
}

void PlayNextBeatAction::InjectDependencies(std::shared_ptr<IManager> manager) {
    manager_ = std::move(manager);
}

void PlayNextBeatAction::OnAction() {
    if (manager_)
        manager_->PlayNextBeatFor(storyline);
}

} // namespace Orvane::Tessary::StoryBeats
