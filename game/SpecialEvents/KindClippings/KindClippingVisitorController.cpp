/*
 * Picks how many visitors to place, draws a picture and a position for each, and builds the image
 * objects. Start and the two public spawn methods lead into Spawn, which takes a picture first,
 * then draws points until one lies outside the off-limits rectangle, and hands that point to
 * CreateVisitor. The list of used pictures is shared by ground and air visitors and grows for as
 * long as the controller lives.
 */
#include "game/SpecialEvents/KindClippings/KindClippingVisitorController.h"

#include "platform/Core/Console.h"
#include "platform/Core/Random.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"

#include <algorithm>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

namespace {
namespace EngineUI = Platform::Engine::UI;
using Platform::Core::Vector2;

// A random float in [a, b]; the middle when the range is empty (an inset wider than the area).
float KcBetween(float a, float b) {
    // An area from -50 to 50 with an inset of 60 gives a = 10 and b = -10, so the result is 0.
    return a <= b ? Platform::Core::Random::Range(a, b) : (a + b) / 2;
}
} // namespace

void KindClippingVisitorController::Start() {
    // The upper bound is exclusive, hence the + 1: a maximum of 6 gives 0 to 6. A negative maximum
    // counts as 0.
    const int count = Platform::Core::Random::Range(0, std::max(maxSpawns, 0) + 1);
    for (int i = 0; i < count; ++i) {
        const float r = Platform::Core::Random::Value();
        // Equality counts as ground, so a ratio of 1 gives ground visitors even for a draw of
        // exactly 1.
        Spawn(groundToAirRatio >= r);
    }
}

void KindClippingVisitorController::SpawnGroundVisitor() {
    Spawn(true);
}

void KindClippingVisitorController::SpawnAirVisitor() {
    Spawn(false);
}

void KindClippingVisitorController::Spawn(bool ground) {
    const auto& list = ground ? kindClippingVisitors.groundSprites : kindClippingVisitors.airSprites;
    auto* area = (ground ? groundSpawnArea : airSpawnArea).Get();
    auto* offLimits = (ground ? groundOffLimitsArea : airOffLimitsArea).Get();
    const auto picker = [this, ground] {
        return ground ? kindClippingVisitors.GetRandomGroundVisitor()
                      : kindClippingVisitors.GetRandomAirVisitor();
    };
    // The list's size is the number of tries, so an empty list never reaches the picker. A new
    // picture is recorded as used here, even if the visitor is skipped later.
    auto key = GetRandomSprite(picker, static_cast<int>(list.size()));
    if (!key || !area)
        return;
    const Platform::Render::Sprite picture = Platform::Render::Sprite::FromKey(*key);
    const auto width = static_cast<float>(picture.pixelWidth);
    const float insetY = ground ? 0.0f : static_cast<float>(picture.pixelHeight);
    for (int draw = 0; draw < MaxPositionDraws; ++draw) {
        const Vector2 candidate = GetRandomPositionInRectTransform(*area, width, insetY);
        if (offLimits) {
            // The rectangle is relative to its own anchored position, so the candidate is shifted
            // into that space: (30, -180) against an area at (0, -200) becomes (30, 20). The test
            // covers the visitor's position, not the picture's full extent.
            const Vector2 at = offLimits->AnchoredPosition();
            if (offLimits->LocalRect().Contains({candidate.x - at.x, candidate.y - at.y}))
                continue;
        }
        CreateVisitor(candidate.x, candidate.y, picture);
        return;
    }
    Platform::Core::Console::Warning("No room for a visitor outside the off-limits area of " +
                                     area->GetGameObject().Name() + ": it is skipped");
}

std::optional<std::string>
KindClippingVisitorController::GetRandomSprite(const std::function<std::string()>& picker, int tries) {
    std::optional<std::string> last;
    for (int i = 0; i < tries; ++i) {
        last = picker();
        if (std::find(usedSprites_.begin(), usedSprites_.end(), *last) == usedSprites_.end()) {
            usedSprites_.push_back(*last);
            return last;
        }
    }
    return last;
}

Vector2 KindClippingVisitorController::GetRandomPositionInRectTransform(const EngineUI::RectTransform& area,
                                                                        float insetX, float insetY) const {
    const auto rect = area.LocalRect();
    const float x = KcBetween(rect.XMin() + insetX, rect.XMax() - insetX);
    const float y = KcBetween(rect.YMin() + insetY, rect.YMax() - insetY);
    const Vector2 at = area.AnchoredPosition();
    return {at.x + x, at.y + y};
}

void KindClippingVisitorController::CreateVisitor(float x, float y, const Platform::Render::Sprite& picture) {
    Platform::Engine::GameObject& visitor = GetGameObject().CreateChild(VisitorName);
    auto& rect = visitor.AddComponent<EngineUI::RectTransform>();
    // Centred anchors make the anchored position count from the controller's centre, the space the
    // candidates were worked out in.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    const Vector2 size{static_cast<float>(picture.pixelWidth), static_cast<float>(picture.pixelHeight)};
    rect.SetSizeDelta(size);
    rect.SetPivot(picture.pivot);
    rect.SetAnchoredPosition({x, y});
    auto& image = visitor.AddComponent<EngineUI::Image>();
    image.SetSprite(picture.key, size);
    // Visitors are decoration and must not catch pointer input meant for the controls.
    image.raycastTarget = false;
    if (x < 0) {
        auto scale = visitor.GetTransform().LocalScale();
        scale.x = -scale.x;
        visitor.GetTransform().SetLocalScale(scale);
    }
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
