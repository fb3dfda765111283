#pragma once
// DefaultUtilityInstaller: binds DefaultTimeSource, behind its interface and itself, as one lazily created
// single of the project-wide context.

#include "platform/DI/Interfaces.h"

namespace Orvane::Tessary::Util {

class DefaultUtilityInstaller : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::Util
