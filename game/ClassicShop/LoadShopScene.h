#pragma once
// LoadShopScene: the controller of the classic shop scene "Shop". It shows the featured pot named by
// the backend's title data ("FeaturedPotID", "FeaturedPotEndDate", "FeaturedPotComments") with its
// comment bubble, sells it for Vor Adivis (the "DT" price of "store.main") or real money, sells one,
// three or five pots to choose for real money, and whenever it opens hands out what the backend
// inventory still holds: "pot.one" instances to choose (LoadPurchasePotSelection), featured-pot
// instances to award. The real-money side is its AndroidIAP, on the same object.
//
// Order at start: the login (when none is held), then the title data; only after its answer (either
// outcome) the pending inventory is walked, so a pending featured pot is never dropped for being
// read before the pot was known. The catalogue is read after the title data.
//
// Gift flows: a featured pot found pending at start is granted at once, then CheckRewardOrContinueGiftFlow
// reads the player data: with a received message ("ReceiverMessageText") the receive flow runs (the knock,
// Quilliam's lines, the gift box, the letter, then the pot shown, not granted again), and the received
// keys are removed once the letter shows, so later purchases are not taken for gifts; without one, or
// after a purchase's award popup, ContinueGiftingFlow opens the send-gift panel.

#include "game/Dialogue/NPCDialogueSO.h"
#include "game/Shop/Classic/AndroidIAP.h"
#include "platform/Async/Task.h"
#include "platform/Backend/Types.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameManager;
class Item;
class LoadPurchasePotSelection;
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Network::AccountManager {
class IManager;
}
namespace Platform::Backend {
class IClient;
}
namespace Platform::Localization {
class StringTables;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine

class LoadShopScene final : public Platform::Engine::Component, public IAndroidIAPOwner {
public:
    static constexpr const char* SceneName = "Shop";
    static constexpr const char* RoomScene = "RoomScene";
    static constexpr const char* StringTable = "Shop";
    static constexpr const char* FeaturedPotIDKey = "FeaturedPotID";
    static constexpr const char* EndDateKey = "FeaturedPotEndDate";
    static constexpr const char* CommentsKey = "FeaturedPotComments";
    static constexpr const char* StoreID = "store.main";
    static constexpr const char* SoftCurrency = "DT";
    static constexpr const char* FeaturedPotProduct = AndroidIAP::FeaturedPotProduct;
    static constexpr const char* PotOneProduct = AndroidIAP::PotOneProduct;
    static constexpr const char* PotBundleThreeProduct = AndroidIAP::PotBundleThreeProduct;
    static constexpr const char* PotBundleFiveProduct = AndroidIAP::PotBundleFiveProduct;
    static constexpr const char* PurchaseFailedText =
        "Purchase cancelled! Your account has not been charged.";
    static constexpr const char* NotEnoughText = "You don't have enough Vor Adivis!";
    static constexpr const char* PurchaseErrorTitle = "Error: Purchase not completed";
    static constexpr const char* PurchaseErrorDescription =
        "We ran into an issue during your purchase. If this keeps happening, please take a screenshot of the "
        "<b>full error message</b> and <b>Contact Support</b> with it so we can help!";
    static constexpr const char* ReceiverMessageKey = "ReceiverMessageText";
    static constexpr const char* ReceiverFromKey = "ReceiverFromText";
    static constexpr const char* GiftStringTable = "Gifts";
    static constexpr float ReceiveDimAlpha = 0.39f;
    static constexpr double CommentSeconds = 3;
    static constexpr int DebugDogTreats = 1000;
    enum class FeaturedFace { Content, Thirsty, Watering };

    Platform::Engine::Ref<Platform::Engine::UI::Image> FeaturedPotImage;
    Platform::Engine::Ref<Platform::Engine::UI::Text> FeaturedPotName;
    Platform::Engine::Ref<Platform::Engine::UI::Text> ArtistNameText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> LastUntilText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> DogTreatText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> FeaturedPotCurrencyButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> SpeechEmote;
    // An image whose first child holds a canvas group with the comment text.
    Platform::Engine::Ref<Platform::Engine::GameObject> FeaturedPotComment;
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    // Everything of the shop but what it opens over itself: not interactable while that is open.
    Platform::Engine::Ref<Platform::Engine::UI::CanvasGroup> ScreenParts;
    Platform::Engine::Template BlackPanelTemplate;
    Platform::Engine::Template InformationPopupTemplate;
    Platform::Engine::Template ErrorDialogueTemplate;
    Platform::Engine::Template ConnectionErrorDialogueTemplate;
    Platform::Engine::Template PotAwardPopupTemplate;
    Platform::Engine::Template PotSelectionScreenTemplate;
    Platform::Engine::Template SendGiftPanelTemplate;
    Platform::Engine::Template ReceivingGiftPanelTemplate;
    Platform::Engine::Template ReceivingLetterTemplate;
    // The step dialogue boxes of the receive flow (each with an INPCDialogueManager).
    Platform::Engine::Template VuzuDialogueTemplate;
    Platform::Engine::Template QuilliamDialogueTemplate;
    // Quilliam's lines: keys of the gifts' string table.
    NPCDialogueSO QuilliamDialogueData;
    std::string DogTreatSprite;

