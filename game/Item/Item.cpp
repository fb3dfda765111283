/*
 * Answers the questions about an item that only some definition classes can answer. Each accessor
 * tries to view the shared definition as the class that has the field, and returns a fixed default
 * when the definition is missing or of another class, so callers need not check the class first.
 */
#include "game/Item/Item.h"

namespace {
template <class T>
const T* As(const std::shared_ptr<const ItemSO>& data) {
    // Gives null both for an empty pointer and for another class, so one test in each accessor
    // covers both.
    return dynamic_cast<const T*>(data.get());
}
} // namespace

DecorationItemType Item::GetTypeofDecorationItem() const {
    const auto* decoration = As<DecorationItemSO>(itemData);
    // The default is not PetBed, which keeps items that are no decoration stackable in
    // IsStackable.
    return decoration ? decoration->typeOfDecoration : DecorationItemType::BenchItem;
}

std::string Item::GetPlayerName() const {
    const auto* decoration = As<DecorationItemSO>(itemData);
    return decoration ? decoration->PlayerName : std::string();
}

bool Item::IsPlant() const {
    const auto* decoration = As<DecorationItemSO>(itemData);
    return decoration && decoration->IsPlant;
}

std::string Item::GetArtistName() const {
    // The cast asks for an interface, so any definition class that implements it can name an
    // artist.
    const auto* artist = As<Orvane::Tessary::Item::IArtistItem>(itemData);
    return artist ? artist->ArtistDisplayName() : std::string();
}

std::string Item::GetArtistSocialLink() const {
    const auto* artist = As<Orvane::Tessary::Item::IArtistItem>(itemData);
    return artist ? artist->ArtistLink() : std::string();
}

std::string Item::GetPromptQuestion() const {
    const auto* piece = As<StoryPieceItemSO>(itemData);
    return piece ? piece->PromptQuestionText : std::string();
}

Platform::Core::Vector2 Item::GetPlantStartPos() const {
    const auto* pot = As<PotItemSO>(itemData);
    return pot ? pot->PlantStartPos : Platform::Core::Vector2{0.0f, 0.7f};
}

Platform::Assets::AssetReference Item::GetPotThirstySpriteReference() const {
    const auto* pot = As<PotItemSO>(itemData);
    return pot ? pot->ThirstyPotSpriteReference() : Platform::Assets::AssetReference{};
}

Platform::Assets::AssetReference Item::GetPotWateringSpriteReference() const {
    const auto* pot = As<PotItemSO>(itemData);
    return pot ? pot->WateringPotSpriteReference() : Platform::Assets::AssetReference{};
}

std::shared_ptr<const PetItemSO> Item::GetAssignedPetInfo() const {
    const auto* bed = As<PetBedItemSO>(itemData);
    // Null has two meanings here: the item is no pet bed, or the bed has no pet assigned.
    return bed ? bed->AssignedPet : nullptr;
}

Platform::Assets::AssetReference Item::GetTemplate() const {
    const auto* pet = As<PetItemSO>(itemData);
    return pet ? pet->PetTemplate : Platform::Assets::AssetReference{};
}

Platform::Core::Vector2 Item::GetTemplateOffset() const {
    const auto* pet = As<PetItemSO>(itemData);
    return pet ? pet->TemplateOffset : Platform::Core::Vector2{0.0f, 0.0f};
}
