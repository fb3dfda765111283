/*
 * Drives the social façade through a friends client that records each call as text and leaves
 * status replies waiting until a test answers them. Tests thereby choose the order in which
 * replies, failures and changes reach the façade, then check what it holds, raises, shows and
 * logs. Most tests first place a status through the fixture's Hold, then set the client's next
 * reply or failure and await one operation. The client's generation counter ties these together: a
 * successful change moves it, and the façade uses it to tell a stale status reply. The later tests
 * put the façade behind scene components, and the last one checks the signal bus by itself.
 */
#include "game/Social/Manager.h"

#include "game/Actions/ActionsTestSupport.h"
#include "game/Navigation/RecordingTransitionTestSupport.h"
#include "game/Social/Actions/ActionReloadSocialData.h"
#include "game/Social/Actions/Triggers/TriggerActionBoolsOnSocialLoading.h"
#include "game/Social/Signals.h"

#include "game/Network/BlossomBoosts/IManager.h"
#include "game/Network/Error/NetworkErrors.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "game/Network/Social/IManager.h"
#include "game/Network/Social/SocialErrors.h"
#include "game/Social/SocialTestSupport.h"

#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"

#include <clocale>
#include <deque>
#include <iostream>
#include <locale>
#include <map>
#include <typeinfo>

namespace Orvane::Tessary::Social {
namespace {

using Model::Social::FriendInfo;
using Platform::Async::CompletionSource;
using Platform::Async::Task;
using Status = IManager::Status;
using Settings = IManager::Settings;

// A spot of std::nullopt makes an entry without a place in the garden. The category is Friend
// whichever list the entry is put into.
FriendInfo FacadeFriend(const std::string& code, std::optional<int32_t> spot) {
    FriendInfo info;
    info.FriendCode = code;
    info.Category = FriendInfo::SocialCategory::Friend;
    info.GardenSpot = spot;
    return info;
}

// A code of std::nullopt and an empty code are different cases: first-time setup generates a code
// for the first and keeps the second. The friend-request switch and the configuration are not
// filled in here, so a test that reads them sets them itself.
Status FacadeStatus(std::vector<FriendInfo> friends, std::optional<std::string> code = "ANA23456") {
    Status status;
    status.Settings.emplace();
    status.Settings->FriendCode = std::move(code);
    status.Settings->Nickname = "Ana";
    status.Friends = std::move(friends);
    return status;
}

// A friends client whose status replies wait until the test answers them, and whose other replies
// are set beforehand. Every successful change counts a new status generation, as the real one does.
class ScriptedSocialClient final : public Network::Social::IManager {
public:
    // Calls are recorded on entry, so one that goes on to fail is listed too. Clearing the cache
    // leaves no text here; it shows in the generation alone.
    std::vector<std::string> calls;
    // Served first in, first out, so with overlapping fetches the oldest request is answered
    // first. Answering with nothing waiting would call front() on an empty deque, so start the
    // fetch before answering it.
    std::deque<CompletionSource<std::optional<Status>>> pendingStatus;
    // One reply shared by the six list operations and copied on each call, so it stays until a
    // test replaces it. The default is a list that is present but empty, which the façade stores;
    // std::nullopt would be a reply without its list.
    std::optional<FriendList> listReply = FriendList{};
    // Shared by SetSettings, GenerateFriendCode and ChangeNickname, so a test that runs through
    // several of them gets the same settings from each.
    std::optional<Settings> settingsReply;
    std::exception_ptr failure;                       // the next changing call fails with it
    // The keys are the names given to Changed. The list operations all pass "List", so they cannot
    // be made to fail separately through this map.
    std::map<std::string, std::exception_ptr> failOn; // by operation, every call
    uint64_t generation = 0;

    // Answers the oldest waiting status request.
    void AnswerStatus(std::optional<Status> status) {
        // The source leaves the queue before it is completed, so code that resumes on the result
        // and asks for a status again would find a queue without the answered request.
        auto source = pendingStatus.front();
        pendingStatus.pop_front();
        source.SetResult(std::move(status));
    }
    void FailStatus(std::exception_ptr error) {
        auto source = pendingStatus.front();
        pendingStatus.pop_front();
        source.SetException(error);
    }

