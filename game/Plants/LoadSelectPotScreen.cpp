#include "game/Plants/LoadSelectPotScreen.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/EquippableCollection.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/LoadPotInfo.h"
#include "game/Plants/LoadPotRewardPopup.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/MessageDialogues.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Backend/IClient.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Core::Vector3;
using Platform::Tween::Ease;

namespace {

constexpr Color UsedElsewhereColour{0.77f, 0.12f, 0.12f, 1};
constexpr Color CurrentPotColour{0.2f, 0.2f, 0.2f, 1};
constexpr Vector2 DefaultPotPlantStart{0, 0.7f};
constexpr int PotThirstyFace = 0, PotWateringFace = 1, PotContentFace = 2;

template <typename T>
void SetPotPartActive(const Engine::Ref<T>& ref, bool active) {
    if (auto* c = ref.Get()) {
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            c->SetActive(active);
        else
            c->GetGameObject().SetActive(active);
    }
}

void SetPotPartText(const Engine::Ref<EngineUI::Text>& text, const std::string& value) {
    if (auto* t = text.Get())
        t->SetText(value);
}

Platform::Tween::TweenHandle FadePotSprite(Platform::Tween::Runner& tweens,
                                           Platform::Render::SpriteRenderer& sprite, float alpha,
                                           double seconds) {
    Engine::Ref<Platform::Render::SpriteRenderer> ref(&sprite);
    return tweens
        .To<float>([ref] { return ref ? ref->Color().a : 0.0f; },
                   [ref](float a) {
                       if (auto* s = ref.Get())
                           s->SetColor(s->Color().WithAlpha(a));
                   },
                   alpha, seconds)
        .SetLink([ref] { return static_cast<bool>(ref); });
}

bool ShowPotSprite(Platform::Render::SpriteRenderer* renderer, const std::string& key) {
    if (!renderer || key.empty())
        return false;
    auto sprite = Platform::Render::Sprite::FromKey(key);
    if (sprite.pixelWidth <= 0 || sprite.pixelHeight <= 0)
        return false;
    renderer->SetSprite(sprite);
    return true;
}

} // namespace

