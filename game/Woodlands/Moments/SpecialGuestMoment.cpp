/*
 * Fills a guest's card from its wire record and builds a wire record back, handing each readable
 * reward to the injected converter. The converter is required at construction, so both directions
 * use it without a null check.
 */
#include "game/Woodlands/Moments/SpecialGuestMoment.h"

#include "platform/Core/Console.h"

#include <stdexcept>
#include <typeinfo>

namespace Orvane::Tessary::Woodlands::Moments {

namespace Shared = Model::Shared::Moments;

SpecialGuestMoment::SpecialGuestMoment(std::shared_ptr<IRewardConverter> rewards)
    : rewards_(std::move(rewards)) {
    if (!rewards_)
        throw std::invalid_argument("a special guest's moment needs the reward conversion");
}

void SpecialGuestMoment::PopulateFrom(const Shared::IMoment& shared) {
    const auto& guest = dynamic_cast<const Shared::SpecialGuestMoment&>(shared);
    // Converted first, so that a reward that cannot be made leaves this moment as it was.
    std::optional<RewardList> rewards;
    if (!guest.Rewards.empty()) {
        // The list is engaged before the loop, so a record whose rewards are all unknown gives an
        // empty list, while a record with no rewards gives none.
        rewards.emplace();
        for (const auto& reward : guest.Rewards) {
            if (!reward) {
                Platform::Core::Console::Warning("The special guest's moment \"" + guest.Pathword +
                                                 "\" holds a reward of an unknown type; it is left out");
                continue;
            }
            rewards->push_back(rewards_->ToGame(*reward));
        }
    }
    Fields.CopyFrom(guest);
    SpecialGuestUrl = guest.SpecialGuestUrl;
    Rewards = std::move(rewards);
}

std::shared_ptr<Shared::IMoment> SpecialGuestMoment::ToShared() const {
    auto shared = std::make_shared<Shared::SpecialGuestMoment>();
    Fields.CopyTo(*shared);
    shared->SpecialGuestUrl = SpecialGuestUrl;
    // An absent list and an empty one both leave the wire record's rewards empty. Null entries are
    // skipped because the converter takes a reference.
    if (Rewards)
        for (const auto& reward : *Rewards)
            if (reward)
                shared->Rewards.push_back(rewards_->ToShared(*reward));
    return shared;
}

} // namespace Orvane::Tessary::Woodlands::Moments
