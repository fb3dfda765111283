/*
 * Drives events and user properties through DefaultService into the Amplitude and AppsFlyer
 * recorders, then checks what their clients kept as calls, what went to telemetry and what was
 * written as JSON lines. The fixture tests share one set-up in which both recorders report to the
 * same telemetry backend, and the session count is a plain variable that a test can change. A
 * recorder holds its records until InitializeBackends runs, so most tests call that first and one
 * leaves it late on purpose. The AnalyticsValues tests use clients and helpers on their own, while
 * the installer test goes through a real container and the process-wide client instances.
 */
#include "game/Analytics/AnalyticsInstaller.h"
#include "game/Analytics/DefaultService.h"
#include "game/Analytics/Events/Account.h"
#include "game/Analytics/Events/ApplicationLifecycle.h"
#include "game/Analytics/Events/Experiments.h"
#include "game/Analytics/Events/FTUE.h"
#include "game/Analytics/Events/FriendshipGarden.h"
#include "game/Analytics/Events/GameInteractions.h"
#include "game/Analytics/Events/Rivivi.h"
#include "game/Analytics/Events/StoryBeats.h"
#include "game/Analytics/Events/Woodlands.h"
#include "game/Analytics/Recorders/Amplitude.h"
#include "game/Analytics/Recorders/AppsFlyer.h"
#include "game/Analytics/UserProperties.h"
#include "game/Telemetry/RecordingBackend.h"
#include "platform/DI/Container.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using namespace Orvane::Tessary;
using namespace Orvane::Tessary::Analytics;
using Platform::Analytics::AmplitudeClient;
using Platform::Analytics::AppsFlyerClient;
using Platform::Analytics::Properties;
using Platform::Analytics::TextProperties;
using Strings = std::vector<std::string>;

