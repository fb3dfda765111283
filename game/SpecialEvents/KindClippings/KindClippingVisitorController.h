#pragma once
// KindClippingVisitorController: scatters a random crowd of visitor pictures over the event's scene
// when it starts: 0 to maxSpawns of them, each a ground visitor with the chance groundToAirRatio,
// else an air visitor. A picture not yet used is preferred; a position is drawn inside the kind's
// spawn area (inset by the picture's width, and for air visitors its height) and away from its
// off-limits rectangle; visitors left of the controller's centre face the other way.
// The four areas are children of the controller's object anchored at its centre, unrotated and
// unscaled: positions are worked out in the controller's own space. A position is drawn at most
// MaxPositionDraws times; a visitor without one is skipped with a warning.

#include "game/SpecialEvents/KindClippings/KindClippingsContent.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Render/Sprite.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Engine::UI {
class RectTransform;
}

namespace Orvane::Tessary::SpecialEvents::KindClippings {

class KindClippingVisitorController final : public Platform::Engine::Component {
public:
    static constexpr int MaxPositionDraws = 100;
    static constexpr const char* VisitorName = "Visitor";

    float groundToAirRatio = 0.5f;
    int32_t maxSpawns = 0;
    KindClippingsVisitors kindClippingVisitors;
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> groundSpawnArea;
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> groundOffLimitsArea;
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> airSpawnArea;
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> airOffLimitsArea;

    const std::vector<std::string>& UsedSprites() const { return usedSprites_; }

    void SpawnGroundVisitor();
    void SpawnAirVisitor();
    // Up to `tries` draws for a picture not used yet; else the last one drawn; none without tries.
    std::optional<std::string> GetRandomSprite(const std::function<std::string()>& picker, int tries);
    // A point of the area's rectangle, inset on both sides, in the controller's space.
    Platform::Core::Vector2 GetRandomPositionInRectTransform(const Platform::Engine::UI::RectTransform& area,
                                                             float insetX, float insetY) const;
    void CreateVisitor(float x, float y, const Platform::Render::Sprite& picture);

protected:
    void Start() override;

private:
    void Spawn(bool ground);

    std::vector<std::string> usedSprites_;
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
