/*
 * Runs two independent steps, a forced status fetch and a reload of the current scene; a
 * dependency that was not injected skips its own step and leaves the other working.
 */
#include "game/Social/Actions/ActionReloadSocialData.h"

#include "game/Navigation/ISceneTransition.h"
#include "game/Social/IManager.h"
#include "platform/Engine/Application.h"

namespace Orvane::Tessary::Social::Actions {

void ActionReloadSocialData::InjectDependencies(
    std::shared_ptr<Social::IManager> socialManager,
    std::shared_ptr<Navigation::ISceneTransition> sceneTransition) {
    socialManager_ = std::move(socialManager);
    sceneTransition_ = std::move(sceneTransition);
}

void ActionReloadSocialData::ReloadSocialData() {
    // FetchStatus handles a failed request inside itself, so the task can be dropped here.
    if (socialManager_)
        socialManager_->FetchStatus(true).Forget();
    if (sceneTransition_)
        sceneTransition_->LoadScene(App().Scenes().ActiveSceneName());
}

} // namespace Orvane::Tessary::Social::Actions
