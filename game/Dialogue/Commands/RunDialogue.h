#pragma once
// Dialogue::Commands::RunDialogue: an action that starts the dialogue node nodeName, after the
// breadcrumb "Action: Run Dialogue node " + nodeName (category "Action Trigger System"). A start the
// dialogue manager refuses (a dialogue runs, the node was seen) is silent.

#include "game/Actions/IActionHandler.h"
#include "platform/Engine/Component.h"

#include "game/Dialogue/IDialogueManager.h"
#include "game/Telemetry/IBackend.h"
#include <memory>
#include <string>

namespace Orvane::Tessary::Dialogue::Commands {

class RunDialogue final : public Platform::Engine::Component, public Actions::IActionHandler<> {
public:
    static constexpr const char* BreadCrumbCategory = "Action Trigger System";

    std::string nodeName;

    void InjectDependencies(std::shared_ptr<IDialogueManager> dialogue,
                            std::shared_ptr<Telemetry::IBackend> telemetry);
    void OnAction() override;

private:
    std::shared_ptr<IDialogueManager> dialogue_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
};

} // namespace Orvane::Tessary::Dialogue::Commands
