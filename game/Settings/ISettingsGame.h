#pragma once
// What the settings scene and the help desk need of the older layer's game hub, and of the account
// linking window of the backend client.
//   ISettingsGame              the classic game state (and its save) and account record, the backend player
//   id of
//                              this run's login (none without one), the classic game events
//   GameManagerSettingsGame    the game manager behind it
//   IAccountLinkingController  the account-linking window: Open, and Closed once the player closes it

#include "game/Hub/GameEventType.h"
#include "game/Hub/IPlantCardRepository.h"
#include "platform/Core/Event.h"

#include <memory>
#include <optional>
#include <string>

class GameAccount;
class GameManager;
class GameStateNew;

namespace Orvane::Tessary::Settings {

// The game state and its save come from IPlantCardHost (the reminders keep their records there).
class ISettingsGame : public IPlantCardHost {
public:
    virtual const GameAccount& Account() const = 0;
    // Never the account's custom id: that is the login secret.
    virtual std::optional<std::string> PlayerId() const = 0;
    virtual void NotifyObservers(GameEventType type) = 0;
};

class GameManagerSettingsGame final : public ISettingsGame {
public:
    explicit GameManagerSettingsGame(std::shared_ptr<GameManager> gameManager)
        : gameManager_(std::move(gameManager)) {}
    GameStateNew& GameState() override;
    void SaveGameState() override;
    const GameAccount& Account() const override;
    std::optional<std::string> PlayerId() const override;
    void NotifyObservers(GameEventType type) override;

private:
    std::shared_ptr<GameManager> gameManager_;
};

class IAccountLinkingController {
public:
    virtual ~IAccountLinkingController() = default;
    virtual void Open() = 0;
    virtual Platform::Event<>& Closed() = 0;
};

} // namespace Orvane::Tessary::Settings
