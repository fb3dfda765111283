#pragma once
// The development scene "DialogueGallery": buttons that start four shipped nodes in the dialogue box
// (the woodlands' first visit with Fern, the tutorial's step 2 in its history groups A and B, and
// Fern's first story beat with its choice), with do-nothing stand-ins of the tutorial's two commands;
// and a button that opens the step dialogue box (NPCDialogueManager) on three typed steps with a
// choice at the second. Built only with TESSARY_DEV_TOOLS.

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Yarn/Registration.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine {
class GameObject;
class SceneManager;
namespace UI {
class Button;
}
} // namespace Platform::Engine
namespace Platform::Yarn {
class DialogueRunner;
}
namespace Orvane::Tessary::Dialogue {
class IDialogueManager;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
struct NPCDialogueSO;

namespace Orvane::Tessary::Dev {

inline constexpr const char* DialogueGallerySceneName = "DialogueGallery";

class DialogueGallery final : public Platform::Engine::Component {
public:
    // Where the step dialogue box opens (the scene's root canvas).
    Platform::Engine::Ref<Platform::Engine::GameObject> StepDialogueParent;

    // The nodes, in the order of their buttons.
    static const std::vector<std::string>& Nodes();

    // The step dialogue's three steps and its choice point.
    static NPCDialogueSO StepDialogue();

    void InjectDependencies(std::shared_ptr<Dialogue::IDialogueManager> dialogue,
                            std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                            std::shared_ptr<DependencyInjection::SceneObjectFactory> factory);
    void StartNode(const std::string& node);
    // Opens the step dialogue box over the gallery (one at a time).
    void OpenStepDialogue();

    Platform::Engine::Ref<Platform::Engine::UI::Button> cgClick;

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<Dialogue::IDialogueManager> dialogue_;
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    Platform::Engine::Ref<Platform::Engine::GameObject> stepBox_;
    std::vector<Platform::Yarn::Registration> standIns_;
};

void RegisterDialogueGallery(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