namespace {

// Members are initialised in declaration order and destroyed in reverse, so the clients outlive
// the recorders whose lambdas refer to them through `this`. GoogleTest builds a new fixture for
// each test, so no calls carry over from one to the next.
struct AnalyticsFixture : ::testing::Test {
    std::shared_ptr<Telemetry::RecordingBackend> telemetry = std::make_shared<Telemetry::RecordingBackend>();
    AmplitudeClient amplitudeClient;
    AppsFlyerClient appsFlyerClient;
    // Read through the lambda below instead of being copied into the recorder, so a test may still
    // change it before InitializeBackends.
    int32_t sessions = 3;
    // The client comes from a function returning a reference, so the recorder works on the
    // fixture's own client and not on the process-wide default instance.
    std::shared_ptr<Recorders::Amplitude> amplitude = std::make_shared<Recorders::Amplitude>(
        telemetry, [this]() -> std::optional<int32_t> { return sessions; },
        [this]() -> AmplitudeClient& { return amplitudeClient; });
    std::shared_ptr<Recorders::AppsFlyer> appsFlyer = std::make_shared<Recorders::AppsFlyer>(
        telemetry, [this]() -> AppsFlyerClient& { return appsFlyerClient; });
    // The order here is the order of delivery: Amplitude first, then AppsFlyer. The same pointers
    // stay in the fixture so that tests can also reach a recorder directly.
    DefaultService service{{amplitude, appsFlyer}};
};

// One event with what each client must receive for it. An empty amplitudeName means that no
// Amplitude event is expected, and an appsFlyerName without a value means that no AppsFlyer call
// is; the matching data field is then not looked at.
struct CatalogueRow {
    // Names the row in failure output. It differs from the event name where several rows cover one
    // event, such as the five for UserLinkedAccount.
    std::string label;
    // A factory, so the event is built only when the loop reaches its row.
    std::function<std::unique_ptr<IEvent>()> make;
    std::string amplitudeName;
    Properties amplitudeData; // without the session count
    std::optional<std::string> appsFlyerName;
    // The values are text for this client: the card number 17 is expected as "17" here but as the
    // integer 17 in amplitudeData.
    TextProperties appsFlyerData;
};

// The three ids differ from one another, so a mix-up of paper, envelope and seal would show up in
// the rows that use this letter. Its category, Distraction, is expected as the number 3.
Model::Rivivi::Shared::Message Letter() {
    Model::Rivivi::Shared::Message m;
    m.Category = Model::Rivivi::Shared::MessageCategory::Distraction;
    m.PaperId = 11;
    m.EnvelopeId = 22;
    m.SealId = 33;
    return m;
}

// T is named by the caller and the argument types are deduced. The arguments are taken and
// captured by value, so the factory stays valid after Catalogue has returned.
template <typename T, typename... A>
std::function<std::unique_ptr<IEvent>()> Make(A... args) {
    // The result is wrapped as the IEvent interface, which lets events of unrelated classes share
    // one table.
    return [=] { return std::unique_ptr<IEvent>(new T(args...)); };
}

// Builds the table for the catalogue test. Besides plain cases it holds edge cases: account type
// 12, outside the enumeration, goes out as "12" to Amplitude and "unknown_account_type" to
// AppsFlyer; story beat 0 is expected as StoryBeatNo 1; time block 7 becomes "0700"; a flower
// watered without a sticker has no Sticker key at all. A new event needs a row here, with its
// Amplitude keys in the order in which PopulateData adds them, since that order is compared too.
std::vector<CatalogueRow> Catalogue() {
    using namespace Events;
    using Initiator = GameInteractions::ShareInitiated::InitiatorType;
    // This event is filled through its members and not through constructor arguments, so Make
    // cannot build it and the row uses this lambda as its factory.
    auto explored = [] {
        auto e = std::make_unique<Woodlands::PlayerMomentExplored>();
        e->MomentContributedToGlobalBar = true;
        e->InGameClue = false;
        // An empty clue id is not dropped: the row expects the ClueID key to be present with empty
        // text.
        e->ClueId = "";
        e->TotalNumberOfMomentsExplored = 4;
        e->TotalNumberOfMomentsContributed = 2;
        e->MomentType = Woodlands::MomentType::SpecialGuestMoment;
        e->MomentId = "pathword";
        e->Participant = true;
        return std::unique_ptr<IEvent>(std::move(e));
    };
    // Expected under EventName in the rows whose event adds that key by itself; none of those
    // events takes it as an argument.
    const std::string ev = "ZuzidOzavirodor";
    return {
        {"NewInstall", Make<ApplicationLifecycle::NewInstall>(), "", {}, "af_first_open", {}},
        {"AcceptPrivacyPolicy",
         Make<Account::AcceptPrivacyPolicy>(),
         "AcceptPrivacyPolicy",
         {},
         "af_data_disclaimer_complete",
         {}},
        {"UserLinkedAccount",
         Make<Account::UserLinkedAccount>(AccountType::Facebook),
         "UserLinkedAccount",
         {{"AccountType", std::string("Facebook")}},
         "af_link_method",
         {{"af_link_method", "facebook"}}},
        {"UserLinkedAccountGoogle",
         Make<Account::UserLinkedAccount>(AccountType::GoogleAccount),
         "UserLinkedAccount",
         {{"AccountType", std::string("GoogleAccount")}},
         "af_link_method",
         {{"af_link_method", "google_account"}}},
        {"UserLinkedAccountGooglePlay",
         Make<Account::UserLinkedAccount>(AccountType::GooglePlay),
         "UserLinkedAccount",
         {{"AccountType", std::string("GooglePlay")}},
         "af_link_method",
         {{"af_link_method", "google_play"}}},
        {"UserLinkedAccountApple",
         Make<Account::UserLinkedAccount>(AccountType::Apple),
         "UserLinkedAccount",
         {{"AccountType", std::string("Apple")}},
         "af_link_method",
         {{"af_link_method", "apple"}}},
        {"UserLinkedAccountOutsideTheEnumeration",
         Make<Account::UserLinkedAccount>(static_cast<AccountType>(12)),
         "UserLinkedAccount",
         {{"AccountType", std::string("12")}},
         "af_link_method",
         {{"af_link_method", "unknown_account_type"}}},
        {"PlantCardUnlocked",
         Make<Account::PlantCardUnlocked>(17),
         "PlantCardUnlocked",
         {{"CardID", 17}},
         "PlantCardUnlocked",
         {{"CardID", "17"}}},
        {"UnlockDecorationRoom",
         Make<GameInteractions::UnlockDecorationRoom>(std::string("Attic"), 5),
         "UnlockDecorationRoom",
         {{"UnlockRoomName", std::string("Attic")}},
         "af_room_unlocked",
         {{"af_room_id", "5"}}},
        {"NewTutorialStarted",
         Make<FTUE::NewTutorialStarted>(true),
         "NewTutorialStarted",
         {{"UpgradeUser", true}},
         std::nullopt,
         {}},
        {"NewTutorialEnded",
         Make<FTUE::NewTutorialEnded>(),
         "NewTutorialEnded",
         {},
         "af_tutorial_completion",
         {}},
        {"OnDemandTutorialTriggered",
         Make<FTUE::OnDemandTutorialTriggered>(std::string("Garden")),
         "OnDemandTutorialTriggered",
         {{"TutorialName", std::string("Garden")}},
         std::nullopt,
         {}},
        {"CommunityEventFTUEStarted",
         Make<FTUE::CommunityEventFTUEStarted>(),
         "CommunityEventFTUEStarted",
         {{"EventName", ev}},
         std::nullopt,
         {}},
        {"CommunityEventFTUEEnded",
         Make<FTUE::CommunityEventFTUEEnded>(),
         "CommunityEventFTUEEnded",
         {{"EventName", ev}},
         std::nullopt,
         {}},
        {"SocialEndWateringFTUE",
         Make<FTUE::SocialEndWateringFTUE>(),
         "SocialEndWateringFTUE",
         {},
         std::nullopt,
         {}},
        {"SocialOptedInMultiplayer",
         Make<FriendshipGarden::SocialOptedInMultiplayer>(),
         "SocialOptedInMultiplayer",
         {},
         std::nullopt,
         {}},
        {"SocialSentFriendRequest",
         Make<FriendshipGarden::SocialSentFriendRequest>(4),
         "SocialSentFriendRequest",
         {{"FriendTotal", 4}},
         std::nullopt,
         {}},
        {"SocialAcceptedFriendRequest",
         Make<FriendshipGarden::SocialAcceptedFriendRequest>(5),
         "SocialAcceptedFriendRequest",
         {{"FriendTotal", 5}},
         std::nullopt,
         {}},
        {"SocialDeniedFriendRequest",
         Make<FriendshipGarden::SocialDeniedFriendRequest>(6),
         "SocialDeniedFriendRequest",
         {{"FriendTotal", 6}},
         std::nullopt,
         {}},
        {"SocialRemovedFriend",
         Make<FriendshipGarden::SocialRemovedFriend>(),
         "SocialRemovedFriend",
         {},
         std::nullopt,
         {}},
        {"SocialBlockedPlayer",
         Make<FriendshipGarden::SocialBlockedPlayer>(
             std::string(FriendshipGarden::SocialBlockedPlayer::FriendRequest)),
         "SocialBlockedPlayer",
         {{"Location", std::string("FriendRequest")}},
         std::nullopt,
         {}},
        {"SocialWateredFriendsFlowerNoSticker",
         Make<FriendshipGarden::SocialWateredFriendsFlower>(
             FriendshipGarden::SocialWateredFriendsFlower::TimeBlockFor(0), std::string("fx1"),
             std::optional<int32_t>{}),
         "SocialWateredFriendsFlower",
         {{"Timeblock", std::string("0000")}, {"Effect", std::string("fx1")}},
         std::nullopt,
         {}},
        {"SocialWateredFriendsFlowerSticker",
         Make<FriendshipGarden::SocialWateredFriendsFlower>(
             FriendshipGarden::SocialWateredFriendsFlower::TimeBlockFor(7), std::string("fx2"),
             std::optional<int32_t>{9}),
         "SocialWateredFriendsFlower",
         {{"Timeblock", std::string("0700")}, {"Effect", std::string("fx2")}, {"Sticker", 9}},
         std::nullopt,
         {}},
        {"SocialEnteredFriendshipGarden",
         Make<FriendshipGarden::SocialEnteredFriendshipGarden>(3, 1, Strings{"a", "b"}, -1, Strings{"Vuzu"}),
         "SocialEnteredFriendshipGarden",
         {{"FriendTotal", 3},
          {"FriendsWateredCount", 1},
          {"EffectsUnlocked", Strings{"a", "b"}},
          {"TotalEffectsUnlocked", -1},
          {"NPCFriend", Strings{"Vuzu"}}},
         std::nullopt,
         {}},
        {"SocialCopiedFriendCode",
         Make<FriendshipGarden::SocialCopiedFriendCode>(),
         "SocialCopiedFriendCode",
         {},
         std::nullopt,
         {}},
        {"SocialGeneratedInvite",
         Make<FriendshipGarden::SocialGeneratedInvite>(),
         "SocialGeneratedInvite",
         {},
         std::nullopt,
         {}},
        {"ExperimentsSocialRemovedFriend",
         Make<Experiments::SocialRemovedFriend>(),
         "SocialRemovedFriend",
         {{"NPCFriend", std::string("Vuzu")}},
         std::nullopt,
         {}},
        {"ExperimentXPAdded",
         Make<Experiments::ExperimentXPAdded>(10u, 250u),
         "ExperimentXPAdded",
         {{"XPAdded", 10u}, {"TotalXP", 250u}},
         std::nullopt,
         {}},
        {"ExperimentLevelUnlocked",
         Make<Experiments::ExperimentLevelUnlocked>(3u),
         "ExperimentLevelUnlocked",
         {{"StageUnlocked", 3u}},
         std::nullopt,
         {}},
        {"ExperimentEnterProgressJournal",
         Make<Experiments::ExperimentEnterProgressJournal>(std::string("Room")),
         "ExperimentEnterProgressJournal",
         {{"Source", std::string("Room")}},
         std::nullopt,
         {}},
        {"RedeemedCode",
         Make<Experiments::RedeemedCode>(VoucherType::ReferralCode, std::string("ABC")),
         "RedeemedCode",
         {{"Code", std::string("ABC")}, {"Type", std::string("ReferralCode")}},
         std::nullopt,
         {}},
        {"RedeemedCodeItemBundle",
         Make<Experiments::RedeemedCode>(VoucherType::ItemBundle, std::string("XYZ")),
         "RedeemedCode",
         {{"Code", std::string("XYZ")}, {"Type", std::string("ItemBundle")}},
         std::nullopt,
         {}},
        {"CopiedToClipboard",
         Make<GameInteractions::CopiedToClipboard>(std::string("Settings")),
         "CopiedToClipboard",
         {{"Source", std::string("Settings")}},
         std::nullopt,
         {}},
        {"ShareInitiatedMoment",
         Make<GameInteractions::ShareInitiated>(Initiator::CommunityEventMoment,
                                                std::optional<Model::Rivivi::Shared::Message>{}),
         "ShareInitiated",
         {{"ShareType", std::string("CommunityEventMoment")}},
         std::nullopt,
         {}},
        {"ShareInitiatedLetter",
         Make<GameInteractions::ShareInitiated>(Initiator::RiviviSender,
                                                std::optional<Model::Rivivi::Shared::Message>{Letter()}),
         "ShareInitiated",
         {{"MessageCategory", 3},
          {"SealSelection", 33},
          {"EnvelopeSelection", 22},
          {"PaperSelection", 11},
          {"ShareType", std::string("Rivivi_Sender")}},
         std::nullopt,
         {}},
        {"ShareInitiatedUnknown",
         Make<GameInteractions::ShareInitiated>(static_cast<Initiator>(9),
                                                std::optional<Model::Rivivi::Shared::Message>{}),
         "ShareInitiated",
         {{"ShareType", std::string("unknown")}},
         std::nullopt,
         {}},
        {"SocialMediaButtonPressed",
         Make<GameInteractions::SocialMediaButtonPressed>(std::string("Discord")),
         "SocialMediaButtonPressed",
         {{"SocialMedia", std::string("Discord")}},
         std::nullopt,
         {}},
        {"RiviviEntered",
         Make<Rivivi::RiviviEntered>(std::string("Unknown")),
         "RiviviEntered",
         {{"NavigatedFrom", std::string("Unknown")}},
         std::nullopt,
         {}},
        {"RiviviLetterRead",
         Make<Rivivi::RiviviLetterRead>(Letter()),
         "RiviviLetterRead",
         {{"MessageCategory", 3}},
         std::nullopt,
         {}},
        {"RiviviLetterReceived",
         Make<Rivivi::RiviviLetterReceived>(),
         "RiviviLetterReceived",
         {},
         std::nullopt,
         {}},
        {"RiviviLetterSent",
         Make<Rivivi::RiviviLetterSent>(Letter()),
         "RiviviLetterSent",
         {{"MessageCategory", 3}, {"SealSelection", 33}, {"EnvelopeSelection", 22}, {"PaperSelection", 11}},
         std::nullopt,
         {}},
        {"RiviviReceiverCategoriesChanged",
         Make<Rivivi::RiviviReceiverCategoriesChanged>(std::vector<Model::Rivivi::Shared::MessageCategory>{
             Model::Rivivi::Shared::MessageCategory::Comfort,
             Model::Rivivi::Shared::MessageCategory::Distraction}),
         "RiviviReceiverCategoriesChanged",
         {{"SelectionArray", std::string("Comfort, Distraction")},
          {"Categories", Strings{"Comfort", "Distraction"}}},
         std::nullopt,
         {}},
        {"StoryBeatRead",
         Make<StoryBeats::StoryBeatRead>(std::string("Main"), 0),
         "StoryBeatRead",
         {{"Storyline", std::string("Main")}, {"StoryBeatNo", 1}},
         std::nullopt,
         {}},
        {"ClueReceived",
         Make<Woodlands::ClueReceived>(std::string("Popup")),
         "ClueReceived",
         {{"ReceiveFlow", std::string("Popup")}, {"EventName", ev}},
         std::nullopt,
         {}},
        {"ClueDiscovered",
         Make<Woodlands::ClueDiscovered>(std::string("c7")),
         "ClueDiscovered",
         {{"ClueID", std::string("c7")}, {"EventName", ev}},
         std::nullopt,
         {}},
        {"MilestoneRewardReedemed",
         Make<Woodlands::MilestoneRewardReedemed>(3),
         "MilestoneRewardReedemed",
         {{"MilestoneNo", 3}, {"EventName", ev}},
         std::nullopt,
         {}},
        {"PlayerMomentExplored",
         explored,
         "PlayerMomentExplored",
         {{"MomentContributedToGlobalBar", true},
          {"InGameClue", false},
          {"ClueID", std::string("")},
          {"TotalNumberOfMomentsExplored", 4},
          {"TotalNumberOfMomentsContributed", 2},
          {"MomentID", std::string("pathword")},
          {"MomentType", std::string("Special Guest Moment")},
          {"Participant", true},
          {"EventName", ev}},
         std::nullopt,
         {}},
        {"PlayerMomentShareInitiated",
         Make<Woodlands::PlayerMomentShareInitiated>(Woodlands::MomentType::PlayerMoment, std::string("pw")),
         "PlayerMomentShareInitiated",
         {{"MomentID", std::string("pw")}, {"MomentType", std::string("Player Moment")}, {"EventName", ev}},
         std::nullopt,
         {}},
        {"PlayerMomentShareInitiatedOtherKind",
         Make<Woodlands::PlayerMomentShareInitiated>(static_cast<Woodlands::MomentType>(7),
                                                     std::string("pw")),
         "PlayerMomentShareInitiated",
         {{"MomentID", std::string("pw")}, {"MomentType", std::string("Player Moment")}, {"EventName", ev}},
         std::nullopt,
         {}},
        {"WoodlandMapOpen",
         Make<Woodlands::WoodlandMapOpen>(std::string("RoomScene"), true),
         "WoodlandMapOpen",
         {{"OpenedFrom", std::string("RoomScene")}, {"OpenedFromClue", true}},
         std::nullopt,
         {}},
    };
}

} // namespace

