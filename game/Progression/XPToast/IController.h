#pragma once
// XPToast::IController: what the XP toast's view reads of its controller: the last gain's figures, the
// face to show, and the state the view should go to; the view reports the states its animation reaches.

#include "platform/Core/Event.h"

#include <cstdint>
#include <functional>

namespace Orvane::Tessary::XPToast {

class IController {
public:
    enum class State : int32_t { Hidden = 0, Show = 1, Showing = 2, Hide = 3 };
    enum class RewardType : int32_t { Letter = 0, Plant = 1 };

    virtual ~IController() = default;
    // New gain data. Reset the subscription to remove it.
    [[nodiscard]] virtual Platform::Subscription OnDataUpdated(std::function<void()> handler) = 0;
    // The view should go to that state.
    [[nodiscard]] virtual Platform::Subscription OnStateRequested(std::function<void(State)> handler) = 0;
    virtual uint32_t XPAmount() const = 0;
    // XP still needed for the next level; 0 without a progression.
    virtual uint32_t XPToNextLevel() const = 0;
    virtual float ProgressToNextLevel() const = 0;
    // The last gain finished a level.
    virtual bool LevelGained() const = 0;
    // The current level's reward (a letter past the last level).
    virtual RewardType Reward() const = 0;
    virtual void AnimationStateReached(State state) = 0;
};

} // namespace Orvane::Tessary::XPToast
