/*
 * Starts a configured dialogue node when an action fires.
 */
#include "game/Dialogue/Commands/RunDialogue.h"

#include "game/Dialogue/IDialogueManager.h"
#include "game/Telemetry/IBackend.h"

namespace Orvane::Tessary::Dialogue::Commands {

void RunDialogue::InjectDependencies(std::shared_ptr<IDialogueManager> dialogue,
                                     std::shared_ptr<Telemetry::IBackend> telemetry) {
    dialogue_ = std::move(dialogue);
    telemetry_ = std::move(telemetry);
}

void RunDialogue::OnAction() {
    // Recorded before the start, so the breadcrumb is there even if the manager does not start the
    // node; it tells of an attempt, not of a success.
    telemetry_->AddBreadCrumb("Action: Run Dialogue node " + nodeName, std::string(BreadCrumbCategory),
                              Telemetry::LogLevel::Info);
    dialogue_->StartDialogue(nodeName);
}

} // namespace Orvane::Tessary::Dialogue::Commands
