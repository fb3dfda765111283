#pragma once
// Woodlands::Moments::Types: the game's moment types as the moment conversion factory takes them, and
// that factory (bound by the woodlands installer under Woodlands::MomentConverter too).

#include "game/Woodlands/Moments/PlayerMoment.h"
#include "game/Woodlands/Moments/SpecialGuestMoment.h"

namespace Orvane::Tessary::Woodlands::Moments {

struct Types {
    using IMoment = Woodlands::IMoment;
    using PlayerMoment = Moments::PlayerMoment;
    using SpecialGuestMoment = Moments::SpecialGuestMoment;
};

using MomentConversionFactory = Network::ConversionFactories::MomentConversionFactory<Types>;

} // namespace Orvane::Tessary::Woodlands::Moments
