#include "game/Debug/Network/RiviviMockManager.h"
#include "game/Debug/Network/RiviviTestNetworkManager.h"
#include "game/Debug/Network/SocialMockManager.h"
#include "game/Debug/Network/SocialTester.h"
#include "game/Network/BlossomBoosts/IManager.h"
#include "game/Network/Error/NetworkErrors.h"
#include "game/Network/Rivivi/RiviviErrors.h"
#include "game/Network/Social/SocialErrors.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Orvane::Tessary::Network {
namespace {

using Platform::Core::Console;
using SocialFake = Social::MockManager;
using Kind = SocialFake::ErrorKind;
using Model::Rivivi::Shared::MessageCategory;

struct FakesFixture : ::testing::Test {
    Platform::Async::Scheduler scheduler;
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();

    FakesFixture() {
        Console::SetQuiet(true);
        Console::StartRecording();
        clock->Set(Platform::Core::DateTime(2026, 3, 10, 12, 0, 0, 0, Platform::Core::DateTimeKind::Local));
    }
    ~FakesFixture() override {
        Console::StopRecording();
        Console::SetQuiet(false);
    }
    template <typename T>
    Platform::Async::Task<T> Finish(Platform::Async::Task<T> task) {
        for (int i = 0; i < 200 && !task.IsCompleted(); ++i)
            scheduler.Tick(1.0 / 30, 1.0 / 30);
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
    template <typename E, typename T>
    static bool FailedWith(const Platform::Async::Task<T>& task) {
        if (!task.IsFaulted())
            return false;
        try {
            std::rethrow_exception(task.Exception());
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    static std::vector<std::string> Codes(const Social::FriendList& list) {
        std::vector<std::string> out;
        for (const auto& f : list)
            out.push_back(f.FriendCode);
        return out;
    }
};

// ------------------------------------------------------------------ the friends fake

TEST_F(FakesFixture, TwoFriendsFakesOfOneUserInventTheSamePlayersAndCode) {
    auto first = std::make_shared<SocialFake>(true, "ana");
    auto second = std::make_shared<SocialFake>(true, "ana");
    auto a = Finish(first->GetStatus());
    auto b = Finish(second->GetStatus());
    ASSERT_TRUE(a.IsCompletedSuccessfully());
    ASSERT_TRUE(b.IsCompletedSuccessfully());
    EXPECT_EQ(first->FakeFriendCode(), second->FakeFriendCode());
    EXPECT_EQ(a.GetResult(), b.GetResult());
    const auto& status = *a.GetResult();
    EXPECT_EQ(status.Settings->FriendCode, first->FakeFriendCode());
    EXPECT_EQ(status.Configuration->MaxFriends, 8);
    const size_t invented = status.Friends.size() + status.Blocked.size() +
                            status.IncomingFriendRequests.size() + status.OutgoingFriendRequests.size();
    EXPECT_GT(invented, 0u);
    for (const auto* list :
         {&status.Friends, &status.Blocked, &status.IncomingFriendRequests, &status.OutgoingFriendRequests}) {
        EXPECT_LE(list->size(), 10u);
        for (const auto& f : *list)
            EXPECT_NE(f.FriendCode, first->FakeFriendCode()) << "the player is never their own friend";
    }
    EXPECT_NE(SocialFake::NameIndex(0, "ana"), SocialFake::NameIndex(0, "bo") + 1000) << "a valid index";
    EXPECT_EQ(SocialFake::NameIndex(5, ""), SocialFake::NameIndex(5, ""))
        << "without a user the offset seeds";
}

TEST_F(FakesFixture, WithEveryChanceZeroOnlyTheTwoRequestChecksFail) {
    auto fake = std::make_shared<SocialFake>(false, "ana");
    ASSERT_TRUE(Finish(fake->GetStatus()).IsCompletedSuccessfully());
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Finish(fake->LookupFriendCode("Nightblade")).IsCompletedSuccessfully());
        ASSERT_TRUE(Finish(fake->CancelFriendRequest("Nightblade")).IsCompletedSuccessfully());
    }
    EXPECT_TRUE(
        FailedWith<Social::Error::FriendRequestNotFound>(Finish(fake->CreateFriendRequest("NOBODY", 1))));
    ASSERT_TRUE(Finish(fake->RemoveFriend("Sunfire", true, true)).IsCompletedSuccessfully());
    EXPECT_TRUE(FailedWith<Social::Error::IsBlocked>(Finish(fake->CreateFriendRequest("Sunfire", 1))));
    auto sent = Finish(fake->CreateFriendRequest("Moonfire", 2));
    ASSERT_TRUE(sent.IsCompletedSuccessfully());
    EXPECT_EQ(Codes(*sent.GetResult()), (std::vector<std::string>{"Moonfire"}));
    EXPECT_EQ(Codes(fake->FakeReported()), (std::vector<std::string>{"Sunfire"}));
    EXPECT_TRUE(Console::Contains("Couldn't remove Sunfire because it didn't exist in the requested list."));
}

TEST_F(FakesFixture, AChanceIsAnExactPercentage) {
    struct Row {
        const char* name;
        int chance;
        int expectedFailures;
    };
    for (const Row& row : {Row{"0 never", 0, 0}, Row{"100 always", 100, 30}}) {
        SCOPED_TRACE(row.name);
        auto fake = std::make_shared<SocialFake>(false, "ana", 7);
        ASSERT_TRUE(Finish(fake->GetStatus()).IsCompletedSuccessfully());
        fake->errorChances[Kind::InvalidConfig] = row.chance;
        int failures = 0;
        for (int i = 0; i < 30; ++i)
            failures +=
                FailedWith<Social::Error::InvalidConfig>(Finish(fake->CancelFriendRequest("Nightblade")));
        EXPECT_EQ(failures, row.expectedFailures);
    }
}

TEST_F(FakesFixture, AcceptingACodeThatIsNotIncomingStillMakesAFriend) {
    auto fake = std::make_shared<SocialFake>(false, "ana");
    auto friends = Finish(fake->AcceptFriendRequest("Emberfall", 3));
    ASSERT_TRUE(friends.IsCompletedSuccessfully());
    EXPECT_EQ(Codes(*friends.GetResult()), (std::vector<std::string>{"Emberfall"}));
    auto lookup = Finish(fake->LookupFriendCode("Emberfall"));
    EXPECT_EQ(lookup.GetResult()->Category, Model::Social::FriendInfo::SocialCategory::Friend);
    EXPECT_EQ(Finish(fake->LookupFriendCode(fake->FakeFriendCode())).GetResult()->Category,
              Model::Social::FriendInfo::SocialCategory::Self);
    EXPECT_EQ(Finish(fake->LookupFriendCode("Starfall")).GetResult()->Category,
              Model::Social::FriendInfo::SocialCategory::Stranger);
    EXPECT_EQ(Finish(fake->LookupFriendCode("ZZZ")).GetResult()->Category,
              Model::Social::FriendInfo::SocialCategory::Unknown);
    EXPECT_TRUE(Finish(fake->ChangeNickname("Bea")).IsFaulted()) << "not supported";
}

TEST_F(FakesFixture, TheFakeCountsStatusGenerationsAsTheClientDoes) {
    auto fake = std::make_shared<SocialFake>(false, "ana");
    ASSERT_TRUE(Finish(fake->GetStatus()).IsCompletedSuccessfully());
    const auto before = fake->StatusGeneration();
    fake->ClearGetStatusCache();
    ASSERT_TRUE(Finish(fake->AcceptFriendRequest("Emberfall", 3)).IsCompletedSuccessfully());
    EXPECT_EQ(fake->StatusGeneration(), before + 2);
    ASSERT_TRUE(Finish(fake->LookupFriendCode("Emberfall")).IsCompletedSuccessfully());
    EXPECT_EQ(fake->StatusGeneration(), before + 2) << "a lookup changes nothing";
}

// ------------------------------------------------------------------ the letters fake

TEST_F(FakesFixture, AClosedLettersFakeSaysSoAndRefusesEverything) {
    Rivivi::MockManager fake(clock);
    fake.isRiviviOpen = false;
    fake.chanceForRandomServerFailure = 0;
    auto status = Finish(fake.GetStatus(clock->Now()));
    ASSERT_TRUE(status.IsCompletedSuccessfully());
    const auto& config = *status.GetResult()->RiviviConfiguration;
    EXPECT_FALSE(status.GetResult()->CanSendMessagesNow);
    EXPECT_FALSE(config.Enabled);
    EXPECT_EQ(config.EndDate, clock->Now().AddDays(-4));
    EXPECT_EQ(config.StartDate, clock->Now().AddDays(-12));
    EXPECT_EQ(config.CharacterLimit, Rivivi::MockManager::CharLimit);
    EXPECT_TRUE(FailedWith<Rivivi::Error::RiviviClosed>(Finish(fake.SendMessage({}, clock->Now()))));
    EXPECT_TRUE(FailedWith<Rivivi::Error::RiviviClosed>(
        Finish(fake.GetMessage({MessageCategory::Unknown}, clock->Now()))));
}

TEST_F(FakesFixture, LettersFakeChancesOfOneAlwaysFail) {
    Rivivi::MockManager fake(clock, 3);
    fake.chanceForRandomServerFailure = 1;
    for (int i = 0; i < 10; ++i) {
        auto status = Finish(fake.GetStatus(clock->Now()));
        ASSERT_TRUE(FailedWith<Error::ServerError>(status));
    }
    fake.chanceForRandomServerFailure = 0;
    fake.chancePlayerCannotSendMessagesNow = 1;
    EXPECT_TRUE(
        FailedWith<Rivivi::Error::PlayerSentTooManyMessages>(Finish(fake.SendMessage({}, clock->Now()))));
    EXPECT_FALSE(Finish(fake.GetStatus(clock->Now())).GetResult()->CanSendMessagesNow);
}

TEST_F(FakesFixture, AMadeUpLetterIsOfAnAskedCategoryAndFitsTheLimit) {
    EXPECT_EQ(Rivivi::MockManager::RandomWords.size(), 285u);
    Rivivi::MockManager fake(clock, 11);
    fake.chanceForRandomServerFailure = 0;
    fake.chancePlayerCannotReceiveMessagesNow = 0;
    fake.chanceNoMessagesAvailable = 0;
    const std::vector<MessageCategory> asked{static_cast<MessageCategory>(1),
                                             static_cast<MessageCategory>(3)};
    std::set<MessageCategory> seen;
    for (int i = 0; i < 30; ++i) {
        auto letter = Finish(fake.GetMessage(asked, clock->Now()));
        ASSERT_TRUE(letter.IsCompletedSuccessfully());
        ASSERT_TRUE(letter.GetResult().has_value());
        const auto& message = *letter.GetResult();
        EXPECT_NE(std::find(asked.begin(), asked.end(), message.Category), asked.end());
        seen.insert(message.Category);
        EXPECT_GE(message.Text.size(), 37u);
        EXPECT_LT(message.Text.size(), 150u);
        EXPECT_EQ(message.PaperId, 1);
    }
    EXPECT_EQ(seen.size(), 2u);
    auto none = Finish(fake.GetMessage({}, clock->Now()));
    ASSERT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_FALSE(none.GetResult().has_value()) << "no category to draw from";
}

// ------------------------------------------------------------------ the panels

class NoBoosts final : public BlossomBoosts::IManager {
public:
    Platform::Async::Task<void> ApplyBlossomBoost(std::string, std::string, std::optional<int32_t>) override {
        co_return;
    }
    Platform::Async::Task<std::optional<std::vector<Model::Shared::BlossomBoosts::ReceivedBlossomBoost>>>
    GetAndResetReceivedBlossomBoosts() override {
        co_return std::vector<Model::Shared::BlossomBoosts::ReceivedBlossomBoost>{};
    }
};

TEST_F(FakesFixture, TheFriendsPanelWritesItsLineForms) {
    auto fake = std::make_shared<SocialFake>(false, "ana");
    Social::Tester tester(fake, std::make_shared<NoBoosts>());
    ASSERT_TRUE(Finish(tester.GetStatus()).IsCompletedSuccessfully());
    const std::string code = fake->FakeFriendCode();
    EXPECT_TRUE(Console::Contains("Tester: (no nickname) - " + code +
                                  " - Presents as: (nothing) - Not allowing friends "));
    EXPECT_TRUE(Console::Contains("Tester: Guid based blocked list is null? True"));
    EXPECT_TRUE(Console::Contains("Tester: Max friends? 8"));
    EXPECT_TRUE(Console::Contains("Tester: Mutual friends: "));
    EXPECT_TRUE(Console::Contains("Tester: Finished"));
    ASSERT_TRUE(Finish(tester.CreateFriendRequest("Moonfire", 2)).IsCompletedSuccessfully());
    EXPECT_TRUE(Console::Contains("Tester: Outgoing requests: Moonfire"));
    ASSERT_TRUE(Finish(tester.LookupFriendRequest("Moonfire")).IsCompletedSuccessfully());
    EXPECT_TRUE(Console::Contains("Tester: Finished. Friendcode: Moonfire | Category: Outgoing"));
    ASSERT_TRUE(Finish(tester.SetSettings(true, "rose")).IsCompletedSuccessfully());
    EXPECT_TRUE(
        Console::Contains("Tester: (no nickname) - DontOverwrite - Presents as: rose - Allowing friends "));
    ASSERT_TRUE(Finish(tester.GetAndResetReceivedBlossomBoosts()).IsCompletedSuccessfully());
    EXPECT_TRUE(Console::Contains("Tester: []"));
    EXPECT_TRUE(Finish(tester.SetNickname("Bea")).IsFaulted()) << "the fake's refusal escapes";

    Model::Social::FriendInfo dated;
    dated.FriendCode = "AB12";
    dated.Nickname = "Bea";
    dated.GardenSpot = 4;
    EXPECT_EQ(Social::Tester::ListLine(Social::FriendList{dated, dated}),
              "Bea - AB12 (Spot: 4) | Bea - AB12 (Spot: 4)");
    EXPECT_EQ(Social::Tester::ListLine(std::nullopt), "null");
    EXPECT_EQ(Social::Tester::SettingsLine(std::nullopt), "SocialSettings is null!");
}

TEST_F(FakesFixture, TheLettersButtonLogsEachTestAndItsFailure) {
    auto fake = std::make_shared<Rivivi::MockManager>(clock, 5);
    fake->chanceForRandomServerFailure = 0;
    fake->chancePlayerCannotSendMessagesNow = 0;
    Rivivi::TestNetworkManager button(fake, clock);
    button.testType = Rivivi::TestNetworkManager::TestType::SendMessage;
    ASSERT_TRUE(Finish(button.Run()).IsCompletedSuccessfully());
    EXPECT_TRUE(Console::Contains("Message Sent!"));
    fake->isRiviviOpen = false;
    button.testType = Rivivi::TestNetworkManager::TestType::GetMessage;
    ASSERT_TRUE(Finish(button.Run()).IsCompletedSuccessfully());
    EXPECT_TRUE(Console::Contains("Get Message - Exception!"));
    button.testType = Rivivi::TestNetworkManager::TestType::GetStatus;
    ASSERT_TRUE(Finish(button.Run()).IsCompletedSuccessfully());
    EXPECT_TRUE(Console::Contains("Status: {"));

    Rivivi::TestNetworkManager unbound(nullptr, clock);
    ASSERT_TRUE(Finish(unbound.Run()).IsCompletedSuccessfully());
    EXPECT_TRUE(Console::Contains(Rivivi::TestNetworkManager::NoManagerError));
    button.testType = static_cast<Rivivi::TestNetworkManager::TestType>(7);
    EXPECT_THROW(button.Run(), std::out_of_range);
}

} // namespace
} // namespace Orvane::Tessary::Network
