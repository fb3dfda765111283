#pragma once
// The offline title's friends functions ("SocialGetStatus", "SocialSetSettings", the friend-code,
// request, friend, block and nickname functions) with the rules a real backend keeps, between the
// accounts of one title. A player's state is the internal data "Social"; the title-wide index of
// friend codes is "SocialFriendCodes" (code -> player). A deleted account leaves every list.

#include "platform/Backend/LocalTitle.h"

#include <optional>
#include <string>

namespace Orvane::Tessary::Network::LocalFunctions {

void RegisterSocialFunctions(Platform::Backend::LocalTitle& title);

// What the blossom-boost functions need of the friends state.
bool AreFriends(const Platform::Backend::LocalTitle& title, const std::string& playerA,
                const std::string& playerB);
std::optional<std::string> FriendCodeOf(const Platform::Backend::LocalTitle& title,
                                        const std::string& player);
std::optional<std::string> PlayerWithCode(const Platform::Backend::LocalTitle& title,
                                          const std::string& code);
// Adds a garden effect the player received (kept once; the list is bounded).
void NoteGardenEffect(Platform::Backend::LocalTitle& title, const std::string& player,
                      const std::string& effectId);

} // namespace Orvane::Tessary::Network::LocalFunctions
