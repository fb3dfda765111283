#include "game/Actions/ShowAction.h"

#include "game/Telemetry/IBackend.h"

namespace Orvane::Tessary::UI::DisplayableScreen::Actions {

void ShowAction::InjectDependencies(std::shared_ptr<Modal::IManager> modalManager,
                                    Platform::DI::Optional<Telemetry::IBackend> telemetry) {
    modalManager_ = modalManager;
    telemetry_ = telemetry.Ptr();
}

void ShowAction::OnAction() {
    const std::string name = screenTemplate.IsValid() ? screenTemplate.Name() : std::string();
    if (auto telemetry = telemetry_.lock())
        telemetry->AddBreadCrumb(BreadCrumbPrefix + name, std::string(BreadCrumbCategory),
                                 Telemetry::LogLevel::Info);
    if (auto manager = modalManager_.lock(); manager && screenTemplate.IsValid())
        manager->PushModal(screenTemplate);
}

} // namespace Orvane::Tessary::UI::DisplayableScreen::Actions
