#pragma once
// Network::Social::MockManager (development builds only): the friends backend in memory, for working
// on the friends features without a backend. It holds one fake status, answers every operation after
// 10 to 99 ms of frames and can raise each social error kind with a chance in percent (0 never, 100
// always; all 0 at first). With generateFakeData the first status request invents friends, blocked
// players and requests from the fixed names, from the same start on every machine of one user, so two
// fakes there agree on the player's code and the invented players.

#include "game/Network/Social/IManager.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace Orvane::Tessary::Network::Social {

class MockManager final : public IManager, public std::enable_shared_from_this<MockManager> {
public:
    enum class ErrorKind {
        CannotBefriend,
        FriendRequestNotFound,
        InvalidConfig,
        InvalidFriendCode,
        InvalidInput,
        InvalidUser,
        IsBlocked,
        NotAcceptingRequests,
        ReachedMaxFriends,
        ReachedMaxIncomingRequests,
        CorruptedData,
    };
    static constexpr size_t NameCount = 100;
    static const std::array<const char*, NameCount> mockNames;

    std::map<ErrorKind, int> errorChances;

    // userName: whose machine this is (the USER of the environment unless given).
    explicit MockManager(bool generateFakeData, std::optional<std::string> userName = std::nullopt,
                         uint64_t seed = std::random_device{}());

    // The start in mockNames of an offset, the same for one user name on every run.
    static size_t NameIndex(int32_t offset, const std::string& userName);
    // The player's own fake code.
    const std::string& FakeFriendCode() const { return ownCode_; }
    const FriendList& FakeReported() const { return fakeReported_; }
    const std::optional<Model::Social::Shared::ClientPlayerStatus>& FakeClientPlayerStatus() const {
        return fakeClientPlayerStatus_;
    }

    Platform::Async::Task<std::optional<Model::Social::Shared::SocialSettings>>
    SetSettings(Model::Social::Shared::SocialSettings socialSettings) override;
    Platform::Async::Task<std::optional<Model::Social::Shared::ClientPlayerStatus>> GetStatus() override;
    void ClearGetStatusCache() override;
    Platform::Async::Task<std::optional<Model::Social::Shared::SocialSettings>> GenerateFriendCode() override;
    Platform::Async::Task<std::optional<Model::Social::FriendInfo>>
    LookupFriendCode(std::string friendCode) override;
    Platform::Async::Task<std::optional<FriendList>> CreateFriendRequest(std::string friendCode,
                                                                         int32_t gardenSpot) override;
    Platform::Async::Task<std::optional<FriendList>> AcceptFriendRequest(std::string friendCode,
                                                                         int32_t gardenSpot) override;
    Platform::Async::Task<std::optional<FriendList>> CancelFriendRequest(std::string friendCode) override;
    Platform::Async::Task<std::optional<FriendList>> DenyFriendRequest(std::string friendCode, bool doBlock,
                                                                       bool doReport) override;
    Platform::Async::Task<std::optional<FriendList>> RemoveFriend(std::string friendCode, bool doBlock,
                                                                  bool doReport) override;
    Platform::Async::Task<std::optional<FriendList>> UnblockPerson(std::string friendCode) override;
    Platform::Async::Task<std::optional<Model::Social::Shared::SocialSettings>>
    ChangeNickname(std::string nickname) override;
    uint64_t StatusGeneration() const override { return statusGeneration_; }

private:
    using Category = Model::Social::FriendInfo::SocialCategory;
    using Status = Model::Social::Shared::ClientPlayerStatus;

    // Raises the first listed kind whose chance is met.
    void FakeErrors(std::initializer_list<ErrorKind> kinds);
    Platform::Async::Task<void> RandomWait();
    // A random wait, then the status request.
    Platform::Async::Task<void> StatusCheck();
    Status& Held();
    void InventPlayers();
    static void AddTo(FriendList& list, const std::string& code, Category category);
    static void RemoveFrom(FriendList& list, const std::string& code);
    static bool IsIn(const FriendList& list, const std::string& code);
    static bool IsMockName(const std::string& code);

    bool generateFakeData_;
    std::string userName_;
    std::string ownCode_;
    std::mt19937_64 engine_;
    std::optional<Status> fakeClientPlayerStatus_;
    FriendList fakeReported_;
    uint64_t statusGeneration_ = 0;
};

} // namespace Orvane::Tessary::Network::Social