    std::vector<Platform::Backend::StoreItem> Catalog;

    // Completed real-money purchases of products that are not pots (the shop's elements listen;
    // Shop::PurchaseFinished). Only a product a shop element offers is taken and confirmed.
    static Platform::Event<const std::string&>& PurchaseFinished();

    void InjectDependencies(
        Platform::DI::Optional<GameManager> gameManager,
        Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory,
        Platform::DI::Optional<Orvane::Tessary::Network::AccountManager::IManager> accountManager,
        Platform::DI::Optional<Platform::Backend::IClient> client,
        Platform::DI::Optional<Platform::Localization::StringTables> strings);

    void AwardItemForPurchasedProduct(const std::string& productID, const std::string& itemInstanceID,
                                      bool realMoney);
    void ShowPurchaseFailedPopUp() override;
    bool GrantCompletedPurchase(const std::string& productId) override;
    void DisplayPurchaseErrorDialogue(int errorCode, const std::string& errorReport);
    void DisplayPurchaseErrorDialogue(const Platform::Backend::Error& error);
    void DisplayLoginErrorDialogue();
    void ShowPotSelectionScreen(const std::vector<std::string>& instanceIDs);
    void ShowPotRewardForPotBundle(const std::vector<int32_t>& potIDs,
                                   const std::vector<std::string>& instanceIDs);

    // ---- buttons
    void FeaturedPotImagePressed();
    void ViewAllPotsButtonPressed();
    void BackButtonPressed();
#ifdef TESSARY_DEV_TOOLS
    void DEBUG_GiveDogTreatButtonPressed();
#endif

    // ---- what the scene holds
    const std::shared_ptr<::Item>& FeaturedPot() const {
        return featuredPot_;
    }
    const std::vector<std::string>& FeaturedPotComments() const {
        return featuredPotComments_;
    }
    bool SoftCurrencyPurchaseStarted() const {
        return softCurrencyPurchaseStarted_;
    }
    bool FeaturedPotImagePressable() const {
        return featuredPotImagePressable_;
    }
    FeaturedFace FeaturedPotStatus() const {
        return featuredPotStatus_;
    }

protected:
    void Start() override;
    void Update() override;

private:
public:
    void ContinueGiftingFlow();
    void CheckRewardOrContinueGiftFlow(const std::string& itemInstanceID);

private:
    void ShowReceivingFlow(const std::string& message, const std::optional<std::string>& from);
    void ShowGiftBox(const std::string& message, const std::optional<std::string>& from);
    void ShowReceivedLetter(const std::string& message, const std::optional<std::string>& from);
    // Removes the received keys; a failure is logged and the next receive tries again.
    void ForgetReceivedGift();
    std::string GiftText(const std::string& key) const;

    static Platform::Async::Task<void> StartRoutine(Platform::Engine::Ref<LoadShopScene> self);
    static Platform::Async::Task<void> LoginAndCheckServerRecord(Platform::Engine::Ref<LoadShopScene> self);
    void DisplayShop();
    void RequestFeaturedPot();
    void DisplayFeaturedPot(const std::map<std::string, std::string>& data);
    void RequestPrices();
    void RewardItemForSoftCurrency(const Platform::Backend::StoreItem& item);
    void GiveFeaturedPot(const std::string& itemInstanceID);
    void CheckServerRecordForPotsPurchased();
    void ShowFeaturedPotAward(std::function<void()> onClose);
    void RecordPurchase(int32_t potID, bool softCurrency);
    void RefreshDogTreatText();
    void FinishComment();
    std::string Localized(const char* key, const char* fallback) const;
    Platform::Engine::GameObject* Make(const Platform::Engine::Template& original);
    void ShowInformation(const std::string& text, const std::string& sprite);
    AndroidIAP* Bridge() const;

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory_;
    std::shared_ptr<Orvane::Tessary::Network::AccountManager::IManager> accountManager_;
    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;

    std::shared_ptr<::Item> featuredPot_;
    bool softCurrencyPurchaseStarted_ = false;
    std::vector<std::string> featuredPotComments_;
    int32_t currentFeaturedPotCommentIndex_ = 0;
    FeaturedFace featuredPotStatus_ = FeaturedFace::Content;
    bool featuredPotImagePressable_ = false;
    // The pot choice open for pending "pot.one" instances, if any.
    Platform::Engine::Ref<LoadPurchasePotSelection> potSelection_;
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> popups_;
    bool receiving_ = false;
    Platform::Engine::Ref<Platform::Engine::GameObject> giftBox_;
};
