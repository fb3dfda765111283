#pragma once
// The readers of the item data assets, registered on a Loader under the class names the catalogue
// entries give as "Type": "DecorationItemSO", "PetBedItemSO", "PotItemSO", "PetItemSO", "VisitorItemSO",
// "StoryPieceItemSO", "NPCSO", "NPCCollectionSO", "Item.Decoration.Catalog", "PotCollectionSO",
// "PetCollectionSO".
//
// A definition's file is a JSON object of the class's fields by name ("ID", "Title",
// "itemSpriteReferenceOld", ...); a reference is the catalogue key it names; a definition, letter, pet
// or catalogue entry that refers to another data asset names its key, read through the same Loader (so
// it is the one object every load shares). "Class", when present, must equal the entry's type. The
// text is checked as it is read: nesting bounded, numbers in range of their field, kinds by name.

namespace Platform::Assets {
class Loader;
}

namespace Orvane::Tessary::Item {

void RegisterReaders(Platform::Assets::Loader& loader);

} // namespace Orvane::Tessary::Item
