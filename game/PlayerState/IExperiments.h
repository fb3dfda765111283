#pragma once
// PlayerState::IExperiments: the player's experiment groups, with a ready notification.
// PlayerState::ExperimentVariableSource: where a variable's group came from (analytics names it).

#include "game/Analytics/Types.h"
#include "platform/Core/Event.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Orvane::Tessary::PlayerState {

using ExperimentVariableSource = Analytics::ExperimentVariableSource;

class IExperiments {
public:
    virtual ~IExperiments() = default;
    // The handler runs once, in the frame after the groups became ready. Reset the subscription to remove it.
    [[nodiscard]] virtual Platform::Subscription OnExperimentsReady(std::function<void()> handler) = 0;
    // Runs the handler at once when ready (an empty subscription comes back), else as OnExperimentsReady.
    [[nodiscard]] virtual Platform::Subscription OnExperimentsReadyOrNow(std::function<void()> handler) = 0;
    // True once the backend's answer, or the final failure, has been applied.
    virtual bool Ready() const = 0;
    // The player's group of the variable (0 is every variable's default group). A variable without a
    // group yet takes its default, which is then kept for good; an unknown variable gives 0.
    virtual uint32_t GroupForVariable(const std::string& variable) = 0;
};

} // namespace Orvane::Tessary::PlayerState