// Runs the whole catalogue through one initialised service. Each row checks the count, the name
// and the data at both clients, so an event that wrongly reaches a client fails as surely as one
// that gets lost.
TEST_F(AnalyticsFixture, EveryCatalogueRecordReachesEachRecorderUnderItsNameWithItsKeys) {
    // Has to come before the loop; until then the recorders would only queue the events and the
    // clients would show no calls.
    service.InitializeBackends();
    for (const auto& row : Catalogue()) {
        // Adds the row's label to any failure below, as the assertions themselves are the same for
        // each row.
        SCOPED_TRACE(row.label);
        // The clients keep adding to their recording, and initialisation has already left a
        // session count call in Amplitude's. Clearing both per row lets the checks below expect
        // exactly one entry or none.
        amplitudeClient.ClearRecording();
        appsFlyerClient.ClearRecording();
        // The event lives only until the end of this statement, so what is checked afterwards is
        // what the clients kept from it.
        service.Record(*row.make());

        auto events = amplitudeClient.Events();
        if (row.amplitudeName.empty()) {
            EXPECT_TRUE(events.empty());
        } else {
            // ASSERT and not EXPECT, because events[0] is read next. A failure here ends the whole
            // test, so later rows are not run.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].name, row.amplitudeName);
            Properties expected = row.amplitudeData;
            // The row leaves the session count out, so it is added to a copy here. The value
            // matches the fixture's `sessions` of 3.
            expected.Set("TotalNumberofSessions", 3);
            // The session count is the first key kept; compare as sets of entries.
            EXPECT_EQ(events[0].properties.Size(), expected.Size());
            // With equal sizes and unique keys, finding each expected entry proves that the two
            // maps hold the same entries, whatever their order.
            for (const auto& [key, value] : expected) {
                auto* got = events[0].properties.Find(key);
                // Stops before a null pointer is dereferenced on the next line, and prints the
                // missing key.
                ASSERT_NE(got, nullptr) << key;
                EXPECT_EQ(*got, value) << key;
            }
            // Keys other than the session count arrive in the order the record adds them.
            std::vector<std::string> keys;
            // Skips the session count, whose position differs from that in the expected copy, and
            // keeps the other keys as they came.
            for (const auto& [key, value] : events[0].properties)
                if (key != "TotalNumberofSessions")
                    keys.push_back(key);
            // Taken from the row itself, which does not contain the session count. For
            // RiviviLetterSent this gives MessageCategory, SealSelection, EnvelopeSelection,
            // PaperSelection.
            std::vector<std::string> wantKeys;
            for (const auto& [key, value] : row.amplitudeData)
                wantKeys.push_back(key);
            EXPECT_EQ(keys, wantKeys);
        }

        if (row.appsFlyerName) {
            ASSERT_EQ(appsFlyerClient.Calls().size(), 1u);
            EXPECT_EQ(appsFlyerClient.Calls()[0].name, *row.appsFlyerName);
            // Whole-map comparison without any addition: the session count goes to Amplitude only.
            EXPECT_EQ(appsFlyerClient.Calls()[0].values, row.appsFlyerData);
        } else {
            EXPECT_TRUE(appsFlyerClient.Calls().empty());
        }
    }
}

