#include "game/ClassicShop/LoadShopScene.h"

#include "game/Shop/PurchaseFinished.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/ClassicShop/LoadPurchasePotSelection.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/INPCDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/IDogTreat.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Item.h"
#include "game/Plants/LoadPotRewardPopup.h"
#include "game/Plants/LoadSelectPotScreen.h"
#include "game/PotGifts/LoadReceivingGiftPanel.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/MessageDialogues.h"
#include "game/Util/DateTimeExtensions.h"
#include "game/Util/FeaturedPotTitleData.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/Sprite.h"
#include "platform/Tween/TransformTweens.h"

#include <algorithm>
#include <limits>

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
namespace Backend = Platform::Backend;
using Platform::Core::Vector2;
using Platform::Tween::Ease;

namespace {

void SetShopText(const Engine::Ref<EngineUI::Text>& text, const std::string& value) {
    if (auto* t = text.Get())
        t->SetText(value);
}

// The "DT" price of a store item, when it has one that fits a balance.
std::optional<int> SoftPrice(const Backend::StoreItem& item) {
    auto price = item.VirtualCurrencyPrices.find(LoadShopScene::SoftCurrency);
    if (price == item.VirtualCurrencyPrices.end() ||
        price->second > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(price->second);
}

} // namespace

Platform::Event<const std::string&>& LoadShopScene::PurchaseFinished() {
    return Orvane::Tessary::Shop::PurchaseFinished();
}

void LoadShopScene::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory,
    Platform::DI::Optional<Orvane::Tessary::Network::AccountManager::IManager> accountManager,
    Platform::DI::Optional<Backend::IClient> client,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    gameManager_ = gameManager;
    objectFactory_ = objectFactory;
    accountManager_ = accountManager;
    client_ = client;
    strings_ = strings;
}

std::string LoadShopScene::Localized(const char* key, const char* fallback) const {
    if (strings_)
        if (auto text = strings_->Find(StringTable, key))
            return *text;
    return fallback;
}

Engine::GameObject* LoadShopScene::Make(const Engine::Template& original) {
    if (!original.IsValid())
        return nullptr;
    Engine::GameObject* under = UICanvas ? UICanvas.Get() : &GetGameObject();
    Engine::GameObject* made = objectFactory_ ? &objectFactory_->Instantiate(original, under->GetTransform())
                                              : &App().Instantiate(original, &under->GetTransform());
    // The shop waits, not interactable, until whatever it opened over itself has gone.
    popups_.emplace_back(made);
    if (auto* parts = ScreenParts.Get())
        parts->interactable = false;
    SetFrameCalls(Engine::FrameCall::Update);
    return made;
}

void LoadShopScene::Update() {
    std::erase_if(popups_,
                  [](const Engine::Ref<Engine::GameObject>& p) { return !p || p->IsDestroyPending(); });
    if (!popups_.empty())
        return;
    if (auto* parts = ScreenParts.Get())
        parts->interactable = true;
    SetFrameCalls(Engine::FrameCall::None);
}

AndroidIAP* LoadShopScene::Bridge() const {
    return GetGameObject().GetComponent<AndroidIAP>();
}

void LoadShopScene::Start() {
    if (auto* bridge = Bridge())
        bridge->SetOwner(this);
    StartRoutine(Engine::Ref<LoadShopScene>(this)).Forget();
}

Platform::Async::Task<void> LoadShopScene::StartRoutine(Engine::Ref<LoadShopScene> self) {
    if (auto* helper = AnimationHelper::instance.Get(); helper && helper->NeedSceneFadeIn)
        if (auto* panel = self->Make(self->BlackPanelTemplate))
            helper->SceneFadeIn(*panel);
    auto accounts = self->accountManager_;
    if (accounts && !accounts->LoggedIn()) {
        bool loginFailed = false;
        try {
            co_await accounts->Login(false);
        } catch (const Orvane::Tessary::Network::AccountManager::Error::Base& e) {
            Log::Error(std::string("The shop could not log in: ") + e.what());
            loginFailed = true;
        } catch (const std::exception& e) {
            Log::Error(std::string("The shop's start failed: ") + e.what());
            co_return;
        }
        if (!self)
            co_return;
        if (loginFailed) {
            self->DisplayLoginErrorDialogue();
            co_return;
        }
    }
    if (self)
        self->DisplayShop();
}

void LoadShopScene::RefreshDogTreatText() {
    GameManager* manager = gameManager_ ? gameManager_.get() : GameManager::instance.Get();
    auto treats = manager && manager->UIModel ? manager->UIModel->DogTreatCurrency() : nullptr;
    SetShopText(DogTreatText, std::to_string(treats ? treats->GetDogTreatAmount() : 0));
}

