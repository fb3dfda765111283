#include "game/UI/BlockInputBeneath.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"

namespace Orvane::Tessary::UI {

namespace Engine = Platform::Engine;

void BlockInputBeneath::OnEnable() {
    OnDisable();
    Engine::GameObject* over = Over ? Over.Get() : &GetGameObject();
    Engine::GameObject* parent = over->Parent();
    if (!parent)
        return;
    for (Engine::Transform* child : parent->GetTransform().Children()) {
        Engine::GameObject& sibling = child->GetGameObject();
        if (&sibling == over)
            break; // the rest is drawn above
        auto& group = sibling.AddComponent<Engine::UI::CanvasGroup>();
        group.interactable = false;
        groups_.emplace_back(&group);
    }
}

void BlockInputBeneath::OnDisable() {
    for (auto& ref : groups_)
        if (auto* group = ref.Get()) {
            group->SetEnabled(false);
            group->Destroy();
        }
    groups_.clear();
}

std::vector<Engine::GameObject*> BlockInputBeneath::Blocked() const {
    std::vector<Engine::GameObject*> blocked;
    for (const auto& ref : groups_)
        if (auto* group = ref.Get(); group && group->IsEnabled())
            blocked.push_back(&group->GetGameObject());
    return blocked;
}

} // namespace Orvane::Tessary::UI
