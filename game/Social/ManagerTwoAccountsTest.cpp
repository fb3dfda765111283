// The social façade against the offline title with its friends functions, between two devices.

#include "game/Social/Manager.h"

#include "game/Network/BlossomBoosts/PlayFabAzureManager.h"
#include "game/Network/LocalFunctions/LocalFunctions.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "game/Network/Social/PlayFabAzureManager.h"
#include "game/Social/SocialTestSupport.h"

#include "platform/DI/Container.h"

#include <filesystem>

namespace Orvane::Tessary::Social {
namespace {

using Platform::Backend::LocalTitle;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

// One device: its client of the shared title, its login, its clients and its façade.
struct FacadeDevice {
    // For ana this is the title object itself, for ben a client opened from it, so both devices
    // work against the same backend state.
    std::shared_ptr<LocalTitle> client;
    std::shared_ptr<AccountManager::PlayFabManager> login;
    std::shared_ptr<Network::Social::PlayFabAzureManager> social;
    std::shared_ptr<Social::Manager> facade;
    // The friend code the backend generated at the join. It stays empty when the generation
    // failed, which the length check in Join then reports.
    std::string code;
};

struct SocialFacadeTwoAccounts : Network::Testing::ClientFixture, Testing::FacadeServices {
    FacadeDevice ana, ben;

    // The order matters: the title takes the clock when it is made, its functions and seed are
    // installed before a device calls them, and both devices join before the call log is cleared.
    // Expectations are used because gtest's ASSERT macros do not work in a constructor.
    SocialFacadeTwoAccounts() {
        LocalTitle::Options options;
        options.Clock = clock; // the title limits waterings per hour of its clock
        title = std::make_shared<LocalTitle>(options);
        EXPECT_TRUE(Network::LocalFunctions::Install(*title, std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                                 "backend" / "TitleSeed.json"));
        ana = Join(title, "ana-facade-secret-1");
        ben = Join(std::shared_ptr<LocalTitle>(title->OpenClient()), "ben-facade-secret-2");
        // The joins made calls of their own, a status fetch each among them. Clearing them lets
        // the tests count from zero; the counts cover both devices together.
        title->ClearCalls();
    }