int LoadSelectPotScreen::ShelvesFor(size_t cells, float width, float spacingX, float cellWidth) {
    const float step = spacingX + cellWidth;
    // A section narrower than one cell still holds a column.
    const int columns = step > 0 ? std::max(1, static_cast<int>(std::floor((width - 80) / step))) : 1;
    const int rows =
        static_cast<int>((cells + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
    return rows < 4 ? 0 : rows - 3;
}

void LoadSelectPotScreen::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Backend::IClient> client,
    Platform::DI::Optional<Orvane::Tessary::Shop::IPurchaseService> purchases,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    gameManager_ = gameManager;
    factory_ = factory;
    client_ = client;
    purchases_ = purchases;
    strings_ = strings;
}

std::string LoadSelectPotScreen::Localized(const char* key, const char* fallback) const {
    if (strings_)
        if (auto text = strings_->Find(StringTable, key))
            return *text;
    return fallback;
}

UIManagementModel* LoadSelectPotScreen::Model() const {
    GameManager* manager = gameManager_ ? gameManager_.get() : GameManager::instance.Get();
    return manager ? manager->UIModel.get() : nullptr;
}

PotCollection* LoadSelectPotScreen::Pots() const {
    auto* model = Model();
    return model ? model->Pots().get() : nullptr;
}

int LoadSelectPotScreen::EquippedPotID() const {
    auto* plant = plantDisplayModel ? plantDisplayModel->CurrentPlant() : nullptr;
    return plant ? plant->EquippedPotID : DefaultPotID;
}

Engine::GameObject* LoadSelectPotScreen::Make(const Engine::Template& original, Engine::GameObject* parent) {
    if (!original.IsValid())
        return nullptr;
    Engine::GameObject* under = parent ? parent : &GetGameObject();
    if (factory_)
        return &factory_->Instantiate(original, under->GetTransform());
    return &App().Instantiate(original, &under->GetTransform());
}

Engine::GameObject* LoadSelectPotScreen::MakePopup(const Engine::Template& original) {
    Engine::GameObject* popup = Make(original, UICanvas.Get());
    if (!popup)
        return nullptr;
    popups_.emplace_back(popup);
    if (auto* parts = ScreenParts.Get())
        parts->interactable = false;
    SetFrameCalls(Engine::FrameCall::Update);
    return popup;
}

void LoadSelectPotScreen::Update() {
    std::erase_if(popups_,
                  [](const Engine::Ref<Engine::GameObject>& p) { return !p || p->IsDestroyPending(); });
    if (!popups_.empty())
        return;
    if (auto* parts = ScreenParts.Get())
        parts->interactable = true;
    SetFrameCalls(Engine::FrameCall::None);
}

LoadFeaturedPotInfo* LoadSelectPotScreen::FeaturedCell() const {
    auto* grid = PotSelectionContainer.Get();
    if (!grid || grid->GetTransform().ChildCount() < 1)
        return nullptr;
    return grid->GetTransform().GetChild(0).GetGameObject().GetComponent<LoadFeaturedPotInfo>();
}

LoadPotInfo* LoadSelectPotScreen::DefaultCell() const {
    auto* grid = PotSelectionContainer.Get();
    if (!grid || grid->GetTransform().ChildCount() < 2)
        return nullptr;
    return grid->GetTransform().GetChild(1).GetGameObject().GetComponent<LoadPotInfo>();
}

std::vector<LoadPotInfo*> LoadSelectPotScreen::Cells() const {
    std::vector<LoadPotInfo*> cells;
    if (auto* grid = PotSelectionContainer.Get())
        for (Engine::Transform* child : grid->GetTransform().Children())
            if (auto* cell = child->GetGameObject().GetComponent<LoadPotInfo>();
                cell && !child->GetGameObject().IsDestroyPending())
                cells.push_back(cell);
    return cells;
}

LoadPotInfo* LoadSelectPotScreen::CellOf(int potID) const {
    for (LoadPotInfo* cell : Cells()) {
        if (cell == FeaturedCell() || cell == DefaultCell())
            continue;
        if ((cell->PotSave && cell->PotSave->ItemID == potID) ||
            (!cell->PotSave && cell->PotItem && cell->PotItem->GetID() == potID))
            return cell;
    }
    return potID < 0 ? DefaultCell() : nullptr;
}

LoadPotInfo* LoadSelectPotScreen::PreviousHighlightedPot() const {
    return previousHighlightedPot_.Get();
}

LoadPotInfo* LoadSelectPotScreen::PreviousEquippedPot() const {
    return previousEquippedPot_.Get();
}

std::string LoadSelectPotScreen::ShownPotSprite() const {
    auto* pot = Pot.Get();
    return pot && pot->Sprite() ? pot->Sprite()->key : std::string();
}

// ---------------------------------------------------------------- opening

void LoadSelectPotScreen::Awake() {
    if (auto* back = BackButton.Get())
        taps_.push_back(back->OnClick.Add([this] { BackButtonPressed(); }));
    if (auto* image = FeaturedPotImageButton.Get())
        taps_.push_back(image->OnClick.Add([this] { FeaturePotImagePressed(); }));
    if (auto* info = FeaturedPotInfoButton.Get())
        taps_.push_back(info->OnClick.Add([this] { DisplayGiftPopUp(); }));
    if (auto* action = ActionButton.Get())
        taps_.push_back(action->OnClick.Add([this] {
            // The action is replaced as cells are chosen; the copy keeps it alive while it runs.
            if (auto current = currentAction_)
                current();
        }));
    if (auto* buy = FeaturedPotDogTreatButton.Get())
        taps_.push_back(buy->OnClick.Add([this] {
            if (auto current = dogTreatAction_)
                current();
        }));
}

void LoadSelectPotScreen::Start() {
    PlacePreview();
    if (auto* pot = Pot.Get())
        potScale_ = pot->GetTransform().LocalScale();
    if (auto* emote = SingingEmote.Get())
        emotePosition_ = emote->GetTransform().LocalPosition();
    if (auto* display = PlantDisplay.Get()) {
        display->SetModel(plantDisplayModel);
        display->DisplayPotStatusAndPlants(PlantStatus::Content, true);
    }
    if (auto* featured = FeaturedCell())
        featured->PotPressedCallback = [this] { FeaturePotPressed(); };
    if (auto* defaultCell = DefaultCell())
        defaultCell->PotPressedCallback = [this] { DefaultPotPressed(); };
    // Without a platform store the pot is bought with Vor Adivis only.
    if (!purchases_)
        SetPotPartActive(FeaturedPotRealCurrencyButton, false);
    HideFeaturedParts();
    LoadPotSelections();
    CalculateAndAddMoreShelves();
}

void LoadSelectPotScreen::OnDestroy() {
    if (purchases_)
        purchases_->Forget(*this);
    if (auto* preview = Preview.Get(); preview && preview->GetTransform().Parent() == nullptr)
        preview->Destroy();
}

void LoadSelectPotScreen::PlacePreview() {
    auto* preview = Preview.Get();
    if (!preview)
        return;
    // The plant stands in the upper part of whatever camera shows the screen, at the same size
    // whatever that camera's zoom.
    preview->GetTransform().SetParent(nullptr, false);
    Engine::Camera* camera = Engine::Camera::MainOf(App());
    const Vector3 at = camera ? camera->GetTransform().Position() : Vector3{};
    const float size = camera ? camera->orthographicSize : 7.0f;
    const float scale = 0.62f * size / 7.0f;
    preview->GetTransform().SetPosition({at.x, at.y + size * 0.3f, 0});
    preview->GetTransform().SetLocalScale({scale, scale, 1});
}

void LoadSelectPotScreen::MarkIfEquipped(LoadPotInfo& cell, int potID, const std::shared_ptr<::Item>& item,
                                         const std::shared_ptr<PotSaveData>& save) {
    if (potID != EquippedPotID())
        return;
    cell.SetHighlight(true);
    previousHighlightedPot_ = &cell;
    previousEquippedPot_ = &cell;
    DisplayPotInfoDialogue(cell, item, save);
}

LoadPotInfo* LoadSelectPotScreen::AddOwnedCell(std::shared_ptr<PotSaveData> save) {
    auto* object = Make(PotCellTemplate, &PotSelectionContainer->GetGameObject());
    auto* cell = object ? object->GetComponent<LoadPotInfo>() : nullptr;
    if (!cell)
        return nullptr;
    auto* pots = Pots();
    auto item = pots ? pots->GetItemFromCollectionByID(save->ItemID) : nullptr;
    object->SetName("PotCell" + std::to_string(save->ItemID));
    cell->PotSave = save;
    Engine::Ref<LoadPotInfo> ref(cell);
    cell->PotPressedCallback = [this, ref, item, save] {
        if (ref)
            DisplayPotInfoDialogue(*ref, item, save);
    };
    return cell;
}

void LoadSelectPotScreen::LoadPotSelections() {
    currentPotID_ = EquippedPotID();
    auto* pots = Pots();
    if (!PotSelectionContainer)
        return;
    if (!pots)
        Log::Error("The pot selection screen has no pot collection: only the default pot is offered");
    const std::vector<std::shared_ptr<PotSaveData>> owned = pots ? pots->GetPlayerPots() : decltype(owned){};
    for (const auto& save : owned)
        if (auto* cell = AddOwnedCell(save))
            MarkIfEquipped(*cell, save->ItemID, pots->GetItemFromCollectionByID(save->ItemID), save);
    static const std::vector<std::shared_ptr<::Item>> none;
    for (const auto& item : pots ? pots->GetPotsToShowPlayer() : none) {
        auto* object = Make(PotCellTemplate, &PotSelectionContainer->GetGameObject());
        auto* cell = object ? object->GetComponent<LoadPotInfo>() : nullptr;
        if (!cell)
            continue;
        object->SetName("PotCell" + std::to_string(item->GetID()));
        cell->PotItem = item;
        Engine::Ref<LoadPotInfo> ref(cell);
        cell->PotPressedCallback = [this, ref, item] {
            if (ref)
                DisplayPotInfoDialogue(*ref, item, nullptr);
        };
        MarkIfEquipped(*cell, item->GetID(), item, nullptr);
    }
    if (auto* shop = Make(ShopCellTemplate, &PotSelectionContainer->GetGameObject()))
        if (auto* button = shop->GetComponentInChildren<EngineUI::Button>())
            taps_.push_back(button->OnClick.Add([this] { ShopCellPressed(); }));
    if (EquippedPotID() < 0)
        if (auto* defaultCell = DefaultCell()) {
            defaultCell->SetHighlight(true);
            Engine::Transform& t = defaultCell->GetTransform();
            if (t.ChildCount() > 0)
                t.GetChild(t.ChildCount() - 1).GetGameObject().SetActive(true);
            previousHighlightedPot_ = defaultCell;
            previousEquippedPot_ = defaultCell;
            DisplayPotInfoDialogue(*defaultCell, nullptr, nullptr);
        }
}

void LoadSelectPotScreen::CalculateAndAddMoreShelves() {
    auto* grid = PotSelectionContainer.Get();
    auto* section = BottomSection.Get();
    if (!grid || !section)
        return;
    const int shelves = ShelvesFor(grid->GetTransform().ChildCount(), section->LocalRect().width,
                                   grid->spacing.x, grid->cellSize.x);
    if (shelves == 0)
        return;
    if (auto* container = ShelfContainer.Get())
        for (int i = 0; i < shelves; ++i)
            Make(ShelfTemplate, &container->GetGameObject());
    if (auto* content = Content.Get())
        content->SetSizeDelta(
            {0, content->SizeDelta().y + static_cast<float>(shelves) * (grid->spacing.y + grid->cellSize.y)});
}

// ---------------------------------------------------------------- choosing a cell

void LoadSelectPotScreen::HideFeaturedParts() {
    SetPotPartActive(SingingEmote, false);
    SetPotPartActive(SpeechBubbleEmote, false);
    SetPotPartActive(FeaturedPotComment, false);
    if (auto* sparkle = Sparkle.Get())
        sparkle->Stop();
    SetPotPartActive(PotBanner, false);
    SetPotPartActive(FeaturedPotBanner, false);
    SetPotPartActive(FeaturedPotInfoButton, false);
    SetPotPartActive(NormalActionPanel, true);
    SetPotPartActive(BottomFeaturedPotActionPanel, false);
    SetPotPartActive(PlantObject, true);
    featuredPotSelected_ = false;
    if (auto* highlight = HighlightBehindPot.Get(); highlight && highlight->Color().a <= 0)
        highlight->SetColor(Color::White());
}

void LoadSelectPotScreen::ChangePotHightlight(LoadPotInfo& cell) {
    if (auto* previous = previousHighlightedPot_.Get(); previous && previous != &cell)
        previous->SetHighlight(false);
    cell.SetHighlight(true);
    previousHighlightedPot_ = &cell;
}

void LoadSelectPotScreen::DisplayPotInfoDialogue(LoadPotInfo& cell, std::shared_ptr<::Item> potItem,
                                                 std::shared_ptr<PotSaveData> potSave) {
    HideFeaturedParts();
    ChangePotHightlight(cell);
    ChangePotOnPlant(cell, potItem);
    if (potItem) {
        SetPotPartText(PotName, potItem->GetItemTitle());
        // The line shows even when no artist is named.
        SetPotPartActive(ArtistName, true);
        SetPotPartText(ArtistName, Localized("Artist", "Artist: ") + potItem->GetArtistName());
        if (!potSave) {
            SetClaimAction(cell, potItem);
        } else if (potItem->GetID() != EquippedPotID()) {
            if (potSave->FreeCopies() != 0) {
                SetNonCurrentPotAction(cell, potItem);
            } else {
                SetPotPartActive(CurrentPotCheck, false);
                SetPotPartActive(ActionButton, false);
                SetPotPartActive(StatusText, true);
                if (auto* status = StatusText.Get()) {
                    status->SetText(
                        Localized("UsedByAnotherPlant",
                                  "Used by another plant. Change the other plant's pot to free it up!"));
                    status->SetItalic(false);
                    status->SetColor(UsedElsewhereColour);
                }
            }
        } else {
            SetCurrentPotStatus(cell);
        }
        return;
    }
    SetPotPartText(PotName, Localized("TerracottaPot", "Terracotta Pot"));
    SetPotPartActive(ArtistName, false);
    if (EquippedPotID() >= 0)
        SetNonCurrentPotAction(cell, nullptr);
    else
        SetCurrentPotStatus(cell);
}

void LoadSelectPotScreen::ShowPreviewPot(const std::string& spriteKey, Vector2 plantStart, bool showPlant) {
    ShowPotSprite(Pot.Get(), spriteKey);
    if (auto* plant = PlantObject.Get()) {
        plant->GetTransform().SetLocalPosition({plantStart.x, plantStart.y, 0});
        plant->SetActive(showPlant);
    }
}

void LoadSelectPotScreen::ChangePotOnPlant(LoadPotInfo& cell, const std::shared_ptr<::Item>& potItem) {
    const bool featured = &cell == FeaturedCell();
    const int id = potItem ? potItem->GetID() : featured ? FeaturedWithoutPotID : DefaultPotID;
    if (id == currentPotID_)
        return;
    if (cell.GetTransform().ChildCount() > 0)
        if (auto* graphic =
                cell.GetTransform().GetChild(0).GetGameObject().GetComponent<EngineUI::Graphic>()) {
            Engine::Ref<EngineUI::Graphic> ref(graphic);
            auto alive = [ref] { return static_cast<bool>(ref); };
            EngineUI::FadeGraphic(App().Tweens(), *graphic, 0, 0.1).SetLink(alive);
            EngineUI::FadeGraphic(App().Tweens(), *graphic, 1, 0.2).SetLink(alive);
        }
    if (potItem) {
        ShowPreviewPot(potItem->GetItemSpriteReference().RuntimeKey, potItem->GetPlantStartPos(), true);
        PlayChangePotAnimation();
    } else if (featured) {
        ShowPreviewPot(ErrorPotSprite, DefaultPotPlantStart, false);
    } else {
        ShowPreviewPot(DefaultPotSprite, DefaultPotPlantStart, true);
        PlayChangePotAnimation();
    }
    currentPotID_ = id;
}

void LoadSelectPotScreen::PlayChangePotAnimation() {
    auto* pot = Pot.Get();
    if (!pot)
        return;
    Engine::Transform& t = pot->GetTransform();
    App().Tweens().KillAll(&t);
    t.SetLocalScale(potScale_ * 0.9f);
    Platform::Tween::ScaleTo(App().Tweens(), t, potScale_, 0.7)
        .SetEase(Ease::OutElastic)
        .SetTarget(&t)
        .SetLink([ref = Engine::Ref<Engine::GameObject>(&pot->GetGameObject())] {
            return static_cast<bool>(ref);
        });
}

void LoadSelectPotScreen::PlayConfirmPotChangeAnimation() {
    auto& tweens = App().Tweens();
    if (auto* emote = SingingEmote.Get()) {
        emote->GetGameObject().SetActive(true);
        Engine::Transform& t = emote->GetTransform();
        Engine::Ref<Engine::GameObject> ref(&emote->GetGameObject());
        auto alive = [ref] { return static_cast<bool>(ref); };
        emote->SetColor(emote->Color().WithAlpha(0));
        FadePotSprite(tweens, *emote, 1, 0.3).SetEase(Ease::OutQuart);
        t.SetLocalPosition({emotePosition_.x, emotePosition_.y - 0.3f, emotePosition_.z});
        Platform::Tween::LocalMoveTo(tweens, t, emotePosition_, 0.3).SetEase(Ease::OutBack).SetLink(alive);
        const Vector3 full = t.LocalScale();
        t.SetLocalScale(full * 0.8f);
        Platform::Tween::ScaleTo(tweens, t, full, 0.7).SetDelay(0.1).SetEase(Ease::OutElastic).SetLink(alive);
    }
    if (auto* sparkle = Sparkle.Get())
        sparkle->Play();
    if (auto* highlight = HighlightBehindPot.Get())
        FadePotSprite(tweens, *highlight, 0, 0.2);
}

// ---------------------------------------------------------------- the actions

void LoadSelectPotScreen::SetAction(std::function<void()> action) {
    currentAction_ = std::move(action);
}

void LoadSelectPotScreen::SetCurrentPotStatus(LoadPotInfo& cell) {
    SetPotPartActive(ActionButton, false);
    SetPotPartActive(StatusText, true);
    if (auto* status = StatusText.Get()) {
        status->SetText(Localized("CurrentPot", "Current pot"));
        status->SetItalic(true);
        status->SetColor(CurrentPotColour);
    }
    SetPotPartActive(CurrentPotCheck, true);
    if (auto* previous = previousEquippedPot_.Get())
        previous->SetCurrentPlantMarker(false);
    cell.SetCurrentPlantMarker(true);
    SetAction(nullptr);
}

void LoadSelectPotScreen::SetNonCurrentPotAction(LoadPotInfo& cell, std::shared_ptr<::Item> potItem) {
    SetPotPartActive(ActionButton, true);
    if (auto* button = ActionButton.Get())
        button->SetInteractable(true);
    SetPotPartText(ActionButtonText, Localized("ChangePot", "Change pot"));
    SetPotPartActive(StatusText, false);
    SetPotPartActive(CurrentPotCheck, false);
    Engine::Ref<LoadPotInfo> ref(&cell);
    SetAction([this, ref, potItem] {
        if (ref)
            EquipButtonPressed(*ref, potItem);
    });
}

void LoadSelectPotScreen::SetClaimAction(LoadPotInfo& cell, std::shared_ptr<::Item> potItem) {
    SetPotPartActive(PotBanner, true);
    SetPotPartActive(ActionButton, true);
    SetPotPartText(ActionButtonText, Localized("Claim", "Claim"));
    SetPotPartActive(StatusText, false);
    SetPotPartActive(CurrentPotCheck, false);
    // A priced pot is bought in the shop, not claimed here.
    const bool free = potItem && potItem->GetItemPrice() <= 0;
    if (auto* button = ActionButton.Get())
        button->SetInteractable(free);
    if (!free) {
        SetAction(nullptr);
        return;
    }
    Engine::Ref<LoadPotInfo> ref(&cell);
    SetAction([this, ref, potItem] {
        if (ref)
            StartClaimProcess(*ref, potItem);
    });
}

void LoadSelectPotScreen::EquipButtonPressed(LoadPotInfo& cell, std::shared_ptr<::Item> potItem) {
    if (!plantDisplayModel)
        return;
    if (potItem) {
        ShowPotSprite(Pot.Get(), potItem->GetPotWateringSpriteReference().RuntimeKey);
        PlayConfirmPotChangeAnimation();
        plantDisplayModel->SetPotID(potItem->GetID());
    } else {
        ShowPotSprite(Pot.Get(), DefaultPotWateringSprite);
        plantDisplayModel->SetPotID(DefaultPotID);
        PlayConfirmPotChangeAnimation();
    }
    SetCurrentPotStatus(cell);
    if (auto* previous = previousEquippedPot_.Get())
        previous->RefreshAmount();
    cell.RefreshAmount();
    previousEquippedPot_ = &cell;
}

void LoadSelectPotScreen::StartClaimProcess(LoadPotInfo& cell, std::shared_ptr<::Item> potItem) {
    auto* object = MakePopup(FreePotPopupTemplate);
    auto* popup = object ? object->GetComponent<LoadPotRewardPopup>() : nullptr;
    if (!popup) {
        Log::Error("The pot selection screen has no free-pot popup");
        return;
    }
    popup->DisplayPotImage(potItem->GetItemSpriteReference().RuntimeKey);
    popup->DisplayDescription(potItem->GetItemTitle(), potItem->GetItemDescription());
    Engine::Ref<LoadPotInfo> ref(&cell);
    Engine::Ref<LoadSelectPotScreen> self(this);
    popup->CloseCallback = [self, ref, potItem] {
        if (self && ref)
            self->ClaimRewardedPot(*ref, potItem);
    };
}

void LoadSelectPotScreen::ClaimRewardedPot(LoadPotInfo& cell, std::shared_ptr<::Item> potItem) {
    auto* model = Model();
    auto* pots = Pots();
    if (!model || !pots)
        return;
    model->RewardPotItemToPlayerByID(potItem->GetID());
    auto save = pots->FindPot(potItem->GetID());
    if (!save) {
        Log::Error("The claimed pot " + std::to_string(potItem->GetID()) + " has no record");
        return;
    }
    cell.PotSave = save;
    Engine::Ref<LoadPotInfo> ref(&cell);
    cell.PotPressedCallback = [this, ref, potItem, save] {
        if (ref)
            DisplayPotInfoDialogue(*ref, potItem, save);
    };
    cell.HideBanner();
    cell.RefreshAmount();
    SetPotPartActive(PotBanner, false);
    SetNonCurrentPotAction(cell, potItem);
}

void LoadSelectPotScreen::DefaultPotPressed() {
    if (auto* cell = DefaultCell())
        DisplayPotInfoDialogue(*cell, nullptr, nullptr);
}

void LoadSelectPotScreen::FadeInBlackPanel(std::function<void(Engine::GameObject* panel)> then) {
    Engine::GameObject* panel = Make(BlackPanelTemplate, UICanvas.Get());
    if (panel)
        if (auto* graphic = panel->GetComponent<EngineUI::Graphic>())
            graphic->SetAlpha(0);
    auto* helper = AnimationHelper::instance.Get();
    if (!panel || !helper) {
        then(panel);
        return;
    }
    Engine::Ref<Engine::GameObject> ref(panel);
    helper->ObjectFadeout(*panel, [ref, then] { then(ref.Get()); });
}

void LoadSelectPotScreen::ShopCellPressed() {
    auto* helper = AnimationHelper::instance.Get();
    auto* panel = Make(BlackPanelTemplate, UICanvas.Get());
    if (!helper || !panel) {
        Log::Error("The pot selection screen cannot fade out to the shop");
        return;
    }
    helper->SceneFadeout(*panel, ShopScene);
}

void LoadSelectPotScreen::BackButtonPressed() {
    if (leaving_)
        return;
    leaving_ = true;
    Engine::Ref<LoadSelectPotScreen> self(this);
    FadeInBlackPanel([self](Engine::GameObject* panel) {
        auto* screen = self.Get();
        if (!screen)
            return;
        if (screen->BackToSceneCallback && panel)
            screen->BackToSceneCallback(screen->GetGameObject(), *panel);
        else
            screen->GetGameObject().Destroy();
    });
}

// ---------------------------------------------------------------- the featured pot

void LoadSelectPotScreen::FeaturePotPressed() {
    if (auto* cell = FeaturedCell())
        DisplayFeaturedPotInfoDialogue(*cell);
}

void LoadSelectPotScreen::DisplayFeaturedPotInfoDialogue(LoadPotInfo& cell) {
    auto& tweens = App().Tweens();
    SetPotPartActive(SingingEmote, false);
    if (auto* sparkle = Sparkle.Get())
        sparkle->Stop();
    SetPotPartActive(PotBanner, false);
    SetPotPartActive(FeaturedPotComment, false);
    SetPotPartActive(FeaturedPotBanner, true);
    SetPotPartActive(NormalActionPanel, false);
    SetPotPartActive(BottomFeaturedPotActionPanel, true);
    if (auto* info = FeaturedPotInfoButton.Get()) {
        info->GetGameObject().SetActive(true);
        Engine::Transform& t = info->GetTransform();
        tweens.KillAll(&t);
        t.SetLocalScale({1, 1, 1});
        t.SetLocalScale(Vector3{0.9f, 0.9f, 1});
        Platform::Tween::ScaleTo(tweens, t, 1.0f, 0.7).SetEase(Ease::OutElastic).SetTarget(&t);
    }
    if (auto* highlight = HighlightBehindPot.Get(); highlight && highlight->Color().a <= 0)
        highlight->SetColor(Color::White());
    auto* featured = FeaturedCell();
    std::shared_ptr<::Item> pot = featured ? featured->FeaturedPot() : nullptr;
    ChangePotHightlight(cell);
    ChangePotOnPlant(cell, pot);
    if (!pot) {
        SetPotPartText(FeaturedPotName, Localized("CheckingOnline", "Checking online..."));
        SetPotPartActive(FeaturedPotArtistName, false);
        SetPotPartText(FeaturedPotDescriptionText,
                       Localized("CheckInternet", "Check your internet to see the pot!"));
        SetPotPartActive(FeaturedPotDogTreatButton, false);
        SetPotPartActive(FeaturedPotRealCurrencyButton, false);
        SetPotPartActive(OriginalPrice, false);
        SetPotPartActive(DiscountPrict, false);
        featuredPotSelected_ = false;
        currentPotID_ = FeaturedWithoutPotID;
        return;
    }
    SetPotPartText(FeaturedPotName, pot->GetItemTitle());
    SetPotPartActive(FeaturedPotArtistName, true);
    SetPotPartText(FeaturedPotArtistName, Localized("Artist", "Artist: ") + pot->GetArtistName());
    SetPotPartText(FeaturedPotDescriptionText, pot->GetItemDescription());
    SetPotPartActive(FeaturedPotDogTreatButton, true);
    SetPotPartActive(FeaturedPotRealCurrencyButton, static_cast<bool>(purchases_));
    RetrieveFeaturedPotPrices();
    if (auto* bubble = SpeechBubbleEmote.Get()) {
        bubble->SetActive(true);
        Engine::Transform& t = bubble->GetTransform();
        if (!tweens.IsTweening(&t)) {
            const Vector3 p = t.LocalPosition();
            Platform::Tween::LocalMoveTo(tweens, t, {p.x, p.y * 1.05f, p.z}, 0.8)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, Platform::Tween::LoopType::Yoyo)
                .SetTarget(&t)
                .SetLink([ref = Engine::Ref<Engine::GameObject>(bubble)] { return static_cast<bool>(ref); });
        }
    }
    featuredPotSelected_ = true;
    featuredPotImagePressable_ = true;
    featuredPotStatus_ = PotContentFace;
}

