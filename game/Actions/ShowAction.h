#pragma once
// UI::DisplayableScreen::Actions::ShowAction: an action that pushes its screen template on the modal
// stack, after the breadcrumb "Action: Show screen: <template name>" (category "Action Trigger
// System", Info).

#include "game/Actions/IActionHandler.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/Modal/IManager.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <memory>

namespace Orvane::Tessary::Telemetry {
class IBackend;
}

namespace Orvane::Tessary::UI::DisplayableScreen::Actions {

class ShowAction final : public Platform::Engine::Component, public Tessary::Actions::IActionHandler<> {
public:
    static constexpr const char* BreadCrumbPrefix = "Action: Show screen: ";
    static constexpr const char* BreadCrumbCategory = "Action Trigger System";

    Modal::ScreenTemplate<DisplayableScreenRoot> screenTemplate;

    void InjectDependencies(std::shared_ptr<Modal::IManager> modalManager,
                            Platform::DI::Optional<Telemetry::IBackend> telemetry);
    void OnAction() override;

private:
    std::weak_ptr<Modal::IManager> modalManager_;
    std::weak_ptr<Telemetry::IBackend> telemetry_;
};

} // namespace Orvane::Tessary::UI::DisplayableScreen::Actions
