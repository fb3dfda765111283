#pragma once
// PlantSelectionUIManager: the scene "PlantSelectionScene", where the player picks the species of the
// next plant among the unlocked cards (in unlock order) and names it. The naming dialogue opens under
// the bottom panel, its name goes to a confirmation, and FinishPlantNaming makes the new plant and
// fades to the close-up.
//
// The pending mark (set by the close-up's new-plant flow) asks FinishPlantNaming to keep the current
// plant in the greenhouse first. A plant the greenhouse does not take is never replaced: the error is
// logged, the plant and the mark stay, and the player goes back to the close-up, where the flow can
// start again.

#include "game/LSystem/PlantType.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <string>
#include <vector>

class GameManager;
class LoadNewPlantNameConfirmationDialogue;
namespace Platform::Engine {
class GameObject;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class PlantSelectionUIManager final : public Platform::Engine::Component {
public:
    static constexpr const char* SceneName = "PlantSelectionScene";
    static constexpr const char* CloseupScene = "PlantCloseup";

    // The current plant goes to the greenhouse when the naming finishes.
    static inline bool CurrentPlantToGreenHousePending = false;
    static Platform::Engine::Ref<PlantSelectionUIManager> instance;

    // --- settings ---
    Platform::Engine::Ref<Platform::Engine::GameObject> Canvas;
    Platform::Engine::Ref<Platform::Engine::GameObject> Header;
    Platform::Engine::Ref<Platform::Engine::GameObject> SelectionScrollList;
    Platform::Engine::Ref<Platform::Engine::GameObject> SeedPackDisplay;
    Platform::Engine::Ref<Platform::Engine::GameObject> BottomPanel;
    Platform::Engine::Template NamingDialogueTemplate;
    Platform::Engine::Template NameConfirmationTemplate;
    Platform::Engine::Template BlackPanelTemplate;
    Platform::Engine::Template ListEntryTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> ListContent;

    void
    InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                       std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void LoadPlantSelections();
    void ShowPlantSelectionScene();
    void ShowPlantNamingDialogue(PlantType type);
    void GrowButtonClicked(PlantType type) { ShowPlantNamingDialogue(type); }
    void ShowPlantNamingConfirmationDialogue(const std::string& name, PlantType type);
    void FinishPlantNaming(PlantType type, const std::string& name);
    void FinishNamingPressed(PlantType type, const std::string& name) { FinishPlantNaming(type, name); }

    // The list entries in order, and the copies currently open (or null).
    std::vector<Platform::Engine::GameObject*> Entries() const;
    Platform::Engine::GameObject* OpenNamingDialogue() const { return namingDialogue_.Get(); }
    Platform::Engine::GameObject* OpenConfirmation() const { return confirmation_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FadeTo(const std::string& scene);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Engine::Ref<Platform::Engine::GameObject> namingDialogue_;
    Platform::Engine::Ref<Platform::Engine::GameObject> confirmation_;
    Platform::Engine::Ref<Platform::Engine::GameObject> blackPanel_;
    std::vector<Platform::Subscription> taps_;
    bool finishing_ = false;
};
