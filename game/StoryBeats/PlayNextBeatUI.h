#pragma once
// StoryBeats::PlayNextBeatUI: the story button. While enabled, its button is interactable while beats
// remain; the button's object shows only when the player is entitled to the storyline (decided when
// enabled); with no beat left, a play shows the no-more-story screen. The click is wired in the scene.
// PlayNextBeatAction: an action that plays the storyline's next beat.

#include "game/Actions/IActionHandler.h"
#include "game/StoryBeats/IManager.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
}
} // namespace Platform::Engine

namespace Orvane::Tessary::StoryBeats {

class PlayNextBeatUI final : public Platform::Engine::Component {
public:
    StorylineReference storyline;
    Platform::Engine::Ref<Platform::Engine::UI::Button> playButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> playButtonObject;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::DisplayableScreenRoot> noMoreStoryModal;

    void InjectDependencies(std::shared_ptr<IManager> manager, std::shared_ptr<UI::Modal::IManager> modals);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<IManager> manager_;
    std::weak_ptr<UI::Modal::IManager> modals_;
    Platform::SubscriptionBag subscriptions_;
};

class PlayNextBeatAction final : public Platform::Engine::Component, public Actions::IActionHandler<> {
public:
    StorylineReference storyline;

    void InjectDependencies(std::shared_ptr<IManager> manager);
    void OnAction() override;

private:
    std::shared_ptr<IManager> manager_;
};

} // namespace Orvane::Tessary::StoryBeats
