#pragma once
// PetBedItemType: the rule of a pet bed, a floor item with its pet. The pet is shown while the player
// views the room and taken away while decorating: the bed hears each change of decoration mode. The
// pet is the template of the bed definition's assigned pet, under the bed at the pet's offset, in
// front (order 5) or behind (order 3) as the bed stands.

#include "game/Decoration/IDecorationScreen.h"
#include "game/Decoration/ItemTypes/FloorItemType.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Task.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Ref.h"

#include <cstdint>
#include <memory>

class PetBedItemType final : public FloorItemType, public IDecorationModeChangeObserver {
public:
    static constexpr int _defaultFrontPetSortingID = 5;
    static constexpr int _defaultBackPetSortingID = 3;

    void InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader);

    void OnNotifyDecorationModeChange(bool decorationMode) override;

    // Loads "Data/Inventory/Item{id}" of the bed and shows its assigned pet (an earlier pet goes first).
    void AddPet();
    // The pet's sorting group (the first "Pet"-tagged child's without a pet) takes the bed's side.
    void SetDefaultPetSortingOrder(Platform::Engine::GameObject* petObject);
    // Takes the pet away; a pet still loading never appears.
    void RemovePet();
    Platform::Engine::GameObject* PetObject() const { return petObject_.Get(); }

protected:
    void OnDestroy() override;

private:
    Platform::Async::Task<void> LoadPet(uint64_t request);

    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Engine::Ref<Platform::Engine::GameObject> petObject_;
    uint64_t petRequest_ = 0;
};
