/*
 * Registers the time source under its interface and its own type in a single binding.
 */
#include "game/Util/DefaultUtilityInstaller.h"

#include "game/Util/DefaultTimeSource.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::Util {

void DefaultUtilityInstaller::InstallBindings(Platform::DI::Container& container) {
    container.Bind<ITimeSource, DefaultTimeSource>().To<DefaultTimeSource>();
}

} // namespace Orvane::Tessary::Util
