#pragma once
// The new-plant flow of the close-up: once the plant is fully grown, a pulsing New Plant icon, the
// dog's remarks, the old plant carried to the greenhouse and the choice of the next plant.
//   PlantSelectionManager  a component of the close-up scene, beside the plant display

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

class PlantSelectionManager final : public Platform::Engine::Component {
public:
    // The first one created whose scene is still open.
    static Platform::Engine::Ref<PlantSelectionManager> instance;

    void Awake() override;

    // The icon, when the current plant is fully grown and the flow may offer it.
    void ShowPlantSelectionIcon();
    // The follow-up after a watering that made the plant fully grown.
    void PlantSelectionFlowStart();
    // The close-up gets ready for watering.
    void RemovePlantSelectionIcon();
};
