#pragma once
// StartingWateringButton: the button of the start-watering panel after pouring. After the first-time
// tutorial it hands the player back to the close-up for enriched watering; during the tutorial it
// pushes the transition screen ("Duration" 0.5) and raises FinishedEmotionalNaming 0.5 s later.

#include "game/UI/ClickListener.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"

#include <memory>

class IKindnessHost;
namespace Orvane::Tessary::UI::Modal {
class IManager;
}

class StartingWateringButton final : public Orvane::Tessary::UI::ClickListener {
public:
    static constexpr float TransitionSeconds = 0.5f;

    // Raised when emotional naming ends during the first-time tutorial.
    static Platform::Event<> FinishedEmotionalNaming;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                            Platform::DI::Optional<Orvane::Tessary::UI::Modal::IManager> modals);

    void WateringButtonPressed();

protected:
    void OnClick() override { WateringButtonPressed(); }

private:
    std::shared_ptr<IKindnessHost> host_;
    std::shared_ptr<Orvane::Tessary::UI::Modal::IManager> modals_;
};
