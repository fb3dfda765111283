#include "game/Plants/CloseUpFollowUps.h"

void AddCloseUpFollowUps(PlantCloseUpUIManager&, Platform::Engine::GameObject&) {}
