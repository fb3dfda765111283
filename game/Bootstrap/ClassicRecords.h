#pragma once
// ClassicRecords: the older layer's records the project-wide context shares until the game manager
// holds them.
//   Account()       the classic account record ("AccountInfo.dat"), read with the classic loader on
//                   first use (a fresh install gets its new custom id and file then)
//   LoadAccount()   reads it now unless it was read already
//   SetGameState()  the game state the game manager loaded; SessionCount() reads its
//                   TotalNumberOfSessions, and none while no game state is loaded
// The account is read only after the save system's start-up check: reading it first would replace a
// damaged account file before the check could see it.

#include "game/Network/AccountManager/IManager.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"

#include <cstdint>
#include <optional>

namespace Orvane::Tessary::Bootstrap {

class ClassicRecords final : public Network::AccountManager::IGameAccountSource {
public:
    ClassicRecords() = default;
    ClassicRecords(const ClassicRecords&) = delete;
    ClassicRecords& operator=(const ClassicRecords&) = delete;
    ~ClassicRecords() override;
    const GameAccount& Account() const override;
    void LoadAccount() const;
    bool IsAccountLoaded() const { return account_.has_value(); }

    void SetGameState(std::optional<GameStateNew> state) { gameState_ = std::move(state); }
    const std::optional<GameStateNew>& GameState() const { return gameState_; }
    std::optional<int32_t> SessionCount() const;

private:
    mutable std::optional<GameAccount> account_;
    std::optional<GameStateNew> gameState_;
};

} // namespace Orvane::Tessary::Bootstrap