void LoadSelectPotScreen::RetrieveFeaturedPotPrices() {
    if (!client_)
        return;
    if (auto* buy = FeaturedPotDogTreatButton.Get())
        buy->SetInteractable(false);
    Platform::Backend::GetStoreItemsRequest request;
    request.StoreId = StoreID;
    Engine::Ref<LoadSelectPotScreen> self(this);
    client_->GetStoreItems(
        request,
        [self](const Platform::Backend::GetStoreItemsResult& result) {
            std::vector<MetricsLog::CatalogItem> catalogue;
            for (const auto& item : result.Store)
                catalogue.push_back({item.ItemId, item.VirtualCurrencyPrices});
            MetricsLog::ItemCatalogue = std::move(catalogue);
            auto* screen = self.Get();
            if (!screen)
                return;
            for (const auto& item : result.Store) {
                auto price = item.VirtualCurrencyPrices.find(SoftCurrency);
                if (item.ItemId != FeaturedStoreItem || price == item.VirtualCurrencyPrices.end())
                    continue;
                SetPotPartText(screen->FeaturedPotDogTreatPrice, std::to_string(price->second));
                if (auto* buy = screen->FeaturedPotDogTreatButton.Get())
                    buy->SetInteractable(true);
                auto* featured = screen->FeaturedCell();
                std::shared_ptr<::Item> pot = featured ? featured->FeaturedPot() : nullptr;
                screen->dogTreatAction_ = [self, item, pot] {
                    if (self)
                        self->RewardItemForSoftCurrency(item, pot);
                };
            }
            if (screen->purchases_)
                screen->purchases_->Initialise(result.Store, *screen);
        },
        [](const Platform::Backend::Error& error) {
            Log::Error("The featured pot's prices could not be read: " + error.GenerateErrorReport());
        });
}

