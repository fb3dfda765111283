#pragma once
// The room's plant's way into the close-up, as the project-wide context gives it to
// OpenPlantCloseupScene:
//   RoomPlantCloseupEntry       the game state's "FirstPlantTutorialDisplayed" flag (saved when set)
//                               and the room's scene loading through the scene transition
//   PlantCloseupEntryInstaller  binds it under IPlantCloseupEntryHost

#include "game/Plants/OpenPlantCloseupScene.h"
#include "platform/DI/Interfaces.h"

#include <memory>

namespace Orvane::Tessary::PlayerState {
class IProvider;
}
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}

class RoomPlantCloseupEntry final : public IPlantCloseupEntryHost {
public:
    using Dependencies = Platform::DI::Deps<Orvane::Tessary::PlayerState::IProvider,
                                            Orvane::Tessary::Navigation::ISceneTransition>;
    RoomPlantCloseupEntry(std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state,
                          std::shared_ptr<Orvane::Tessary::Navigation::ISceneTransition> transition);

    bool FirstPlantTutorialDisplayed() const override;
    void SetFirstPlantTutorialDisplayed() override;
    void LoadScene(const std::string& sceneName) override;

private:
    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state_;
    std::shared_ptr<Orvane::Tessary::Navigation::ISceneTransition> transition_;
};

class PlantCloseupEntryInstaller final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};
