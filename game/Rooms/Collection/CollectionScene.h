#pragma once
// The collection screen ("CollectionScene"): a hub with a button for the characters and one for the
// pets, and a home button back to "RoomScene".
//   CollectionUIManager             the screen: opens the character and pet panels
//   CollectionCompanionsManager     holds the screen for the pet panel's pieces
//   NPCCollectionDisplayManager     the character panel: a tab per unlocked character (character 0's
//                                   tab is the ready-made first one), the chosen character's picture,
//                                   texts and favourite plants, and the list of its letters (stories in
//                                   unlock order, then progression letters); an entry opens the letter
//   NPCCollectionDisplayController  the character panel's model side
//   PetCollectionDisplayerManager   the owned pets (EmptyPetObject when none)
//   PetDisplayManager               one pet entry
//
// A subject of 25 code points or more shows its first 24 and "...".

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameManager;
class Item;
class NPC;
class NPCCollection;

namespace Platform::Assets {
class Loader;
}
namespace Platform::Engine {
class Application;
class GameObject;
namespace UI {
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class NPCCollectionDisplayManager;

class NPCCollectionDisplayController {
public:
    NPCCollectionDisplayController(std::shared_ptr<NPCCollection> model, NPCCollectionDisplayManager& view)
        : model(std::move(model)), view(view) {}
    void DisplayUnlockedNPCTabs();
    void ChangeCurrentNPCById(int32_t id);
    void DisplayNPCPanel();
    void DisplayUnlockedStoryPieces();
    void DisplayUnlockedLetters();
    void DisplayNPCStory(int32_t storyID);
    const std::shared_ptr<NPC>& CurrentNPC() const { return currentNPCItem; }

private:
    std::shared_ptr<NPCCollection> model;
    NPCCollectionDisplayManager& view;
    std::shared_ptr<NPC> currentNPCItem;
};

class NPCCollectionDisplayManager final : public Platform::Engine::Component {
public:
    static constexpr size_t _subjectLineLimit = 25;

    Platform::Engine::Template TabTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> TabRow;
    Platform::Engine::Ref<Platform::Engine::UI::Image> PanelBackground;
    Platform::Engine::Ref<Platform::Engine::UI::Image> Picture;
    Platform::Engine::Ref<Platform::Engine::UI::Text> TitleText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> DescriptionText;
    Platform::Engine::Ref<Platform::Engine::GameObject> FavouritePlantGroup;
    Platform::Engine::Template SeedPackTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> StoryGroup;
    Platform::Engine::Template StoryEntryTemplate;
    // Where letter panels open (the collection screen's canvas).
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    // The game manager's characters when not set.
    std::shared_ptr<NPCCollection> Characters;
    Platform::Event<> ButtonClose;

    void InjectDependencies(
        Platform::DI::Optional<GameManager> gameManager,
        Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
        Platform::DI::Optional<Platform::Assets::Loader> loader);

    [[nodiscard]] Platform::Subscription ListenForClose(std::function<void()> action);
    void DisplayNPCContentForId(bool isToggleOn, int32_t npcID);
    void AddUnlockedNPCTab(int32_t npcID, const std::string& tabSprite);
    void DisplayNPCPanel(const std::string& background, const std::string& picture, const std::string& title,
                         const std::string& description, const std::vector<std::string>& favouritePlants);
    void AddStoryPiece(const std::string& npcName, const std::string& subject, int32_t storyID,
                       const std::string& promptQuestion);
    void DisplayNPCStoryPanel(std::shared_ptr<NPC> character, std::shared_ptr<::Item> story);
    void RemoveAllSeedpacks();
    void RemoveAllStroryPieces();
    void ExitButtonPressed();
    size_t StoryEntryCount() const { return addedStoryPieces.size(); }

    // The subject as the list shows it.
    static std::string ShownSubject(const std::string& subject);

protected:
    void Start() override;

private:
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::unique_ptr<NPCCollectionDisplayController> controller;
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> addedStoryPieces;
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> seedPacks_;
    Platform::Subscription ownClose_;
};

class PetDisplayManager final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Image> PetImage;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PetName;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PetDescription;
    void DisplayPetInfo(const ::Item& petItem);
};

class PetCollectionDisplayerManager final : public Platform::Engine::Component {
public:
    Platform::Engine::Template PetEntryTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> PetDisplayBackground;
    Platform::Engine::Ref<Platform::Engine::GameObject> EmptyPetObject;
    std::function<void()> postCloseAction;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager);
    void DisplayUnlockedPets();
    void CloseButtonPressed();

protected:
    void Start() override { DisplayUnlockedPets(); }

private:
    std::shared_ptr<GameManager> gameManager_;
};

class CollectionUIManager final : public Platform::Engine::Component {
public:
    static constexpr const char* SceneName = "CollectionScene";

    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    Platform::Engine::Template NPCPanelTemplate;
    Platform::Engine::Template PetPanelTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> Background;
    Platform::Engine::Ref<Platform::Engine::GameObject> CollectionPanel;

    void InjectDependencies(
        Platform::DI::Optional<GameManager> gameManager,
        Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);
    void NPCPanelPressed();
    void PetPanelPressed();
    void CloseNPCCollectionPanel(Platform::Engine::GameObject& panel);
#if TESSARY_DEV_TOOLS
    // Unlocks character 1 and saves (development builds only).
    void DEBUG_UnlockQuilliamButtonPressed();
#endif

protected:
    void Start() override;

private:
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory;
    Platform::Subscription panelClosed_;
};

class CollectionCompanionsManager final : public Platform::Engine::Component {
public:
    void Init(CollectionUIManager& rootUiManager) { RootManager = &rootUiManager; }
    Platform::Engine::Ref<CollectionUIManager> RootManager;
};

namespace Orvane::Tessary::Rooms {
void RegisterCollectionScene(Platform::Engine::Application& app);
}
