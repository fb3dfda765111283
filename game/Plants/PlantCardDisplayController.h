#pragma once
// PlantCardDisplayController: the per-view controller of one card, with the stage operations that change
// the stored records. The view draws; it is told when a developer control turns a stage unclaimed.
//   IPlantCardStageView   what the controller tells the card view

#include <memory>
#include <string>

class IPlantCardHost;
class PlantCard;

class IPlantCardStageView {
public:
    virtual ~IPlantCardStageView() = default;
    virtual void ChangeCardStageToUnclaimed(int stageNumber, const std::string& lockedDescription) = 0;
};

class PlantCardDisplayController {
public:
    static constexpr int OriginalPlantCardWidth = 260;
    static constexpr int OriginalPlantCardHeight = 377;
    // The stage the developer reset moves back: the fifth.
    static constexpr int LastStageNumber = 4;

    PlantCardDisplayController(std::shared_ptr<PlantCard> card, IPlantCardHost& host,
                               IPlantCardStageView* view = nullptr);

    // The stage becomes claimed in the card and its records; true when every stage is now claimed.
    bool ClaimCurrentStage(int stageNumber);
#ifdef TESSARY_DEV_TOOLS
    // Developer controls, never in players' builds.
    // The first locked stage becomes unclaimed; nothing when none is locked.
    void UnlockNextStage();
    // The fifth stage back to unclaimed; nothing on a card with fewer than five stages.
    void DEBUG_ResetLastStageToNotClaimed();
#endif

    const std::shared_ptr<PlantCard>& Card() const {
        return card_;
    }

private:
    std::shared_ptr<PlantCard> card_;
    IPlantCardHost& host_;
    IPlantCardStageView* view_;
};
