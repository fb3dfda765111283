#pragma once
// XPToast::Factory: shows every XP gain in one toast while the progression interface is on. The first
// gain creates the toast from `toastTemplate` under the factory's own object and jumps it to hidden;
// every gain hands the toast its figures and slides it in. The toast lives as long as the scene.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>

namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::PlayerState {
class IProgression;
}

namespace Orvane::Tessary::XPToast {

class Controller;

class Factory final : public Platform::Engine::Component {
public:
    // Its root carries a Controller.
    Platform::Engine::Template toastTemplate;

    void InjectDependencies(Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<PlayerState::IProgression> progression);

    Controller* ToastInstance() const { return toastInstance_.Get(); }
    bool ToastInstantiated() const { return toastInstantiated_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<PlayerState::IProgression> progression_;
    Platform::Engine::Ref<Controller> toastInstance_;
    bool toastInstantiated_ = false;
    Platform::Subscription gain_;
};

} // namespace Orvane::Tessary::XPToast
