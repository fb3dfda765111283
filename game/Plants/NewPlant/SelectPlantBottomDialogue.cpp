#include "game/Plants/NewPlant/SelectPlantBottomDialogue.h"

#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/UI/LoadedSprite.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Engine = Platform::Engine;

void SelectPlantBottomDialogue::InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                                                   Platform::DI::Optional<Platform::Assets::Loader> loader) {
    gameManager_ = container->TryResolve<GameManager>();
    loader_ = loader.Ptr();
}

int SelectPlantBottomDialogue::EntryCount() const {
    return ContentPanel ? static_cast<int>(ContentPanel->GetTransform().ChildCount()) : 0;
}

int SelectPlantBottomDialogue::UnlockedCount() const {
    auto* repository =
        gameManager_ ? dynamic_cast<PlantCardRepository*>(gameManager_->plantCardRepository.get()) : nullptr;
    return repository ? static_cast<int>(repository->GetUnlockedCards().size()) : 0;
}

void SelectPlantBottomDialogue::Start() {
    const int entries = EntryCount();
    DistanceBetweenEachObject = entries > 1 ? 1.0f / static_cast<float>(entries - 1) : 0.0f;
    // The first entry's seed pack shows before any drag.
    ShowSeedPack(CurrentSeedIndex);
    SetFrameCalls(Engine::FrameCall::Update);
}

int SelectPlantBottomDialogue::SnapIndex(float normalizedPosition, int entries) {
    if (entries < 2)
        return 0;
    const float distance = 1.0f / static_cast<float>(entries - 1);
    // Halves go to the even neighbour, as the device rounds.
    const int index = static_cast<int>(std::nearbyint(normalizedPosition / distance));
    return std::clamp(index, 0, entries - 1);
}

void SelectPlantBottomDialogue::DragStarted() {
    IsDragging = true;
}

void SelectPlantBottomDialogue::DragEnded() {
    IsDragging = false;
    // The entries may have been made after this chooser started: count them again.
    const int entries = EntryCount();
    DistanceBetweenEachObject = entries > 1 ? 1.0f / static_cast<float>(entries - 1) : 0.0f;
    const float position =
        PlantSelectionScrollRect ? PlantSelectionScrollRect->HorizontalNormalizedPosition() : 0;
    int index = SnapIndex(position, entries);
    // Entries beyond the unlocked cards have no seed pack to show.
    if (const int unlocked = UnlockedCount(); unlocked > 0)
        index = std::min(index, unlocked - 1);
    UpdatedSeedIndex = index;
    FinalPosition = DistanceBetweenEachObject * static_cast<float>(index);
}

void SelectPlantBottomDialogue::Update() {
    // The list reports no drag events of its own: its drag state is followed here.
    if (PlantSelectionScrollRect) {
        const bool dragging = PlantSelectionScrollRect->IsDragging();
        if (dragging && !listDragging_)
            DragStarted();
        else if (!dragging && listDragging_)
            DragEnded();
        listDragging_ = dragging;
    }
    if (IsDragging)
        return;
    if (PlantSelectionScrollRect) {
        const float position = PlantSelectionScrollRect->HorizontalNormalizedPosition();
        const float step = std::clamp(App().Time().deltaTime * LerpDeltaTime, 0.0f, 1.0f);
        if (position != FinalPosition) {
            PlantSelectionScrollRect->StopMovement();
            PlantSelectionScrollRect->SetHorizontalNormalizedPosition(position +
                                                                      (FinalPosition - position) * step);
        }
    }
    if (UpdatedSeedIndex != CurrentSeedIndex) {
        ShowSeedPack(UpdatedSeedIndex);
        CurrentSeedIndex = UpdatedSeedIndex;
    }
}

void SelectPlantBottomDialogue::ShowSeedPack(int index) {
    auto* repository =
        gameManager_ ? dynamic_cast<PlantCardRepository*>(gameManager_->plantCardRepository.get()) : nullptr;
    if (!repository || !loader_)
        return;
    const auto cards = repository->GetUnlockedCards();
    if (index < 0 || index >= static_cast<int>(cards.size()))
        return;
    const std::string& key = cards[static_cast<size_t>(index)]->GetSeedpackSpriteReference();
    if (key.empty())
        return;
    seedPack_ = loader_->LoadAssetAsync(key);
    seedPack_.OnCompleted([self = Engine::Ref<SelectPlantBottomDialogue>(this)] {
        if (self && self->SeedPackImage)
            SetLoadedSprite(self->seedPack_, *self->SeedPackImage);
    });
}