void LoadSelectPotScreen::ShowInformation(const std::string& text, const std::string& sprite) {
    auto* object = MakePopup(InformationDialogueTemplate);
    auto* dialogue = object ? object->GetComponentInChildren<LoadInformationDialoguePopUp>(true) : nullptr;
    if (!dialogue) {
        Log::Error("The pot selection screen has no information dialogue for: " + text);
        return;
    }
    dialogue->DisplayDescriptionText(text);
    if (!sprite.empty())
        dialogue->DisplayImage(Platform::Render::Sprite::FromKey(sprite));
}

void LoadSelectPotScreen::RewardItemForSoftCurrency(const Platform::Backend::StoreItem& storeItem,
                                                    std::shared_ptr<::Item> pot) {
    auto priceAt = storeItem.VirtualCurrencyPrices.find(SoftCurrency);
    if (priceAt == storeItem.VirtualCurrencyPrices.end() ||
        priceAt->second > static_cast<uint32_t>(std::numeric_limits<int>::max())) {
        Log::Error("The featured pot has no usable Vor Adivi price");
        return;
    }
    const int price = static_cast<int>(priceAt->second);
    auto* model = Model();
    auto treats = model ? model->DogTreatCurrency() : nullptr;
    if (!treats || treats->GetDogTreatAmount() < price) {
        ShowInformation(Localized("NotEnoughVorAdivis", "You don't have enough Vor Adivis!"), DogTreatSprite);
        return;
    }
    if (softCurrencyPurchaseStarted_ || !client_)
        return;
    softCurrencyPurchaseStarted_ = true;
    // The backend's store takes its own "DT" balance; it is raised by the price just before buying,
    // while the player's own balance lives on the device.
    Platform::Backend::ModifyUserVirtualCurrencyRequest request{SoftCurrency, price};
    Engine::Ref<LoadSelectPotScreen> self(this);
    client_->AddUserVirtualCurrency(
        request,
        [self, pot, price](const Platform::Backend::ModifyUserVirtualCurrencyResult&) {
            if (self)
                self->PurchaseItemWithVirtualCurrency(pot, price);
        },
        [](const Platform::Backend::Error& error) {
            Log::Error("The featured pot could not be paid: " + error.GenerateErrorReport());
        });
}