// The two events are refused by opposite recorders: NewInstall by Amplitude, SocialEndWateringFTUE
// by AppsFlyer. Each refusal must leave one message and must not keep the other recorder from
// sending the event.
TEST_F(AnalyticsFixture, BlockedAndDisallowedKindsLeaveOnlyAnInfoMessage) {
    service.InitializeBackends();
    service.Record(Events::ApplicationLifecycle::NewInstall());
    service.Record(Events::FTUE::SocialEndWateringFTUE());

    // Two events with one refusal each. The messages come in the order of the Record calls.
    ASSERT_EQ(telemetry->messages.size(), 2u);
    // The full text is compared, including the qualified type name, so renaming or moving an event
    // class changes what is expected here. The two recorders also word the reason differently:
    // "blocked" and "blacklisted".
    EXPECT_EQ(
        telemetry->messages[0].message,
        "Amplitude is ignoring type Orvane::Tessary::Analytics::Events::ApplicationLifecycle::NewInstall "
        "because it is blocked for this analytics recorder.");
    EXPECT_EQ(telemetry->messages[1].message,
              "AppsFlyer is ignoring type Orvane::Tessary::Analytics::Events::FTUE::SocialEndWateringFTUE "
              "because it is blacklisted for this analytics recorder.");
    for (auto& m : telemetry->messages)
        EXPECT_EQ(m.level, Telemetry::LogLevel::Info);
    // Of the two events, only the second may reach Amplitude; the first is the one AppsFlyer
    // sends, as checked below.
    ASSERT_EQ(amplitudeClient.Events().size(), 1u);
    EXPECT_EQ(amplitudeClient.Events()[0].name, "SocialEndWateringFTUE");
    ASSERT_EQ(appsFlyerClient.Calls().size(), 1u);
    EXPECT_EQ(appsFlyerClient.Calls()[0].name, "af_first_open");
}

