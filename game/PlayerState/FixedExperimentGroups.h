#pragma once
// FixedExperimentGroups (tests): experiments that are ready at once and put the player in `group` for
// the variable `variable` (every variable when it is empty), in group 0 otherwise.

#include "game/PlayerState/IExperiments.h"

#include <string>

namespace Orvane::Tessary::PlayerState::Testing {

class FixedExperimentGroups final : public IExperiments {
public:
    Platform::Subscription OnExperimentsReady(std::function<void()>) override { return {}; }
    Platform::Subscription OnExperimentsReadyOrNow(std::function<void()> handler) override {
        handler();
        return {};
    }
    bool Ready() const override { return true; }
    uint32_t GroupForVariable(const std::string& name) override {
        return variable.empty() || name == variable ? group : 0;
    }

    std::string variable;
    uint32_t group = 0;
};

} // namespace Orvane::Tessary::PlayerState::Testing
