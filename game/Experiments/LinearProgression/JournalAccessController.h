#pragma once
// JournalAccessController: the journal's entry in the room. `visuals` show while the player's group
// has the progression interface, `alert` while a reward waits; `SendEnterAnalytics` (the entry's tap)
// records the journal being opened from `source`.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

namespace Orvane::Tessary::Analytics {
class IService;
}
namespace Orvane::Tessary::PlayerState {
class IProgression;
}

namespace Orvane::Tessary::Experiments::LinearProgression {

class JournalAccessController final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> visuals;
    Platform::Engine::Ref<Platform::Engine::GameObject> alert;
    std::string source;

    void InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression,
                            Platform::DI::Optional<Analytics::IService> analytics);
    void SendEnterAnalytics();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateState();
    void UpdateAlert();

    std::shared_ptr<PlayerState::IProgression> progression_;
    std::shared_ptr<Analytics::IService> analytics_;
    Platform::Subscription groupChanged_;
    Platform::Subscription rewardPending_;
};

} // namespace Orvane::Tessary::Experiments::LinearProgression