// Mixes events and user properties before initialisation to show how the queues are emptied: first
// the session count, then the user properties, then the events, each group in its own order of
// recording.
TEST_F(AnalyticsFixture, RecordsBeforeInitialisationWaitAndLeaveInOrderWithTheSessionCount) {
    service.Record(Events::Account::PlantCardUnlocked(4));
    service.RecordUserProperty(UserProperties::ExperimentProperty("E1", "A"));
    service.Record(Events::FriendshipGarden::SocialSentFriendRequest(2));
    service.RecordUserProperty(UserProperties::Notifications::NotificationReminder(true, "Morning"));
    // Checks Calls and not just Events, so user properties sent too early would be caught as well.
    EXPECT_TRUE(amplitudeClient.Calls().empty());
    // The working map does not hold the session count yet, as that is put there by initialisation.
    EXPECT_TRUE(amplitude->PendingEventData().Empty());
    // AppsFlyer waits too (until the privacy screen is accepted).
    EXPECT_TRUE(appsFlyerClient.Calls().empty());

    // Changed from 3 to 7 after the records were made but before initialisation. The queued events
    // must carry 7, which shows that the count is read at initialisation and not at Record.
    sessions = 7;
    service.InitializeBackends();
    // Of the four records only PlantCardUnlocked is meant for AppsFlyer; the friend request and
    // both user properties are not sent there.
    ASSERT_EQ(appsFlyerClient.Calls().size(), 1u);

    using K = AmplitudeClient::CallKind;
    // The properties recorded second and fourth come ahead of the events recorded first and third.
    // The queued events also have the session count after their own keys.
    std::vector<AmplitudeClient::Call> expected{
        {K::SetUserPropertyInt, "TotalNumberofSessions", Properties{{"TotalNumberofSessions", 7}}},
        {K::SetUserProperties, "", Properties{{"E1", std::string("A")}}},
        {K::SetUserProperties, "",
         Properties{{"NotificationReminder", true},
                    {"NotificationReminderSelection", std::string("Morning")}}},
        {K::LogEvent, "PlantCardUnlocked", Properties{{"CardID", 4}, {"TotalNumberofSessions", 7}}},
        {K::LogEvent, "SocialSentFriendRequest",
         Properties{{"FriendTotal", 2}, {"TotalNumberofSessions", 7}}},
    };
    // Compares the complete list, so an extra, missing or reordered call fails.
    EXPECT_EQ(amplitudeClient.Calls(), expected);

    // After an event with several entries only the session count stays in the working map.
    service.Record(Events::Woodlands::ClueDiscovered("c1"));
    // ClueDiscovered added ClueID and EventName to the map. Both must be gone again, or they would
    // leak into the next event.
    EXPECT_EQ(amplitude->PendingEventData(), (Properties{{"TotalNumberofSessions", 7}}));
    // The count read at initialisation holds for the rest of the process.
    sessions = 8;
    // This event has no data of its own, so its properties show the session count alone: still 7,
    // although the source would now return 8.
    service.Record(Events::Rivivi::RiviviLetterReceived());
    EXPECT_EQ(amplitudeClient.Calls().back().properties, (Properties{{"TotalNumberofSessions", 7}}));
}

