#pragma once
// The offline title's side of pot gifts. The older script "addPlayTag" {"tagName"} tags the calling
// player (the internal data "PlayerTags", each tag once). DeliverGift stands in for the backend's own
// delivery, which picks a receiver and hands the gift on; it is used by tests and development tools.

#include "platform/Backend/LocalTitle.h"

#include <string>
#include <vector>

namespace Orvane::Tessary::Network::LocalFunctions {

void RegisterGiftScripts(Platform::Backend::LocalTitle& title);

// The tags of a player, in the order they were added.
std::vector<std::string> PlayerTags(const Platform::Backend::LocalTitle& title, const std::string& player);

// Copies the sender's "GiftMessageText" and "GiftFromText" into the receiver's "ReceiverMessageText" and
// "ReceiverFromText" and gives the receiver one "pot.featured.gift". False, with nothing changed, when
// either player is unknown or the sender has stored no message.
bool DeliverGift(Platform::Backend::LocalTitle& title, const std::string& sender,
                 const std::string& receiver);

} // namespace Orvane::Tessary::Network::LocalFunctions