void LoadShopScene::DisplayShop() {
    RefreshDogTreatText();
    if (auto* button = FeaturedPotCurrencyButton.Get())
        button->SetInteractable(false);
    RequestFeaturedPot();
}

void LoadShopScene::RequestFeaturedPot() {
    if (!client_) {
        Log::Error("The shop has no backend client");
        return;
    }
    Backend::GetTitleDataRequest request;
    request.Keys = {FeaturedPotIDKey, EndDateKey, CommentsKey};
    Engine::Ref<LoadShopScene> self(this);
    client_->GetTitleData(
        request,
        [self](const Backend::GetTitleDataResult& result) {
            if (!self)
                return;
            self->DisplayFeaturedPot(result.Data);
            // Only now the pending inventory: a featured pot found there is known by now.
            if (self)
                self->CheckServerRecordForPotsPurchased();
        },
        [self](const Backend::Error& error) {
            if (!self)
                return;
            self->DisplayPurchaseErrorDialogue(error);
            self->CheckServerRecordForPotsPurchased();
        });
}

void LoadShopScene::DisplayFeaturedPot(const std::map<std::string, std::string>& data) {
    auto id = data.find(FeaturedPotIDKey);
    auto end = data.find(EndDateKey);
    auto comments = data.find(CommentsKey);
    if (id == data.end() || end == data.end() || comments == data.end()) {
        Log::Error("The featured pot's title data lacks a key: nothing is on sale");
        return;
    }
    GameManager* manager = gameManager_ ? gameManager_.get() : GameManager::instance.Get();
    auto pots = manager && manager->UIModel ? manager->UIModel->Pots() : nullptr;
    auto potID = Orvane::Tessary::FeaturedPotIdOf(id->second);
    featuredPot_ = potID && pots ? pots->GetItemFromCollectionByID(*potID) : nullptr;
    if (!featuredPot_) {
        Log::Error("The featured pot \"" + id->second + "\" is not a known pot: nothing is on sale");
        return;
    }
    auto* image = FeaturedPotImage.Get();
    if (image && ShowPotPicture(*image, featuredPot_->GetItemSpriteReference().RuntimeKey)) {
        // Clear until the pot's picture is there.
        image->SetColor(Platform::Core::Color::White());
        if (auto* emote = SpeechEmote.Get()) {
            emote->SetActive(true);
            if (auto* rect = emote->GetComponent<EngineUI::RectTransform>()) {
                auto& tweens = App().Tweens();
                Engine::Ref<EngineUI::RectTransform> ref(rect);
                const Vector2 start = rect->AnchoredPosition();
                tweens
                    .To<float>([ref] { return ref ? ref->AnchoredPosition().y : 0.0f; },
                               [ref](float y) {
                                   if (auto* r = ref.Get())
                                       r->SetAnchoredPosition({r->AnchoredPosition().x, y});
                               },
                               start.y * 1.1f, 0.8)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, Platform::Tween::LoopType::Yoyo)
                    .SetTarget(rect)
                    .SetLink([ref] { return static_cast<bool>(ref); });
            }
        }
    }
    SetShopText(FeaturedPotName, featuredPot_->GetItemTitle());
    SetShopText(ArtistNameText, featuredPot_->GetArtistName());
    if (auto date = Orvane::Tessary::DateTimeExtensions::TryParseInvariant(end->second))
        SetShopText(LastUntilText,
                    "Lasts until " + Orvane::Tessary::DateTimeExtensions::ToShortDateString(*date) + " AEST");
    else
        Platform::Core::Console::Warning("The featured pot's end date \"" + end->second +
                                         "\" cannot be read: the authored line stays");
    featuredPotComments_ = Orvane::Tessary::SplitFeaturedComments(comments->second);
    featuredPotStatus_ = FeaturedFace::Content;
    featuredPotImagePressable_ = true;
    RequestPrices();
}

void LoadShopScene::RequestPrices() {
    Backend::GetStoreItemsRequest request;
    request.StoreId = StoreID;
    Engine::Ref<LoadShopScene> self(this);
    client_->GetStoreItems(
        request,
        [self](const Backend::GetStoreItemsResult& result) {
            auto* shop = self.Get();
            if (!shop)
                return;
            shop->Catalog = result.Store;
            std::vector<MetricsLog::CatalogItem> catalogue;
            for (const auto& item : result.Store)
                catalogue.push_back({item.ItemId, item.VirtualCurrencyPrices});
            MetricsLog::ItemCatalogue = std::move(catalogue);
            for (const auto& item : result.Store) {
                if (item.ItemId != FeaturedPotProduct)
                    continue;
                auto price = SoftPrice(item);
                if (!price) {
                    Log::Error("The featured pot has no Vor Adivi price: it is not on sale");
                    return;
                }
                if (auto* button = shop->FeaturedPotCurrencyButton.Get()) {
                    if (auto* text = button->GetGameObject().GetComponentInChildren<EngineUI::Text>(true))
                        text->SetText(std::to_string(*price));
                    button->SetInteractable(true);
                    button->OnClick.Clear();
                    button->OnClick
                        .Add([self, item] {
                            if (auto* s = self.Get())
                                s->RewardItemForSoftCurrency(item);
                        })
                        .Detach();
                }
            }
            if (auto* bridge = shop->Bridge())
                bridge->InitialisePurchasing(shop->Catalog);
        },
        [self](const Backend::Error& error) {
            if (self)
                self->DisplayPurchaseErrorDialogue(error);
        });
}

