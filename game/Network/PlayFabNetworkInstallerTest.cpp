/*
 * Runs the installer's bindings in a real container against the local title and checks them from
 * outside: what is single, when clients are made, and which bytes reach the backend. The fixture
 * binds what the installer expects from the app, installs, then starts the container. After that
 * nothing moves unless a test calls Frame, which delivers replies and then ticks the services, so
 * each wait is a bounded loop of frames. Tests that call backend functions log in first. The last
 * test needs no container and feeds the two serializers directly.
 */
#include "game/Network/PlayFabNetworkInstaller.h"
#include "game/Model/Shared/Endpoints/BlossomBoosts/BlossomBoosts.h"
#include "game/Model/Shared/Endpoints/Moments/SubmitPathword.h"
#include "game/Model/Social/FriendInfo.h"
#include "game/Network/BlossomBoosts/PlayFabAzureManager.h"
#include "game/Network/CachedRequestService/CachedRequestService.h"
#include "game/Network/NetworkTestSupport.h"
#include "game/Network/PlayFabServices/KeyFetchers.h"
#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"
#include "game/Network/Rivivi/PlayFabAzureManager.h"
#include "game/Network/Social/PlayFabAzureManager.h"
#include "game/Network/Voucher/PlayFabAzureManager.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::Network {
namespace {

using Platform::Backend::Json;
using Platform::Backend::LocalTitle;

// A clock with a fixed step: the absolute times stand still and DeltaTime alone moves the services
// on. At 1/60 s a key fetch delay of 0.034 s runs out on the third tick.
class FrameTime final : public Util::ITimeSource {
public:
    float DeltaTime() const override { return 1.0f / 60; }
    double Time() const override { return 0; }
    double TimeSinceLevelLoad() const override { return 0; }
};

struct InstallerTest : Testing::BackendFixture {
    std::shared_ptr<Platform::DI::Container> container = Platform::DI::Container::Create();
    PlayFabNetworkInstaller installer;

    InstallerTest() {
        // The client, account source, telemetry sink and clock are not the installer's to provide,
        // so they are bound here before it is installed and the container starts.
        container->Bind<Platform::Backend::IClient>().FromInstance(client);
        container->Bind<AccountManager::IGameAccountSource>().FromInstance(account);
        container->Bind<Telemetry::IBackend>().FromInstance(
            std::static_pointer_cast<Telemetry::IBackend>(telemetry));
        container->Bind<Util::ITimeSource>().To<FrameTime>();
        container->Install(installer);
        container->Start();
    }
    // The plug-in is registered through a static call and would outlive this container, so it is
    // taken out again before the next test.
    ~InstallerTest() override { Platform::Backend::PluginManager::SetSerializerPlugin(nullptr); }

    void Frame() {
        // Replies are delivered before the container ticks, so a service sees a finished request
        // in the same frame and can send its next one at once.
        scheduler.Tick(1.0 / 60, 1.0 / 60);
        Settle();
        container->Tick();
    }
    // The body of the last function call as it went to the backend.
    std::string SendAndGetBody(const Json& payload) {
        // An ErrorCode of -1 lets the call end as a success, so the helper can look at the request
        // alone.
        title->RegisterFunction("Echo", [](LocalTitle&, const LocalTitle::FunctionCall&) {
            return LocalTitle::FunctionReply::Ok({{"ErrorCode", -1}});
        });
        auto call = std::make_shared<PlayFabWrappers::ExecuteCloudFunction>(client);
        call->Name = "Echo";
        call->Parameter = payload;
        auto task = PlayFabWrappers::ExecuteCloudFunction::RunWithCommonHandlers<
            Model::Shared::Endpoints::ErrorResponse>(call, container->Resolve<AccountManager::IManager>());
        // The limit turns a call that never completes into a failed expectation instead of an
        // endless loop.
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i)
            Frame();
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << FailureText(task);
        // This takes the newest call of whatever kind, so nothing else may be sent between the
        // function call and this line.
        return title->Calls().back().Body;
    }
};

