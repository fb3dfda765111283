/*
 * Passes development commands on to the experiment's controller and the player's progression. Both
 * are optional, and a command whose target is absent does nothing.
 */
#include "game/Experiments/LinearProgression/Tester.h"

#if TESSARY_DEV_TOOLS

#include "game/Experiments/LinearProgression/LinearProgressionController.h"
#include "game/Progression/IProgression.h"

namespace Orvane::Tessary::Experiments::LinearProgression {

void Tester::InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression,
                                Platform::DI::Optional<LinearProgressionController> controller) {
    progression_ = progression;
    controller_ = controller;
}

void Tester::GiveFirstLetter() {
    if (!controller_)
        return;
    // The active letter is set before the event goes out, so a listener called by Invoke runs
    // after the change.
    controller_->SetActiveLetter(FirstLetter);
    controller_->RewardedLetter().Invoke();
}

void Tester::GiveLetter(int32_t id, bool addToCollection) {
    if (controller_)
        controller_->RewardLetter(id, addToCollection);
}

void Tester::RewardCalathea() {
    if (controller_)
        controller_->RewardCalathea();
}

// The true argument is what asks for the group to be applied again over an earlier one.
void Tester::SetToGroup(int32_t id) {
    if (progression_)
        progression_->SetToGroup(id, true);
}

} // namespace Orvane::Tessary::Experiments::LinearProgression

#endif
