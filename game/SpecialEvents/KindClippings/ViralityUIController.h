#pragma once
// ViralityUIController: the referral code panel. Each time it is shown it fetches the player's code
// (made by the backend when the player has none) into its text, and reads both referral counts into
// the log, with a busy indicator (made once, then shown and hidden) while it waits. Any failure hides
// the indicator and is logged; the code text keeps what it held.

#include "platform/Async/Task.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Text;
}
} // namespace Platform::Engine
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Network::Voucher {
class IManager;
}

namespace Orvane::Tessary::SpecialEvents::KindClippings {

class ViralityUIController final : public Platform::Engine::Component {
public:
    Platform::Engine::Template taskDelayTemplate;
    Platform::Engine::Ref<Platform::Engine::UI::Text> voucherCodeField;

    void InjectDependencies(std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Network::Voucher::IManager> vouchers);

    // Starts the fetch and returns at once.
    void PopulateData();
    Platform::Engine::GameObject* TaskDelayInstance() const { return taskDelayInstance_.Get(); }

protected:
    void Awake() override;
    void OnEnable() override { PopulateData(); }

private:
    Platform::Async::Task<void> Populate();
    void ShowBusy(bool shown);

    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Network::Voucher::IManager> vouchers_;
    Platform::Engine::Ref<Platform::Engine::GameObject> uiCanvasTransform_;
    Platform::Engine::Ref<Platform::Engine::GameObject> taskDelayInstance_;
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