    // Builds a device from the inside out, since each object takes the ones made before it, then
    // creates the account and its friend code. A test that needs a friend code must go through
    // here, as the other device can only address this one by `code`.
    FacadeDevice Join(std::shared_ptr<LocalTitle> client, const std::string& customId) {
        FacadeDevice d;
        d.client = client;
        d.login = std::make_shared<AccountManager::PlayFabManager>(
            client, std::make_shared<Network::Testing::FakeAccountSource>(customId), telemetry,
            std::make_shared<Network::Testing::FakeDeviceIds>());
        d.social = std::make_shared<Network::Social::PlayFabAzureManager>(
            client, d.login, serializer, std::make_shared<CachedRequestService::DefaultManager>());
        d.facade = std::make_shared<Social::Manager>(
            d.social, templates, analytics,
            std::make_shared<Network::BlossomBoosts::PlayFabAzureManager>(d.social), recorded, clock);
        client->CreateAccount(customId);
        // The result is read only when the task succeeded and holds a value, so a failed
        // generation ends as a failed length check and not as an exception out of the fixture's
        // constructor.
        auto settings = Await(d.social->GenerateFriendCode());
        if (settings.IsCompletedSuccessfully() && settings.GetResult())
            d.code = settings.GetResult()->FriendCode.value_or("");
        EXPECT_EQ(d.code.size(), 8u);
        // Leaves a status in the cache. A later FetchStatus(false) is answered from it until a
        // change by this device clears it or the fetch bypasses it.
        EXPECT_TRUE(Await(d.facade->FetchStatus(false)).GetResult());
        return d;
    }
    // `from` asks `to` at `fromSpot`; `to` accepts at `toSpot`.
    void Befriend(FacadeDevice& from, FacadeDevice& to, int fromSpot, int toSpot) {
        ASSERT_TRUE(Await(from.facade->SendFriendRequest(to.code, fromSpot)).IsCompletedSuccessfully());
        // The bypass is needed: the status `to` kept from its join is older than the request, so a
        // cached answer would not show it. `from` is not refreshed here, so a test that reads its
        // friends must fetch for it first. A failed ASSERT leaves only this helper, and the test
        // goes on.
        ASSERT_TRUE(Await(to.facade->FetchStatus(true)).GetResult());
        ASSERT_TRUE(Await(to.facade->AcceptFriendRequest(from.code, toSpot)).GetResult());
    }
    // Keeps the list's order, so a comparison with the result checks order and count as well as
    // the codes.
    static std::vector<std::string> Codes(const FriendList& list) {
        std::vector<std::string> out;
        for (auto& f : list)
            out.push_back(f.FriendCode);
        return out;
    }
};

// A cached fetch still counts as a load: it raises the event and puts a new, equal status object
// in place, so holders must compare contents and not pointers. Here `loaded` goes to 1 with no
// backend call and to 2 with the first one.
TEST_F(SocialFacadeTwoAccounts, FetchesWithinTheCacheTimeAskTheBackendOnceUnlessBypassing) {
    int loaded = 0;
    auto sub = ana.facade->FriendsListLoaded().Add([&] { ++loaded; });
    auto first = ana.facade->ClientPlayerStatus();
    ASSERT_TRUE(Await(ana.facade->FetchStatus(false)).GetResult());
    auto second = ana.facade->ClientPlayerStatus();
    EXPECT_EQ(CallsOf("SocialGetStatus"), 0) << "the join's fetch is still kept";
    EXPECT_NE(first, second) << "a fresh status object per reply";
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(loaded, 1);

    ASSERT_TRUE(Await(ana.facade->FetchStatus(true)).GetResult());
    EXPECT_EQ(CallsOf("SocialGetStatus"), 1);
    EXPECT_EQ(loaded, 2);
}

TEST_F(SocialFacadeTwoAccounts, SendingNormalisesTheTypedCodeAndAcceptingGoesOnWhenItsRefetchFails) {
    // A code such as ABCD2345 becomes "  abcd2345 ", with two spaces before and one after, and
    // must still reach ben's account.
    std::string typed = "  " + ben.code + " ";
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::optional<Model::Social::FriendInfo>> focused;
    auto focusSub = ana.facade->FocusedFriendRequestUpdated().Add(
        [&](const IManager::OptionalFriend& f) { focused.push_back(f); });
    // The outgoing list and the focused request come from the reply to the send itself; ana does
    // not fetch in between.
    ASSERT_TRUE(Await(ana.facade->SendFriendRequest(typed, 2)).IsCompletedSuccessfully());
    EXPECT_EQ(Codes(ana.facade->OutgoingRequests()), std::vector<std::string>{ben.code});
    ASSERT_EQ(focused.size(), 1u);
    ASSERT_TRUE(focused[0]);
    EXPECT_EQ(focused[0]->GardenSpot, 2);

    ASSERT_TRUE(Await(ben.facade->FetchStatus(true)).GetResult()) << "ben's own cache knows nothing of it";
    ASSERT_EQ(Codes(ben.facade->IncomingRequests()), std::vector<std::string>{ana.code});
    auto chain = std::make_shared<Testing::RecordingChain>(app); // the garden holds it
    ben.facade->SetModalChainForErrors(chain);
    std::vector<std::pair<std::string, int>> updated;
    auto updatedSub =
        ben.facade->FriendRequestUpdated().Add([&](const IManager::OptionalFriend& f, int spot) {
            updated.emplace_back(f ? f->FriendCode : "none", spot);
        });
    // Drops what was recorded so far, so that the single event expected below can only come from
    // the accept.
    analytics->events.clear();
    // The task is deliberately not awaited yet. The accept call leaves at once, so the failure set
    // up next hits the following ExecuteFunction call, which is the refetch. Set up before this
    // line, it would fail the accept itself.
    auto accept = ben.facade->AcceptFriendRequest(ana.code, 5);
    ASSERT_EQ(CallsOf("SocialAcceptFriendRequest"), 1) << "the accept went out";
    title->FailNext("ExecuteFunction",
                    Platform::Backend::MakeError(Platform::Backend::ErrorCodes::ServiceUnavailable, "down"));
    // The accept had already succeeded, so the answer is true and the update event carries the
    // sender's code and spot 5, although the refetch failed and is shown as an error.
    EXPECT_TRUE(Await(std::move(accept)).GetResult());
    EXPECT_EQ(CallsOf("SocialGetStatus"), 2) << "ana's fetch, ben's refetch";
    EXPECT_EQ(updated, (std::vector<std::pair<std::string, int>>{{ana.code, 5}}));
    EXPECT_EQ(chain->Errors().size(), 1u) << "the failed refetch is shown";
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "SocialAcceptedFriendRequest");
}

TEST_F(SocialFacadeTwoAccounts, BlockingAnswersTrueWhileTheBlockedListWaitsForTheNextFetch) {
    Befriend(ana, ben, 1, 3);
    // No bypass is needed although ana's last fetch was at her join: sending the request cleared
    // her cache, so this one reaches the backend and finds ben as a friend.
    ASSERT_TRUE(Await(ana.facade->FetchStatus(false)).GetResult());
    ASSERT_EQ(Codes(ana.facade->Friends()), std::vector<std::string>{ben.code});
    analytics->events.clear();
    EXPECT_TRUE(Await(ana.facade->BlockUser(ben.code)).GetResult());
    EXPECT_TRUE(ana.facade->Friends().empty());
    EXPECT_TRUE(ana.facade->Blocked().empty()) << "until the next fetch";
    // Blocking a friend counts as a removal too, and the removal is recorded first.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"SocialRemovedFriend", "SocialBlockedPlayer"}));
    ASSERT_TRUE(Await(ana.facade->FetchStatus(false)).GetResult());
    EXPECT_EQ(Codes(ana.facade->Blocked()), std::vector<std::string>{ben.code})
        << "the change cleared the cache";
}

TEST_F(SocialFacadeTwoAccounts, ReportingTheSenderOfARequestKeepsOneEntry) {
    ASSERT_TRUE(Await(ben.facade->SendFriendRequest(ana.code, 0)).IsCompletedSuccessfully());
    // Bypasses the cache because the request was made by ben, and a change by another device does
    // not clear ana's cache.
    ASSERT_TRUE(Await(ana.facade->FetchStatus(true)).GetResult());
    EXPECT_TRUE(Await(ana.facade->ReportUser(ben.code)).GetResult());
    EXPECT_TRUE(ana.facade->IncomingRequests().empty());
    // The second report of the same player answers false and adds no entry, so the list still has
    // one. Its category is Stranger since ben only asked and was never accepted.
    EXPECT_FALSE(Await(ana.facade->ReportUser(ben.code)).GetResult());
    ASSERT_EQ(ana.facade->Reported().size(), 1u);
    EXPECT_EQ(ana.facade->Reported()[0].FriendCode, ben.code);
    EXPECT_EQ(ana.facade->Reported()[0].Category, Model::Social::FriendInfo::SocialCategory::Stranger);
}

// The block is the local hour followed by "00", with the minutes dropped and not rounded: 7:45
// gives "0700" and 23:10 gives "2300".
TEST_F(SocialFacadeTwoAccounts, WateringRecordsTheLocalHoursTimeBlockAndAFailedOneNothing) {
    Befriend(ana, ben, 0, 0);
    std::vector<std::string> watered;
    auto sub = ana.facade->FocusedFriendWatered().Add(
        [&](const std::string& effect, std::optional<int32_t> sticker) {
            watered.push_back(effect + "/" + (sticker ? std::to_string(*sticker) : "none"));
        });
    // Removes the events of befriending, so the count at the end is that of the waterings alone.
    analytics->events.clear();
    struct Row {
        int hour, minute;
        const char* block;
    };
    for (Row row : {Row{0, 30, "0000"}, Row{7, 45, "0700"}, Row{23, 10, "2300"}}) {
        // The title reads this clock as well, so moving it by hours also keeps the waterings in
        // different hours of its limit.
        clock->Set(DateTime(2025, 3, 4, row.hour, row.minute, 0, 0, DateTimeKind::Local));
        ASSERT_TRUE(Await(ana.facade->WaterFriend(ben.code, "Rain", 4)).IsCompletedSuccessfully());
        // Must stop the test when nothing was recorded, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(analytics->events.empty());
        const auto* block = analytics->events.back().data.Find("Timeblock");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(*block, Analytics::Value(std::string(row.block))) << row.hour << ":" << row.minute;
    }
    EXPECT_EQ(watered, (std::vector<std::string>{"Rain/4", "Rain/4", "Rain/4"}));

    title->FailNext("ExecuteFunction",
                    Platform::Backend::MakeError(Platform::Backend::ErrorCodes::ServiceUnavailable, "down"));
    // The task completes successfully even though the call failed. A caller can tell the failure
    // only by the missing event, so both counts must stay at the 3 of the loop.
    ASSERT_TRUE(Await(ana.facade->WaterFriend(ben.code, "Rain", std::nullopt)).IsCompletedSuccessfully());
    EXPECT_EQ(watered.size(), 3u);
    EXPECT_EQ(analytics->events.size(), 3u);
}

TEST_F(SocialFacadeTwoAccounts, AReplyWithoutItsListChangesNothing) {
    // Sent before the canned answers are set, so there is one real outgoing request that a reply
    // without a list could wrongly wipe.
    ASSERT_TRUE(Await(ana.facade->SendFriendRequest(ben.code, 1)).IsCompletedSuccessfully());
    // A copy taken now, to compare with the list after both replies.
    auto outgoing = ana.facade->OutgoingRequests();
    AnswerOk("SocialCancelFriendRequest", R"({"ErrorCode":-1})");
    AnswerOk("SocialCreateFriendRequest", R"({"ErrorCode":-1})");
    // One counter serves both events, so zero proves that neither the cancel nor the send raised
    // one.
    int raised = 0;
    auto a = ana.facade->FriendsListUpdated().Add([&] { ++raised; });
    auto b =
        ana.facade->FocusedFriendRequestUpdated().Add([&](const IManager::OptionalFriend&) { ++raised; });
    analytics->events.clear();
    EXPECT_TRUE(Await(ana.facade->CancelFriendRequest(ben.code)).IsCompletedSuccessfully());
    // Without a list in the reply the new code must not appear in the outgoing requests either,
    // nor be recorded as sent.
    EXPECT_TRUE(Await(ana.facade->SendFriendRequest("NEWCODE2", 2)).IsCompletedSuccessfully());
    EXPECT_EQ(ana.facade->OutgoingRequests(), outgoing);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(analytics->events.empty());
}

// Setup asks for a code only when none is held. Ana has hers from the join, so no generate call is
// expected, and only the nickname and clipping remain to be set.
TEST_F(SocialFacadeTwoAccounts, FirstTimeSetupKeepsAHeldCodeAndSendsTheNicknameWithoutZeroWidthSpaces) {
    ASSERT_EQ(ana.facade->FriendCode(), ana.code);
    // The bytes E2 80 8B are the zero-width space U+200B in UTF-8. The escape ends at "8B" because
    // "i" is no hex digit; a letter from a to f there would be read into it. Only that character
    // is removed: the ordinary spaces at both ends stay in the call and in the stored name.
    auto setup = Await(ana.facade->PerformFirstTimeSetup(" Ana\xE2\x80\x8Bis ", "sunflower"));
    ASSERT_TRUE(setup.IsCompletedSuccessfully()) << Network::Testing::KindOf(setup.Exception());
    EXPECT_EQ(CallsOf("SocialGenerateFriendCode"), 0);
    EXPECT_EQ(ParameterOf("SocialChangeNickname"), R"({"Nickname":" Anais "})");
    EXPECT_EQ(ana.facade->Nickname(), " Anais ");
    EXPECT_TRUE(ana.facade->MultiplayerEnabled());
    EXPECT_EQ(ana.facade->ClientPlayerStatus()->Settings->ClippingType, "sunflower");
}

// The installer binds the network and social services, but takes the client, account source,
// telemetry, analytics, templates and clock from the container, so these are bound before it runs.
TEST_F(SocialFacadeTwoAccounts, TheNetworkInstallerBindsOneFacadeUnderItsInterfaceOnly) {
    auto container = Platform::DI::Container::Create();
    container->Bind<Platform::Backend::IClient>().FromInstance(ana.client);
    container->Bind<AccountManager::IGameAccountSource>().FromInstance(
        std::make_shared<Network::Testing::FakeAccountSource>("installer-secret-3"));
    container->Bind<Telemetry::IBackend>().FromInstance(
        std::static_pointer_cast<Telemetry::IBackend>(recorded));
    container->Bind<Analytics::IService>().FromInstance(
        std::static_pointer_cast<Analytics::IService>(analytics));
    container->Bind<UI::Modal::IScreenTemplates>().FromInstance(
        std::static_pointer_cast<UI::Modal::IScreenTemplates>(templates));
    container->Bind<Platform::Core::IClock>().FromInstance(
        std::static_pointer_cast<Platform::Core::IClock>(clock));
    Network::PlayFabNetworkInstaller installer;
    container->Install(installer);
    EXPECT_TRUE(container->HasBinding<IManager>());
    // Other code can therefore get the façade only through IManager and does not depend on the
    // class behind it.
    EXPECT_FALSE(container->HasBinding<Social::Manager>());
    auto facade = container->Resolve<IManager>();
    // Equal pointers show that one instance is shared. A façade per resolve would give each user
    // its own friend lists and events.
    EXPECT_EQ(facade, container->Resolve<IManager>());
    EXPECT_NE(std::dynamic_pointer_cast<Social::Manager>(facade), nullptr);
}

} // namespace
} // namespace Orvane::Tessary::Social
