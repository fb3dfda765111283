/*
 * Drives a plant view and a status view from the model's current plant. The plant is looked up
 * again by each method that needs it and is never stored, so a plant swapped in the model is
 * picked up by the next call. Writing and showing are separate: the setters change the plant and
 * save through the model without touching a view, while the display methods push to the views
 * without saving. A caller that wants a change to be seen has to follow the setter with a display
 * call.
 */
#include "game/Plants/LSystemPlantDisplayController.h"

#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/StraightBranch.h"

LSystemPlantDisplayController::LSystemPlantDisplayController(ILSystemPlantDisplayModel* model,
                                                             IPlantDisplayView* plantView,
                                                             IPlantStatusView* statusView,
                                                             const IPlantPotItems* pots)
    : model_(model), plantView_(plantView), statusView_(statusView), pots_(pots) {}

LSystemPlant* LSystemPlantDisplayController::CurrentPlant() const {
    return model_ ? model_->CurrentPlant() : nullptr;
}

void LSystemPlantDisplayController::SetPlantStatus(PlantStatus status) {
    // Watering is only ever shown: a Thirsty plant stays Thirsty in its data while the watering
    // pot is on display.
    if (auto* plant = CurrentPlant(); plant && status != PlantStatus::Watering)
        plant->Status = status;
    model_->SavePlant();
}

void LSystemPlantDisplayController::DisplayCurrentPlantStatus() {
    if (auto* plant = CurrentPlant())
        DisplayPlantStatus(plant->Status);
}

void LSystemPlantDisplayController::DisplayPlantStatus(PlantStatus status) {
    auto* plant = CurrentPlant();
    if (!plant)
        return;
    // Without a pot collection, or with an ID it does not know, the item is null and the choice
    // falls back to a default pot. The sprite follows the status argument, which may differ from
    // the plant's stored one.
    const PlantPotItem* item = pots_ ? pots_->GetItemFromCollectionByID(plant->EquippedPotID) : nullptr;
    PotDisplayChoice choice = ChoosePotDisplay(item, status);
    if (choice.UsesReference())
        plantView_->ShowSavedPot(*choice.Reference, choice.PlantStart);
    else
        plantView_->ShowSavedPotLegacy(choice.Key, choice.PlantStart);
    if (statusView_)
        statusView_->DisplayStatus(status);
}

void LSystemPlantDisplayController::SetPlantName(const std::string& name) {
    if (auto* plant = CurrentPlant()) {
        plant->Name = name;
        model_->SavePlant();
    }
}

void LSystemPlantDisplayController::DisplayPlantName() {
    if (auto* plant = CurrentPlant(); plant && statusView_)
        statusView_->DisplayName(plant->Name);
}

void LSystemPlantDisplayController::DisplayPlantParts() {
    auto* plant = CurrentPlant();
    if (!plant)
        return;
    // A copy of the list: drawing never changes it, but a callback of a view might replace the plant.
    PlantComponentList components = plant->GetPlantComponents();
    for (const auto& component : components) {
        // An empty entry yields null from both casts and so falls through undrawn.
        if (auto* branch = dynamic_cast<LSystemStraightBranch*>(component.get())) {
            plantView_->DrawBranch(*branch);
        } else if (auto* leaf = dynamic_cast<LSystemHangingLeaf*>(component.get())) {
            // The leaf is given its plant before the view receives it, so a view can rely on the
            // leaf having one.
            leaf->SetupOnDisplay(*plant);
            plantView_->DrawLeaf(*leaf);
        }
    }
}

bool LSystemPlantDisplayController::GrowCurrentPlant() {
    auto* plant = CurrentPlant();
    return plant && plant->GrowPlant();
}

bool LSystemPlantDisplayController::IsCurrentPlantFullyGrown() const {
    auto* plant = CurrentPlant();
    return plant && plant->FullyGrown;
}
