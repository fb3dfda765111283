#pragma once
// The item definitions (data assets) as the interface reads them.
//   ItemSO            Title, Description and ItemSpriteReference (the newer sprite reference when it
//                     is assigned, else the older one)
//   DecorationItemSO  an item with the artist who drew it
//   PotItemSO         a pot with the artist who drew it

#include "platform/Assets/Loader.h"

#include <string>

class ItemSO {
public:
    virtual ~ItemSO() = default;

    std::string Title;
    std::string Description;
    Platform::Assets::AssetReference spriteReference;
    Platform::Assets::AssetReference atlasedSpriteReference;

    const Platform::Assets::AssetReference& ItemSpriteReference() const {
        return atlasedSpriteReference.IsSet() ? atlasedSpriteReference : spriteReference;
    }
};

class DecorationItemSO : public ItemSO {
public:
    std::string ArtistName;
};

class PotItemSO : public ItemSO {
public:
    std::string ArtistName;
};
