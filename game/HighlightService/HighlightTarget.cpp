#include "game/HighlightService/HighlightTarget.h"

#include "game/Animation/ShowHideTransition.h"
#include "platform/Engine/GameObject.h"

namespace Orvane::Tessary::HighlightService {

void HighlightTarget::Awake() {
    if (!transition)
        SetChildrenActive(false);
}

void HighlightTarget::OnEnable() {
    if (auto* manager = manager_.Get())
        manager->Register(*this, key);
}

void HighlightTarget::OnDisable() {
    // Quiet: another target may hold the key by now, and the scene's service may go first when the
    // scene closes.
    if (auto* manager = manager_.Get())
        manager->DeregisterTarget(*this, key);
}

void HighlightTarget::ShowChildren() {
    if (transition)
        transition->ShowChildren();
    else
        SetChildrenActive(true);
}

void HighlightTarget::HideChildren() {
    if (transition)
        transition->HideChildren();
    else
        SetChildrenActive(false);
}

void HighlightTarget::SetChildrenActive(bool active) {
    for (auto* child : GetTransform().Children())
        child->GetGameObject().SetActive(active);
}

} // namespace Orvane::Tessary::HighlightService
