#include "game/LSystem/Runtime/LSystemGrower.h"
#include "platform/Engine/GameObject.h"

namespace Orvane::Tessary::Runtime::LSystem {

void LSystemGrower::Grow() {
    FinishedData.Invoke();
    FinishedAnimation.Invoke();
}

LSystemGrower& AddRuntimePlant(Platform::Engine::GameObject& object, const std::string&,
                               Platform::Engine::Ref<Platform::Render::SpriteRenderer>) {
    return object.AddComponent<LSystemGrower>();
}

} // namespace Orvane::Tessary::Runtime::LSystem
