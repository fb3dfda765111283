#pragma once
// The plant display's views and the controller that drives them from a display model.
//   IPlantDisplayView              what draws a plant: the pot (by sprite reference or by key, with the
//                                  plant's start) and each branch and leaf
//   IPlantStatusView               the plant's status and name beside it
//   LSystemPlantDisplayController  status, name, pot and parts of the model's current plant

#include "game/LSystem/PlantPotDisplay.h"

#include <string>

class ILSystemPlantDisplayModel;
class LSystemPlant;
class LSystemStraightBranch;
class LSystemHangingLeaf;

class IPlantDisplayView {
public:
    virtual ~IPlantDisplayView() = default;
    // Single parts are not drawn on their own: both raise std::logic_error.
    virtual void DisplayPlantStem() = 0;
    virtual void DisplayPlantLeave() = 0;
    virtual void ShowSavedPot(const Platform::Assets::AssetReference& sprite,
                              Platform::Core::Vector2 plantStart) = 0;
    virtual void ShowSavedPotLegacy(const std::string& spriteKey, Platform::Core::Vector2 plantStart) = 0;
    // One part of the plant, drawn under the pot; the view settles its change state.
    virtual void DrawBranch(LSystemStraightBranch& branch) = 0;
    virtual void DrawLeaf(LSystemHangingLeaf& leaf) = 0;
};

class IPlantStatusView {
public:
    virtual ~IPlantStatusView() = default;
    virtual void DisplayStatus(PlantStatus status) = 0;
    virtual void DisplayName(const std::string& name) = 0;
};

class LSystemPlantDisplayController {
public:
    // The status view and the pots may be absent (no status beside the plant; every pot the default).
    LSystemPlantDisplayController(ILSystemPlantDisplayModel* model, IPlantDisplayView* plantView,
                                  IPlantStatusView* statusView, const IPlantPotItems* pots);

    ILSystemPlantDisplayModel* Model() const { return model_; }
    LSystemPlant* CurrentPlant() const;

    // Any status but Watering is written into the plant; the plant is saved in every case.
    void SetPlantStatus(PlantStatus status);
    void DisplayCurrentPlantStatus();
    // Shows the pot of the plant's equipped pot for the status, then the status.
    void DisplayPlantStatus(PlantStatus status);
    void SetPlantName(const std::string& name);
    void DisplayPlantName();
    // Every branch and leaf of the plant in list order; other components and empty entries are skipped.
    void DisplayPlantParts();
    bool GrowCurrentPlant();
    bool IsCurrentPlantFullyGrown() const;

private:
    ILSystemPlantDisplayModel* model_;
    IPlantDisplayView* plantView_;
    IPlantStatusView* statusView_;
    const IPlantPotItems* pots_;
};
