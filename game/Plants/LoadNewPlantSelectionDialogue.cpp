#include "game/Plants/LoadNewPlantSelectionDialogue.h"

#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/UI/LoadedSprite.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"

namespace Engine = Platform::Engine;

void LoadNewPlantSelectionDialogue::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    gameManager_ = container->TryResolve<GameManager>();
    loader_ = loader.Ptr();
}

void LoadNewPlantSelectionDialogue::DisplayDialogue(int plantCardID) {
    auto* repository =
        gameManager_ ? dynamic_cast<PlantCardRepository*>(gameManager_->plantCardRepository.get()) : nullptr;
    selected_ = repository ? repository->FindCardByID(plantCardID) : nullptr;
    if (!selected_) {
        Log::Error("No plant card with the ID " + std::to_string(plantCardID));
        return;
    }
    if (auto* name = PlantName.Get())
        name->SetText(selected_->GetPlantCardName());
    if (!loader_ || selected_->GetSeedpackSpriteReference().empty())
        return;
    seedPack_ = loader_->LoadAssetAsync(selected_->GetSeedpackSpriteReference());
    seedPack_.OnCompleted([self = Engine::Ref<LoadNewPlantSelectionDialogue>(this)] {
        if (auto* image = self ? self->SeedPackImage.Get() : nullptr)
            SetLoadedSprite(self->seedPack_, *image);
    });
}

void LoadNewPlantSelectionDialogue::CloseButtonPressed() {
    if (PostCloseDialogueCallback)
        PostCloseDialogueCallback(selected_);
    GetGameObject().Destroy();
}
