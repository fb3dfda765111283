#pragma once
// CameraZoomManager: the decoration scene's room camera. The room's camera rig (a state-driven group of
// virtual cameras from the room layout) frames either the whole room or one sub-scene; the manager
// switches its state, remembers the last view in the room (saved with the next save of the buildings)
// and runs the top zoom button, whose icon and one click action follow the view:
//   overall view       zoom-in icon; a click shows the panel of sub-scene zoom buttons
//   choosing           cancel icon; the panel shows with its buttons bobbing, the bottom buttons hide;
//                      a click hides the panel again
//   inside a sub-scene zoom-out icon; a click returns to the overall view
// Nothing changes the view while the screen is in decoration mode.

#include "game/Decoration/IDecorationScreen.h"
#include "platform/Async/Task.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Tween/Runner.h"

#include <memory>
#include <string>
#include <vector>

class DecorationDisplayModel;
class RoomArea;

namespace Platform::Assets {
class Loader;
}
namespace Platform::DI {
class Container;
}
namespace Platform::Engine {
class GameObject;
class StateDrivenCamera;
namespace UI {
class Image;
}
} // namespace Platform::Engine

class CameraZoomManager final : public Platform::Engine::Component, public ICameraZoom {
public:
    enum class ZoomButtonState { ZoomOut = 0, ZoomIn = 1, CancelZoom = 2 };

    static constexpr float BobDistance = 10;
    static constexpr double BobSeconds = 1;

    // Scene references.
    Platform::Engine::Ref<Platform::Engine::GameObject> CameraParentObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> TopZoomButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> ZoomButtonPanel;
    std::string ZoomOutSprite;
    std::string ZoomOutPressedSprite;
    std::string ZoomInSprite;
    std::string ZoomInPressedSprite;
    std::string CancelZoomSprite;
    std::string CancelZoomPressedSprite;

    std::shared_ptr<DecorationDisplayModel> decorationModel;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);

    // --- ICameraZoom ---
    void SetDecorationModel(std::shared_ptr<DecorationDisplayModel> model) override {
        decorationModel = std::move(model);
    }
    // Builds the room's camera rig and opens the view the player left the room in.
    void StartDisplay() override;
    void ZoomOut() override { ZoomInOrOut(ZoomButtonState::ZoomOut); }

    void ZoomInOrOut(ZoomButtonState zoomState);
    void ZoomToOverallView() { ZoomInOrOut(ZoomButtonState::ZoomOut); }
    // Into the sub-scene the camera state frames (a sub-scene zoom button, the tutorial).
    void ZoomInSubScene(const std::string& cameraStateName);
    // Plays the state on the rig (an empty name plays nothing) and keeps it as the room's last view.
    void SwitchCameraBasedOnState(const std::string& cameraStateName);

    // The rig's state-driven camera (null before the rig is built).
    Platform::Engine::StateDrivenCamera* GroupCamera() const { return groupCamera_.Get(); }
    // What the top button's click does now (none before the first state).
    bool TopButtonHasAction() const { return topActionSet_; }
    ZoomButtonState TopButtonAction() const { return topAction_; }
    // The running bobs of the panel's buttons (one per child while the panel shows).
    size_t RunningBobs() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Async::Task<void> BuildRigAndOpen();
    bool InDecorationMode() const;
    IDecorationScreen* Screen() const;
    void ShowBottomButtons();
    void HideBottomButtons();
    void HandleZoomOut();
    void HandleZoomIn();
    void HandleCancelZoom();
    void HandleZoomButtonPressed();
    void SetTopButton(const std::string& icon, const std::string& pressedIcon, ZoomButtonState action);
    void SetTopAction(ZoomButtonState action);
    void AnimateZoomButtons();
    void StopBobs();

    struct Bob {
        Platform::Engine::Ref<Platform::Engine::GameObject> button;
        float restY = 0;
        Platform::Tween::TweenHandle tween;
    };

    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Engine::Ref<Platform::Engine::StateDrivenCamera> groupCamera_;
    Platform::Engine::Ref<Platform::Engine::UI::Image> tapZoomButtonImages_;
    std::shared_ptr<RoomArea> currentRoom_;
    std::vector<Bob> bobs_;
    bool topActionSet_ = false;
    ZoomButtonState topAction_ = ZoomButtonState::ZoomIn;
    bool started_ = false;
};
