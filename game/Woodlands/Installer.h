#pragma once
// Woodlands::Installer (project context): the woodlands' save object "Woodlands" under all its
// interfaces, single, so the save system finds it and every user shares it; the expedition client;
// and the one community progress source (and its cache) of the whole run.

#include "platform/DI/Interfaces.h"

namespace Orvane::Tessary::Woodlands {

class Installer final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::Woodlands