void LoadShopScene::RewardItemForSoftCurrency(const Backend::StoreItem& item) {
    auto price = SoftPrice(item);
    if (!price)
        return;
    GameManager* manager = gameManager_ ? gameManager_.get() : GameManager::instance.Get();
    auto treats = manager && manager->UIModel ? manager->UIModel->DogTreatCurrency() : nullptr;
    if (!treats || treats->GetDogTreatAmount() < *price) {
        ShowInformation(Localized("NotEnoughVorAdivis", NotEnoughText), DogTreatSprite);
        return;
    }
    if (softCurrencyPurchaseStarted_ || !client_)
        return;
    softCurrencyPurchaseStarted_ = true;
    const int amount = *price;
    Engine::Ref<LoadShopScene> self(this);
    auto client = client_;
    // The device's balance is the player's own; the backend's "DT" balance is only raised by the price
    // so that its store can take it.
    client_->AddUserVirtualCurrency(
        {SoftCurrency, amount},
        [self, client, amount](const Backend::ModifyUserVirtualCurrencyResult&) {
            if (!self)
                return;
            Backend::PurchaseItemRequest purchase;
            purchase.ItemId = FeaturedPotProduct;
            purchase.VirtualCurrency = SoftCurrency;
            purchase.Price = amount;
            client->PurchaseItem(
                purchase,
                [self, amount](const Backend::PurchaseItemResult& result) {
                    auto* shop = self.Get();
                    if (!shop)
                        return;
                    GameManager* manager =
                        shop->gameManager_ ? shop->gameManager_.get() : GameManager::instance.Get();
                    for (const auto& instance : result.Items) {
                        if (instance.ItemId != FeaturedPotProduct)
                            continue;
                        shop->AwardItemForPurchasedProduct(FeaturedPotProduct, instance.ItemInstanceId,
                                                           false);
                        if (manager && manager->UIModel && manager->UIModel->DogTreatCurrency())
                            manager->UIModel->DogTreatCurrency()->ReduceDogTreatAmount(amount);
                        shop->RefreshDogTreatText();
                        shop->softCurrencyPurchaseStarted_ = false;
                    }
                    shop->RecordPurchase(shop->featuredPot_ ? shop->featuredPot_->GetID() : 0, true);
                },
                [self](const Backend::Error& error) {
                    if (self)
                        self->DisplayPurchaseErrorDialogue(error);
                });
        },
        [self](const Backend::Error& error) {
            if (self)
                self->DisplayPurchaseErrorDialogue(error);
        });
}

void LoadShopScene::AwardItemForPurchasedProduct(const std::string& productID,
                                                 const std::string& itemInstanceID, bool realMoney) {
    if (productID == FeaturedPotProduct) {
        if (!featuredPot_) {
            Log::Error("Featured pot is null");
            return;
        }
        GiveFeaturedPot(itemInstanceID);
        Engine::Ref<LoadShopScene> self(this);
        ShowFeaturedPotAward([self] {
            if (self)
                self->ContinueGiftingFlow();
        });
        if (realMoney)
            RecordPurchase(featuredPot_->GetID(), false);
    } else if (productID == PotOneProduct || productID == PotBundleThreeProduct ||
               productID == PotBundleFiveProduct) {
        LoginAndCheckServerRecord(Engine::Ref<LoadShopScene>(this)).Forget();
    } else if (PurchaseFinished().Count() > 0) {
        PurchaseFinished().Invoke(productID);
    }
}

bool LoadShopScene::GrantCompletedPurchase(const std::string& productId) {
    const bool pot = productId == FeaturedPotProduct || productId == PotOneProduct ||
                     productId == PotBundleThreeProduct || productId == PotBundleFiveProduct;
    // Another product is confirmed only when one of the shop's elements sells it.
    if (!pot && !Orvane::Tessary::Shop::OfferedProducts::IsOffered(productId))
        return false;
    AwardItemForPurchasedProduct(productId, "", true);
    return true;
}