void LoadSelectPotScreen::PurchaseItemWithVirtualCurrency(std::shared_ptr<::Item> pot, int price) {
    Platform::Backend::PurchaseItemRequest request;
    request.ItemId = FeaturedStoreItem;
    request.VirtualCurrency = SoftCurrency;
    request.Price = price;
    Engine::Ref<LoadSelectPotScreen> self(this);
    client_->PurchaseItem(
        request,
        [self, pot, price](const Platform::Backend::PurchaseItemResult&) {
            auto* screen = self.Get();
            if (!screen)
                return;
            screen->featuredPotItem_ = pot;
            screen->AwaredFeaturedPotItem(false);
            if (auto* model = screen->Model(); model && model->DogTreatCurrency())
                model->DogTreatCurrency()->ReduceDogTreatAmount(price);
            screen->softCurrencyPurchaseStarted_ = false;
            screen->RecordPurchase(true);
        },
        [](const Platform::Backend::Error& error) {
            Log::Error("The featured pot could not be bought: " + error.GenerateErrorReport());
        });
}

void LoadSelectPotScreen::RecordPurchase(bool softCurrency) {
    auto pot = featuredPotItem_;
    if (!pot)
        if (auto* featured = FeaturedCell())
            pot = featured->FeaturedPot();
    MetricsLog::Event("PurchasePot", {{"FeaturedPot", true},
                                      {"PotID", static_cast<int32_t>(pot ? pot->GetID() : 0)},
                                      {"SoftCurrency", softCurrency},
                                      {"Source", std::string("PotSelection")}});
}

