#pragma once
// The decoration scene's interface.
//   DecorationUIManager    the screen: decoration mode and its observers, the sliding item panel, the
//                          sparkles on allowed surfaces, the context menu of a dropped item, the
//                          information dialogue, the hand-over to the greenhouse and back (with or
//                          without a grown plant), and the way back to the house
//   LoadInfoDialogue       the item information dialogue (texts shown as plain text)
//   PlayerRequestMenuItem  the menu cell that opens the player-request form
//
// The first screen of a scene stores itself in the static `instance`; the menu, the items and the
// tutorial reach it there. The context menu, the dragging indicator, the sparkles and the greenhouse
// plant are held by Ref: whatever was destroyed meanwhile is skipped.

#include "game/Buildings/DecorationItemInfo.h"
#include "game/Decoration/IDecorationScreen.h"
#include "game/Decoration/IDecorationTutorial.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Tween/Runner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameManager;
class IDecorationItemType;
class LSystemPlantCollection;
class LSystemPlantDisplayManager;

namespace Platform::Engine {
class Collider2D;
class GameObject;
class Transform;
namespace UI {
class Text;
class Image;
} // namespace UI
} // namespace Platform::Engine

class DecorationUIManager final : public Platform::Engine::Component, public IDecorationScreen {
public:
    using GameObject = Platform::Engine::GameObject;
    template <typename T>
    using Ref = Platform::Engine::Ref<T>;

    static constexpr const char* SceneName = "Decoration";
    static constexpr const char* HouseSceneName = "HouseExterior";
    static constexpr const char* GreenhouseSceneName = "GreenhouseScene";
    static constexpr float MenuPanelDownYPosition = -650;
    static constexpr float MenuPanelUpYPosition = -370;
    static constexpr double PanelSlideSeconds = 0.3;
    static constexpr float GreenhousePlantYPos = -4.5f;
    static constexpr float IndicatorScale = 0.6f;
    static constexpr float IndicatorY = -3.29f;
    static constexpr float IndicatorBounce = 2;
    static constexpr double IndicatorBounceSeconds = 2;
    static constexpr int IndicatorBounceLoops = 3;
    // How far inside the canvas's right edge a context menu must end to open to the right of its item.
    static constexpr float ContextMenuEdgeMargin = 1.2f;
    static constexpr const char* GreenhousePlantLayer = "GreenhousePlantBenchItem";

    static Ref<DecorationUIManager> instance;

    // --- scene references ---
    Ref<GameObject> SceneElementsObject; // parent of room objects made at run time
    Ref<GameObject> UICanvas;
    Ref<GameObject> OverlayCanvas;
    Ref<GameObject> ButtonPanel;
    Ref<GameObject> ItemPanel;
    Ref<GameObject> TopZoomButton;
    Ref<GameObject> CloseButton;
    Ref<GameObject> MenuItemContentPanel;
    Ref<GameObject> GreenhouseTabButton;
    Ref<GameObject> GreenhousePlantBottomPanel;
    Platform::Engine::Template BlackPanelTemplate;
    Platform::Engine::Template ContextMenuTemplate;
    Platform::Engine::Template InfoDialogueTemplate;
    Platform::Engine::Template GreenhousePlantItemTemplate;
    Platform::Engine::Template DraggingIndicatorTemplate;
    Platform::Engine::Template PlayerRequestFormTemplate;
    // The sparkle a placement rule without its own shows on an allowed surface.
    Platform::Engine::Template SurfaceSparkleTemplate;

