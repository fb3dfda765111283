/*
 * Supplies what a kindness screen needs to fade through black: the covering panel and the canvas
 * to put it under. Both functions prefer what the screen chose and fall back to a shared or nearby
 * one.
 */
#include "game/Kindness/KindnessPanels.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"

namespace Kindness {

Platform::Engine::GameObject*
CreateBlackPanel(Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory,
                 const Platform::Engine::Template& panel, Platform::Engine::GameObject* parent) {
    const Platform::Engine::Template* chosen = &panel;
    if (!chosen->IsValid() && AnimationHelper::instance)
        chosen = &AnimationHelper::instance->GenericBlackPanel();
    // Validity is tested again because the shared panel may be unset too. Null means no cover was
    // made, so callers must check.
    if (!chosen->IsValid() || !factory || !parent)
        return nullptr;
    Platform::Engine::GameObject& copy = factory->Instantiate(*chosen, parent->GetTransform());
    // Later siblings draw over earlier ones, so the panel covers the rest of the parent.
    copy.GetTransform().SetAsLastSibling();
    return &copy;
}

Platform::Engine::GameObject* InterfaceCanvasOf(Platform::Engine::GameObject* chosen,
                                                Platform::Engine::GameObject& from) {
    if (chosen)
        return chosen;
    auto* canvas = from.GetComponentInParent<Platform::Engine::UI::Canvas>(true);
    return canvas ? &canvas->GetGameObject() : nullptr;
}

} // namespace Kindness