Platform::Async::Task<void> LoadShopScene::LoginAndCheckServerRecord(Engine::Ref<LoadShopScene> self) {
    auto accounts = self->accountManager_;
    if (accounts && !accounts->LoggedIn()) {
        bool loginFailed = false;
        try {
            co_await accounts->Login(false);
        } catch (const std::exception& e) {
            Log::Error(std::string("The shop could not log in for the bought pots: ") + e.what());
            loginFailed = true;
        }
        if (!self)
            co_return;
        if (loginFailed) {
            self->DisplayLoginErrorDialogue();
            co_return;
        }
    }
    if (self)
        self->CheckServerRecordForPotsPurchased();
}

void LoadShopScene::GiveFeaturedPot(const std::string& itemInstanceID) {
    if (!featuredPot_) {
        Log::Error("Featured pot is null");
        return;
    }
    if (!client_)
        return;
    const int32_t potID = featuredPot_->GetID();
    Engine::Ref<LoadShopScene> self(this);
    auto client = client_;
    auto consume = [self, client, potID](const std::string& instance) {
        client->ConsumeItem(
            {instance, 1},
            [self, potID](const Backend::ConsumeItemResult&) {
                auto* shop = self.Get();
                GameManager* manager =
                    shop && shop->gameManager_ ? shop->gameManager_.get() : GameManager::instance.Get();
                if (manager && manager->UIModel)
                    manager->UIModel->RewardPotItemToPlayerByID(potID);
            },
            [self](const Backend::Error& error) {
                if (self)
                    self->DisplayPurchaseErrorDialogue(error);
            });
    };
    if (!itemInstanceID.empty()) {
        consume(itemInstanceID);
        return;
    }
    client_->GetUserInventory(
        {},
        [consume](const Backend::GetUserInventoryResult& result) {
            for (const auto& instance : result.Inventory)
                if (instance.ItemId == FeaturedPotProduct)
                    consume(instance.ItemInstanceId);
        },
        [self](const Backend::Error& error) {
            if (self)
                self->DisplayPurchaseErrorDialogue(error);
        });
}

void LoadShopScene::ShowFeaturedPotAward(std::function<void()> onClose) {
    auto* object = Make(PotAwardPopupTemplate);
    auto* popup = object ? object->GetComponentInChildren<LoadPotRewardPopup>(true) : nullptr;
    if (!popup || !featuredPot_) {
        Log::Error("The shop has no pot award popup");
        return;
    }
    popup->DisplayPotImage(featuredPot_->GetItemSpriteReference().RuntimeKey);
    popup->DisplayDescription(featuredPot_->GetItemTitle(), featuredPot_->GetItemDescription());
    popup->CloseCallback = std::move(onClose);
}

// ---------------------------------------------------------------- gifts

void LoadShopScene::ContinueGiftingFlow() {
    if (!SendGiftPanelTemplate.IsValid()) {
        Log::Error("The shop has no send-gift panel; the gift step is skipped");
        return;
    }
    auto* object = Make(SendGiftPanelTemplate);
    if (auto* panel = object ? object->GetComponentInChildren<SendGiftPanelBase>(true) : nullptr)
        panel->DisplayPotImage(featuredPot_);
}

void LoadShopScene::CheckRewardOrContinueGiftFlow(const std::string& /*itemInstanceID*/) {
    if (!client_ || receiving_)
        return;
    Engine::Ref<LoadShopScene> self(this);
    Backend::GetUserDataRequest request;
    request.Keys = {ReceiverMessageKey, ReceiverFromKey};
    client_->GetUserData(
        request,
        [self](const Backend::GetUserDataResult& result) {
            auto* shop = self.Get();
            if (!shop)
                return;
            auto message = result.Data.find(ReceiverMessageKey);
            if (message == result.Data.end()) {
                shop->ContinueGiftingFlow();
                return;
            }
            auto from = result.Data.find(ReceiverFromKey);
            shop->ShowReceivingFlow(
                message->second.Value,
                from == result.Data.end() ? std::nullopt : std::optional<std::string>(from->second.Value));
        },
        [self](const Backend::Error& error) {
            if (self)
                self->DisplayPurchaseErrorDialogue(error);
        });
}

std::string LoadShopScene::GiftText(const std::string& key) const {
    if (strings_)
        if (auto text = strings_->Find(GiftStringTable, key))
            return *text;
    return key;
}

