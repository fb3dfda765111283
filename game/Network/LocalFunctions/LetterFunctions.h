#pragma once
// The offline title's letters functions: "RiviviGetStatus", "RiviviSendMessage" and
// "RiviviGetMessage" under the title data "RiviviConfiguration". A player's day is the date of the
// caller's "ClientLocalTime" when that lies within 14 h 10 min of the title's clock, else the UTC
// date. Posted letters wait in the title-wide "RiviviPool" (oldest first, bounded) and each goes to
// one other player; when none fits, a house letter of a wanted category the player has not had yet
// is handed instead. A player's counts are the internal data "Rivivi".

#include "game/Model/Rivivi/Shared/Message.h"
#include "platform/Backend/LocalTitle.h"

#include <vector>

namespace Orvane::Tessary::Network::LocalFunctions {

void RegisterLetterFunctions(Platform::Backend::LocalTitle& title,
                             std::vector<Model::Rivivi::Shared::Message> houseLetters);

} // namespace Orvane::Tessary::Network::LocalFunctions
