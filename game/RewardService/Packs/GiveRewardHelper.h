#pragma once
// GiveRewardHelper: shows a reward pack over a parent object and grants it; added at run time (through
// the object factory) to the object that grants the pack.
//
// GiveReward: a mixed pack without own items goes straight to its sub-packs; any other pack gets a
// dialogue (its template under the parent, LoadDisplayReward), whose finish leads to the mixed pack's
// sub-packs, one dialogue each in order, and after the last to the finish callback, which runs once.
// A mixed pack with neither items nor sub-packs runs the finish callback at once. A pack whose
// template is not registered is logged with its key and granted without a dialogue; the chain goes on.
// The decoration-tutorial callback is carried along and never called here.

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <cstddef>
#include <functional>
#include <memory>

class GameManager;
class LoadDisplayReward;
class MixedRewardPackSO;
class RewardPackSO;
namespace Platform::Engine {
class GameObject;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class GiveRewardHelper : public Platform::Engine::Component {
public:
    void InjectDependencies(
        std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory,
        Platform::DI::Optional<GameManager> gameManager);

    void GiveReward(std::shared_ptr<const RewardPackSO> rewardData,
                    Platform::Engine::GameObject& parentObject,
                    std::function<void()> decorationTutorialCallback,
                    std::function<void()> finishRewardCallback);
    void GiveRewardPackRewards(std::shared_ptr<const MixedRewardPackSO> rewardData,
                               Platform::Engine::GameObject& parentObject,
                               std::function<void()> decorationTutorialCallback,
                               std::function<void()> finishRewardCallback, size_t index);

    // What a presentation needs after this component is gone: the chain carries it from dialogue to
    // dialogue.
    struct Chain;

private:
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory_;
    std::shared_ptr<GameManager> gameManager_;
};