    Task<std::optional<Settings>> SetSettings(Settings settings) override {
        calls.push_back("SetSettings " + settings.Nickname.value_or("-") + " " +
                        settings.FriendCode.value_or("-"));
        return Changed("SetSettings", settingsReply);
    }
    Task<std::optional<Status>> GetStatus() override {
        calls.push_back("GetStatus");
        // The task returned here stays incomplete until AnswerStatus or FailStatus reaches this
        // entry. Asking for a status is not a change, so the generation stays put.
        pendingStatus.emplace_back();
        return pendingStatus.back().Task();
    }
    // Moving the generation makes requests already under way count as older than the clearing, so
    // their replies are dropped.
    void ClearGetStatusCache() override { ++generation; }
    Task<std::optional<Settings>> GenerateFriendCode() override {
        calls.push_back("GenerateFriendCode");
        return Changed("GenerateFriendCode", settingsReply);
    }
    Task<std::optional<FriendInfo>> LookupFriendCode(std::string code) override {
        calls.push_back("LookupFriendCode " + code);
        // A lookup bypasses Changed: it changes nothing on the backend, so it neither moves the
        // generation nor uses up a failure meant for a changing call.
        return Task<std::optional<FriendInfo>>::FromResult(std::nullopt);
    }
    Task<std::optional<FriendList>> CreateFriendRequest(std::string code, int32_t spot) override {
        calls.push_back("CreateFriendRequest " + code + " " + std::to_string(spot));
        return Changed("List", listReply);
    }
    Task<std::optional<FriendList>> AcceptFriendRequest(std::string code, int32_t spot) override {
        calls.push_back("AcceptFriendRequest " + code + " " + std::to_string(spot));
        return Changed("List", listReply);
    }
    Task<std::optional<FriendList>> CancelFriendRequest(std::string code) override {
        calls.push_back("CancelFriendRequest " + code);
        return Changed("List", listReply);
    }
    Task<std::optional<FriendList>> DenyFriendRequest(std::string code, bool, bool) override {
        calls.push_back("DenyFriendRequest " + code);
        return Changed("List", listReply);
    }
    Task<std::optional<FriendList>> RemoveFriend(std::string code, bool, bool) override {
        calls.push_back("RemoveFriend " + code);
        return Changed("List", listReply);
    }
    Task<std::optional<FriendList>> UnblockPerson(std::string code) override {
        calls.push_back("UnblockPerson " + code);
        return Changed("List", listReply);
    }
    Task<std::optional<Settings>> ChangeNickname(std::string nickname) override {
        // The brackets make blanks at either end of the nickname visible in the recorded text.
        calls.push_back("ChangeNickname [" + nickname + "]");
        return Changed("ChangeNickname", settingsReply);
    }
    uint64_t StatusGeneration() const override { return generation; }

private:
    // The common end of the changing calls. It looks for a lasting failure by name, then for the
    // one-shot failure, and counts a change only when neither applies.
    template <typename T>
    Task<T> Changed(const std::string& name, T reply) {
        // Checked before the one-shot failure, so a call that fails here leaves `failure` set for
        // a later one.
        if (auto it = failOn.find(name); it != failOn.end())
            return Task<T>::FromException(it->second);
        // The exchange clears the field while reading it, so a single call fails and the next one
        // succeeds.
        if (auto error = std::exchange(failure, nullptr))
            return Task<T>::FromException(error);
        // Counted on success alone: a failed call changed nothing, so status requests already
        // under way stay valid.
        ++generation;
        return Task<T>::FromResult(std::move(reply));
    }
};

// Fills the constructor's boost dependency. Boosts complete at once, and fetching received ones
// gives no list; no test here waters a friend through the façade.
class NoBoosts final : public Network::BlossomBoosts::IManager {
public:
    Task<void> ApplyBlossomBoost(std::string, std::string, std::optional<int32_t>) override {
        return Task<void>::CompletedTask();
    }
    Task<std::optional<std::vector<Model::Shared::BlossomBoosts::ReceivedBlossomBoost>>>
    GetAndResetReceivedBlossomBoosts() override {
        return Task<std::optional<std::vector<Model::Shared::BlossomBoosts::ReceivedBlossomBoost>>>::
            FromResult(std::nullopt);
    }
};

// Members are built in declaration order, so the client must stand before the manager that takes
// it. The chain is created but not given to the manager: a test that wants the garden's error
// screens calls SetModalChainForErrors, and the others run without one.
struct SocialFacade : ::testing::Test, Testing::FacadeServices {
    std::shared_ptr<ScriptedSocialClient> client = std::make_shared<ScriptedSocialClient>();
    std::shared_ptr<Manager> manager = std::make_shared<Manager>(
        client, templates, analytics, std::make_shared<NoBoosts>(), recorded, clock);
    std::shared_ptr<Testing::RecordingChain> chain = std::make_shared<Testing::RecordingChain>(app);