    // The cells of the tab shown.
    DecorationItemList CurrentMenuItemList;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                            Platform::DI::Optional<IDecorationTutorial> tutorial);

    // --- mode and panel ---
    void PrepareForDecorationMode();
    void DecorationButtonPressed();
    void CloseButtonPressed();
    void MoveItemPanelUp();
    void MoveItemPanelDown();
    void ShowBottomMenuButtons() override;
    void ShowTopZoomButton();
    void HideTopZoomButton();
    // The running slide of the item panel (inactive when none runs).
    const Platform::Tween::TweenHandle& PanelMoveTween() const { return panelMoveTween_; }

    // --- surfaces ---
    void HighlightAllowableSurfacesForCurrentItem(IDecorationItemType& typeOfItem);
    void CreateAllowableSurfaceSparkles(const std::vector<GameObject*>& surfaces,
                                        IDecorationItemType& typeOfItem);
    void ClearExistingSparkleEffect();
    std::vector<GameObject*> CurrentSparkleObjects() const;

    // --- context menu and information ---
    GameObject* CurrentContextMenu() const { return currentContextMenu_.Get(); }
    void CreateInfoDialoguePopUp(const DecorationItemPtr& itemInfo);
    void CloseInfoDialoguePopUp();
    GameObject* CurrentInfoDialogue() const { return currentInfoDialogue_.Get(); }

    // --- scene changes ---
    void BacktoHouseButtonPressed();
    void SwitchToGreenhouseButtonPressed();

    // --- the greenhouse plant brought back ---
    void CloseGreenhousePlantPanel();
    void AddDraggingIndicatorToPlantMenuItem(GameObject& plantObject);
    void OnMenuPlantDisplayed();
    void BeforePlantBeginDrag();
    void ShowGreenhouseBottomPanel();
    void DisplayPostDecorationTutorial();
    GameObject* GreenhousePlantObject() const { return greenhousePlantObject_.Get(); }
    GameObject* DraggingIndicator() const { return draggingIndicator_.Get(); }
    void DestroyDraggingIndicator();
    // The player-request form on the overlay canvas.
    void OpenPlayerRequestForm();

    // --- IDecorationScreen ---
    bool IsDecorationMode() const override { return isDecorationMode_; }
    void AddDecorationModeObserver(IDecorationModeChangeObserver& observer) override;
    void RemoveDecorationModeObserver(IDecorationModeChangeObserver& observer) override;
    Platform::Engine::Transform* SceneElements() override;
    void CheckAndCloseCurrentDecorMenuItem(DecorationItem& itemToCheck) override;
    void HighlightAllowableSurfacesForCurrentItem(DecorationItem& item) override;
    void ClearSparkles() override { ClearExistingSparkleEffect(); }
    void CreateContextMenuForObject(GameObject& itemObject, const DecorationItemPtr& itemInfo,
                                    bool collisionState, std::function<void()> itemConfirmCallback) override;
    DecorationItem* CurrentDecorItemForContextMenu() override { return currentDecorItem_.Get(); }
    void SetLayerButtonState(bool legalState, bool collisionState) override;
    void ClearCurrentContextMenu() override;
    void HideBottomMenuButtons() override;
    void ShowInformationDialogue(const DecorationItemPtr& info) override { CreateInfoDialoguePopUp(info); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void NotifyObservers(bool decorationMode);
    bool InDecorationTutorial() const;
    LSystemPlantCollection* PlantCollection() const;
    void SlidePanelTo(float y, std::function<void()> done);
    void FadeOutTo(const std::string& scene);
    void OpenFromGreenhouse();
    void StartIndicatorBounce(GameObject& indicator);
    // The canvas point of a world point (the main camera's viewport mapped onto the UI canvas).
    Platform::Core::Vector2 CanvasPointOf(Platform::Core::Vector3 world) const;

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<IDecorationTutorial> tutorial_;
    bool isDecorationMode_ = false;
    std::vector<Ref<IDecorationModeChangeObserver>> modeChangeObservers_;
    Ref<GameObject> currentContextMenu_;
    Ref<DecorationItem> currentDecorItem_;
    std::vector<Ref<GameObject>> currentSparkleObjectList_;
    Ref<GameObject> currentInfoDialogue_;
    Ref<GameObject> greenhousePlantObject_;
    Ref<GameObject> draggingIndicator_;
    Ref<LSystemPlantDisplayManager> activeLSystemManager_;
    Platform::Tween::TweenHandle panelMoveTween_;
    Platform::Tween::TweenHandle indicatorTween_;
    std::vector<Platform::Subscription> subscriptions_;
};

// The item information dialogue: picture, name, description and who asked for it.
class LoadInfoDialogue final : public Platform::Engine::Component {
public:
    DecorationItemPtr ItemInfo;
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueBox; // what scales in
    Platform::Engine::Ref<Platform::Engine::UI::Image> ItemImage;
    Platform::Engine::Ref<Platform::Engine::UI::Text> ItemNameText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> ItemDescText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PlayerNameText;

    void CloseButtonPressed();

protected:
    void Start() override;
};

// The first cell of the player-requested tab: opens the player-request form.
class PlayerRequestMenuItem final : public Platform::Engine::Component {
public:
    void PlayeRequestItemPressed();
};
