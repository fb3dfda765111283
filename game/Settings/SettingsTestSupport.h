#pragma once
// Tests' stand-in for the settings' view of the game hub: a fresh game state and account record, an
// optional backend player id, saves counted and game events kept.

#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Settings/ISettingsGame.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Settings::Testing {

class FakeSettingsGame final : public ISettingsGame {
public:
    FakeSettingsGame() { state.SetInitialValues(); }
    GameStateNew& GameState() override { return state; }
    void SaveGameState() override { ++saves; }
    const GameAccount& Account() const override { return account; }
    std::optional<std::string> PlayerId() const override { return playerId; }
    void NotifyObservers(GameEventType type) override { events.push_back(type); }

    GameStateNew state;
    GameAccount account;
    std::optional<std::string> playerId;
    int saves = 0;
    std::vector<GameEventType> events;
};

} // namespace Orvane::Tessary::Settings::Testing
