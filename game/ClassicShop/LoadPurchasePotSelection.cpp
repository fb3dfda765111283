#include "game/ClassicShop/LoadPurchasePotSelection.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Item.h"
#include "game/Plants/LoadPotRewardPopup.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;

namespace {

// The pot's picture as a new child of `parent`, over the whole of it; none when the sprite has no picture.
Engine::GameObject* AddPotPicture(Engine::GameObject& parent, const std::string& name,
                                  const std::string& key) {
    Engine::GameObject& picture = parent.CreateChild(name);
    auto& rect = picture.AddComponent<EngineUI::RectTransform>();
    rect.Stretch();
    rect.SetSizeDelta({-24, -24});
    auto& image = picture.AddComponent<EngineUI::Image>();
    image.raycastTarget = false;
    if (!ShowPotPicture(image, key)) {
        picture.Destroy();
        return nullptr;
    }
    return &picture;
}

void SetChildActive(Engine::GameObject& object, size_t child, bool active) {
    if (object.GetTransform().ChildCount() > child)
        object.GetTransform().GetChild(child).GetGameObject().SetActive(active);
}

} // namespace

void LoadPurchasePotSelection::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    gameManager_ = gameManager;
    factory_ = factory;
}

Engine::GameObject* LoadPurchasePotSelection::Make(const Engine::Template& original,
                                                   Engine::GameObject* parent) {
    if (!original.IsValid() || !parent)
        return nullptr;
    if (factory_)
        return &factory_->Instantiate(original, parent->GetTransform());
    return &App().Instantiate(original, &parent->GetTransform());
}

void LoadPurchasePotSelection::Start() {
    if (auto* helper = AnimationHelper::instance.Get(); helper && Dialogue && BlackPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*Dialogue.Get(), *BlackPanel.Get());
    numberOfPotItems_ =
        PlayFabInventoryItemInstanceIDs ? static_cast<int>(PlayFabInventoryItemInstanceIDs->size()) : 0;
    GameManager* manager = gameManager_ ? gameManager_.get() : GameManager::instance.Get();
    auto pots = manager && manager->UIModel ? manager->UIModel->Pots() : nullptr;
    bool first = true;
    if (pots)
        for (const auto& pot : pots->GetPotsInShop()) {
            if (!pot)
                continue;
            if (first)
                ShowDetails(pot);
            first = false;
            auto* cell = Make(PotCell, PotSelectionContainer.Get());
            if (!cell)
                continue;
            cell->SetName("PotChoice" + std::to_string(pot->GetID()));
            gridCells_.emplace_back(cell);
            const std::string key = pot->GetItemSpriteReference().RuntimeKey;
            FillGridCell(*cell, pot, key);
        }
    for (int i = 0; i < numberOfPotItems_; ++i) {
        auto* slot = Make(PotConfirmationCell, BottomPotConfirmationContainer.Get());
        if (slot)
            slot->SetName("PotSlot" + std::to_string(i));
        selectedPotCells_.emplace_back(slot);
    }
    potsToAdd_.assign(static_cast<size_t>(numberOfPotItems_), 0);
    if (ShowPotSelectionOnly) {
        if (auto* panel = BottomConfirmationPanel.Get())
            panel->SetActive(false);
        if (auto* close = CloseButton.Get())
            close->SetActive(true);
    }
}

void LoadPurchasePotSelection::FillGridCell(Engine::GameObject& cell, const std::shared_ptr<::Item>& pot,
                                            const std::string& spriteKey) {
    if (cell.GetTransform().ChildCount() < 2)
        return;
    // A picture that does not load leaves the cell blank and inert.
    if (!AddPotPicture(cell.GetTransform().GetChild(1).GetGameObject(), "PotPicture", spriteKey))
        return;
    if (ShowPotSelectionOnly)
        SetChildActive(cell, 0, false);
    auto* button = cell.GetComponent<EngineUI::Button>();
    if (!button)
        button = &cell.AddComponent<EngineUI::Button>();
    Engine::Ref<LoadPurchasePotSelection> self(this);
    button->OnClick
        .Add([self, pot, spriteKey] {
            if (auto* screen = self.Get())
                screen->ChoosePot(pot, spriteKey);
        })
        .Detach();
}

