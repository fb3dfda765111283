#include "game/Plants/LoadPotInfo.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/EquippableCollection.h"
#include "game/Plants/LoadPotRewardPopup.h"
#include "game/Plants/LoadSelectPotScreen.h"
#include "game/Util/DateTimeExtensions.h"
#include "game/Util/FeaturedPotTitleData.h"
#include "game/Util/Log.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

#include <limits>

namespace Engine = Platform::Engine;

using Orvane::Tessary::FeaturedPotIdOf;
using Orvane::Tessary::SplitFeaturedComments;

namespace {

void SetCellPartActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (auto* o = object.Get())
        o->SetActive(active);
}

} // namespace

// ---------------------------------------------------------------- LoadPotInfo

void LoadPotInfo::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager;
}

GameManager* LoadPotInfo::Manager() const {
    return gameManager_ ? gameManager_.get() : GameManager::instance.Get();
}

PotCollection* LoadPotInfo::Pots() const {
    auto* manager = Manager();
    return manager && manager->UIModel ? manager->UIModel->Pots().get() : nullptr;
}

void LoadPotInfo::Awake() {
    if (auto* button = Button.Get())
        tap_ = button->OnClick.Add([this] { PotPressed(); });
}

void LoadPotInfo::Start() {
    if (PotSave) {
        auto* pots = Pots();
        auto item = pots ? pots->GetItemFromCollectionByID(PotSave->ItemID) : nullptr;
        if (!item) {
            Log::Error("Pot with ID " + std::to_string(PotSave->ItemID) +
                       " does not exist in the pot collection");
            return;
        }
        DisplayPotSprite(item->GetItemSpriteReference().RuntimeKey);
        RefreshAmount();
    } else if (PotItem) {
        DisplayPotSprite(PotItem->GetItemSpriteReference().RuntimeKey);
        SetCurrentPlantMarker(false);
        SetCellPartActive(AmountParent, false);
        if (PotItem->GetItemPrice() <= 0) {
            SetCellPartActive(Banner, true);
            if (auto* text = BannerText.Get())
                text->SetText("Free");
        }
    }
}

void LoadPotInfo::RefreshAmount() {
    if (!PotSave)
        return;
    SetCellPartActive(AmountParent, true);
    if (auto* text = AmountText.Get())
        text->SetText(std::to_string(PotSave->FreeCopies()) + "/" + std::to_string(PotSave->Amount));
}

std::string LoadPotInfo::AmountShown() const {
    auto* text = AmountText.Get();
    auto* parent = AmountParent.Get();
    return text && (!parent || parent->ActiveSelf()) ? text->GetText() : std::string();
}

void LoadPotInfo::PotPressed() {
    if (PotPressedCallback)
        PotPressedCallback();
}

void LoadPotInfo::SetHighlight(bool on) {
    SetCellPartActive(Highlight, on);
}

void LoadPotInfo::SetCurrentPlantMarker(bool on) {
    SetCellPartActive(CurrentPlantMarker, on);
}

void LoadPotInfo::HideBanner() {
    SetCellPartActive(Banner, false);
}

void LoadPotInfo::DisplayPotSprite(const std::string& spriteKey) {
    if (auto* image = PotImage.Get())
        ShowPotPicture(*image, spriteKey);
}

// ---------------------------------------------------------------- LoadFeaturedPotInfo

void LoadFeaturedPotInfo::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Orvane::Tessary::Network::AccountManager::IManager> accounts,
    Platform::DI::Optional<Platform::Backend::IClient> client,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    LoadPotInfo::InjectDependencies(gameManager);
    accounts_ = accounts;
    client_ = client;
    strings_ = strings;
}

std::string LoadFeaturedPotInfo::Localized(const char* key, const char* fallback) const {
    if (strings_)
        if (auto text = strings_->Find(LoadSelectPotScreen::StringTable, key))
            return *text;
    return fallback;
}

void LoadFeaturedPotInfo::Start() {
    LoginAndRetrieveFeaturedPot(this).Forget();
}

Platform::Async::Task<void>
LoadFeaturedPotInfo::LoginAndRetrieveFeaturedPot(Engine::Ref<LoadFeaturedPotInfo> self) {
    auto accounts = self->accounts_;
    auto client = self->client_;
    if (!client) {
        self->LoadErrorPotImage();
        co_return;
    }
    if (!client->IsClientLoggedIn()) {
        bool failed = !accounts;
        if (accounts) {
            try {
                co_await accounts->Login(false);
            } catch (const std::exception& e) {
                Log::Error(std::string("The featured pot could not log in: ") + e.what());
                failed = true;
            }
        }
        if (!self)
            co_return;
        if (failed || !client->IsClientLoggedIn()) {
            self->LoadErrorPotImage();
            co_return;
        }
    }
    self->RefreshFeaturedPot();
}

void LoadFeaturedPotInfo::RefreshFeaturedPot() {
    Platform::Backend::GetTitleDataRequest request;
    request.Keys = {PotIDKey, EndDateKey, CommentsKey};
    Engine::Ref<LoadFeaturedPotInfo> self(this);
    client_->GetTitleData(
        request,
        [self](const Platform::Backend::GetTitleDataResult& result) {
            if (self)
                self->DisplayFeaturedPot(result.Data);
        },
        [self](const Platform::Backend::Error& error) {
            Log::Error("The featured pot could not be read: " + error.GenerateErrorReport());
            if (self)
                self->LoadErrorPotImage();
        });
}

void LoadFeaturedPotInfo::DisplayFeaturedPot(const std::map<std::string, std::string>& data) {
    settled_ = true;
    auto id = data.find(PotIDKey);
    auto* pots = Pots();
    std::optional<int32_t> potID = id == data.end() ? std::nullopt : FeaturedPotIdOf(id->second);
    featuredPot_ = potID && *potID >= 0 && pots ? pots->GetItemFromCollectionByID(*potID) : nullptr;
    if (!featuredPot_) {
        if (id != data.end())
            Log::Error("The featured pot \"" + id->second + "\" is no pot of the collection");
        LoadErrorPotImage();
        return;
    }
    DisplayPotSprite(featuredPot_->GetItemSpriteReference().RuntimeKey);
    potImageShown_ = true;
    if (auto end = data.find(EndDateKey); end != data.end()) {
        if (auto date = Orvane::Tessary::DateTimeExtensions::TryParseInvariant(end->second)) {
            if (auto* text = LastUntilText.Get())
                text->SetText(Localized("LastsUntil", "Lasts until ") +
                              Orvane::Tessary::DateTimeExtensions::ToShortDateString(*date) +
                              Localized("Zone", " AEST"));
        } else {
            Platform::Core::Console::Warning("The featured pot's end date \"" + end->second +
                                             "\" cannot be read; the authored line stays");
        }
    }
    if (auto comments = data.find(CommentsKey); comments != data.end())
        featuredPotComments_ = SplitFeaturedComments(comments->second);
}

void LoadFeaturedPotInfo::LoadErrorPotImage() {
    settled_ = true;
    if (potImageShown_)
        return;
    DisplayPotSprite(ErrorPotImage);
}
