/*
 * Registers one builder for each decoration kind and for each of the two pets. The decoration
 * builders share one assembly function and differ in placement rule, tag and layer. On a built
 * object the input component passes pointer events on to the DecorationItem beside it, which does
 * the moving and opens the menu.
 */
#include "game/Decoration/DecorationItemTemplates.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/ItemTypes/BenchItemType.h"
#include "game/Decoration/ItemTypes/FloorItemType.h"
#include "game/Decoration/ItemTypes/PetBedItemType.h"
#include "game/Decoration/ItemTypes/SurfaceSparkles.h"
#include "game/Decoration/ItemTypes/WallItemType.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Rigidbody2D.h"
#include "platform/Engine/Template.h"
#include "platform/Render/Renderer.h"
#include "platform/Render/SpriteRenderer.h"

#include <string>

using Platform::Engine::GameObject;

// The item is looked up at each event, so on an object without a DecorationItem the handlers do
// nothing.
void DecorationItemInput::OnPointerClick(Platform::Engine::UI::PointerEventData&) {
    if (auto* item = GetGameObject().GetComponent<DecorationItem>())
        item->ObjectPressed();
}

void DecorationItemInput::OnBeginDrag(Platform::Engine::UI::PointerEventData&) {
    if (auto* item = GetGameObject().GetComponent<DecorationItem>())
        item->OnBeginDrag(false);
}

// The item follows the point carried by the event; the overload without arguments would have to
// find the pointer itself.
void DecorationItemInput::OnDrag(Platform::Engine::UI::PointerEventData& data) {
    if (auto* item = GetGameObject().GetComponent<DecorationItem>())
        item->OnDrag(data.position);
}

void DecorationItemInput::OnEndDrag(Platform::Engine::UI::PointerEventData&) {
    if (auto* item = GetGameObject().GetComponent<DecorationItem>())
        item->OnEndDrag();
}

namespace {

// Rule is the component type of the placement rule and must have a SparkleTemplate member.
template <typename Rule>
void DecorationTemplate(GameObject& root, const char* tag, const char* layer) {
    root.SetTag(tag);
    // An unknown layer name gives a negative number; the object then keeps the layer it already
    // has.
    if (int number = Platform::Engine::Layers::NameToLayer(layer); number >= 0)
        root.SetLayer(number);
    auto& sprite = root.AddComponent<Platform::Render::SpriteRenderer>();
    sprite.SetSortingOrder(4);
    // The body starts disabled, so an item built from a template looks for no contacts until the
    // body is enabled.
    root.AddComponent<Platform::Engine::Rigidbody2D>().SetEnabled(false);
    root.AddComponent<Rule>().SparkleTemplate = SurfaceSparklesTemplate();
    root.AddComponent<DecorationItem>();
    root.AddComponent<DecorationItemInput>();
}

} // namespace

void RegisterDecorationItemTemplates(Platform::Engine::TemplateRegistry& templates) {
    using Type = DecorationItemType;
    templates.Register(DecorationDisplayManager::PrefabPathFor(Type::BenchItem), [](GameObject& root) {
        DecorationTemplate<BenchItemType>(root, "BenchItem", "BenchItemFront");
    });
    templates.Register(
        DecorationDisplayManager::PrefabPathFor(Type::GreenhousePlantBenchItem), [](GameObject& root) {
            // Same rule and tag as an ordinary bench item; the layer and the scale set it apart.
            DecorationTemplate<BenchItemType>(root, "BenchItem", "GreenhousePlantBenchItem");
            root.GetTransform().SetLocalScale({GreenhousePlantItemScale, GreenhousePlantItemScale, 1});
        });
    templates.Register(DecorationDisplayManager::PrefabPathFor(Type::WallItem), [](GameObject& root) {
        DecorationTemplate<WallItemType>(root, "WallItem", "Default");
    });
    templates.Register(DecorationDisplayManager::PrefabPathFor(Type::FloorItem), [](GameObject& root) {
        DecorationTemplate<FloorItemType>(root, "FloorItem", "FloorItemFront");
    });
    // A pet bed stands as a floor item, with its pet while the room is only viewed.
    templates.Register(DecorationDisplayManager::PrefabPathFor(Type::PetBed), [](GameObject& root) {
        // Code that goes by tag or layer sees a floor item here; only the rule differs.
        DecorationTemplate<PetBedItemType>(root, "FloorItem", "FloorItemFront");
    });
    // The pets: a picture in a sorting group that the bed seats in front of it or behind it.
    for (const char* pet : {"Pip", "Moss"}) {
        // The name is captured by value because the loop variable changes before the builder runs.
        // "Pip" gives the key "Prefabs/Pets/Pip" and the picture "Sprites/Pets/Pip".
        templates.Register(std::string("Prefabs/Pets/") + pet, [pet](GameObject& root) {
            root.SetTag("Pet");
            root.AddComponent<Platform::Render::SortingGroup>().SetSortingLayerName("FloorItem");
            root.AddComponent<Platform::Render::SpriteRenderer>().SetSprite(
                Platform::Render::Sprite::FromKey(std::string("Sprites/Pets/") + pet));
        });
    }
}
