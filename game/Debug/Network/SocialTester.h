#pragma once
// Network::Social::Tester (development builds only): the friends test panel. Each operation calls one
// operation of the friends client (or of the blossom-boost client) and writes what comes back as
// "Tester: ..." lines. The panel starts them without waiting; a failure other than the two the panel
// reads (CorruptedData of GetStatus, CannotBefriend of CreateFriendRequest) escapes the operation.
// The lines carry the test players' codes and nicknames, never a login id.

#include "game/Model/Social/FriendInfo.h"
#include "game/Model/Social/Shared/ClientPlayerStatus.h"
#include "game/Model/Social/Shared/SocialSettings.h"
#include "platform/Async/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Network {
namespace Social {
class IManager;
}
namespace BlossomBoosts {
class IManager;
}
} // namespace Orvane::Tessary::Network

namespace Orvane::Tessary::Network::Social {

class Tester {
public:
    using FriendList = std::vector<Model::Social::FriendInfo>;
    // Also given every line written (the test panels show the last one).
    using LineSink = std::function<void(const std::string&)>;

    Tester(std::shared_ptr<IManager> social, std::shared_ptr<BlossomBoosts::IManager> boosts);
    void SetLineSink(LineSink sink) { *sink_ = std::move(sink); }

    Platform::Async::Task<void> SetSettings(bool allowReceiveFriendRequests, std::string clippingType);
    Platform::Async::Task<void> SetNickname(std::string nickname);
    Platform::Async::Task<void> GetStatus();
    Platform::Async::Task<void> GenerateFriendCode();
    Platform::Async::Task<void> CreateFriendRequest(std::string friendCode, int32_t gardenSlot);
    Platform::Async::Task<void> LookupFriendRequest(std::string friendCode);
    Platform::Async::Task<void> CancelFriendRequest(std::string friendCode);
    Platform::Async::Task<void> DenyFriendRequest(std::string friendCode, bool doBlock, bool doReport);
    Platform::Async::Task<void> AcceptFriendRequest(std::string friendCode, int32_t gardenSlot);
    Platform::Async::Task<void> RemoveFriend(std::string friendCode, bool doBlock, bool doReport);
    Platform::Async::Task<void> UnblockPerson(std::string friendCode);
    Platform::Async::Task<void> ApplyBlossomBoost(std::string recipientFriendCode,
                                                  std::string gardenEffectId);
    Platform::Async::Task<void> GetAndResetReceivedBlossomBoosts();

    // The panel's text forms.
    static std::string CategoryName(Model::Social::FriendInfo::SocialCategory category);
    static std::string SettingsLine(const std::optional<Model::Social::Shared::SocialSettings>& settings);
    static std::string ListLine(const std::optional<FriendList>& list);
    static std::vector<std::string>
    StatusLines(const std::optional<Model::Social::Shared::ClientPlayerStatus>& status);

private:
    std::shared_ptr<IManager> social_;
    std::shared_ptr<BlossomBoosts::IManager> boosts_;
    std::shared_ptr<LineSink> sink_ = std::make_shared<LineSink>();
};

} // namespace Orvane::Tessary::Network::Social
