#include "game/Plants/PlantSelectionManager.h"

Platform::Engine::Ref<PlantSelectionManager> PlantSelectionManager::instance;

void PlantSelectionManager::Awake() {
    if (!instance)
        instance = this;
}

void PlantSelectionManager::ShowPlantSelectionIcon() {}
void PlantSelectionManager::PlantSelectionFlowStart() {}
void PlantSelectionManager::RemovePlantSelectionIcon() {}
