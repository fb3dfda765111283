#pragma once
// PlantCollectionUIManager: the collection screen ("PlantCollectionScene"): a grid of card tiles, the
// unlocked cards in unlock order, then, for players whose "E23_4_ShowLockedPlants" group is not 0, the
// locked cards they can still obtain (also when the experiments become ready after the grid was
// filled). A badge marks a tile with an unclaimed stage or a card not opened since its unlock. An
// unlocked tile turns and opens the detail panel; a locked one shows lockedPlantMessage. Closing the
// panel puts a fresh tile in the old one's place. Tiles ignore taps while a card opens or is open.
// Arriving from "PlantCloseup" before the first star was shown opens the Monstera card once.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Localization/StringTables.h"
#include "platform/Tween/Runner.h"

#include <memory>
#include <string>
#include <vector>

class GameManager;
class PlantCard;
class PlantCardRepository;
namespace Platform::Engine {
class GameObject;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::PlayerState {
class IExperiments;
}
namespace Orvane::Tessary::UI::ModalClassic {
class IManager;
}

class PlantCollectionUIManager final : public Platform::Engine::Component {
public:
    static constexpr const char* SceneName = "PlantCollectionScene";
    static constexpr const char* ShowLockedPlantsVariable = "E23_4_ShowLockedPlants";
    static constexpr const char* CloseupScene = "PlantCloseup";
    static constexpr const char* RoomScene = "RoomScene";
    static constexpr double TurnDelaySeconds = 0.1;
    static constexpr double TurnSeconds = 0.5;
    static constexpr double FadeOutDelaySeconds = 0.3;
    static constexpr double FadeOutSeconds = 0.5;
    static constexpr double PanelFadeSeconds = 0.25;
    static constexpr double FadeInSeconds = 0.3;

    static Platform::Engine::Ref<PlantCollectionUIManager> instance;

    Platform::Engine::Template blackPanelTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> canvas;
    Platform::Engine::Ref<Platform::Engine::GameObject> bottomPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> collectionDialogue;
    Platform::Engine::Template tileTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> header;
    Platform::Engine::Ref<Platform::Engine::GameObject> gridContent;
    Platform::Engine::Template detailPanelTemplate;
    Platform::Engine::Template alertBadgeTemplate;
    int OriginalPlantCardWidth = 260;
    int OriginalPlantCardHeight = 377;
    Platform::Localization::LocalizedString lockedPlantMessage{"UI", "lockedPlantMessage"};

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                            std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Orvane::Tessary::PlayerState::IExperiments> experiments,
                            Platform::DI::Optional<Orvane::Tessary::UI::ModalClassic::IManager> dialogs);

    void InitialiseUI();
    void OnExperimentsReady();
    void AddPlantCards(const std::vector<std::shared_ptr<PlantCard>>& cards);
    Platform::Engine::GameObject* CreateNewCard(const std::shared_ptr<PlantCard>& card);
    void OpenPlantCardCallback(const std::shared_ptr<PlantCard>& card, Platform::Engine::GameObject& tile);
    void ClosePlantCardCallback(const std::shared_ptr<PlantCard>& card, Platform::Engine::GameObject& tile);
    void BackButtonPressed();

    bool Initialized() const { return initialized_; }
    bool ShowObtainableCards() const { return showObtainableCards_; }
    Platform::Engine::GameObject* OpenDetailPanel() const { return detailPanel_.Get(); }
    // The tiles of the grid in order (tiles waiting for their destroy left out).
    std::vector<Platform::Engine::GameObject*> Tiles() const;
    static bool HasBadge(const Platform::Engine::GameObject& tile);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    PlantCardRepository* Repository() const;
    void OpenCard(const std::shared_ptr<PlantCard>& card, Platform::Engine::GameObject& tile);
    void ReplaceTile(const std::shared_ptr<PlantCard>& card, Platform::Engine::GameObject& tile);
    // The header, the bottom panel and the tiles (but `except`) fade to alpha through their canvas
    // groups; the header's fade is returned (invalid without a header).
    Platform::Tween::TweenHandle FadeScreen(float alpha, double seconds, double delay,
                                            const Platform::Engine::GameObject* except);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Orvane::Tessary::PlayerState::IExperiments> experiments_;
    std::shared_ptr<Orvane::Tessary::UI::ModalClassic::IManager> dialogs_;
    Platform::Engine::Ref<Platform::Engine::GameObject> detailPanel_;
    bool initialized_ = false;
    bool showObtainableCards_ = false;
    bool subscribedToExperimentReady_ = false;
    bool opening_ = false; // from the tap until the panel closes
    bool closing_ = false;
    Platform::Subscription experimentsReady_;
    std::vector<Platform::Subscription> taps_;
};