void LoadShopScene::ShowReceivingFlow(const std::string& message, const std::optional<std::string>& from) {
    receiving_ = true;
    MetricsLog::Event("ReceiveGift");
    Engine::GameObject* black = Make(BlackPanelTemplate);
    if (black)
        if (auto* image = black->GetComponent<Engine::UI::Image>())
            image->SetColor({0, 0, 0, ReceiveDimAlpha});
    Engine::Ref<Engine::GameObject> blackRef(black);
    Engine::Ref<LoadShopScene> self(this);
    auto afterDialogue = [self, blackRef, message, from] {
        if (auto* b = blackRef.Get())
            b->Destroy();
        auto* shop = self.Get();
        if (!shop)
            return;
        // The gift box comes in behind a fade to black and back.
        auto* helper = AnimationHelper::instance.Get();
        auto* fade = helper ? shop->Make(shop->BlackPanelTemplate) : nullptr;
        if (helper && fade)
            helper->FadeSceneInAndOut(*fade, [self, message, from] {
                if (auto* s = self.Get())
                    s->ShowGiftBox(message, from);
            });
        else
            shop->ShowGiftBox(message, from);
    };
    auto quilliam = [self, afterDialogue] {
        auto* shop = self.Get();
        if (!shop)
            return;
        auto* box = shop->Make(shop->QuilliamDialogueTemplate);
        auto* manager = box ? box->GetComponentInChildren<INPCDialogueManager>(true) : nullptr;
        if (!manager || shop->QuilliamDialogueData.DialogueTexts.empty()) {
            if (box)
                box->Destroy();
            afterDialogue();
            return;
        }
        NPCDialogueSO lines;
        for (const auto& key : shop->QuilliamDialogueData.DialogueTexts)
            lines.DialogueTexts.push_back(shop->GiftText(key));
        manager->SetDialogueData(lines);
        manager->DisplayDialogueStep(0, static_cast<int>(lines.DialogueTexts.size()), afterDialogue, false,
                                     true, std::nullopt);
    };
    auto* vuzu = Make(VuzuDialogueTemplate);
    auto* manager = vuzu ? vuzu->GetComponentInChildren<INPCDialogueManager>(true) : nullptr;
    if (!manager) {
        if (vuzu)
            vuzu->Destroy();
        quilliam();
        return;
    }
    Engine::Ref<Engine::GameObject> vuzuRef(vuzu);
    manager->DisplayStartDialogue(GiftText("GiftKnock"), [vuzuRef, quilliam] {
        if (auto* v = vuzuRef.Get())
            v->Destroy();
        quilliam();
    });
}

void LoadShopScene::ShowGiftBox(const std::string& message, const std::optional<std::string>& from) {
    auto* box = Make(ReceivingGiftPanelTemplate);
    auto* gift = box ? box->GetComponentInChildren<LoadReceivingGiftPanel>(true) : nullptr;
    if (!gift) {
        Log::Error("The shop has no gift box; the letter shows at once");
        ShowReceivedLetter(message, from);
        return;
    }
    giftBox_ = box;
    Engine::Ref<LoadShopScene> self(this);
    gift->LetterButtonPressedCallback = [self, message, from] {
        if (auto* shop = self.Get())
            shop->ShowReceivedLetter(message, from);
    };
}

void LoadShopScene::ShowReceivedLetter(const std::string& message, const std::optional<std::string>& from) {
    auto* object = Make(ReceivingLetterTemplate);
    auto* letter = object ? object->GetComponentInChildren<LoadReceivingLetterPanel>(true) : nullptr;
    Engine::Ref<LoadShopScene> self(this);
    auto finish = [self] {
        auto* shop = self.Get();
        if (!shop)
            return;
        shop->ShowFeaturedPotAward([self] {
            auto* s = self.Get();
            if (!s)
                return;
            // The gift box goes at full black, and the shop fades back in.
            auto* helper = AnimationHelper::instance.Get();
            auto* fade = helper ? s->Make(s->BlackPanelTemplate) : nullptr;
            if (!helper || !fade) {
                if (auto* box = s->giftBox_.Get())
                    box->Destroy();
                s->receiving_ = false;
                return;
            }
            Engine::Ref<Engine::GameObject> fadeRef(fade);
            helper->ObjectFadeout(*fade, [self, fadeRef] {
                auto* shop = self.Get();
                if (!shop)
                    return;
                if (auto* box = shop->giftBox_.Get())
                    box->Destroy();
                shop->receiving_ = false;
                if (auto* helper = AnimationHelper::instance.Get())
                    if (auto* f = fadeRef.Get())
                        helper->SceneFadeIn(*f);
            });
        });
    };
    if (letter) {
        // Without a sender's name the letter keeps its template's own.
        letter->DisplayLetter(message, from.value_or(letter->FromText ? letter->FromText->GetText() : ""));
        letter->GiftButtonPressedCallback = finish;
    } else {
        Log::Error("The shop has no letter for the received gift");
        finish();
    }
    ForgetReceivedGift();
}