TEST_F(InstallerTest, BindsTheRoadAsSinglesAndTicksTheServicesThatAskForIt) {
    // The exact count is pinned because a key fetcher that is bound but not ticked would accept
    // keys and never send them. Adding a ticked service means changing this number.
    EXPECT_EQ(container->TickableCount(), 3u);
    auto manager = container->Resolve<AccountManager::IManager>();
    EXPECT_EQ(manager, container->Resolve<AccountManager::IManager>());
    EXPECT_NE(container->Resolve<CachedRequestService::IManager>(), nullptr);
    // The installer and the container must hand out the same serializer object, not two with equal
    // settings.
    EXPECT_EQ(container->Resolve<JsonSerializer>(), installer.Serializer());

    auto login = Finish(manager->Login(true));
    ASSERT_TRUE(login.IsCompletedSuccessfully()) << FailureText(login);
    title->SetTitleData("gameConfig", "{\"a\":1}");
    auto value = container->Resolve<PlayFabServices::ITitleKeyFetcher>()->RequestKey("gameConfig");
    // Ten frames are ample: the fetch delay ends on the third tick and the reply needs a frame
    // after that.
    for (int i = 0; i < 10 && !value.IsCompleted(); ++i)
        Frame();
    ASSERT_TRUE(value.IsCompleted());
    EXPECT_EQ(value.GetResult(), "{\"a\":1}");
}

TEST_F(InstallerTest, FeatureClientsAreSinglesMadeOnFirstUse) {
    // Each client keeps the backend client, so its count shows when one is made.
    auto heldBy = [&] { return title.use_count(); };
    // The baseline is taken after the container has started, so holders made during start-up are
    // already counted and only later ones show.
    auto before = heldBy();
    auto boosts = container->Resolve<BlossomBoosts::IManager>();
    // Two clients now exist but the count rose by one: the boost client works through the friends
    // client, which is the new holder.
    EXPECT_EQ(heldBy(), before + 1) << "the friends client is made for the boost client, not earlier";
    auto social = container->Resolve<Social::PlayFabAzureManager>();
    EXPECT_EQ(std::dynamic_pointer_cast<BlossomBoosts::PlayFabAzureManager>(boosts)->SocialManager(), social);
    EXPECT_EQ(container->Resolve<Social::IManager>(), social);
    auto letters = container->Resolve<Rivivi::IManager>();
    EXPECT_NE(std::dynamic_pointer_cast<Rivivi::PlayFabAzureManager>(letters), nullptr);
    // Looking up the friends client by class and by interface added no holder; the letters client
    // added the second.
    EXPECT_EQ(heldBy(), before + 2);

    // Resolving each client again must give the same object and leave the count alone.
    EXPECT_EQ(container->Resolve<BlossomBoosts::IManager>(), boosts);
    EXPECT_EQ(container->Resolve<Social::IManager>(), social);
    EXPECT_EQ(container->Resolve<Rivivi::IManager>(), letters);
    EXPECT_EQ(heldBy(), before + 2);
    auto vouchers = container->Resolve<Voucher::IManager>();
    EXPECT_NE(std::dynamic_pointer_cast<Voucher::PlayFabAzureManager>(vouchers), nullptr);
    EXPECT_EQ(heldBy(), before + 3) << "the voucher client is made on first use";
    EXPECT_EQ(container->Resolve<Voucher::IManager>(), vouchers);
    EXPECT_EQ(heldBy(), before + 3);

    // They share the road's services: the status goes through the installed cache.
    Finish(container->Resolve<AccountManager::IManager>()->Login(true)).GetResult();
    title->RegisterFunction("SocialGetStatus", [](LocalTitle&, const LocalTitle::FunctionCall&) {
        return LocalTitle::FunctionReply::Ok({{"ErrorCode", -1}, {"ClientPlayerStatus", Json::object()}});
    });
    // The first round goes to the backend and fills the request cache; the second must be answered
    // from it, which is why one ExecuteFunction call is expected after two reads.
    for (int i = 0; i < 2; ++i) {
        auto status = social->GetStatus();
        for (int f = 0; f < 20 && !status.IsCompleted(); ++f)
            Frame();
        EXPECT_TRUE(status.IsCompletedSuccessfully()) << FailureText(status);
    }
    EXPECT_EQ(title->CallCount("ExecuteFunction"), 1);
    EXPECT_FALSE(SecretLeaked());
}

