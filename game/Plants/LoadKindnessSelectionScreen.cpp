#include "game/Plants/LoadKindnessSelectionScreen.h"

#include "platform/Engine/GameObject.h"

void LoadKindnessSelectionScreen::GratitudeCardPressed() {}
void LoadKindnessSelectionScreen::CardSelected(const std::string&) {}
void LoadKindnessSelectionScreen::BackButtonPressed() {}

Platform::Engine::Template KindnessSelectionScreenTemplate() {
    return Platform::Engine::Template("KindnessSelectionScreen", [](Platform::Engine::GameObject& root) {
        root.AddComponent<LoadKindnessSelectionScreen>();
    });
}
