#pragma once
// Network::Rivivi::MockManager (development builds only): the letters backend in memory. Every call
// waits 0 to 999 ms of frames, then may fail as a server would ("mock random error"); the status,
// the sends and the fetches follow the chances below, each a uniform draw from 0 to 1 that fails
// when it is at most the chance (0 never, 1 always). The time given and the letter sent are unused.
//
// A fetch makes up a letter of one of the asked categories, its text a piece of RandomWords; asked
// for no category it answers no letter, as it has none to draw from.

#include "game/Network/Rivivi/IManager.h"

#include <memory>
#include <random>
#include <string_view>

namespace Platform::Core {
class IClock;
}

namespace Orvane::Tessary::Network::Rivivi {

class MockManager final : public IManager {
public:
    static constexpr int CharLimit = 150;
    static constexpr std::string_view RandomWords =
        "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore "
        "et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut "
        "aliquip ex ea commodo consequat. Duis aute irure dolor in reprehenderit, in voluptate.";
    static constexpr const char* RandomErrorMessage = "mock random error";

    bool isRiviviOpen = true;
    float chanceForRandomServerFailure = 0.1f;
    float chancePlayerCannotSendMessagesNow = 0.2f;
    float chancePlayerCannotReceiveMessagesNow = 0.1f;
    float chanceNoMessagesAvailable = 0.2f;

    explicit MockManager(std::shared_ptr<Platform::Core::IClock> clock,
                         uint64_t seed = std::random_device{}());

    Platform::Async::Task<std::optional<Model::Rivivi::Shared::ClientPlayerStatus>>
    GetStatus(Platform::Core::DateTime currentTime) override;
    Platform::Async::Task<void> SendMessage(Model::Rivivi::Shared::Message message,
                                            Platform::Core::DateTime currentTime) override;
    Platform::Async::Task<std::optional<Model::Rivivi::Shared::Message>>
    GetMessage(std::vector<Model::Rivivi::Shared::MessageCategory> desiredCategories,
               Platform::Core::DateTime currentTime) override;

private:
    struct State;
    // The wait and the random server failure of every call.
    static Platform::Async::Task<void> Wait(std::shared_ptr<State> state, float serverFailure);
    std::shared_ptr<State> state_;
    std::shared_ptr<Platform::Core::IClock> clock_;
};

} // namespace Orvane::Tessary::Network::Rivivi
