/*
 * Runs the installer by hand on a fresh container, with no application or scene, and checks that
 * two resolves in a row give the same helper.
 */
#include "game/DependencyInjection/HelperInstaller.h"

#include "game/SaveSystem/Classic/ServerSyncAndRestoreHelper.h"
#include "platform/DI/Container.h"

#include <gtest/gtest.h>

TEST(HelperInstaller, BindsOneRestoreHelperMadeOnFirstUse) {
    auto container = Platform::DI::Container::Create();
    Orvane::Tessary::HelperInstaller installer;
    installer.InstallBindings(*container);
    auto helper = container->TryResolve<ServerSyncAndRestoreHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(container->Resolve<ServerSyncAndRestoreHelper>(), helper);
}
