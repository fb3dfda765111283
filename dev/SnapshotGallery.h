#pragma once
// The development scene "SnapshotGallery": the player's plant on its pot beside the filled snapshot
// peg, as the room will show them once the plant has turned thirsty. Tapping the peg opens the
// polaroid. Built only with TESSARY_DEV_TOOLS.
//
//   SnapshotGalleryRoom  stands in for the room: when the scene starts it fills the peg ("SnapFilled"
//                        and "SnapUnlocked"), grows a new plant a few generations, turns it thirsty and
//                        draws it; as the polaroid's
//                        room it shows the filled or the empty peg, and its status line tells when the
//                        first-snap dialogue would show

#include "game/Snapshot/ISnapshotRoom.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>

namespace Platform::DI {
class Container;
}
namespace Orvane::Tessary::PlayerState {
class IProvider;
}
namespace Platform::Engine {
class Application;
class GameObject;
namespace UI {
class Text;
}
} // namespace Platform::Engine
class LSystemPlantDisplayManager;
class GameManager;

namespace Orvane::Tessary::Dev {

inline constexpr const char* SnapshotGallerySceneName = "SnapshotGallery";
inline constexpr const char* SnapshotGalleryFirstSnapText = "Your first snapshot!";

class SnapshotGalleryRoom final : public Platform::Engine::Component, public ISnapshotRoom {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> filledPeg;
    Platform::Engine::Ref<Platform::Engine::GameObject> emptyPeg;
    Platform::Engine::Ref<Platform::Engine::GameObject> pegIndicator;
    Platform::Engine::Ref<LSystemPlantDisplayManager> plant;
    Platform::Engine::Ref<Platform::Engine::UI::Text> status;

    void InjectDependencies(std::shared_ptr<PlayerState::IProvider> state,
                            std::shared_ptr<Platform::DI::Container> container);

    void DisplayPegStatus() override;
    void DisplayFirstSnapDialogue() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<PlayerState::IProvider> state_;
    std::shared_ptr<GameManager> gameManager_;
};

void RegisterSnapshotGallery(Platform::Engine::Application& app);

} // namespace Orvane::Tessary::Dev
