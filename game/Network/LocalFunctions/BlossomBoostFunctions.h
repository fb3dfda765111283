#pragma once
// The offline title's blossom-boost functions: "BlossomBoostsApplyBlossomBoost" waters a friend
// (at most two from one sender to one recipient in any hour; at most 100 waiting per recipient,
// the oldest dropped) and "BlossomBoostsGetAndResetReceivedBlossomBoosts" hands the waiting ones
// over in arrival order and empties them. A player's state is the internal data "BlossomBoosts".

#include "platform/Backend/LocalTitle.h"

namespace Orvane::Tessary::Network::LocalFunctions {

void RegisterBlossomBoostFunctions(Platform::Backend::LocalTitle& title);

} // namespace Orvane::Tessary::Network::LocalFunctions
