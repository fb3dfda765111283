#pragma once
// Rivivi::Installer (project context): the letters' save object under all its interfaces, the
// letters manager, and the receive-letter manager, each single. The receive-letter manager is made
// with the context, so it hears the first refresh.

#include "platform/DI/Interfaces.h"

namespace Orvane::Tessary::Rivivi {

class Installer final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::Rivivi