void LoadPurchasePotSelection::ChoosePot(const std::shared_ptr<::Item>& pot, const std::string& spriteKey) {
    size_t position = 0;
    while (position < potsToAdd_.size() && potsToAdd_[position] != 0)
        ++position;
    if (numberOfPotItems_ > 0 && position < potsToAdd_.size() && pot->GetID() > 0) {
        auto* slot = selectedPotCells_[position].Get();
        if (slot) {
            potsToAdd_[position] = pot->GetID();
            AddPotPicture(*slot, "SlotPotPicture", spriteKey);
            SetChildActive(*slot, 0, true);
            SetChildActive(*slot, 1, false);
            auto* button = slot->GetComponent<EngineUI::Button>();
            if (!button)
                button = &slot->AddComponent<EngineUI::Button>();
            button->OnClick.Clear();
            Engine::Ref<LoadPurchasePotSelection> self(this);
            button->OnClick
                .Add([self, position] {
                    if (auto* screen = self.Get())
                        screen->EmptySlot(position);
                })
                .Detach();
            RefreshCounter();
        }
    }
    ShowDetails(pot);
}

void LoadPurchasePotSelection::EmptySlot(size_t position) {
    if (position >= potsToAdd_.size() || potsToAdd_[position] == 0)
        return;
    if (auto* slot = selectedPotCells_[position].Get()) {
        auto& t = slot->GetTransform();
        for (size_t i = t.ChildCount(); i-- > 0;)
            if (t.GetChild(i).GetGameObject().Name() == "SlotPotPicture")
                t.GetChild(i).GetGameObject().Destroy();
        SetChildActive(*slot, 0, false);
        SetChildActive(*slot, 1, true);
        if (auto* button = slot->GetComponent<EngineUI::Button>())
            button->OnClick.Clear();
    }
    potsToAdd_[position] = 0;
    RefreshCounter();
}

void LoadPurchasePotSelection::RefreshCounter() {
    int filled = 0;
    for (int32_t id : potsToAdd_)
        filled += id > 0;
    const bool full = filled == numberOfPotItems_;
    if (auto* text = SelectedPotText.Get()) {
        text->SetText(std::to_string(filled) + "/" + std::to_string(numberOfPotItems_) + " selected");
        text->SetColor(full ? ValidColor : InvalidColor);
    }
    if (auto* confirm = ConfirmButton.Get())
        confirm->SetInteractable(full);
    Log::Tester("Currently filled is: " + std::to_string(filled));
}

void LoadPurchasePotSelection::ShowDetails(const std::shared_ptr<::Item>& pot) {
    if (auto* name = PotName.Get())
        name->SetText(pot->GetItemTitle());
    if (auto* artist = PotArtistName.Get())
        artist->SetText(pot->GetArtistName());
}

void LoadPurchasePotSelection::ConfirmButtonPressed() {
    if (RewardPotCallback)
        RewardPotCallback(potsToAdd_, PlayFabInventoryItemInstanceIDs.value_or(std::vector<std::string>{}));
    GetGameObject().Destroy();
}

void LoadPurchasePotSelection::CloseButtonPressed() {
    GetGameObject().Destroy();
}

std::vector<Engine::GameObject*> LoadPurchasePotSelection::SelectedPotCells() const {
    std::vector<Engine::GameObject*> out;
    for (const auto& slot : selectedPotCells_)
        out.push_back(slot.Get());
    return out;
}

std::vector<Engine::GameObject*> LoadPurchasePotSelection::GridCells() const {
    std::vector<Engine::GameObject*> out;
    for (const auto& cell : gridCells_)
        out.push_back(cell.Get());
    return out;
}