// Covers a recorder built with a null session count source, the default that AnalyticsInstaller
// passes on. Initialisation must cope with it and use -1.
TEST_F(AnalyticsFixture, WithoutAGameManagerTheSessionCountIsMinusOne) {
    // Made separately because the fixture's recorder has a working source. It shares the fixture's
    // client, but the service is not initialised here, so only this recorder sends to it.
    Recorders::Amplitude lone(telemetry, nullptr, [this]() -> AmplitudeClient& { return amplitudeClient; });
    lone.Initialize();
    lone.Record(Events::Rivivi::RiviviLetterReceived());
    // at(0) throws if no event was logged, where an index would be undefined behaviour.
    EXPECT_EQ(amplitudeClient.Events().at(0).properties, (Properties{{"TotalNumberofSessions", -1}}));
}

// Both recorders are given each property, but only Amplitude passes it on. The checks also fix the
// texts built from the parts of a property.
TEST_F(AnalyticsFixture, UserPropertiesReachOnlyAmplitudeWithTheirKeys) {
    service.InitializeBackends();
    // Drops the session count call made by initialisation, so the two properties below are calls 0
    // and 1.
    amplitudeClient.ClearRecording();
    using Source = ExperimentVariableSource;
    // The three parts are joined into one text: name, then group 2, then source Remote, giving
    // "..._Group_2_Source_Remote".
    service.RecordUserProperty(
        UserProperties::ExperimentVariant("E23_5_MP4ForIntroVideo", Source::Remote, 2));
    // Format writes month, day, year and then a zero-padded time, so 20 December 2026 at 5:30
    // becomes "12/20/2026 05:30:00". The day is above 12, so swapping day and month would show.
    service.RecordUserProperty(
        UserProperties::Install::InstallDate(UserProperties::Install::InstallDate::Format(
            Platform::Core::DateTime(2026, 12, 20, 5, 30, 0, 0, Platform::Core::DateTimeKind::Utc))));

    ASSERT_EQ(amplitudeClient.Calls().size(), 2u);
    EXPECT_EQ(
        amplitudeClient.Calls()[0].properties,
        (Properties{{"ExperimentVariants", std::string("E23_5_MP4ForIntroVideo_Group_2_Source_Remote")}}));
    EXPECT_EQ(amplitudeClient.Calls()[1].properties,
              (Properties{{"InstallDate", std::string("12/20/2026 05:30:00")}}));
    EXPECT_TRUE(appsFlyerClient.Calls().empty());
    EXPECT_TRUE(UserProperties::Install::InstallDate("x").Once());
}

// An event whose data cannot be fully gathered: it adds one entry, then fails.
class HalfPopulated final : public Event<HalfPopulated> {
public:
    // Setting an entry before throwing matters: it gives the recorder something to clean up. A
    // throw on an untouched map would prove nothing.
    void PopulateData(Data& data, Destination) const override {
        data.Set("Half", std::string("left behind"));
        throw std::runtime_error("data source went away");
    }
};

