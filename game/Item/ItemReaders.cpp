#include "game/Item/ItemReaders.h"

#include "game/Item/Catalogs.h"
#include "platform/Core/JsonInput.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace Orvane::Tessary::Item {

namespace {

using Platform::Assets::AssetKind;
using Platform::Assets::AssetReference;
using Platform::Assets::DataObject;
using Platform::Assets::DataReadContext;
using Json = nlohmann::json;

// Definitions nest only a level or two; anything deeper is not one of ours.
constexpr int MaxDepth = 8;

[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw std::runtime_error("\"" + field + "\" " + what);
}

const Json* Member(const Json& json, const char* name) {
    auto it = json.find(name);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

void ReadText(const Json& json, const char* name, std::string& out) {
    if (const Json* v = Member(json, name)) {
        if (!v->is_string())
            Fail(name, "is not text");
        out = v->get<std::string>();
    }
}

void ReadBool(const Json& json, const char* name, bool& out) {
    if (const Json* v = Member(json, name)) {
        if (!v->is_boolean())
            Fail(name, "is not true or false");
        out = v->get<bool>();
    }
}

void ReadInt(const Json& json, const char* name, int32_t& out) {
    if (const Json* v = Member(json, name)) {
        auto n = Platform::JsonInput::WholeNumber<int32_t>(*v);
        if (!n)
            Fail(name, "is not a whole number in range");
        out = *n;
    }
}

void ReadInts(const Json& json, const char* name, std::vector<int32_t>& out) {
    if (const Json* v = Member(json, name)) {
        if (!v->is_array())
            Fail(name, "is not a list");
        for (const auto& e : *v) {
            auto n = Platform::JsonInput::WholeNumber<int32_t>(e);
            if (!n)
                Fail(name, "holds a value that is not a whole number in range");
            out.push_back(*n);
        }
    }
}

void ReadFloat(const Json& json, const char* name, float& out) {
    if (const Json* v = Member(json, name)) {
        auto n = Platform::JsonInput::FloatNumber(*v);
        if (!n)
            Fail(name, "is not a number in range");
        out = *n;
    }
}

void ReadVector(const Json& json, const char* name, Platform::Core::Vector2& out) {
    if (const Json* v = Member(json, name)) {
        if (!v->is_array() || v->size() != 2)
            Fail(name, "is not a list of two numbers");
        auto x = Platform::JsonInput::FloatNumber((*v)[0]);
        auto y = Platform::JsonInput::FloatNumber((*v)[1]);
        if (!x || !y)
            Fail(name, "is not a list of two numbers");
        out = {*x, *y};
    }
}

void ReadReference(const Json& json, const char* name, AssetReference& out,
                   AssetKind kind = AssetKind::Sprite) {
    std::string key;
    ReadText(json, name, key);
    out = {key, kind};
}

void ReadReferences(const Json& json, const char* name, std::vector<AssetReference>& out) {
    if (const Json* v = Member(json, name)) {
        if (!v->is_array())
            Fail(name, "is not a list");
        for (const auto& e : *v) {
            if (!e.is_string())
                Fail(name, "holds a value that is not text");
            out.push_back({e.get<std::string>(), AssetKind::Sprite});
        }
    }
}

template <class E>
void ReadKind(const Json& json, const char* name, E& out) {
    if (const Json* v = Member(json, name)) {
        if (v->is_string()) {
            auto kind = ItemKindFromName<E>(v->get<std::string>());
            if (!kind)
                Fail(name, "names no kind: '" + v->get<std::string>() + "'");
            out = *kind;
            return;
        }
        auto n = Platform::JsonInput::WholeNumber<int32_t>(*v);
        if (!n || !NameOfItemKind(static_cast<E>(*n)))
            Fail(name, "is no kind");
        out = static_cast<E>(*n);
    }
}

// Another data asset by key, of type T; none for an absent or empty member.
template <class T>
std::shared_ptr<const T> ReadLinked(const Json& json, const char* name, DataReadContext& context) {
    std::string key;
    ReadText(json, name, key);
    return key.empty() ? nullptr : context.Read<T>(key);
}

template <class T>
void ReadLinkedList(const Json& json, const char* name, DataReadContext& context,
                    std::vector<std::shared_ptr<const T>>& out) {
    if (const Json* v = Member(json, name)) {
        if (!v->is_array())
            Fail(name, "is not a list");
        for (const auto& e : *v) {
            if (!e.is_string())
                Fail(name, "holds a value that is not a key");
            out.push_back(context.Read<T>(e.get<std::string>()));
        }
    }
}

Json ParseObject(const std::string& bytes, const std::string& type) {
    Json json = Platform::JsonInput::Parse(bytes, MaxDepth);
    if (!json.is_object())
        throw std::runtime_error("the data is not a JSON object");
    if (const Json* c = Member(json, "Class"); c && (!c->is_string() || c->get<std::string>() != type))
        throw std::runtime_error("the data names another class: " + c->dump());
    return json;
}

void ReadItem(const Json& json, ItemSO& item) {
    ReadInt(json, "ID", item.ID);
    ReadKind(json, "TypeOfItem", item.TypeOfItem);
    ReadText(json, "Title", item.Title);
    ReadText(json, "Description", item.Description);
    ReadReference(json, "itemSpriteReferenceOld", item.itemSpriteReferenceOld);
    ReadReference(json, "itemSpriteReference", item.itemSpriteReference);
    ReadText(json, "ItemSpritePath", item.ItemSpritePath);
    ReadText(json, "storeId", item.storeId);
    ReadFloat(json, "Price", item.Price);
    ReadReference(json, "storePortrait", item.storePortrait);
    ReadText(json, "storeDescription", item.storeDescription);
}

void ReadDecoration(const Json& json, DecorationItemSO& item, DataReadContext& context) {
    ReadItem(json, item);
    item.recommendedRoom = ReadLinked<RoomSO>(json, "recommendedRoom", context);
    ReadKind(json, "typeOfDecoration", item.typeOfDecoration);
    ReadText(json, "ArtistName", item.ArtistName);
    ReadText(json, "ArtistSocialLink", item.ArtistSocialLink);
    ReadBool(json, "IsPlant", item.IsPlant);
    ReadText(json, "PlayerName", item.PlayerName);
}

void ReadPot(const Json& json, PotItemSO& pot) {
    ReadItem(json, pot);
    ReadReference(json, "thirstyPotSpriteReferenceOld", pot.thirstyPotSpriteReferenceOld);
    ReadReference(json, "thirstyPotSpriteReference", pot.thirstyPotSpriteReference);
    ReadReference(json, "wateringPotSpriteReferenceOld", pot.wateringPotSpriteReferenceOld);
    ReadReference(json, "wateringPotSpriteReference", pot.wateringPotSpriteReference);
    ReadText(json, "ArtistName", pot.ArtistName);
    ReadText(json, "ArtistSocialLink", pot.ArtistSocialLink);
    ReadVector(json, "PlantStartPos", pot.PlantStartPos);
}

void ReadPet(const Json& json, PetItemSO& pet) {
    ReadItem(json, pet);
    ReadReference(json, "PetTemplate", pet.PetTemplate, AssetKind::Any);
    ReadVector(json, "TemplateOffset", pet.TemplateOffset);
}

void ReadStoryPiece(const Json& json, StoryPieceItemSO& piece) {
    ReadItem(json, piece);
    ReadText(json, "PromptQuestionText", piece.PromptQuestionText);
}

void ReadCharacter(const Json& json, NPCSO& npc, DataReadContext& context) {
    ReadItem(json, npc);
    ReadReference(json, "tabSpriteReferenceOld", npc.tabSpriteReferenceOld);
    ReadReference(json, "tabSpriteReference", npc.tabSpriteReference);
    ReadReference(json, "NPCInfoPanelBackground", npc.NPCInfoPanelBackground);
    if (const Json* v = Member(json, "CorrespondingPlantType")) {
        if (!v->is_array())
            Fail("CorrespondingPlantType", "is not a list");
        for (const auto& e : *v) {
            if (!e.is_string())
                Fail("CorrespondingPlantType", "holds a value that is not a plant name");
            npc.CorrespondingPlantType.push_back(e.get<std::string>());
        }
    }
    ReadReferences(json, "favouritePlantSpriteReferencesOld", npc.favouritePlantSpriteReferencesOld);
    ReadReferences(json, "favouritePlantSpriteReferences", npc.favouritePlantSpriteReferences);
    ReadLinkedList(json, "NPCStoryPieces", context, npc.NPCStoryPieces);
    ReadLinkedList(json, "letters", context, npc.letters);
    ReadReference(json, "letterPanelTemplateReference", npc.letterPanelTemplateReference, AssetKind::Any);
    ReadInt(json, "StoryDeliveryMaxPlantGrowthCount", npc.StoryDeliveryMaxPlantGrowthCount);
    ReadReference(json, "closedEnvelopeSpriteReferenceOld", npc.closedEnvelopeSpriteReferenceOld);
    ReadReference(json, "closedEnvelopeSpriteReference", npc.closedEnvelopeSpriteReference);
    ReadReference(json, "signatureSpriteReferenceOld", npc.signatureSpriteReferenceOld);
    ReadReference(json, "signatureSpriteReference", npc.signatureSpriteReference);
}

// A reader of one definition class: fills a new T from the object, then forces its kind.
template <class T, class Fill>
void Register(Platform::Assets::Loader& loader, const std::string& type, Fill fill) {
    loader.RegisterDataReader(type, [type, fill](const std::string& bytes, DataReadContext& context) {
        Json json = ParseObject(bytes, type);
        auto object = std::make_shared<T>();
        fill(json, *object, context);
        if constexpr (std::is_base_of_v<ItemSO, T>)
            object->ForceKind();
        return std::shared_ptr<const DataObject>(std::move(object));
    });
}

} // namespace

void RegisterReaders(Platform::Assets::Loader& loader) {
    Register<DecorationItemSO>(loader, "DecorationItemSO", ReadDecoration);
    Register<PetBedItemSO>(loader, "PetBedItemSO",
                           [](const Json& json, PetBedItemSO& bed, DataReadContext& c) {
                               ReadDecoration(json, bed, c);
                               bed.AssignedPet = ReadLinked<PetItemSO>(json, "AssignedPet", c);
                           });
    Register<PotItemSO>(loader, "PotItemSO",
                        [](const Json& j, PotItemSO& pot, DataReadContext&) { ReadPot(j, pot); });
    Register<PetItemSO>(loader, "PetItemSO",
                        [](const Json& j, PetItemSO& pet, DataReadContext&) { ReadPet(j, pet); });
    Register<VisitorItemSO>(
        loader, "VisitorItemSO",
        [](const Json& j, VisitorItemSO& visitor, DataReadContext&) { ReadItem(j, visitor); });
    Register<StoryPieceItemSO>(
        loader, "StoryPieceItemSO",
        [](const Json& j, StoryPieceItemSO& piece, DataReadContext&) { ReadStoryPiece(j, piece); });
    Register<NPCSO>(loader, "NPCSO", ReadCharacter);
    Register<NPCCollectionSO>(loader, "NPCCollectionSO",
                              [](const Json& j, NPCCollectionSO& all, DataReadContext& c) {
                                  ReadItem(j, all);
                                  ReadLinkedList(j, "NPCCollection", c, all.NPCCollection);
                              });
    Register<Decoration::Catalog>(loader, "Item.Decoration.Catalog",
                                  [](const Json& j, Decoration::Catalog& catalog, DataReadContext& c) {
                                      ReadLinkedList(j, "items", c, catalog.items);
                                      catalog.OnEnable();
                                  });
    Register<PotCollectionSO>(loader, "PotCollectionSO",
                              [](const Json& j, PotCollectionSO& pots, DataReadContext& c) {
                                  ReadLinkedList(j, "AllItemData", c, pots.AllItemData);
                                  ReadInts(j, "ShopPotIDs", pots.ShopPotIDs);
                                  ReadInts(j, "PotsToShowPlayer", pots.PotsToShowPlayer);
                                  pots.OnEnable(c.Key());
                              });
    Register<PetCollectionSO>(loader, "PetCollectionSO",
                              [](const Json& j, PetCollectionSO& pets, DataReadContext& c) {
                                  ReadLinkedList(j, "AllItemData", c, pets.AllItemData);
                              });
}

} // namespace Orvane::Tessary::Item
