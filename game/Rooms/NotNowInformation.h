#pragma once
// The home room's information for a player who declines the account prompt: the shared information
// dialogue with its text from the "Account" string table ("PromptNotNowInformation").

#include "platform/Engine/Template.h"

namespace Orvane::Tessary::Rooms {

Platform::Engine::Template NotNowInformationTemplate();

} // namespace Orvane::Tessary::Rooms
