#pragma once
// SwitchToKindClippingOnPointerClick: the room's way into the referral event. A click puts a copy of
// the shared black panel under the configured canvas and fades it in to the scene "ViralityFeature".

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"

#include <memory>

namespace Platform::Engine {
class GameObject;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

namespace Orvane::Tessary::SpecialEvents::KindClippings {

class SwitchToKindClippingOnPointerClick final : public Platform::Engine::Component,
                                                 public Platform::Engine::UI::IPointerClickHandler {
public:
    static constexpr const char* SceneName = "ViralityFeature";

    Platform::Engine::Ref<Platform::Engine::GameObject> canvasTransform;

    void InjectDependencies(std::shared_ptr<DependencyInjection::SceneObjectFactory> factory);
    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;

private:
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