// A throwing PopulateData must reach the caller and still leave the recorder's working map as it
// was before the event.
TEST_F(AnalyticsFixture, AFailedRecordingLeavesNothingBehindForTheNextEvent) {
    service.InitializeBackends();
    // Calls the recorder directly, so the check covers Amplitude alone and no other recorder sees
    // the failing event.
    EXPECT_THROW(amplitude->Record(HalfPopulated()), std::runtime_error) << "failures reach the caller";
    // "Half" has been removed, while the session count, which each later event needs, has been
    // kept.
    EXPECT_EQ(amplitude->PendingEventData(), (Properties{{"TotalNumberofSessions", 3}}));
    // A normal event afterwards shows the effect from outside: it is sent, and without the
    // leftover entry.
    amplitude->Record(Events::Rivivi::RiviviLetterReceived());
    EXPECT_EQ(amplitudeClient.Events().back().properties, (Properties{{"TotalNumberofSessions", 3}}));
}

// Bytes that are not valid UTF-8 must not make Record throw when the event is written as JSON, nor
// stop the events after it.
TEST_F(AnalyticsFixture, TextThatIsNotUtf8IsWrittenWithReplacementsAndLaterEventsGoOn) {
    // The process id in the name keeps test processes that run at the same time from writing to
    // one file.
    auto path =
        std::filesystem::temp_directory_path() / ("analytics-utf8-" + std::to_string(::getpid()) + ".jsonl");
    // The clients append, so a file left by an earlier run with the same process id would mix old
    // lines into this one.
    std::filesystem::remove(path);
    amplitudeClient.SetOutputFile(path);
    service.InitializeBackends();
    // 0xFF and 0xFE can occur nowhere in valid UTF-8. The valid text around them must survive.
    EXPECT_NO_THROW(service.Record(Events::Woodlands::ClueDiscovered("clue\xff\xfe!")));
    EXPECT_NO_THROW(service.Record(Events::Rivivi::RiviviLetterReceived()));
    EXPECT_EQ(amplitudeClient.Events().back().properties, (Properties{{"TotalNumberofSessions", 3}}));
    // The client is still alive and has not been told to close the file, so this relies on each
    // line being on disk when its call returns.
    std::ifstream in(path);
    std::string line, clue;
    // Searches by name because the file also holds other calls, such as the session count set by
    // initialisation.
    while (std::getline(in, line))
        if (line.find("ClueDiscovered") != std::string::npos)
            clue = line;
    // Each bad byte is replaced by one U+FFFD, which is EF BF BD in UTF-8, so two bad bytes give
    // two replacements between "clue" and "!".
    EXPECT_NE(clue.find("\"ClueID\":\"clue\xEF\xBF\xBD\xEF\xBF\xBD!\""), std::string::npos) << clue;
    std::filesystem::remove(path);
}

// Both clients keep a bounded list: once MaxKeptCalls is reached, the oldest call makes room for
// the newest.
TEST(AnalyticsValues, ClientsKeepOnlyTheLatestCalls) {
    using Platform::Analytics::MaxKeptCalls;
    AmplitudeClient amplitude;
    AppsFlyerClient appsFlyer;
    // 25 more than fit. The names run from E0 to E(sent - 1), so E0 to E24 must drop out and E25
    // becomes the oldest one kept.
    const size_t sent = MaxKeptCalls + 25;
    for (size_t i = 0; i < sent; ++i) {
        // Appended rather than "E" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
        std::string name = "E";
        name += std::to_string(i);
        amplitude.LogEvent(name, {});
        appsFlyer.SendEvent(name, {});
    }
    ASSERT_EQ(amplitude.Calls().size(), MaxKeptCalls);
    ASSERT_EQ(appsFlyer.Calls().size(), MaxKeptCalls);
    EXPECT_EQ(amplitude.Calls().front().name, "E25");
    // The newest call is still there, so the limit discards old calls and does not refuse new
    // ones.
    EXPECT_EQ(amplitude.Calls().back().name, "E" + std::to_string(sent - 1));
    EXPECT_EQ(appsFlyer.Calls().front().name, "E25");
}

// Fixes the exact text for values sent to AppsFlyer, including the capital in "True" and "False",
// and the fallbacks for enumeration values that have no name.
TEST(AnalyticsValues, TextFormsForTheAttributionClient) {
    using Recorders::AppsFlyer;
    EXPECT_EQ(AppsFlyer::ToText(true), "True");
    EXPECT_EQ(AppsFlyer::ToText(false), "False");
    EXPECT_EQ(AppsFlyer::ToText(int32_t{-5}), "-5");
    // Larger than the int32_t maximum of 2147483647, so it would come out negative if unsigned
    // values went through the signed form.
    EXPECT_EQ(AppsFlyer::ToText(uint32_t{4000000000u}), "4000000000");
    EXPECT_EQ(AppsFlyerTextOf(static_cast<AccountType>(12)), "unknown_account_type");
    // TextOf itself answers "Unknown" for a value outside the enumeration, whereas the catalogue
    // expects PlayerMomentShareInitiated to send "Player Moment" in such a case.
    EXPECT_EQ(Events::Woodlands::TextOf(static_cast<Events::Woodlands::MomentType>(5)), "Unknown");
}

