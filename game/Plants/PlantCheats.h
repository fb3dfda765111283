#pragma once
// Developer cheats of the plant screens, compiled only with the development tools.
//   PlantGiverCheat   Give: unlocks every card of its list (nothing for one already unlocked)
//   PlantGrowerCheat  Grow: its plant turns thirsty (saved) and, 0.1 s later, grows as after a watering
//                     (through the open close-up when the plant is the close-up's, so its follow-ups run)

#if TESSARY_DEV_TOOLS

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <vector>

class GameManager;
class LSystemPlantDisplayManager;
struct PlantCardSO;

class PlantGiverCheat final : public Platform::Engine::Component {
public:
    std::vector<std::shared_ptr<const PlantCardSO>> Cards;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);
    void Give();

private:
    std::shared_ptr<GameManager> gameManager_;
};

class PlantGrowerCheat final : public Platform::Engine::Component {
public:
    static constexpr double GrowDelaySeconds = 0.1;

    Platform::Engine::Ref<LSystemPlantDisplayManager> PlantDisplay;

    void Grow();
};

#endif
