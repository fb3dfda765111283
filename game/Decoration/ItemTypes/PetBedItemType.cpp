/*
 * Shows a bed's pet while the room is viewed and takes it away for decorating. A change of mode
 * either clears the pet or clears it and starts a load, which waits twice: for the bed's data
 * record, then for the pet's template. petRequest_ joins the two sides: removal and destruction
 * raise it, and a load that wakes holding an older number stops before it creates anything. Once
 * made, the pet takes its layer and sorting order from the side the bed stands on.
 */
#include "game/Decoration/ItemTypes/PetBedItemType.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItem.h"
#include "game/Item/ItemSO.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Render/Renderer.h"

#include <string>

using Platform::Engine::GameObject;

void PetBedItemType::InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader) {
    loader_ = loader;
}

void PetBedItemType::OnNotifyDecorationModeChange(bool decorationMode) {
    if (decorationMode)
        RemovePet();
    else
        AddPet();
}

void PetBedItemType::AddPet() {
    // Removing first also raises petRequest_, so the number handed to the load below is the newest
    // and an earlier load is out of date.
    RemovePet();
    LoadPet(petRequest_).Forget();
}

void PetBedItemType::RemovePet() {
    ++petRequest_;
    if (GameObject* pet = petObject_.Get())
        pet->Destroy();
    petObject_.Reset();
}

Platform::Async::Task<void> PetBedItemType::LoadPet(uint64_t request) {
    Platform::Engine::Ref<PetBedItemType> self(this);
    DecorationItem* item = Item();
    if (!loader_ || !item || !item->ItemInfo())
        co_return;
    const std::string key = "Data/Inventory/Item" + std::to_string(item->ItemInfo()->ItemID);
    std::shared_ptr<const PetBedItemSO> bed;
    auto handle = loader_->LoadAssetAsync(key, Platform::Assets::AssetKind::Data);
    try {
        auto asset = co_await handle.Task();
        bed = asset ? asset->As<PetBedItemSO>() : nullptr;
    } catch (const std::exception& e) {
        Platform::Core::Console::Warning(std::string("A pet bed shows no pet: ") + e.what());
    }
    handle.Release();
    // self must be tested first: the bed may have been destroyed during the wait, and petRequest_
    // is then no longer readable.
    if (!self || request != petRequest_ || !bed || !bed->AssignedPet)
        co_return;
    const auto pet = bed->AssignedPet;
    auto made = co_await DecorationDisplayManager::LoadTemplate(loader_.get(), pet->PetTemplate.RuntimeKey);
    if (!self || request != petRequest_ || !made)
        co_return;
    GameObject& petObject = App().Instantiate(*made, &GetTransform());
    auto& t = petObject.GetTransform();
    // The offset is added to the position the template gave the pet; z stays as it was.
    const Platform::Core::Vector3 at = t.LocalPosition();
    t.SetLocalPosition({at.x + pet->TemplateOffset.x, at.y + pet->TemplateOffset.y, at.z});
    petObject_ = &petObject;
    SetDefaultPetSortingOrder(&petObject);
}

void PetBedItemType::SetDefaultPetSortingOrder(GameObject* petObject) {
    Platform::Render::SortingGroup* group = nullptr;
    GameObject* pet = petObject;
    if (pet) {
        group = pet->GetComponent<Platform::Render::SortingGroup>();
    } else {
        const auto& t = GetTransform();
        for (size_t i = 0; i < t.ChildCount() && !group; ++i) {
            GameObject& child = t.GetChild(i).GetGameObject();
            if (child.CompareTag("Pet") && (group = child.GetComponent<Platform::Render::SortingGroup>()))
                pet = &child;
        }
    }
    if (!group || !pet)
        return;
    const bool front =
        Platform::Engine::Layers::LayerToName(GetGameObject().Layer()).find("Front") != std::string::npos;
    // A negative number means the layer name was not found; the pet then keeps its layer but still
    // gets its sorting order.
    if (int layer = Platform::Engine::Layers::NameToLayer(front ? "FloorItemFront" : "FloorItemBack");
        layer >= 0)
        pet->SetLayer(layer);
    group->SetSortingOrder(front ? _defaultFrontPetSortingID : _defaultBackPetSortingID);
}

void PetBedItemType::OnDestroy() {
    ++petRequest_;
    // A bed that goes without being removed (its room closing) is no longer told of mode changes.
    if (auto* manager = DecorationDisplayManager::instance.Get())
        if (IDecorationScreen* screen = manager->DecorationScreen.Get())
            screen->RemoveDecorationModeObserver(*this);
}
