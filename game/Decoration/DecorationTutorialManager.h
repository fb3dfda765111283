#pragma once
// DecorationTutorialManager: the guided tour of the first room, run while the game state asks for it
// (`DisplayDecorationRoomTutorial`). Quilliam and Vuzu speak in turns in panels on the overlay canvas;
// the player is zoomed into the windowsill, pointed at the decorate button, places a first item, learns
// about the depth buttons, decorates freely and, on closing decoration mode, hears the closing words.
// At the end the flag is cleared and the Vor Adivis are unlocked. Leaving before the end keeps the flag:
// the tour starts again from its beginning on the next visit.
//
// The decoration screen calls back through IDecorationTutorial (the hand taken away, the first
// placement, the closing of decoration mode).

#include "game/Decoration/IDecorationTutorial.h"
#include "game/Dialogue/NPCDialogueSO.h"
#include "platform/Async/Task.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <functional>
#include <memory>
#include <string>

class CameraZoomManager;
class GameManager;

namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Platform::Engine {
class GameObject;
}

class DecorationTutorialManager final : public Platform::Engine::ComponentInstaller,
                                        public IDecorationTutorial {
public:
    using GameObject = Platform::Engine::GameObject;
    template <typename T>
    using Ref = Platform::Engine::Ref<T>;

    static constexpr double StartDelaySeconds = 0.5;
    static constexpr const char* TutorialSubScene = "Windowsill";
    static constexpr float HandScale = 0.5f;
    static constexpr float HandRotation = 90;
    static constexpr float HandX = 0.07f;
    static constexpr float HandAboveButton = 0.1f;

    // Scene references.
    Ref<GameObject> TopZoomButton;
    Ref<GameObject> ButtonPanel;
    Ref<GameObject> SceneElements;
    Platform::Engine::Template QuilliamTutorialDialogue;
    Platform::Engine::Template VuzuTutorialDialogue;
    Platform::Engine::Template FinalQuilliamTutorialDialogue;
    Platform::Engine::Template FinalVuzuTutorialDialogue;
    NPCDialogueSO QuilliamTutorialData;
    NPCDialogueSO VuzuTutorialData;
    Platform::Engine::Template TutorialHandTemplate;
    Platform::Engine::Template DecorationDepthTutorialTemplate;
    Ref<GameObject> OverlayCanvas;
    Ref<GameObject> CloseButton;
    Ref<GameObject> DecorationButton;

    Ref<GameObject> TutorialHandObject;

    void
    InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                       std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);
    void InstallBindings(Platform::DI::Container& container) override;

    // --- IDecorationTutorial ---
    void RemoveHandPointer() override { DestroyHandObject(); }
    void DisplayPostDecorationTutorial() override;
    void RunFinalDialogue() override { DisplayFinalTutorialDialogue(); }

    void DisplayFinalTutorialDialogue();
    void DestroyHandObject();
    void DisplayTutorialDialogue();
    void DisplayTutorialStep(int step, GameObject* quilliamDialogue, GameObject* vuzuDialogue);
    void TutorialZoomInAndShowDecoButton();
    void TutorialDisplayDepthControlInfo();
    void StartTutorialFreeDecoration();
    void DisplayFinalTutorialStep(int step, GameObject* quilliam, GameObject* finalQuilliam, GameObject* vuzu,
                                  GameObject* finalVuzu);
    void ResetDecoStatusAfterTutorial();

    bool IsRunning() const { return running_; }
    bool Finished() const { return finished_; }
    GameObject* DepthPopup() const { return depthPopup_.Get(); }
    // The panels shown now (null when none).
    GameObject* QuilliamPanel() const { return quilliam_.Get(); }
    GameObject* VuzuPanel() const { return vuzu_.Get(); }
    GameObject* FinalQuilliamPanel() const { return finalQuilliam_.Get(); }
    GameObject* FinalVuzuPanel() const { return finalVuzu_.Get(); }

protected:
    void Start() override;

private:
    Platform::Async::Task<void> OpenAfterDelay();
    bool TutorialRequested() const;
    CameraZoomManager* Zoom() const;
    GameObject* MakePanel(const Platform::Engine::Template& t, const NPCDialogueSO& data, bool active);
    // Shows the data's steps [first, end) in the panel, then `done`.
    void Speak(GameObject* panel, int first, int end, std::function<void()> done);
    void SetBackButton(bool on);
    void DestroyPanels();

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Ref<GameObject> quilliam_;
    Ref<GameObject> vuzu_;
    Ref<GameObject> finalQuilliam_;
    Ref<GameObject> finalVuzu_;
    Ref<GameObject> depthPopup_;
    bool running_ = false;
    bool finished_ = false;
    bool postDecorationShown_ = false;
    bool finalShown_ = false;
};
