#pragma once
// Telemetry::Installer: binds SentryBackend, behind all its interfaces, as one lazily created single of
// the project-wide context. Being initialisable, it is created and initialised when the context starts.

#include "platform/DI/Interfaces.h"

namespace Orvane::Tessary::Telemetry {

class Installer : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::Telemetry
