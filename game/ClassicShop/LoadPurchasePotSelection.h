#pragma once
// LoadPurchasePotSelection: the choice of pots after a real-money pot purchase. A grid of the shop's
// pots above, one empty slot per pending "pot.one" instance below, a counter ("{0}/{1} selected",
// red while slots are empty, green when full) and a confirm button enabled only when every slot holds
// a pot. A tap on a grid cell fills the lowest empty slot; a tap on a filled slot empties it.
// Confirming hands the chosen pot ids and the instance ids to RewardPotCallback, then the screen goes.
// Show-only mode (the shop's "all pots"): no slots, taps only show the pot's name and artist.
// A grid cell and a slot each have two children: in a cell, child 1 holds the pot's picture and child
// 0 is a marker hidden in show-only mode; in a slot, child 1 is the empty look and child 0 the filled
// look, and the chosen pot's picture is added to the slot itself. Pot ids are positive (0: empty).

#include "platform/Backend/Types.h"
#include "platform/Core/Color.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameManager;
class Item;
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Text;
} // namespace UI
} // namespace Platform::Engine

class LoadPurchasePotSelection final : public Platform::Engine::Component {
public:
    static constexpr Platform::Core::Color InvalidColor{0.77f, 0.12f, 0.12f, 1};
    static constexpr Platform::Core::Color ValidColor{0.1f, 0.49f, 0, 1};

    Platform::Engine::Ref<Platform::Engine::GameObject> Dialogue;
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> PotSelectionContainer;
    Platform::Engine::Template PotCell;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PotName;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PotArtistName;
    Platform::Engine::Ref<Platform::Engine::GameObject> BottomPotConfirmationContainer;
    Platform::Engine::Template PotConfirmationCell;
    Platform::Engine::Ref<Platform::Engine::UI::Text> SelectedPotText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> ConfirmButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> BottomConfirmationPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> CloseButton;
    // The screen's heading (the shop renames it in show-only mode).
    Platform::Engine::Ref<Platform::Engine::UI::Text> Heading;

    // ---- set by the creator before the screen starts
    bool ShowPotSelectionOnly = false;
    std::optional<std::vector<std::string>> PlayFabInventoryItemInstanceIDs;
    std::function<void(const std::vector<int32_t>& potIDs, const std::vector<std::string>& instanceIDs)>
        RewardPotCallback;
    // Kept for the creator; the screen never raises it.
    std::function<void(const Platform::Backend::Error&)> ErrorCallback;

    void InjectDependencies(
        Platform::DI::Optional<GameManager> gameManager,
        Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void ConfirmButtonPressed();
    void CloseButtonPressed();

    // ---- what the screen shows
    int NumberOfPotItems() const { return numberOfPotItems_; }
    const std::vector<int32_t>& PotsToAdd() const { return potsToAdd_; }
    std::vector<Platform::Engine::GameObject*> SelectedPotCells() const;
    // The grid's cells, in the shop pots' order.
    std::vector<Platform::Engine::GameObject*> GridCells() const;

protected:
    void Start() override;

private:
    void FillGridCell(Platform::Engine::GameObject& cell, const std::shared_ptr<::Item>& pot,
                      const std::string& spriteKey);
    void ChoosePot(const std::shared_ptr<::Item>& pot, const std::string& spriteKey);
    void EmptySlot(size_t position);
    void RefreshCounter();
    void ShowDetails(const std::shared_ptr<::Item>& pot);
    Platform::Engine::GameObject* Make(const Platform::Engine::Template& original,
                                       Platform::Engine::GameObject* parent);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    int numberOfPotItems_ = 0;
    std::vector<int32_t> potsToAdd_;
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> selectedPotCells_;
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> gridCells_;
};
