#pragma once
// PlayerState::IExperiments: the player's experiment groups with a ready notification. Its operations
// land with the experiment service; until then it is resolved optionally and only handed on.

namespace Orvane::Tessary::PlayerState {

class IExperiments {
public:
    virtual ~IExperiments() = default;
};

} // namespace Orvane::Tessary::PlayerState