TEST_F(InstallerTest, DefaultSettings) {
    // A fresh installer is used so that the values come straight from the member initialisers. The
    // key names must match those in the title data, so a change here is a change of contract.
    PlayFabNetworkInstaller fresh;
    EXPECT_EQ(fresh.configTitleKey, "gameConfig");
    EXPECT_EQ(fresh.configUserKey, "gameConfig");
    EXPECT_EQ(fresh.experimentTitleKeyPrefix, "experimentConfig");
    EXPECT_EQ(fresh.experimentTitleKeyNumber, 10u);
    EXPECT_FLOAT_EQ(fresh.loginTimeout, 5.0f);
    EXPECT_FLOAT_EQ(fresh.keyFetchDelay, 0.034f);
}

TEST_F(InstallerTest, PayloadsTravelCompactWithoutNullsInTheirRecordsNames) {
    // GetResult rethrows a failed login, so the test stops here and not in a later call.
    Finish(container->Resolve<AccountManager::IManager>()->Login(true)).GetResult();

    // The optional third member is left empty and must be missing from the body, not sent as null.
    Model::Shared::Endpoints::BlossomBoosts::ApplyBlossomBoost::RequestPayload boost("F1", "rain",
                                                                                     std::nullopt);
    auto body = Json::parse(SendAndGetBody(Model::Json::Write(boost)));
    // The text comparison also fixes the member order, which is the record's own and not
    // alphabetical.
    EXPECT_EQ(body["FunctionParameter"].dump(), R"({"RecipientFriendCode":"F1","GardenEffectId":"rain"})");

    Model::Social::FriendInfo info;
    info.FriendCode = "F2";
    info.Category = Model::Social::FriendInfo::SocialCategory::Outgoing;
    info.Date = Platform::Core::DateTime(2024, 5, 6, 7, 8, 9, 0, Platform::Core::DateTimeKind::Utc);
    // Nulls are dropped at both levels here: the unset members inside the friend record and the
    // top-level Note. Count stays, and the enumeration travels as the integer 4.
    auto text = SendAndGetBody({{"Friend", Model::Json::Write(info)}, {"Note", nullptr}, {"Count", 2}});
    EXPECT_EQ(
        Json::parse(text)["FunctionParameter"].dump(),
        R"({"Friend":{"friend_code":"F2","category":4,"date":"2024-05-06T07:08:09.0000000Z"},"Count":2})");
    // The raw text is searched because parsing and dumping it again, as above, would hide any line
    // breaks.
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(SerializerPluginTest, NullMembersAreNeitherWrittenNorApplied) {
    PlayFabSerializerPlugin plugin;
    // Member a goes, and so does f inside d. The null in the array stays, since removing it would
    // shift the elements after it, while the object beside it loses c and becomes empty.
    EXPECT_EQ(plugin.SerializeObject(Json::parse(R"({"a":null,"b":[null,{"c":null}],"d":{"e":1,"f":null}})")),
              R"({"b":[null,{}],"d":{"e":1}})");
    auto read = plugin.DeserializeObject(R"({"ErrorCode":null,"Error":"x"})");
    EXPECT_FALSE(read.contains("ErrorCode"));
    // With the null removed, the reader finds no ErrorCode and leaves the -1 the response was
    // constructed with.
    auto reply = JsonSerializer().Deserialize<Model::Shared::Endpoints::Moments::SubmitPathword::Response>(
        Json::parse(R"({"ErrorCode":null})"));
    EXPECT_EQ(reply.ErrorCode, -1) << "a null member keeps the constructed value";
}

} // namespace
} // namespace Orvane::Tessary::Network
