/*
 * Forwards presses in the plant close-up to the one PlantCloseUpUIManager that is open. The
 * handlers fetch it afresh through CloseUp() on each press and do nothing when there is none, so
 * they hold no pointer that could outlive the scene. PlayEnrichPlantSound stands apart: it takes
 * an optional GameManager by injection and plays through its audio helper.
 */
#include "game/Plants/PlantCloseupButtons.h"

#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCloseUpUIManager.h"

namespace {

PlantCloseUpUIManager* CloseUp() {
    return PlantCloseUpUIManager::instance.Get();
}

} // namespace

void PressWatercan::OnPointerClick(Platform::Engine::UI::PointerEventData&) {
    if (auto* closeUp = CloseUp())
        closeUp->DisplayBottomUIPanel();
}

void PressTutorialExplanationNextButton::OnPressed() {
    if (auto* closeUp = CloseUp())
        closeUp->DisplayWateringButtonUI();
}

void PressWateringButtons::OnPressed() {
    auto* closeUp = CloseUp();
    if (!closeUp)
        return;
    // Stored before either screen opens, so the manager already knows the kind of water when it
    // builds the next step.
    closeUp->IsEnrichedWater = Enriched;
    if (Enriched)
        closeUp->ShowEnrichWaterScreen();
    else
        closeUp->DisplaySecondWateringUI();
}

void CloseWatercanUIPanel::OnPressed() {
    if (auto* closeUp = CloseUp())
        closeUp->CloseBottomUIPanel();
}

void SwitchToRoomScene::OnPressed() {
    if (auto* closeUp = CloseUp())
        closeUp->LoadSceneAnimation(PlantCloseUpUIManager::RoomSceneName);
}

void PotSelectionButton::OnPressed() {
    if (auto* closeUp = CloseUp())
        closeUp->PotSelectionButtonPressed();
}

void BackToKindnessButton::OnPressed() {
    if (auto* closeUp = CloseUp())
        closeUp->BackToKindnessButtonPressed();
}

#if TESSARY_DEV_TOOLS
void DebugStatusButton::OnPressed() {
    if (auto* closeUp = CloseUp())
        closeUp->Debug_SetStatusButtonPressed();
}
#endif

void PlayEnrichPlantSound::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager;
}

void PlayEnrichPlantSound::Start() {
    // Stays silent when no GameManager was injected or it has no audio helper.
    if (auto* audio = gameManager_ ? gameManager_->GetAudioHelper() : nullptr)
        audio->PlaySoundOnce(SparkleClip);
}
