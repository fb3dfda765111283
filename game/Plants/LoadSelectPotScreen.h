#pragma once
// The pot selection screen: the plant on a stand, and below it shelves of pot cells in a fixed order
// (the featured pot, the default terracotta pot, every owned pot, the pots offered without owning
// them, the way to the shop). Choosing a cell previews its pot on the plant and offers one action:
// change to it, claim it when it is free, or nothing when it is the plant's pot or every copy is worn.
// The featured pot is bought with Vor Adivis through the backend's store (its item waits in the
// backend inventory until the screen consumes it and grants the pot here).
//   SendGiftPanelBase     what the gift step gives the pot it sends (the send-gift panel's own part)
//   LoadSelectPotScreen   the screen's controller, on its root; the opener sets plantDisplayModel and
//                         BackToSceneCallback before it starts
//
// Opened by the plant close-up and the greenhouse's change-pot button; the opener destroys it from
// BackToSceneCallback.

#include "game/Shop/IPurchaseService.h"
#include "platform/Core/Event.h"
#include "platform/Core/Vector.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameManager;
class ILSystemPlantDisplayModel;
class Item;
class LoadFeaturedPotInfo;
class LoadPotInfo;
class LSystemPlantDisplayManager;
class PotCollection;
class PotSaveData;
class UIManagementModel;
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Platform::Backend {
class IClient;
struct StoreItem;
} // namespace Platform::Backend
namespace Platform::Localization {
class StringTables;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class CanvasGroup;
class GridLayoutGroup;
class RectTransform;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Platform::Render {
class ParticleSystem;
class SpriteRenderer;
} // namespace Platform::Render

// The application's template of the send-gift panel, when the gifts registered one.
inline constexpr const char* SendGiftPanelTemplateName = "Gifts/SendGiftPanel";

class SendGiftPanelBase : public Platform::Engine::Component {
public:
    virtual void DisplayPotImage(const std::shared_ptr<::Item>& pot) = 0;
};

class LoadSelectPotScreen final : public Platform::Engine::Component,
                                  public Orvane::Tessary::Shop::IFeaturedPotPurchaseOwner {
public:
    static constexpr const char* StringTable = "Pots";
    static constexpr const char* ShopScene = "Shop";
    static constexpr const char* StoreID = "store.main";
    static constexpr const char* FeaturedStoreItem = "pot.featured.gift";
    static constexpr const char* SoftCurrency = "DT";
    static constexpr int DefaultPotID = -1;
    static constexpr int FeaturedWithoutPotID = -2;
    static constexpr double CommentSeconds = 3;

    // ---- set by the opener
    ILSystemPlantDisplayModel* plantDisplayModel = nullptr;
    // Called with the screen's own object and the black panel it faded in when the player leaves.
    std::function<void(Platform::Engine::GameObject& screen, Platform::Engine::GameObject& blackPanel)>
        BackToSceneCallback;

    // ---- the preview (world objects, moved to the scene's root and placed before the camera on start)
    Platform::Engine::Ref<Platform::Engine::GameObject> Preview;
    Platform::Engine::Ref<LSystemPlantDisplayManager> PlantDisplay;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> Pot;
    Platform::Engine::Ref<Platform::Engine::GameObject> PlantObject;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> HighlightBehindPot;
    Platform::Engine::Ref<Platform::Render::ParticleSystem> Sparkle;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> SingingEmote;
    Platform::Engine::Ref<Platform::Engine::GameObject> SpeechBubbleEmote;

    // ---- the interface
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    // Everything of the screen but its popups: not interactable while a popup is open.
    Platform::Engine::Ref<Platform::Engine::UI::CanvasGroup> ScreenParts;
    Platform::Engine::Ref<Platform::Engine::UI::GridLayoutGroup> PotSelectionContainer;
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> BottomSection;
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> ShelfContainer;
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> Content;
    Platform::Engine::Ref<Platform::Engine::GameObject> NormalActionPanel;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PotName;
    Platform::Engine::Ref<Platform::Engine::UI::Text> ArtistName;
    Platform::Engine::Ref<Platform::Engine::UI::Button> ActionButton;
    Platform::Engine::Ref<Platform::Engine::UI::Text> ActionButtonText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> StatusText;
    Platform::Engine::Ref<Platform::Engine::GameObject> CurrentPotCheck;
    Platform::Engine::Ref<Platform::Engine::GameObject> PotBanner;
    Platform::Engine::Ref<Platform::Engine::UI::Button> BackButton;
    std::string DefaultPotSprite;
    std::string DefaultPotWateringSprite;
    std::string ErrorPotSprite;

    // ---- the featured pot
    Platform::Engine::Ref<Platform::Engine::GameObject> FeaturedPotBanner;
    Platform::Engine::Ref<Platform::Engine::GameObject> FeaturedPotComment;
    Platform::Engine::Ref<Platform::Engine::UI::Text> FeaturedPotCommentText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> FeaturedPotImageButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> FeaturedPotInfoButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> BottomFeaturedPotActionPanel;
    Platform::Engine::Ref<Platform::Engine::UI::Text> FeaturedPotName;
    Platform::Engine::Ref<Platform::Engine::UI::Text> FeaturedPotArtistName;
    Platform::Engine::Ref<Platform::Engine::UI::Text> FeaturedPotDescriptionText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> FeaturedPotDogTreatButton;
    Platform::Engine::Ref<Platform::Engine::UI::Text> FeaturedPotDogTreatPrice;
    Platform::Engine::Ref<Platform::Engine::UI::Button> FeaturedPotRealCurrencyButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> OriginalPrice;
    Platform::Engine::Ref<Platform::Engine::GameObject> DiscountPrict;
    std::string DogTreatSprite;

    // ---- templates
    Platform::Engine::Template PotCellTemplate;
    Platform::Engine::Template ShelfTemplate;
    Platform::Engine::Template ShopCellTemplate;
    Platform::Engine::Template BlackPanelTemplate;
    Platform::Engine::Template FreePotPopupTemplate;
    Platform::Engine::Template AwardPopupTemplate;
    Platform::Engine::Template InformationDialogueTemplate;
    Platform::Engine::Template FeaturedPotGiftPopupTemplate;
    // The send-gift panel (a SendGiftPanelBase); unset, the gift step after a purchase is skipped.
    Platform::Engine::Template SendGiftPanelTemplate;

    void InjectDependencies(
        Platform::DI::Optional<GameManager> gameManager,
        Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
        Platform::DI::Optional<Platform::Backend::IClient> client,
        Platform::DI::Optional<Orvane::Tessary::Shop::IPurchaseService> purchases,
        Platform::DI::Optional<Platform::Localization::StringTables> strings);

    // Shelves to add for `cells` cells in a bottom section `width` wide (at least one column).
    static int ShelvesFor(size_t cells, float width, float spacingX, float cellWidth);

    void LoadPotSelections();
    void CalculateAndAddMoreShelves();
    void DisplayPotInfoDialogue(LoadPotInfo& cell, std::shared_ptr<::Item> potItem,
                                std::shared_ptr<PotSaveData> potSave);
    void ChangePotOnPlant(LoadPotInfo& cell, const std::shared_ptr<::Item>& potItem);
    void EquipButtonPressed(LoadPotInfo& cell, std::shared_ptr<::Item> potItem);
    void DefaultPotPressed();
    void ShopCellPressed();
    void BackButtonPressed();

    // ---- the featured pot
    void FeaturePotPressed();
    void FeaturePotImagePressed();
    void DisplayGiftPopUp();
    void RewardItemForSoftCurrency(const Platform::Backend::StoreItem& storeItem,
                                   std::shared_ptr<::Item> pot);
    void AwaredFeaturedPotItem(bool realMoney) override;
    void ShowPurchaseFailedPopUp() override;
    Platform::Engine::UI::Button* RealMoneyButton() override;
    void GiveFeaturedPot();

    // ---- what the screen shows
    int CurrentPotID() const { return currentPotID_; }
    LoadPotInfo* PreviousHighlightedPot() const;
    LoadPotInfo* PreviousEquippedPot() const;
    LoadFeaturedPotInfo* FeaturedCell() const;
    LoadPotInfo* DefaultCell() const;
    // The grid's cells in grid order (the shop cell has none).
    std::vector<LoadPotInfo*> Cells() const;
    LoadPotInfo* CellOf(int potID) const;
    bool FeaturedPotSelected() const { return featuredPotSelected_; }
    int FeaturedPotStatus() const { return featuredPotStatus_; }
    std::string ShownPotSprite() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    enum class ActionKind { None, Change, Claim };

    std::string Localized(const char* key, const char* fallback) const;
    PotCollection* Pots() const;
    UIManagementModel* Model() const;
    int EquippedPotID() const;
    Platform::Engine::GameObject* Make(const Platform::Engine::Template& original,
                                       Platform::Engine::GameObject* parent);
    // A popup over the screen, which waits (not interactable) until it has gone.
    Platform::Engine::GameObject* MakePopup(const Platform::Engine::Template& original);
    LoadPotInfo* AddOwnedCell(std::shared_ptr<PotSaveData> save);
    void MarkIfEquipped(LoadPotInfo& cell, int potID, const std::shared_ptr<::Item>& item,
                        const std::shared_ptr<PotSaveData>& save);
    void PlacePreview();
    void ShowPreviewPot(const std::string& spriteKey, Platform::Core::Vector2 plantStart, bool showPlant);
    void ChangePotHightlight(LoadPotInfo& cell);
    void PlayChangePotAnimation();
    void PlayConfirmPotChangeAnimation();
    void SetCurrentPotStatus(LoadPotInfo& cell);
    void SetNonCurrentPotAction(LoadPotInfo& cell, std::shared_ptr<::Item> potItem);
    void SetClaimAction(LoadPotInfo& cell, std::shared_ptr<::Item> potItem);
    void SetAction(std::function<void()> action);
    void StartClaimProcess(LoadPotInfo& cell, std::shared_ptr<::Item> potItem);
    void ClaimRewardedPot(LoadPotInfo& cell, std::shared_ptr<::Item> potItem);
    void HideFeaturedParts();
    void DisplayFeaturedPotInfoDialogue(LoadPotInfo& cell);
    void RetrieveFeaturedPotPrices();
    void PurchaseItemWithVirtualCurrency(std::shared_ptr<::Item> pot, int price);
    void ShowPotAwardPopupForPotItem(const std::shared_ptr<::Item>& pot);
    void StartGiftingProgress();
    void ShowInformation(const std::string& text, const std::string& sprite);
    void DisplayFeaturedPotCommentAndImage();
    void RecordPurchase(bool softCurrency);
    void FinishFeaturedPotComment();
    // The owned cell of the pot shows what the collection holds now; a pot owned for the first time
    // gets its cell.
    void RefreshShelvesFor(int potID);
    // A black panel over the screen fades in, then `then` runs with it (null without a panel).
    void FadeInBlackPanel(std::function<void(Platform::Engine::GameObject* panel)> then);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Orvane::Tessary::Shop::IPurchaseService> purchases_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    std::vector<Platform::Subscription> taps_;

    int currentPotID_ = DefaultPotID;
    Platform::Engine::Ref<LoadPotInfo> previousHighlightedPot_;
    Platform::Engine::Ref<LoadPotInfo> previousEquippedPot_;
    // What the action button and the Vor Adivi button do for the cell shown.
    std::function<void()> currentAction_;
    std::function<void()> dogTreatAction_;
    Platform::Core::Vector3 potScale_{1, 1, 1};
    Platform::Core::Vector3 emotePosition_{};
    bool leaving_ = false;
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> popups_;

    std::shared_ptr<::Item> featuredPotItem_;
    bool softCurrencyPurchaseStarted_ = false;
    bool featuredPotSelected_ = false;
    bool featuredPotImagePressable_ = false;
    std::vector<std::string> featuredPotComments_;
    size_t currentFeaturedPotCommentIndex_ = 0;
    int featuredPotStatus_ = 2; // PlantStatus: Thirsty 0, Watering 1, Content 2
};