void LoadSelectPotScreen::AwaredFeaturedPotItem(bool realMoney) {
    if (!featuredPotItem_)
        if (auto* featured = FeaturedCell())
            featuredPotItem_ = featured->FeaturedPot();
    if (!featuredPotItem_) {
        Log::Error("Featured pot item is null");
        return;
    }
    GiveFeaturedPot();
    ShowPotAwardPopupForPotItem(featuredPotItem_);
    if (realMoney)
        RecordPurchase(false);
}

void LoadSelectPotScreen::GiveFeaturedPot() {
    if (!featuredPotItem_) {
        Log::Error("Featured pot is null");
        return;
    }
    const int potID = featuredPotItem_->GetID();
    Engine::Ref<LoadSelectPotScreen> self(this);
    auto client = client_;
    auto grant = [self, potID] {
        auto* screen = self.Get();
        auto* model = screen ? screen->Model() : nullptr;
        if (!model)
            return;
        model->RewardPotItemToPlayerByID(potID);
        screen->RefreshShelvesFor(potID);
    };
    if (client)
        client->GetUserInventory(
            {},
            [client, grant](const Platform::Backend::GetUserInventoryResult& result) {
                for (const auto& instance : result.Inventory) {
                    if (instance.ItemId != FeaturedStoreItem || instance.ItemInstanceId.empty())
                        continue;
                    client->ConsumeItem(
                        {instance.ItemInstanceId, 1},
                        [grant](const Platform::Backend::ConsumeItemResult&) { grant(); },
                        [](const Platform::Backend::Error& error) {
                            Log::Error("A bought featured pot could not be taken: " +
                                       error.GenerateErrorReport());
                        });
                }
            },
            [](const Platform::Backend::Error& error) {
                Log::Error("The bought featured pots could not be read: " + error.GenerateErrorReport());
            });
    RefreshShelvesFor(potID);
}

