/*
 * Matches the generated visitors to the child objects by name when the component starts. A matched
 * spot is moved, given its sprite, pushed back into the frame and then oriented; the others are
 * switched off. The order matters, since each step reads the position left by the one before.
 */
#include "game/Snapshot/DisplayVisitors.h"

#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Engine = Platform::Engine;
using Platform::Core::Vector3;

void DisplayVisitors::InjectDependencies(std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state) {
    if (!state)
        throw std::invalid_argument("DisplayVisitors needs the game state");
    state_ = std::move(state);
}

void DisplayVisitors::Start() {
    SnapGeneration generation(Locations, Sprites);
    placed_ = generation.GenerateVisitorSpots();
    for (Engine::Transform* child : GetGameObject().GetTransform().Children()) {
        Engine::GameObject& spot = child->GetGameObject();
        // Points into placed_, which must not change during the loop. The first entry with the
        // spot's name wins.
        const SpriteLocation* visitor = nullptr;
        for (const auto& entry : placed_)
            if (entry.LocationName == spot.Name()) {
                visitor = &entry;
                break;
            }
        if (visitor)
            Place(spot, *visitor);
        else
            spot.SetActive(false);
    }
    // Cleared after the loop, even when no visitor was placed.
    state_->GameState().SetGameStateValue("SnapFilled", false);
}

void DisplayVisitors::Place(Engine::GameObject& spot, const SpriteLocation& visitor) {
    auto* sprite = spot.GetComponent<Platform::Render::SpriteRenderer>();
    auto cell = Platform::Render::SpriteSheet::Cell(VisitorSheet, visitor.SpriteIndex);
    // A spot without a renderer, or a sprite index without a cell, is hidden like an empty one.
    if (!sprite || !cell) {
        spot.SetActive(false);
        return;
    }
    spot.SetActive(true);
    Engine::Transform& t = spot.GetTransform();
    // The variation is added to the current position, so placing the same spot twice would shift
    // it twice.
    t.SetLocalPosition(t.LocalPosition() + visitor.LocationVariation);
    sprite->SetSprite(*cell);
    // The sprite is set first because its bounds decide the shift, and the side is judged
    // afterwards from the final position.
    MoveInsideFrame(*sprite);
    Orient(spot, *sprite);
}

// Only x is compared and changed: a sprite past the right edge moves left until its right side meets
// the edge, one past the left edge moves right. (Testing the lower corner alone would throw a sprite
// that lies wholly past the right edge, or below the frame, over to the left edge.)
void DisplayVisitors::MoveInsideFrame(Platform::Render::SpriteRenderer& sprite) {
    auto* frame = PolaroidFrame.Get();
    if (!frame)
        return;
    const auto frameBox = frame->Bounds();
    const auto spriteBox = sprite.Bounds();
    float dx = 0;
    // With a frame from -2 to 2, a sprite from 1.5 to 2.5 gives dx = -0.5. A sprite that sticks
    // out on both sides is aligned to the left edge, as that test comes first.
    if (spriteBox.Min().x < frameBox.Min().x)
        dx = frameBox.Min().x - spriteBox.Min().x;
    else if (spriteBox.Max().x > frameBox.Max().x)
        dx = -(spriteBox.Max().x - frameBox.Max().x);
    if (dx == 0)
        return;
    Engine::Transform& t = sprite.GetGameObject().GetTransform();
    Vector3 p = t.Position();
    p.x += dx;
    t.SetPosition(p);
}

void DisplayVisitors::Orient(Engine::GameObject& spot, Platform::Render::SpriteRenderer& sprite) {
    Engine::Transform& t = spot.GetTransform();
    const bool left = t.LocalPosition().x < 0;
    for (const auto& location : Locations.AllLocations) {
        if (location.LocationObjectName != spot.Name())
            continue;
        if (location.TypeOfLocation == LocationType::Ground) {
            if (left)
                sprite.SetFlipX(true);
            continue;
        }
        // A spot at (-1, 0.82) with the default target gives away = (-1, 0) and 180 degrees. That
        // turns the sprite upside down, which the flip in y undoes.
        const Vector3 away = t.LocalPosition() - LookAtTargetPoint;
        const float degrees = std::atan2(away.y, away.x) * 180.0f / std::numbers::pi_v<float>;
        t.SetLocalEulerAngles({0, 0, degrees});
        if (left)
            sprite.SetFlipY(true);
    }
}
