#pragma once
// DeliverLetters: in letters-only mode every finished letter level is handed out at once, the moment
// it is pending: one letter per level, in the order the levels were finished, each into the writer's
// letters, then `screen` pushed once per letter. Plant levels stay pending.
//
// Collecting a level raises the pending notification again before the walk has finished, so the walk
// goes by position and reads the pending list afresh at every step: it holds nothing of the list
// across a collect, and the run started inside it delivers the next letter first.

#include "game/UI/Modal/IManager.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <memory>

namespace Orvane::Tessary::PlayerState {
class IProgression;
class IProvider;
} // namespace Orvane::Tessary::PlayerState

namespace Orvane::Tessary::Experiments::LinearProgression {

class LinearProgressionController;

class DeliverLetters final : public Platform::Engine::Component {
public:
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> screen;

    void InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression,
                            Platform::DI::Optional<LinearProgressionController> controller,
                            Platform::DI::Optional<PlayerState::IProvider> gameState,
                            Platform::DI::Optional<UI::Modal::IManager> modals);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Deliver();

    std::shared_ptr<PlayerState::IProgression> progression_;
    std::shared_ptr<LinearProgressionController> controller_;
    std::shared_ptr<PlayerState::IProvider> gameState_;
    std::shared_ptr<UI::Modal::IManager> modals_;
    Platform::Subscription pending_;
};

} // namespace Orvane::Tessary::Experiments::LinearProgression