void LoadSelectPotScreen::RefreshShelvesFor(int potID) {
    auto cells = Cells();
    for (size_t i = 2; i < cells.size(); ++i)
        if (cells[i]->PotSave && cells[i]->PotSave->ItemID == potID) {
            cells[i]->RefreshAmount();
            return;
        }
    auto* pots = Pots();
    auto save = pots ? pots->FindPot(potID) : nullptr;
    if (!save)
        return;
    // A pot owned for the first time: its cell joins the owned ones, before the offered pots and
    // the shop.
    auto* cell = AddOwnedCell(save);
    if (!cell)
        return;
    size_t owned = 2;
    while (owned < cells.size() && cells[owned]->PotSave)
        ++owned;
    cell->GetTransform().SetSiblingIndex(owned);
    if (potID == EquippedPotID()) {
        cell->SetHighlight(true);
        cell->SetCurrentPlantMarker(true);
    }
}

void LoadSelectPotScreen::ShowPotAwardPopupForPotItem(const std::shared_ptr<::Item>& pot) {
    auto* object = MakePopup(AwardPopupTemplate);
    auto* popup = object ? object->GetComponent<LoadPotRewardPopup>() : nullptr;
    if (!popup) {
        Log::Error("The pot selection screen has no award popup");
        return;
    }
    popup->DisplayPotImage(pot->GetItemSpriteReference().RuntimeKey);
    popup->DisplayDescription(pot->GetItemTitle(), pot->GetItemDescription());
    Engine::Ref<LoadSelectPotScreen> self(this);
    popup->CloseCallback = [self] {
        if (self)
            self->StartGiftingProgress();
    };
}