// The first argument is excluded and the second included: going from 2 to 4 records 3 and 4.
TEST(AnalyticsValues, MilestoneNumbersToRecord) {
    using M = Events::Woodlands::MilestoneRewardReedemed;
    EXPECT_EQ(M::NumbersToRecord(2, 4), (std::vector<int32_t>{3, 4}));
    // From -1 the result would start at 0 by that rule, but 0 is left out and only 1 is recorded.
    EXPECT_EQ(M::NumbersToRecord(-1, 1), (std::vector<int32_t>{1}));
    // No progress between the two values gives an empty list.
    EXPECT_EQ(M::NumbersToRecord(4, 4), (std::vector<int32_t>{}));
}

// Fixes the line format of both clients character by character, including the order of the keys,
// so any change to the JSON output shows here.
TEST(AnalyticsValues, ClientsAppendJsonLinesWhenGivenAFile) {
    auto path =
        std::filesystem::temp_directory_path() / ("analytics-lines-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(path);
    AmplitudeClient amplitude;
    AppsFlyerClient appsFlyer;
    amplitude.SetOutputFile(path);
    // Both clients share one file. The lines are expected in the order of the calls, so neither
    // client may overwrite what the other wrote.
    appsFlyer.SetOutputFile(path);
    amplitude.LogEvent("E", Properties{{"k", 1}, {"list", Strings{"a"}}});
    appsFlyer.SendEvent("af_first_open", {});
    amplitude.LogRevenue("pot.gold", 1, 4.99);
    // Read while both clients still exist, so each call must have put its line in the file before
    // returning.
    std::ifstream in(path);
    std::string first, second, third;
    std::getline(in, first);
    std::getline(in, second);
    std::getline(in, third);
    EXPECT_EQ(first,
              R"({"client":"amplitude","call":"logEvent","name":"E","properties":{"k":1,"list":["a"]}})");
    // An event without data still writes an empty "values" object, and the key differs from
    // Amplitude's "properties".
    EXPECT_EQ(second, R"({"client":"appsflyer","call":"sendEvent","name":"af_first_open","values":{}})");
    EXPECT_EQ(
        third,
        R"({"client":"amplitude","call":"logRevenue","productId":"pot.gold","quantity":1,"price":4.99})");
    using K = AmplitudeClient::CallKind;
    // A revenue call uses the name field for the product id, leaves the properties empty and fills
    // quantity and price.
    EXPECT_EQ(amplitude.Calls().back(), (AmplitudeClient::Call{K::LogRevenue, "pot.gold", {}, 1, 4.99}));
    // Events() holds only logged events: Amplitude received two calls, but the revenue call is not
    // counted.
    EXPECT_EQ(amplitude.Events().size(), 1u);
    std::filesystem::remove(path);
}

// Checks the bindings through a real container: the order of the recorders, one shared instance
// per type, and a queued event that arrives once the service is initialised.
TEST(AnalyticsInstaller, BindsTheRecordersInOrderBehindOneService) {
    // The installer takes only a session count source, so its recorders use the default clients.
    // These are shared by the whole process, hence the clearing here and at the end.
    auto& amplitude = AmplitudeClient::DefaultInstance();
    auto& appsFlyer = AppsFlyerClient::DefaultInstance();
    amplitude.ClearRecording();
    appsFlyer.ClearRecording();
    auto container = Platform::DI::Container::Create();
    // Both recorders take a telemetry backend, and the installer does not bind one, so the test
    // supplies it.
    container->Bind<Telemetry::IBackend>().FromInstance(std::make_shared<Telemetry::RecordingBackend>());
    // The argument goes to the installer's constructor as the session count source; the value 2 is
    // expected in the event below.
    container->Install<AnalyticsInstaller>([]() -> std::optional<int32_t> { return 2; });
    container->Start();

    auto recorders = container->ResolveAll<IBackendRecorder>();
    ASSERT_EQ(recorders.size(), 2u);
    // The entry in the list and the recorder resolved by its own type must be the same object. Two
    // instances would each have their own queue and state.
    EXPECT_EQ(recorders[0], container->Resolve<Recorders::Amplitude>());
    EXPECT_EQ(recorders[1], container->Resolve<Recorders::AppsFlyer>());

    auto service = container->Resolve<IService>();
    // Resolving twice gives the same service.
    EXPECT_EQ(service, container->Resolve<IService>());
    // Recorded before InitializeBackends on purpose: the event has to wait in the recorders and
    // then reach both clients.
    service->Record(Events::Account::AcceptPrivacyPolicy());
    service->InitializeBackends();
    ASSERT_EQ(amplitude.Events().size(), 1u);
    EXPECT_EQ(amplitude.Events()[0].name, "AcceptPrivacyPolicy");
    EXPECT_EQ(amplitude.Events()[0].properties, (Properties{{"TotalNumberofSessions", 2}}));
    ASSERT_EQ(appsFlyer.Calls().size(), 1u);
    EXPECT_EQ(appsFlyer.Calls()[0].name, "af_data_disclaimer_complete");
    // Leaves nothing in the shared clients for tests that run later in this process.
    amplitude.ClearRecording();
    appsFlyer.ClearRecording();
}
