#pragma once
// FriendshipGarden::Breadcrumb and BreadcrumbController: the hint marks of the reduced first-time
// flow (group 1 of "E23_11_ReducedFriendshipGardenFtue" only; elsewhere they stay away). A mark goes
// for good once its element was used: its id is stored in the classic game state
// (FGBreadcrumbsSeen, each id once, the state saved at each addition) and a stored mark is hidden on
// every later visit. While the garden runs its first-time flow the marks' images are hidden. The
// incoming-requests mark is stored as seen as soon as the social state lists a request (it stays up
// until the garden is next opened). With every mark hidden the controller disables itself.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IPlantCardHost;

namespace Platform::Engine {
class GameObject;
}

namespace Orvane::Tessary {
namespace Social {
class IManager;
}
namespace PlayerState {
class IExperiments;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::FriendshipGarden {

class Controller;
class BreadcrumbController;

class Breadcrumb final : public Platform::Engine::Component {
public:
    int32_t id = 0;
    Platform::Engine::Ref<Platform::Engine::GameObject> image;

    void InjectDependencies(std::shared_ptr<BreadcrumbController> controller,
                            Platform::DI::Optional<Controller> garden,
                            std::shared_ptr<PlayerState::IExperiments> experiments);

    bool AllowShow() const { return allowShow_; }
    void SetAllowShow(bool allow);
    // Stores the mark as seen and takes it away (only while it is in the scene).
    void MarkAsSeen();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Engine::Ref<BreadcrumbController> controller_;
    Platform::Engine::Ref<Controller> garden_;
    std::shared_ptr<PlayerState::IExperiments> experiments_;
    Platform::Subscription ftueChanged_;
    bool allowShow_ = true;
};

class BreadcrumbController final : public Platform::Engine::ComponentInstaller {
public:
    static constexpr const char* NonUniqueIdsError = "Some breadcrumbs have non-unique ids!";

    std::vector<Platform::Engine::Ref<Breadcrumb>> breadcrumbs;
    Platform::Engine::Ref<Breadcrumb> incomingRequests;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<IPlantCardHost> game,
                            std::shared_ptr<PlayerState::IExperiments> experiments,
                            std::shared_ptr<Social::IManager> social);

    bool Seen(int32_t id) const;
    void MarkSeen(const Breadcrumb& breadcrumb);
    // The content's fault (two marks sharing an id), when there is one.
    std::vector<std::string> Validate() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    std::shared_ptr<IPlantCardHost> game_;
    std::shared_ptr<PlayerState::IExperiments> experiments_;
    std::shared_ptr<Social::IManager> social_;
    Platform::SubscriptionBag subscriptions_;
    std::optional<std::vector<int32_t>> seenAtOpening_;
};

} // namespace Orvane::Tessary::FriendshipGarden
