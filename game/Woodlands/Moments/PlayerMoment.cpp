/*
 * Moves the four common card members between a game card and its wire record, one assignment per
 * member in each direction, so a new common member needs a line in both copy methods.
 */
#include "game/Woodlands/Moments/PlayerMoment.h"

#include <typeinfo>

namespace Orvane::Tessary::Woodlands::Moments {

namespace Shared = Model::Shared::Moments;

void MomentFields::CopyFrom(const Shared::IMoment& shared) {
    Pathword = shared.Pathword;
    ImageId = shared.ImageId;
    BodyText = shared.BodyText;
    Author = shared.Author;
}

void MomentFields::CopyTo(Shared::IMoment& shared) const {
    shared.Pathword = Pathword;
    shared.ImageId = ImageId;
    shared.BodyText = BodyText;
    shared.Author = Author;
}

void PlayerMoment::PopulateFrom(const Shared::IMoment& shared) {
    // The cast throws before CopyFrom runs, so a wrong record leaves the card's fields unchanged.
    Fields.CopyFrom(dynamic_cast<const Shared::PlayerMoment&>(shared));
}

std::shared_ptr<Shared::IMoment> PlayerMoment::ToShared() const {
    auto shared = std::make_shared<Shared::PlayerMoment>();
    Fields.CopyTo(*shared);
    return shared;
}

} // namespace Orvane::Tessary::Woodlands::Moments
