#pragma once
// The development scene "RewardsGallery": the reward service and its screens, on a 1080 x 2340
// screen. Built only with TESSARY_DEV_TOOLS.
//
//   GrantListButton  grants and shows two items rewards and a building reward under the claim key
//                    "rewards_gallery_list": the first press grants, every later one only shows
//   DisplayButton    shows two items rewards without granting them
//   PotsButton       grants and shows a pots reward of three pots (the single screen shows the first)
//   MixedPackButton  shows and grants the mixed pack MixedPackKey through a GiveRewardHelper: its own
//                    dialogue, then one per sub-pack (a room, then two decorations)
// The status line says what happened last.

#include "platform/Assets/Loader.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

namespace Platform::Engine {
class SceneManager;
namespace UI {
class Text;
}
} // namespace Platform::Engine
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::RewardService {
class IManager;
namespace Types {
class RewardFactory;
}
} // namespace Orvane::Tessary::RewardService

namespace Orvane::Tessary::Dev {

inline constexpr const char* RewardsGallerySceneName = "RewardsGallery";

class RewardsGallery : public Platform::Engine::Component {
public:
    static constexpr const char* ListClaimKey = "rewards_gallery_list";
    static constexpr const char* MixedPackKey = "RewardPacks/Monstera_Stage4";

    void InjectDependencies(std::shared_ptr<RewardService::IManager> rewards,
                            std::shared_ptr<RewardService::Types::RewardFactory> factory,
                            std::shared_ptr<DependencyInjection::SceneObjectFactory> objects,
                            Platform::DI::Optional<Platform::Assets::Loader> loader);

    void GrantList();
    void DisplayOnly();
    void GrantPots();
    void GrantMixedPack();
    void Say(const std::string& text);

    Platform::Engine::Ref<Platform::Engine::UI::Text> status;
    // Where the pack dialogues go.
    Platform::Engine::Ref<Platform::Engine::GameObject> canvas;

private:
    std::weak_ptr<RewardService::IManager> rewards_;
    std::weak_ptr<RewardService::Types::RewardFactory> factory_;
    std::shared_ptr<DependencyInjection::SceneObjectFactory> objects_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Assets::Handle pack_;
};

void RegisterRewardsGallery(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
