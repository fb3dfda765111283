#pragma once
// The scene the start-up leads to, as a placeholder until its own code lands:
//   "RoomScene"    its context, the room's backup trigger (RoomSyncServerFiles, run once when the
//                  scene starts) with a settings button and the shop's two icons
// "IntroVideo", the start-up's other way, is the tutorial's (game/Tutorial/TutorialScenes.h).
// RoomSceneStart is the room scene's start: it tells the game manager's observers that a scene was
// entered, then runs the backup trigger once.

#include "game/Tutorial/TutorialScenes.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>

class GameManager;

namespace Platform::Engine {
class Application;
}
namespace Orvane::Tessary::SaveSystem {
class RoomSyncServerFiles;
}

namespace Orvane::Tessary::Bootstrap {

inline constexpr const char* RoomSceneName = "RoomScene";
inline constexpr const char* IntroVideoSceneName = Tutorial::IntroVideoSceneName;

class RoomSceneStart final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<SaveSystem::RoomSyncServerFiles> roomSync;

    void InjectDependencies(std::shared_ptr<GameManager> gameManager) {
        gameManager_ = std::move(gameManager);
    }

protected:
    void Start() override;

private:
    std::shared_ptr<GameManager> gameManager_;
};

void RegisterPlaceholderScenes(Platform::Engine::Application& app);

} // namespace Orvane::Tessary::Bootstrap