void LoadSelectPotScreen::StartGiftingProgress() {
    if (!SendGiftPanelTemplate.IsValid()) {
        Log::Error("The pot selection screen has no send-gift panel; the gift step is skipped");
        return;
    }
    Engine::Ref<LoadSelectPotScreen> self(this);
    FadeInBlackPanel([self](Engine::GameObject* black) {
        auto* screen = self.Get();
        if (!screen)
            return;
        auto pot = screen->featuredPotItem_;
        if (!pot)
            if (auto* featured = screen->FeaturedCell())
                pot = featured->FeaturedPot();
        auto* panel = screen->Make(screen->SendGiftPanelTemplate, screen->UICanvas.Get());
        if (auto* gift = panel ? panel->GetComponentInChildren<SendGiftPanelBase>(true) : nullptr)
            gift->DisplayPotImage(pot);
        else
            Log::Error("The send-gift panel cannot show the pot");
        if (black) {
            black->GetTransform().SetAsLastSibling();
            if (auto* helper = AnimationHelper::instance.Get())
                helper->SceneFadeIn(*black);
            else
                black->Destroy();
        }
    });
}

void LoadSelectPotScreen::DisplayGiftPopUp() {
    auto* object = MakePopup(FeaturedPotGiftPopupTemplate);
    auto* popup = object ? object->GetComponent<LoadFeaturedPotGiftPopUp>() : nullptr;
    auto* featured = FeaturedCell();
    if (popup && featured && featured->PotImage)
        popup->DisplayPotImage(featured->PotImage->spriteKey);
}

EngineUI::Button* LoadSelectPotScreen::RealMoneyButton() {
    return FeaturedPotRealCurrencyButton.Get();
}

void LoadSelectPotScreen::ShowPurchaseFailedPopUp() {
    ShowInformation(Localized("PurchaseCancelled", "Purchase cancelled! Your account has not been charged."),
                    "");
}

void LoadSelectPotScreen::FeaturePotImagePressed() {
    if (!featuredPotSelected_ || !featuredPotImagePressable_)
        return;
    if (featuredPotComments_.empty())
        if (auto* featured = FeaturedCell())
            featuredPotComments_ = featured->FeaturedPotComments();
    if (featuredPotComments_.empty())
        return;
    DisplayFeaturedPotCommentAndImage();
}

void LoadSelectPotScreen::DisplayFeaturedPotCommentAndImage() {
    auto& tweens = App().Tweens();
    if (currentFeaturedPotCommentIndex_ >= featuredPotComments_.size())
        currentFeaturedPotCommentIndex_ = 0;
    SetPotPartActive(SpeechBubbleEmote, false);
    SetPotPartText(FeaturedPotCommentText, featuredPotComments_[currentFeaturedPotCommentIndex_]);
    featuredPotImagePressable_ = false;
    Engine::Ref<LoadSelectPotScreen> self(this);
    if (auto* bubble = FeaturedPotComment.Get()) {
        bubble->SetActive(true);
        Engine::Ref<Engine::GameObject> ref(bubble);
        auto alive = [ref] { return static_cast<bool>(ref); };
        Engine::Transform& t = bubble->GetTransform();
        tweens.KillAll(&t);
        t.SetLocalScale({0.9f, 0.9f, 1});
        Platform::Tween::ScaleTo(tweens, t, 1.0f, 0.7).SetEase(Ease::OutElastic).SetTarget(&t).SetLink(alive);
        if (auto* group = bubble->GetComponent<EngineUI::CanvasGroup>()) {
            tweens.KillAll(group);
            group->alpha = 0;
            EngineUI::FadeCanvasGroup(tweens, *group, 1, 0.3).SetTarget(group).SetLink(alive);
            EngineUI::FadeCanvasGroup(tweens, *group, 0, 0.5)
                .SetDelay(CommentSeconds)
                .SetEase(Ease::OutSine)
                .SetTarget(group)
                .SetLink(alive)
                .OnComplete([self] {
                    if (auto* screen = self.Get())
                        screen->FinishFeaturedPotComment();
                });
        } else {
            tweens.FromTo<float>(0, 1, CommentSeconds + 0.5, [](float) {}).SetLink(alive).OnComplete([self] {
                if (auto* screen = self.Get())
                    screen->FinishFeaturedPotComment();
            });
        }
    }
    // The face changes: normal, thirsty, watering, and round again.
    auto* featured = FeaturedCell();
    auto pot = featured ? featured->FeaturedPot() : nullptr;
    if (!pot)
        return;
    std::string face;
    if (featuredPotStatus_ == PotContentFace) {
        face = pot->GetPotThirstySpriteReference().RuntimeKey;
        featuredPotStatus_ = PotThirstyFace;
    } else if (featuredPotStatus_ == PotThirstyFace) {
        face = pot->GetPotWateringSpriteReference().RuntimeKey;
        featuredPotStatus_ = PotWateringFace;
    } else {
        face = pot->GetItemSpriteReference().RuntimeKey;
        featuredPotStatus_ = PotContentFace;
    }
    if (ShowPotSprite(Pot.Get(), face))
        if (auto* sparkle = Sparkle.Get())
            sparkle->Play();
}

void LoadSelectPotScreen::FinishFeaturedPotComment() {
    SetPotPartActive(FeaturedPotComment, false);
    if (featuredPotSelected_) {
        SetPotPartActive(SpeechBubbleEmote, true);
        featuredPotImagePressable_ = true;
    }
    ++currentFeaturedPotCommentIndex_;
}