void LoadShopScene::ForgetReceivedGift() {
    if (!client_)
        return;
    Backend::UpdateUserDataRequest request;
    request.KeysToRemove = {ReceiverMessageKey, ReceiverFromKey};
    client_->UpdateUserData(
        request, [](const Backend::UpdateUserDataResult&) {},
        [](const Backend::Error& error) {
            Log::Error("The received gift's letter could not be cleared; the next visit shows it again: " +
                       error.ErrorMessage);
        });
}

void LoadShopScene::CheckServerRecordForPotsPurchased() {
    if (!client_)
        return;
    Engine::Ref<LoadShopScene> self(this);
    client_->GetUserInventory(
        {},
        [self](const Backend::GetUserInventoryResult& result) {
            auto* shop = self.Get();
            if (!shop)
                return;
            std::vector<std::string> toChoose;
            for (const auto& instance : result.Inventory) {
                if (instance.ItemId == PotOneProduct) {
                    toChoose.push_back(instance.ItemInstanceId);
                } else if (instance.ItemId == FeaturedPotProduct) {
                    shop->GiveFeaturedPot(instance.ItemInstanceId);
                    shop->CheckRewardOrContinueGiftFlow(instance.ItemInstanceId);
                }
            }
            if (!toChoose.empty())
                shop->ShowPotSelectionScreen(toChoose);
        },
        [self](const Backend::Error& error) {
            if (self)
                self->DisplayPurchaseErrorDialogue(error);
        });
}

void LoadShopScene::ShowPotSelectionScreen(const std::vector<std::string>& instanceIDs) {
    // The inventory can be walked twice for the same pots (at the start, and for a purchase the store
    // offers again): one screen per set of instances, so none is chosen and consumed twice.
    if (auto* open = potSelection_.Get(); open && !open->IsDestroyPending()) {
        auto shown = open->PlayFabInventoryItemInstanceIDs.value_or(std::vector<std::string>{});
        auto wanted = instanceIDs;
        std::sort(shown.begin(), shown.end());
        std::sort(wanted.begin(), wanted.end());
        if (shown == wanted)
            return;
        open->GetGameObject().Destroy();
    }
    auto* object = Make(PotSelectionScreenTemplate);
    auto* screen = object ? object->GetComponentInChildren<LoadPurchasePotSelection>(true) : nullptr;
    if (!screen) {
        Log::Error("The shop has no pot selection screen");
        return;
    }
    screen->PlayFabInventoryItemInstanceIDs = instanceIDs;
    potSelection_ = screen;
    Engine::Ref<LoadShopScene> self(this);
    screen->RewardPotCallback = [self](const std::vector<int32_t>& pots,
                                       const std::vector<std::string>& instances) {
        if (self)
            self->ShowPotRewardForPotBundle(pots, instances);
    };
    screen->ErrorCallback = [self](const Backend::Error& error) {
        if (self)
            self->DisplayPurchaseErrorDialogue(error);
    };
}

namespace {

// The bundle's grant: one consumption per chosen pot, sent together; the award popups follow one
// another, popup i only once consumption i has succeeded (a failed one is skipped).
struct BundleGrant {
    std::vector<std::shared_ptr<::Item>> pots;
    std::vector<std::optional<bool>> consumed;
    size_t shown = 0;     // the next popup to show
    bool waiting = false; // a popup is open
};

} // namespace

