#pragma once
// PlayerState::IProvider: gives the classic game state to the newer code. The game manager is the one
// implementation.

class GameStateNew;

namespace Orvane::Tessary::PlayerState {

class IProvider {
public:
    virtual ~IProvider() = default;
    virtual GameStateNew& GameState() = 0;
};

} // namespace Orvane::Tessary::PlayerState
