#pragma once
// DisplayVisitors: on the polaroid, the parent of the spot objects. When it starts it draws the visitors
// (SnapGeneration) and, child by child, shows the spot that got one (moved by its variation, showing its
// cell of "visitors_spritesheet", moved back inside the frame in x, oriented) and hides the others; then
// "SnapFilled" is cleared.
//   Ground spots left of the centre face the other way (mirrored in x); Air spots turn their right
//   axis away from LookAtTargetPoint and, left of the centre, are mirrored in y so they stay upright.

#include "game/Snapshot/SnapGeneration.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>

namespace Orvane::Tessary::PlayerState {
class IProvider;
}
namespace Platform::Render {
class SpriteRenderer;
}

class DisplayVisitors final : public Platform::Engine::Component {
public:
    static constexpr const char* VisitorSheet = "visitors_spritesheet";

    SnapLocationConfiguration Locations;
    SpriteLocationConfiguration Sprites;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> PolaroidFrame;
    Platform::Core::Vector3 LookAtTargetPoint{0, 0.82f, 0};

    void InjectDependencies(std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state);

    // The visitors placed when it started.
    const std::vector<SpriteLocation>& Placed() const { return placed_; }

protected:
    void Start() override;

private:
    void Place(Platform::Engine::GameObject& spot, const SpriteLocation& visitor);
    void MoveInsideFrame(Platform::Render::SpriteRenderer& sprite);
    void Orient(Platform::Engine::GameObject& spot, Platform::Render::SpriteRenderer& sprite);

    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state_;
    std::vector<SpriteLocation> placed_;
};
