#include "game/Tools/SpriteOverlapHandler.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Render/SpriteRenderer.h"

#include <algorithm>

namespace Orvane::Tessary::Tools {

using Platform::Core::Vector3;

void SpriteOverlapHandler::OnEnable() {
    SetFrameCalls(Platform::Engine::FrameCall::Update);
}

void SpriteOverlapHandler::ResolveOverlap() {
    otherSpriteRenderer = nullptr;
    auto* own = spriteRenderer.Get();
    if (!own)
        return;
    const auto bounds = own->Bounds();
    const Vector3 position = GetTransform().Position();
    for (auto* collider :
         Platform::Engine::Physics2D::OverlapBoxAll(App(), position.XY(), bounds.Size().XY(), spriteLayer)) {
        auto& object = collider->GetGameObject();
        if (&object == &GetGameObject())
            continue;
        if (auto* handler = object.GetComponent<SpriteOverlapHandler>()) {
            otherSpriteRenderer = handler->spriteRenderer;
            break;
        }
    }
    auto* other = otherSpriteRenderer.Get();
    if (!other)
        return;
    const auto otherBounds = other->Bounds();
    if (!bounds.Intersects(otherBounds))
        return;
    const float d =
        (std::min(bounds.Max().x, otherBounds.Max().x) - std::max(bounds.Min().x, otherBounds.Min().x)) *
        0.5f;
    auto& mine = GetTransform();
    auto& theirs = other->GetTransform();
    mine.SetPosition(mine.Position() - Vector3{d, 0, 0});
    theirs.SetPosition(theirs.Position() + Vector3{d, 0, 0});
}

} // namespace Orvane::Tessary::Tools
