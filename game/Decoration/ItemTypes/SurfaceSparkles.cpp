/*
 * Builds the sparkle effect and lays copies of it on the surfaces a dragged item may use. The
 * item's rule makes each copy, and this code then fits it to the collider's width and the
 * surface's drawing order. The children's order in the template matters, since the fitting step
 * looks for the particles at index 1.
 */
#include "game/Decoration/ItemTypes/SurfaceSparkles.h"

#include "game/Decoration/ItemTypes/IDecorationItemType.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/SpriteRenderer.h"

#include <string>

using Platform::Engine::GameObject;

Platform::Engine::Template SurfaceSparklesTemplate() {
    return Platform::Engine::Template("SurfaceSparkles", [](GameObject& root) {
        GameObject& glow = root.CreateChild("Glow");
        glow.AddComponent<Platform::Render::SpriteRenderer>().SetColor({1, 0.95f, 0.7f, 0.6f});
        auto& particles = root.CreateChild("Sparkles").AddComponent<Platform::Render::ParticleSystem>();
        particles.SetLoop(true);
        particles.SetDuration(1);
        particles.SetStartLifetime(1);
    });
}

std::vector<GameObject*> CreateAllowableSurfaceSparkles(const std::vector<GameObject*>& surfaces,
                                                        IDecorationItemType& typeOfItem) {
    std::vector<GameObject*> sparkles;
    for (GameObject* surface : surfaces) {
        if (!surface)
            continue;
        auto* surfaceSprite = surface->GetComponent<Platform::Render::SpriteRenderer>();
        for (auto* box : surface->GetComponents<Platform::Engine::BoxCollider2D>()) {
            GameObject* sparkle = typeOfItem.CreateSurfaceSparkleUnderCollider(*box);
            // A rule may return null for a collider; that collider adds nothing to the result.
            if (!sparkle)
                continue;
            const auto& t = sparkle->GetTransform();
            // Only an effect with this name and at least two children is widened; the search
            // within the name also accepts one with text added to it.
            if (sparkle->Name().find("SurfaceSparkles") != std::string::npos && t.ChildCount() > 1)
                if (auto* particles =
                        t.GetChild(1).GetGameObject().GetComponent<Platform::Render::ParticleSystem>()) {
                    Platform::Core::Vector3 scale = particles->ShapeScale();
                    // Only x changes: a collider 4 units wide gives a scale of 4 in x, with y and
                    // z as the template set them.
                    scale.x = box->Bounds().width;
                    particles->SetShapeScale(scale);
                }
            if (auto* particles = sparkle->GetComponentInChildren<Platform::Render::ParticleSystem>(true);
                particles && surfaceSprite) {
                particles->SetSortingLayerName(surfaceSprite->SortingLayerName());
                particles->SetSortingOrder(surfaceSprite->SortingOrder());
            }
            sparkles.push_back(sparkle);
        }
    }
    return sparkles;
}
