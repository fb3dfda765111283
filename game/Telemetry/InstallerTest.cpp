#include "game/Telemetry/Installer.h"
#include "game/Telemetry/SentryBackend.h"
#include "platform/DI/Container.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Telemetry {
namespace {

TEST(TelemetryInstaller, OneBackendCreatedAndInitialisedWhenTheContextStarts) {
    auto& client = Platform::Crash::Client::Global();
    client.Reset();
    auto context = Platform::DI::Container::Create();
    context->Install<Installer>();
    EXPECT_EQ(client.CurrentScope().environment, ""); // lazy: nothing yet
    context->Start();
    EXPECT_EQ(client.CurrentScope().environment, "production");
    EXPECT_EQ(client.CurrentScope().level, Platform::Crash::ReportLevel::Warning);

    auto backend = context->Resolve<IBackend>();
    EXPECT_EQ(backend, context->Resolve<IBackend>());
    EXPECT_EQ(std::static_pointer_cast<IBackend>(context->Resolve<SentryBackend>()), backend);
    backend->SetPlayerId("player-9");
    EXPECT_EQ(client.CurrentScope().user.id, "player-9");

    // A full restart builds a new context and a new backend; the scope stays with the client.
    auto restarted = Platform::DI::Container::Create();
    restarted->Install<Installer>();
    restarted->Start();
    EXPECT_NE(restarted->Resolve<IBackend>(), backend);
    EXPECT_EQ(client.CurrentScope().user.id, "player-9");
    client.Reset();
}

} // namespace
} // namespace Orvane::Tessary::Telemetry
