#pragma once
// Woodlands::Installer (project context): the woodlands' save object "Woodlands" under all its
// interfaces, single, so the save system finds it and every user shares it; the moment conversion
// factory (the game's moment types); the moments and expedition clients; and the one community
// progress source (and its cache) of the whole run.

#include "game/Network/ZuzidOzavirodor/MockManager.h"
#include "platform/DI/Interfaces.h"

#include <optional>

namespace Orvane::Tessary::Woodlands {

class Installer final : public Platform::DI::Installer {
public:
    // Development builds: with settings, the moments' and the expedition's fake answers instead of the
    // backend.
    std::optional<Network::ZuzidOzavirodor::MockSettings> mockSettings;

    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::Woodlands
