#pragma once
// RewardService::UI::IScreenTemplates: the two default reward screens, in slot order the single
// screen (one line) and the multiple screen (a line per entry).

#include "game/UI/Modal/IManager.h"

namespace Orvane::Tessary::RewardService::UI {

class BaseRegularRewardScreen;

class IScreenTemplates {
public:
    virtual ~IScreenTemplates() = default;
    virtual ::Orvane::Tessary::UI::Modal::ScreenTemplate<BaseRegularRewardScreen>
    RegularRewardScreenSingle() const = 0;
    virtual ::Orvane::Tessary::UI::Modal::ScreenTemplate<BaseRegularRewardScreen>
    RegularRewardScreenMultiple() const = 0;
};

} // namespace Orvane::Tessary::RewardService::UI
