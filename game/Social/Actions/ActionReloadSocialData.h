#pragma once
// Social::Actions::ActionReloadSocialData: a scene action that starts a status fetch bypassing the
// cache (not awaited) and at once loads the active scene again by its name; the reloaded scene's
// fetches join that request or find its reply in the cache.

#include "game/Actions/IActionHandler.h"
#include "platform/Engine/Component.h"

#include <memory>

namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}

namespace Orvane::Tessary::Social {
class IManager;
}

namespace Orvane::Tessary::Social::Actions {

class ActionReloadSocialData final : public Platform::Engine::Component,
                                     public Tessary::Actions::IActionHandler<> {
public:
    void InjectDependencies(std::shared_ptr<Social::IManager> socialManager,
                            std::shared_ptr<Navigation::ISceneTransition> sceneTransition);
    void OnAction() override { ReloadSocialData(); }
    void ReloadSocialData();

private:
    std::shared_ptr<Social::IManager> socialManager_;
    std::shared_ptr<Navigation::ISceneTransition> sceneTransition_;
};

} // namespace Orvane::Tessary::Social::Actions
