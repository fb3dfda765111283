/*
 * Imitates the letters backend with random draws and a clock instead of a server. Before its first
 * wait, an operation copies the shared state pointer and the settings it needs into locals, and
 * afterwards it touches nothing else of the manager. A manager destroyed or retuned during the
 * wait therefore leaves a call under way unharmed. The calls share one random engine, so the order
 * in which they resume decides which draws each one gets.
 */
#include "game/Debug/Network/RiviviMockManager.h"

#include "game/Network/Error/NetworkErrors.h"
#include "game/Network/Rivivi/RiviviErrors.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Guid.h"

#include <stdexcept>

namespace Orvane::Tessary::Network::Rivivi {

namespace Shared = Model::Rivivi::Shared;

struct MockManager::State {
    std::mt19937_64 engine;

    int Whole(int minInclusive, int maxInclusive) {
        return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(engine);
    }
    // A draw from 0 to 1 at most equal to the chance: 0 never, 1 always.
    bool Chance(float chance) {
        // The draw can be exactly 0, which would pass the comparison below even for a chance of 0.
        if (chance <= 0)
            return false;
        return std::uniform_real_distribution<float>(0, 1)(engine) <= chance;
    }
};

MockManager::MockManager(std::shared_ptr<Platform::Core::IClock> clock, uint64_t seed)
    : state_(std::make_shared<State>()), clock_(std::move(clock)) {
    if (!clock_)
        throw std::invalid_argument("the letters fake needs a clock");
    state_->engine.seed(seed);
}

Platform::Async::Task<void> MockManager::Wait(std::shared_ptr<State> state, float serverFailure) {
    // Delay takes seconds: a draw of 250 waits 0.25.
    co_await Platform::Async::Delay(state->Whole(0, 999) / 1000.0);
    if (state->Chance(serverFailure))
        throw Network::Error::ServerError(RandomErrorMessage);
}

Platform::Async::Task<std::optional<Shared::ClientPlayerStatus>>
MockManager::GetStatus(Platform::Core::DateTime) {
    auto state = state_;
    const float serverFailure = chanceForRandomServerFailure;
    const bool open = isRiviviOpen;
    const float cannotSend = chancePlayerCannotSendMessagesNow;
    const auto now = clock_->Now();
    co_await Wait(state, serverFailure);
    Shared::ClientPlayerStatus status;
    // A closed event settles the answer without using up a draw.
    status.CanSendMessagesNow = open && !state->Chance(cannotSend);
    Shared::Configuration config;
    config.Enabled = open;
    // Open puts now midway between start and end; closed puts the end 4 days in the past, after an
    // 8 day run.
    config.StartDate = now.AddDays(open ? -4 : -12);
    config.EndDate = now.AddDays(open ? 4 : -4);
    config.CharacterLimit = CharLimit;
    config.DailySendLimit = 5;
    config.DailyReceiveLimit = 1;
    status.RiviviConfiguration = config;
    co_return status;
}

Platform::Async::Task<void> MockManager::SendMessage(Shared::Message, Platform::Core::DateTime) {
    auto state = state_;
    const float serverFailure = chanceForRandomServerFailure;
    const bool open = isRiviviOpen;
    const float cannotSend = chancePlayerCannotSendMessagesNow;
    co_await Wait(state, serverFailure);
    if (!open)
        throw Error::RiviviClosed();
    if (state->Chance(cannotSend))
        throw Error::PlayerSentTooManyMessages();
}

Platform::Async::Task<std::optional<Shared::Message>>
MockManager::GetMessage(std::vector<Shared::MessageCategory> desiredCategories, Platform::Core::DateTime) {
    auto state = state_;
    const float serverFailure = chanceForRandomServerFailure;
    const bool open = isRiviviOpen;
    const float cannotReceive = chancePlayerCannotReceiveMessagesNow;
    const float noMessages = chanceNoMessagesAvailable;
    co_await Wait(state, serverFailure);
    if (!open)
        throw Error::RiviviClosed();
    if (state->Chance(cannotReceive))
        throw Error::PlayerReceivedTooManyMessages();
    // Leaving here on an empty list also keeps the index draw below from getting an upper bound of
    // -1.
    if (state->Chance(noMessages) || desiredCategories.empty())
        co_return std::nullopt;
    Shared::Message letter;
    letter.Id = Platform::Core::Guid::NewGuid();
    letter.PaperId = letter.EnvelopeId = letter.SealId = 1;
    letter.Category = desiredCategories[static_cast<size_t>(
        state->Whole(0, static_cast<int>(desiredCategories.size()) - 1))];
    // The furthest piece ends at 134 + 149 = 283, within the 285 characters of RandomWords, so a
    // piece is never cut short. The longest, 149, stays under CharLimit.
    const int start = state->Whole(0, 134);
    const int length = state->Whole(37, 149);
    letter.Text = std::string(RandomWords.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
    co_return letter;
}

} // namespace Orvane::Tessary::Network::Rivivi