void LoadShopScene::ShowPotRewardForPotBundle(const std::vector<int32_t>& potIDs,
                                              const std::vector<std::string>& instanceIDs) {
    GameManager* manager = gameManager_ ? gameManager_.get() : GameManager::instance.Get();
    auto collection = manager && manager->UIModel ? manager->UIModel->Pots() : nullptr;
    const size_t count = std::min(potIDs.size(), instanceIDs.size());
    auto grant = std::make_shared<BundleGrant>();
    for (size_t i = 0; i < count; ++i)
        grant->pots.push_back(collection ? collection->GetItemFromCollectionByID(potIDs[i]) : nullptr);
    grant->consumed.assign(count, std::nullopt);
    Engine::Ref<LoadShopScene> self(this);
    // Shows the popups whose consumptions have ended, in order, until one is open or one waits.
    auto advance = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakAdvance = advance;
    *advance = [self, grant, weakAdvance] {
        auto* shop = self.Get();
        if (!shop || grant->waiting)
            return;
        while (grant->shown < grant->consumed.size() && grant->consumed[grant->shown] == false)
            ++grant->shown;
        if (grant->shown >= grant->consumed.size() || !grant->consumed[grant->shown])
            return;
        auto pot = grant->pots[grant->shown];
        ++grant->shown;
        auto* object = shop->Make(shop->PotAwardPopupTemplate);
        auto* popup = object ? object->GetComponentInChildren<LoadPotRewardPopup>(true) : nullptr;
        if (!popup || !pot)
            return;
        grant->waiting = true;
        popup->DisplayPotImage(pot->GetItemSpriteReference().RuntimeKey);
        popup->DisplayDescription(pot->GetItemTitle(), pot->GetItemDescription());
        popup->CloseCallback = [grant, next = weakAdvance.lock()] {
            grant->waiting = false;
            if (next)
                (*next)();
        };
    };
    // The consumptions' answers and the open popup keep the step alive.
    for (size_t i = 0; i < count; ++i) {
        auto pot = grant->pots[i];
        if (!pot || !client_) {
            Log::Error("A chosen pot is not a known pot: " + std::to_string(potIDs[i]));
            grant->consumed[i] = false;
            continue;
        }
        client_->ConsumeItem(
            {instanceIDs[i], 1},
            [self, grant, advance, i](const Backend::ConsumeItemResult&) {
                auto* shop = self.Get();
                GameManager* m =
                    shop && shop->gameManager_ ? shop->gameManager_.get() : GameManager::instance.Get();
                const int32_t id = grant->pots[i]->GetID();
                if (m && m->UIModel)
                    m->UIModel->RewardPotItemToPlayerByID(id);
                if (shop)
                    shop->RecordPurchase(id, false);
                grant->consumed[i] = true;
                (*advance)();
            },
            [self, grant, advance, i](const Backend::Error& error) {
                grant->consumed[i] = false;
                if (self)
                    self->DisplayPurchaseErrorDialogue(error);
                (*advance)();
            });
    }
    (*advance)();
}

void LoadShopScene::RecordPurchase(int32_t potID, bool softCurrency) {
    MetricsLog::Event("PurchasePot",
                      {{"FeaturedPot", true}, {"PotID", potID}, {"SoftCurrency", softCurrency}});
}

void LoadShopScene::ShowInformation(const std::string& text, const std::string& sprite) {
    auto* object = Make(InformationPopupTemplate);
    auto* dialogue = object ? object->GetComponentInChildren<LoadInformationDialoguePopUp>(true) : nullptr;
    if (!dialogue) {
        Log::Error("The shop has no information popup for: " + text);
        return;
    }
    dialogue->DisplayDescriptionText(text);
    if (!sprite.empty())
        dialogue->DisplayImage(Platform::Render::Sprite::FromKey(sprite));
}

void LoadShopScene::ShowPurchaseFailedPopUp() {
    ShowInformation(Localized("PurchaseCancelled", PurchaseFailedText), "");
}

void LoadShopScene::DisplayPurchaseErrorDialogue(int errorCode, const std::string& errorReport) {
    auto* object = Make(ErrorDialogueTemplate);
    auto* dialogue = object ? object->GetComponentInChildren<LoadErrorDialogue>(true) : nullptr;
    if (!dialogue) {
        Log::Error("The shop has no error dialogue for: " + errorReport);
        return;
    }
    dialogue->DisplayGeneralError(Localized("PurchaseErrorTitle", PurchaseErrorTitle),
                                  Localized("PurchaseErrorDescription", PurchaseErrorDescription), errorCode,
                                  errorReport);
}

void LoadShopScene::DisplayPurchaseErrorDialogue(const Backend::Error& error) {
    DisplayPurchaseErrorDialogue(error.Code, error.GenerateErrorReport());
}

void LoadShopScene::DisplayLoginErrorDialogue() {
    auto* object = Make(ConnectionErrorDialogueTemplate);
    auto* dialogue = object ? object->GetComponentInChildren<LoadErrorDialogue>(true) : nullptr;
    if (!dialogue) {
        Log::Error("The shop has no connection error dialogue");
        return;
    }
    dialogue->DisplayErrorTexts(ErrorType::InternetNotAvailable);
}

