#pragma once
// HelperInstaller: an installer component of the project-wide context for the save helpers.
// It binds ServerSyncAndRestoreHelper (single, made on first use).

#include "platform/Engine/Contexts.h"

namespace Orvane::Tessary {

class HelperInstaller final : public Platform::Engine::ComponentInstaller {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary
