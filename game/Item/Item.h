#pragma once
// Item: one owned item (an id's definition and how many copies), or a catalogue entry wrapped for
// display. Every accessor answers from the definition; a definition of another class gives the
// accessor's neutral answer (empty text, BenchItem, (0, 0.7) for where a plant stands, no reference).
//
// A stackable item has no player's name and is no pet bed: adding one again counts another copy;
// items named after a player and pet beds are unique.

#include "game/Item/ItemSO.h"

#include <memory>
#include <string>

class Item {
public:
    Item() = default;
    explicit Item(std::shared_ptr<const ItemSO> data, int32_t amount = 1)
        : Amount(amount), itemData(std::move(data)) {}
    virtual ~Item() = default;

    int32_t Amount = 1;

    const std::shared_ptr<const ItemSO>& ItemData() const { return itemData; }

    int32_t GetID() const { return itemData ? itemData->ID : 0; }
    ItemType GetTypeOfItem() const { return itemData ? itemData->TypeOfItem : ItemType::DecorationItem; }
    std::string GetItemTitle() const { return itemData ? itemData->Title : std::string(); }
    std::string GetItemDescription() const { return itemData ? itemData->Description : std::string(); }
    float GetItemPrice() const { return itemData ? itemData->Price : 0.0f; }
    std::string GetItemSpritePath() const { return itemData ? itemData->ItemSpritePath : std::string(); }
    Platform::Assets::AssetReference GetItemSpriteReference() const {
        return itemData ? itemData->ItemSpriteReference() : Platform::Assets::AssetReference{};
    }
    DecorationItemType GetTypeofDecorationItem() const;
    std::string GetPlayerName() const;
    bool IsPlant() const;
    std::string GetArtistName() const;
    std::string GetArtistSocialLink() const;
    std::string GetPromptQuestion() const;
    Platform::Core::Vector2 GetPlantStartPos() const;
    // None (an unset reference) for a definition that is no pot.
    Platform::Assets::AssetReference GetPotThirstySpriteReference() const;
    Platform::Assets::AssetReference GetPotWateringSpriteReference() const;
    std::shared_ptr<const PetItemSO> GetAssignedPetInfo() const;
    Platform::Assets::AssetReference GetTemplate() const;
    Platform::Core::Vector2 GetTemplateOffset() const;

    bool IsStackable() const {
        return GetPlayerName().empty() && GetTypeofDecorationItem() != DecorationItemType::PetBed;
    }

protected:
    void SetItemData(std::shared_ptr<const ItemSO> data) { itemData = std::move(data); }

private:
    std::shared_ptr<const ItemSO> itemData;
};