void LoadShopScene::FeaturedPotImagePressed() {
    if (!featuredPotImagePressable_ || featuredPotComments_.empty())
        return;
    if (currentFeaturedPotCommentIndex_ >= static_cast<int32_t>(featuredPotComments_.size()))
        currentFeaturedPotCommentIndex_ = 0;
    if (auto* emote = SpeechEmote.Get())
        emote->SetActive(false);
    auto& tweens = App().Tweens();
    Engine::Ref<LoadShopScene> self(this);
    if (auto* bubble = FeaturedPotComment.Get()) {
        bubble->SetActive(true);
        Engine::Ref<Engine::GameObject> ref(bubble);
        auto alive = [ref] { return static_cast<bool>(ref); };
        auto* image = bubble->GetComponent<EngineUI::Image>();
        EngineUI::CanvasGroup* group = nullptr;
        EngineUI::Text* text = nullptr;
        if (bubble->GetTransform().ChildCount() > 0) {
            auto& child = bubble->GetTransform().GetChild(0).GetGameObject();
            group = child.GetComponent<EngineUI::CanvasGroup>();
            text = child.GetComponentInChildren<EngineUI::Text>(true);
        }
        if (text)
            text->SetText(featuredPotComments_[static_cast<size_t>(currentFeaturedPotCommentIndex_)]);
        Engine::Ref<EngineUI::Image> imageRef(image);
        auto setAlpha = [imageRef](float a) {
            if (auto* i = imageRef.Get())
                i->SetAlpha(a);
        };
        if (image) {
            tweens.KillAll(image);
            image->SetColor({1, 1, 1, 0});
            tweens.FromTo<float>(0, 1, 0.3, setAlpha).SetTarget(image).SetLink(alive);
        }
        if (group) {
            tweens.KillAll(group);
            group->alpha = 0;
            EngineUI::FadeCanvasGroup(tweens, *group, 1, 0.3).SetTarget(group).SetLink(alive);
        }
        Engine::Transform& t = bubble->GetTransform();
        const auto scale = t.LocalScale();
        tweens.KillAll(&t);
        t.SetLocalScale({scale.x * 0.9f, scale.y * 0.9f, scale.z});
        Platform::Tween::ScaleTo(tweens, t, scale.x, 0.7)
            .SetEase(Ease::OutElastic)
            .SetTarget(&t)
            .SetLink(alive);
        featuredPotImagePressable_ = false;
        // After the comment's time, both alphas fade out, then the bubble goes.
        Engine::Ref<EngineUI::CanvasGroup> groupRef(group);
        tweens
            .FromTo<float>(1, 0, 0.5,
                           [setAlpha, groupRef](float a) {
                               setAlpha(a);
                               if (auto* g = groupRef.Get())
                                   g->alpha = a;
                           })
            .SetDelay(CommentSeconds)
            .SetEase(Ease::OutSine)
            .SetLink(alive)
            .OnComplete([self] {
                if (auto* shop = self.Get())
                    shop->FinishComment();
            });
    }
    if (!featuredPot_)
        return;
    std::string face;
    switch (featuredPotStatus_) {
    case FeaturedFace::Content:
        face = featuredPot_->GetPotThirstySpriteReference().RuntimeKey;
        featuredPotStatus_ = FeaturedFace::Thirsty;
        break;
    case FeaturedFace::Thirsty:
        face = featuredPot_->GetPotWateringSpriteReference().RuntimeKey;
        featuredPotStatus_ = FeaturedFace::Watering;
        break;
    case FeaturedFace::Watering:
        face = featuredPot_->GetItemSpriteReference().RuntimeKey;
        featuredPotStatus_ = FeaturedFace::Content;
        break;
    }
    if (auto* image = FeaturedPotImage.Get())
        ShowPotPicture(*image, face);
}

void LoadShopScene::FinishComment() {
    if (auto* bubble = FeaturedPotComment.Get())
        bubble->SetActive(false);
    if (auto* emote = SpeechEmote.Get())
        emote->SetActive(true);
    featuredPotImagePressable_ = true;
    ++currentFeaturedPotCommentIndex_;
}

void LoadShopScene::ViewAllPotsButtonPressed() {
    auto* object = Make(PotSelectionScreenTemplate);
    auto* screen = object ? object->GetComponentInChildren<LoadPurchasePotSelection>(true) : nullptr;
    if (!screen)
        return;
    screen->ShowPotSelectionOnly = true;
    // Its heading names every pot rather than a choice.
    if (auto* heading = screen->Heading.Get())
        if (auto* localized = heading->GetGameObject().GetComponent<EngineUI::LocalizedText>())
            localized->SetReference(StringTable, "AllPotsTitle");
}

void LoadShopScene::BackButtonPressed() {
    auto* helper = AnimationHelper::instance.Get();
    auto* panel = Make(BlackPanelTemplate);
    if (!helper || !panel) {
        Log::Error("The shop cannot fade out to the room");
        return;
    }
    helper->SceneFadeout(*panel, RoomScene);
}

#ifdef TESSARY_DEV_TOOLS
void LoadShopScene::DEBUG_GiveDogTreatButtonPressed() {
    GameManager* manager = gameManager_ ? gameManager_.get() : GameManager::instance.Get();
    if (manager && manager->UIModel && manager->UIModel->DogTreatCurrency())
        manager->UIModel->DogTreatCurrency()->AddDogTreatAmount(DebugDogTreats);
    RefreshDogTreatText();
}
#endif