    // Fetches and answers with `status`.
    void Hold(Status status) {
        // Works because the request is already queued when FetchStatus returns. No other fetch may
        // be waiting, or AnswerStatus would answer that older one instead. Each use also leaves a
        // "GetStatus" in `calls`, which tests comparing the whole list have to clear or count.
        auto fetch = manager->FetchStatus(false);
        client->AnswerStatus(std::move(status));
        ASSERT_TRUE(Await(std::move(fetch)).GetResult());
    }
    // A project context that injects the façade and `transition` into scene components.
    void InjectFromContext(std::shared_ptr<Navigation::ISceneTransition> transition) {
        struct Bindings final : Platform::DI::Installer {
            std::shared_ptr<Manager> manager;
            std::shared_ptr<Navigation::ISceneTransition> transition;
            void InstallBindings(Platform::DI::Container& c) override {
                // The existing façade is bound under its interface, so an injected component works
                // with the very object the test drives.
                c.Bind<IManager>().FromInstance(std::static_pointer_cast<IManager>(manager));
                c.Bind<Navigation::ISceneTransition>().FromInstance(transition);
            }
        };
        auto bindings = std::make_shared<Bindings>();
        bindings->manager = manager;
        bindings->transition = std::move(transition);
        // The builder captures the installer by shared pointer, which keeps the façade and the
        // transition alive for as long as the builder is held. Call this before adding the
        // components that need the injection.
        app.SetProjectContextBuilder([bindings](Platform::Engine::ProjectContext& context) {
            context.PlainInstallers.push_back(bindings);
        });
        app.EnsureProjectContext();
    }
    std::vector<std::string> FriendCodes() const {
        std::vector<std::string> out;
        for (auto& f : manager->Friends())
            out.push_back(f.FriendCode);
        return out;
    }
};

TEST_F(SocialFacade, WithoutAStatusEveryReadingIsEmpty) {
    EXPECT_FALSE(manager->HasFetchedData());
    EXPECT_EQ(manager->FriendCode(), "");
    EXPECT_EQ(manager->Nickname(), "");
    EXPECT_EQ(manager->MaxFriendCount(), 0);
    EXPECT_FALSE(manager->MultiplayerEnabled());
    EXPECT_TRUE(manager->Friends().empty());
    EXPECT_TRUE(manager->IncomingRequests().empty());
    EXPECT_TRUE(manager->OutgoingRequests().empty());
    EXPECT_TRUE(manager->Blocked().empty());
    EXPECT_EQ(manager->MinNicknameLength(), 3);

    // Sets what FacadeStatus leaves out, so that the friend limit and the multiplayer switch give
    // readings different from the empty ones above.
    Status status = FacadeStatus({FacadeFriend("BEN23456", 2)});
    status.Settings->AllowReceiveFriendRequests = true;
    status.Configuration.emplace().MaxFriends = 8;
    Hold(status);
    EXPECT_EQ(manager->FriendCode(), "ANA23456");
    EXPECT_EQ(manager->Nickname(), "Ana");
    EXPECT_EQ(manager->MaxFriendCount(), 8);
    EXPECT_TRUE(manager->MultiplayerEnabled());
    EXPECT_EQ(&manager->Friends(), &manager->ClientPlayerStatus()->Friends) << "the held list, not a copy";
}

// The answer of FetchStatus tells whether a status is held, not whether this fetch worked: the
// same server failure gives false with nothing held and true once a status is there.
TEST_F(SocialFacade, FailedFetchesKeepWhatWasHeld) {
    auto first = manager->FetchStatus(false);
    client->FailStatus(std::make_exception_ptr(Network::Error::ServerError("down")));
    EXPECT_FALSE(Await(std::move(first)).GetResult());
    EXPECT_FALSE(manager->HasFetchedData());

    Hold(FacadeStatus({FacadeFriend("BEN23456", 2)}));
    auto held = manager->ClientPlayerStatus();
    auto second = manager->FetchStatus(false);
    client->FailStatus(std::make_exception_ptr(Network::Error::ServerError("down")));
    EXPECT_TRUE(Await(std::move(second)).GetResult());
    // Compares pointers, so even an equal status in a new object would fail here.
    EXPECT_EQ(manager->ClientPlayerStatus(), held);
    EXPECT_TRUE(recorded->exceptions.empty()) << "outside the garden a failure is silent";
}

TEST_F(SocialFacade, OverlappingFetchesRaiseTheFetchingChangeOnceEachWayAndTheLastReplyWins) {
    std::vector<bool> changes;
    // The handler reads the state as the event is raised. The pending count goes 0, 1, 2, 1, 0,
    // and only the first and last steps raise the event, which gives true and then false.
    auto sub = manager->OnIsFetchingDataChanged().Add([&] { changes.push_back(manager->IsFetchingData()); });
    int loaded = 0;
    auto loadedSub = manager->FriendsListLoaded().Add([&] { ++loaded; });
    auto a = manager->FetchStatus(false);
    auto b = manager->FetchStatus(false);
    client->AnswerStatus(FacadeStatus({FacadeFriend("FIRST234", 0)}));
    // Lets the first reply be taken in before the second arrives. No change came between the two
    // requests, so both replies belong to one generation and both are loaded.
    TickFrames(2);
    client->AnswerStatus(FacadeStatus({FacadeFriend("LAST2345", 0)}));
    EXPECT_TRUE(Await(std::move(a)).GetResult());
    EXPECT_TRUE(Await(std::move(b)).GetResult());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(FriendCodes(), std::vector<std::string>{"LAST2345"});
}

TEST_F(SocialFacade, AReplyOlderThanAnAcceptedRequestNeverUndoesIt) {
    Hold(FacadeStatus({}));
    int loaded = 0;
    auto loadedSub = manager->FriendsListLoaded().Add([&] { ++loaded; });
    // Must begin before the accept: its request then belongs to the generation that the accept
    // leaves behind.
    auto stale = manager->FetchStatus(false);
    client->listReply = FriendList{FacadeFriend("BEN23456", 4)};
    auto accept = manager->AcceptFriendRequest("BEN23456", 4);
    ASSERT_EQ(client->pendingStatus.size(), 2u) << "the stale fetch and the accept's refetch";
    // The oldest request is the stale fetch, and its empty list would wipe out BEN23456 if it were
    // stored. The accept is still waiting for its own refetch at this point.
    client->AnswerStatus(FacadeStatus({})); // began before the accept
    TickFrames(2);
    EXPECT_TRUE(stale.IsCompleted());
    EXPECT_TRUE(stale.GetResult()) << "a status is still held";
    EXPECT_EQ(loaded, 0) << "the stale reply raises nothing";
    EXPECT_EQ(FriendCodes(), std::vector<std::string>{"BEN23456"});
    client->AnswerStatus(FacadeStatus({FacadeFriend("BEN23456", 4)}));
    EXPECT_TRUE(Await(std::move(accept)).GetResult());
    EXPECT_EQ(FriendCodes(), std::vector<std::string>{"BEN23456"});
    EXPECT_EQ(loaded, 1);
}

// What a failure leaves on the garden's screen and in telemetry, by the failure and by whether a
// chain is set.
struct FailureRow {
    const char* name;
    // A function rather than a ready exception, so the failure is made when the row runs and not
    // while the table is being registered.
    std::function<std::exception_ptr()> failure;
    bool inGarden;
    // Compared with the text KindOf gives for the failure on the screen, such as
    // "InvalidNicknameLength: short".
    const char* shownType; // "" for no screen
    size_t logged;
};

class SocialFacadeFailures : public SocialFacade, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(SocialFacadeFailures, ShowAndLogAsTheFailureDeserves) {
    const auto& row = GetParam();
    if (row.inGarden)
        manager->SetModalChainForErrors(chain);
    // The one-shot failure meets the friend request itself, the first changing call the operation
    // makes. No status is held in these rows, so the failure road is shown to work without one.
    client->failure = row.failure();
    auto send = Await(manager->SendFriendRequest("ben23456", 1));
    EXPECT_TRUE(send.IsCompletedSuccessfully()) << "a failure never reaches the caller";
    auto errors = chain->Errors();
    if (*row.shownType == '\0') {
        EXPECT_TRUE(chain->screens.empty());
    } else {
        // A fatal check, so errors[0] is not read from an empty list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(Network::Testing::KindOf(errors[0]), row.shownType);
    }
    EXPECT_EQ(recorded->exceptions.size(), row.logged);
}

// The two nickname errors are shown but not logged, another social error is shown and logged, and
// a server failure is logged and shown as Base. The last two rows repeat failures without a chain,
// where both traces must be missing. The name function at the end supplies the test names, so each
// row's name has to be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, SocialFacadeFailures,
    ::testing::Values(
        FailureRow{
            "NicknameLengthInGarden",
            [] { return std::make_exception_ptr(Network::Social::Error::InvalidNicknameLength("short")); },
            true, "InvalidNicknameLength: short", 0},
        FailureRow{"SameNicknameInGarden",
                   [] { return std::make_exception_ptr(Network::Social::Error::SameNickname()); }, true,
                   "SameNickname", 0},
        FailureRow{"SocialErrorInGarden",
                   [] { return std::make_exception_ptr(Network::Social::Error::IsBlocked()); }, true,
                   "IsBlocked", 1},
        FailureRow{"ServerErrorInGardenShowsTheUnknownError",
                   [] { return std::make_exception_ptr(Network::Error::ServerError("boom")); }, true, "Base",
                   1},
        FailureRow{
            "NicknameLengthOutside",
            [] { return std::make_exception_ptr(Network::Social::Error::InvalidNicknameLength("short")); },
            false, "", 0},
        FailureRow{"ServerErrorOutside",
                   [] { return std::make_exception_ptr(Network::Error::ServerError("boom")); }, false, "",
                   0}),
    [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

TEST_F(SocialFacade, TelemetryGetsATransportFailureAsItWasThrown) {
    manager->SetModalChainForErrors(chain);
    auto thrown = std::make_exception_ptr(Network::Error::ServerError("boom"));
    client->failure = thrown;
    EXPECT_TRUE(Await(manager->RemoveFriend("BEN23456")).IsCompletedSuccessfully());
    ASSERT_EQ(recorded->exceptions.size(), 1u);
    // Exception pointers are equal when they refer to the same exception object. Telemetry
    // therefore got the thrown failure itself, while the screen got another one.
    EXPECT_EQ(recorded->exceptions[0], thrown);
    ASSERT_EQ(chain->Errors().size(), 1u);
    EXPECT_NE(chain->Errors()[0], thrown);
}

TEST_F(SocialFacade, AChainGoneWithItsSceneCountsAsNone) {
    manager->SetModalChainForErrors(chain);
    // The manager holds the chain weakly, so letting go of the fixture's pointer ends it as
    // leaving the scene would.
    chain.reset();
    client->failure = std::make_exception_ptr(Network::Error::ServerError("boom"));
    auto done = Await(manager->BlockUser("BEN23456"));
    EXPECT_FALSE(done.GetResult());
    EXPECT_TRUE(recorded->exceptions.empty());
    EXPECT_EQ(manager->ModalChainForErrors(), nullptr);
}

TEST_F(SocialFacade, FriendCodesAreNormalisedByAsciiRulesWhateverTheLocale) {
    EXPECT_EQ(Manager::NormalizeFriendCode(" nightblade "), "NIGHTBLADE");
    // The literal is split because a hex escape takes in all hex digits that follow: without the
    // break, the d would be read as part of \xA7.
    EXPECT_EQ(Manager::NormalizeFriendCode("\tab\xC3\xA7"
                                           "d\n"),
              "AB\xC3\xA7"
              "D")
        << "non-ASCII stays as typed";
    std::locale before = std::locale::global(std::locale::classic());
    // A null locale argument only queries the name. It is copied into a string because later
    // setlocale calls may overwrite the returned buffer.
    std::string cBefore = std::setlocale(LC_ALL, nullptr);
    bool turkish = false;
    // In Turkish rules a small i becomes a dotted capital, so "nightblade" would not turn into
    // NIGHTBLADE if the locale were used. Platforms spell the locale name differently, and
    // std::locale throws std::runtime_error for one that is not installed, so the next spelling is
    // tried.
    for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8", "tr_TR"}) {
        try {
            std::locale::global(std::locale(name));
            std::setlocale(LC_ALL, name);
            turkish = true;
            break;
        } catch (const std::runtime_error&) {
        }
    }
    Hold(FacadeStatus({}));
    EXPECT_TRUE(Await(manager->SendFriendRequest(" nightblade ", 3)).IsCompletedSuccessfully());
    std::locale::global(before);
    std::setlocale(LC_ALL, cBefore.c_str());
    EXPECT_EQ(client->calls.back(), "CreateFriendRequest NIGHTBLADE 3");
    if (!turkish)
        std::cout << "(no Turkish locale on this machine: normalised under the C locale only)\n";
}

TEST_F(SocialFacade, FirstTimeSetupSendsTheNicknameWithoutZeroWidthSpacesAndKeepsAHeldCode) {
    EXPECT_EQ(Network::Testing::KindOf(Await(manager->PerformFirstTimeSetup("Ana", "sunflower")).Exception()),
              "Base")
        << "no status held: fails at once";
    EXPECT_TRUE(client->calls.empty());

    Hold(FacadeStatus({}, ""));
    client->calls.clear();
    Settings reply;
    reply.FriendCode = "";
    // Differs on purpose from the requested nickname, so the final reading shows that the
    // backend's reply was stored and not the request.
    reply.Nickname = " An a ";
    client->settingsReply = reply;
    // The two zero-width spaces go and the outer blanks stay, which leaves " Ana ". The recorded
    // settings text thus has two blanks on each side of Ana: one from the nickname and one from
    // the recorder, with an empty code at the end. The literal is split since the a would
    // otherwise join the hex escape.
    auto setup = Await(manager->PerformFirstTimeSetup(" An\xE2\x80\x8B"
                                                      "a\xE2\x80\x8B ",
                                                      "sunflower"));
    ASSERT_TRUE(setup.IsCompletedSuccessfully()) << Network::Testing::KindOf(setup.Exception());
    EXPECT_EQ(client->calls, (std::vector<std::string>{"ChangeNickname [ Ana ]", "SetSettings  Ana  "}))
        << "an empty code counts as held: no code is generated";
    EXPECT_EQ(manager->Nickname(), " An a ");
    EXPECT_EQ(EventNames(), std::vector<std::string>{"SocialOptedInMultiplayer"});
}

TEST_F(SocialFacade, FirstTimeSetupMakesACodeWhenNoneIsHeldAndLetsTheNicknameFailureThrough) {
    manager->SetModalChainForErrors(chain);
    Hold(FacadeStatus({}, std::nullopt));
    client->calls.clear();
    Settings withCode;
    withCode.FriendCode = "NEW23456";
    client->settingsReply = withCode;
    // Set by name because the one-shot failure would be used up by GenerateFriendCode, which runs
    // first. The setup stops at the nickname, so no SetSettings call and no opt-in event follow.
    client->failOn["ChangeNickname"] =
        std::make_exception_ptr(Network::Social::Error::InvalidNicknameLength());
    auto setup = Await(manager->PerformFirstTimeSetup("A", "tulip"));
    EXPECT_EQ(Network::Testing::KindOf(setup.Exception()), "InvalidNicknameLength");
    EXPECT_EQ(client->calls, (std::vector<std::string>{"GenerateFriendCode", "ChangeNickname [A]"}));
    EXPECT_EQ(manager->FriendCode(), "NEW23456") << "the generated code stays";
    EXPECT_TRUE(chain->screens.empty()) << "the caller shows the setup's failure";
    EXPECT_TRUE(EventNames().empty());
}

TEST_F(SocialFacade, ReportingACodeTwiceCallsTheBackendTwiceAndKeepsOneEntry) {
    Hold(FacadeStatus({FacadeFriend("BEN23456", 0)}));
    // The first report puts CARA2345 into the incoming requests. The empty reply set for the later
    // reports must take it out again.
    client->listReply = FriendList{FacadeFriend("CARA2345", std::nullopt)};
    int updated = 0;
    auto sub = manager->FriendsListUpdated().Add([&] { ++updated; });
    EXPECT_TRUE(Await(manager->ReportUser("DAN23456")).GetResult());
    client->listReply = FriendList{};
    // False means that no new entry was added; the backend was still called, the list replaced and
    // the update raised, hence three updates. The lower-case code below counts as another person,
    // so two entries remain.
    EXPECT_FALSE(Await(manager->ReportUser("DAN23456")).GetResult()) << "already reported";
    EXPECT_TRUE(Await(manager->ReportUser("dan23456")).GetResult()) << "codes compare exactly";
    EXPECT_EQ(client->calls.size(), 4u) << "the fetch and three reports";
    EXPECT_TRUE(manager->IncomingRequests().empty()) << "each reply replaced the list";
    EXPECT_EQ(updated, 3);
    ASSERT_EQ(manager->Reported().size(), 2u);
    EXPECT_EQ(manager->Reported()[0].FriendCode, "DAN23456");
    EXPECT_EQ(manager->Reported()[0].Category, FriendInfo::SocialCategory::Stranger);
    ASSERT_GE(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[0].name, "SocialDeniedFriendRequest");
    // One friend, BEN23456, is held, and the reports replace the incoming list without touching
    // the friends.
    EXPECT_EQ(*analytics->events[0].data.Find("FriendTotal"), Analytics::Value(int32_t{1}));
    EXPECT_EQ(*analytics->events[1].data.Find("Location"), Analytics::Value(std::string("FriendRequest")));
}

TEST_F(SocialFacade, SettingsAreAnsweredAndStoredOnlyWhereTheyBelong) {
    Hold(FacadeStatus({}));
    // A copy of the status, not of the pointer, so a change made inside the held object would show
    // in the comparison.
    auto before = *manager->ClientPlayerStatus();
    Settings reply;
    reply.Nickname = "Other";
    client->settingsReply = reply;
    auto answered = Await(manager->SetSettings(Settings{}));
    ASSERT_TRUE(answered.GetResult());
    EXPECT_EQ(answered.GetResult()->Nickname, "Other");
    EXPECT_EQ(*manager->ClientPlayerStatus(), before) << "the held status is left alone";
    client->failure = std::make_exception_ptr(Network::Error::ServerError("boom"));
    // A failure and a reply without settings look alike to the caller: both answer std::nullopt.
    EXPECT_EQ(Await(manager->SetSettings(Settings{})).GetResult(), std::nullopt);

    manager->ApplySettings("BEN23456", {{"muted", true}});
    // The second call replaces the whole map held for the code and does not merge into it, so
    // "muted" is gone.
    manager->ApplySettings("BEN23456", {{"pinned", false}});
    EXPECT_EQ(manager->FriendSettings(), (FriendSettingsMap{{"BEN23456", {{"pinned", false}}}}));
}

TEST_F(SocialFacade, TheLoadingTriggerForwardsTheFetchingStateToTheNearestBoolActions) {
    InjectFromContext(std::make_shared<Navigation::Testing::RecordingTransition>());
    std::vector<std::string> log;
    auto& parent = app.CreateGameObject("Panel");
    // The action sits on the parent while the trigger sits on the child, so the log fills only if
    // the trigger searches upwards.
    parent.AddComponent<Tessary::Actions::Testing::LoggedBoolAction>(&log, "panel");
    auto& holder = parent.CreateChild("Holder");
    auto& trigger = holder.AddComponent<Actions::Triggers::TriggerActionBoolsOnSocialLoading>();
    EXPECT_EQ(log, std::vector<std::string>{"panel=false"}) << "forwarded when enabled";

    auto fetch = manager->FetchStatus(false);
    client->AnswerStatus(FacadeStatus({}));
    EXPECT_TRUE(Await(std::move(fetch)).GetResult());
    EXPECT_EQ(log, (std::vector<std::string>{"panel=false", "panel=true", "panel=false"}));

    holder.SetActive(false);
    // Switched off before the holder is activated again; otherwise enabling would forward the
    // state once more and add a fourth entry.
    trigger.triggerOnEnable = false;
    auto unheard = manager->FetchStatus(false);
    client->AnswerStatus(FacadeStatus({}));
    EXPECT_TRUE(Await(std::move(unheard)).GetResult());
    holder.SetActive(true);
    EXPECT_EQ(log.size(), 3u) << "nothing while disabled, nothing on enable without triggerOnEnable";
}

TEST_F(SocialFacade, ReloadingStartsAFetchPastTheCacheAndLoadsTheActiveSceneAgain) {
    // The reload asks for the active scene by name, so a named scene has to be registered and
    // loaded first, with frames for the load to finish.
    app.Scenes().Register("FriendshipGarden", [](Platform::Engine::Scene&) {});
    app.Scenes().LoadScene("FriendshipGarden");
    TickFrames(2);
    auto transition = std::make_shared<Navigation::Testing::RecordingTransition>();
    InjectFromContext(transition);
    auto& button = app.CreateGameObject("Reload");
    auto& action = button.AddComponent<Actions::ActionReloadSocialData>();
    auto generation = client->generation;
    action.OnAction();
    EXPECT_EQ(client->generation, generation + 1) << "the cache was cleared";
    EXPECT_EQ(client->calls, std::vector<std::string>{"GetStatus"});
    EXPECT_TRUE(manager->IsFetchingData()) << "not awaited";
    // The load is asked for while the status request is still waiting. The recording transition
    // only notes the name, so the façade can be checked afterwards in the same scene.
    EXPECT_EQ(transition->loads, std::vector<std::string>{"FriendshipGarden"});
    client->AnswerStatus(FacadeStatus({}));
    TickFrames(2);
    EXPECT_TRUE(manager->HasFetchedData());
}

TEST(SocialSignals, TheNonPlayerFriendsSignalsTravelOnTheSceneBusOnly) {
    auto project = Platform::DI::Container::Create();
    auto scene = project->CreateSubContainer();
    // Declared on the scene's container alone, which is why the project's bus must not know the
    // signals at the end.
    Signals::Declare(scene->Signals());
    std::vector<std::string> heard;
    auto removed =
        scene->Signals().Subscribe<Signals::OnNPCFriendRemoved>([&] { heard.push_back("removed"); });
    auto watered =
        scene->Signals().Subscribe<Signals::OnNPCFriendWatered>([&](const Signals::OnNPCFriendWatered& s) {
            // Writes a missing sticker as "none", so an absent id cannot be mistaken for a number.
            heard.push_back(s.GardenEffect + "/" + (s.StickerId ? std::to_string(*s.StickerId) : "none"));
        });
    scene->Signals().Fire(Signals::OnNPCFriendWatered{"Rain", 7});
    scene->Signals().Fire(Signals::OnNPCFriendWatered{"Sun", std::nullopt});
    scene->Signals().Fire<Signals::OnNPCFriendRemoved>();
    EXPECT_EQ(heard, (std::vector<std::string>{"Rain/7", "Sun/none", "removed"}));
    EXPECT_FALSE(project->Signals().IsDeclared<Signals::OnNPCFriendRemoved>());
}

} // namespace
} // namespace Orvane::Tessary::Social
