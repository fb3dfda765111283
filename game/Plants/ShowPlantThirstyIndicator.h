#pragma once
// ShowPlantThirstyIndicator: beside a skeleton fader, fades the thirsty indicator in when it starts if
// the player's real plant (the game manager's current plant) is thirsty. It never hides it again.

#include "game/Hub/UIManagementModel.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <memory>

namespace Orvane::Tessary::Runtime::LSystem {

class ShowPlantThirstyIndicator final : public Platform::Engine::Component {
public:
    void InjectDependencies(Platform::DI::Optional<UIManagementModel::IHost> gameManager);

protected:
    void Start() override;

private:
    std::shared_ptr<UIManagementModel::IHost> gameManager_;
};

} // namespace Orvane::Tessary::Runtime::LSystem
