#include "game/Plants/PlantCardDisplayController.h"

#include "game/Plants/PlantCard.h"
#include "game/SaveSystem/Classic/GameStateNew.h"

#include <algorithm>

namespace {
bool Holds(const std::vector<int32_t>& list, int number) {
    return std::find(list.begin(), list.end(), number) != list.end();
}
} // namespace

PlantCardDisplayController::PlantCardDisplayController(std::shared_ptr<PlantCard> card, IPlantCardHost& host,
                                                       IPlantCardStageView* view)
    : card_(std::move(card)), host_(host), view_(view) {}

bool PlantCardDisplayController::ClaimCurrentStage(int stageNumber) {
    card_->GetStageFromNumber(stageNumber).SetCardStageType(CardStageType::Unlocked);
    for (PlantCardUnlockSave* record : RecordsOfCard(host_.GameState(), card_->GetPlantID())) {
        if (Holds(record->UnclaimedStageIDs, stageNumber) && !Holds(record->UnlockedStageIDs, stageNumber)) {
            record->UnlockedStageIDs.push_back(stageNumber);
            std::erase(record->UnclaimedStageIDs, stageNumber);
        }
    }
    host_.SaveGameState();
    return card_->CountStages(CardStageType::Unlocked) == card_->GetAllStages().size();
}

#ifdef TESSARY_DEV_TOOLS
void PlantCardDisplayController::UnlockNextStage() {
    auto locked = card_->GetStagesForType(CardStageType::Locked);
    if (locked.empty())
        return;
    PlantCardStage& stage = *locked.front();
    stage.SetCardStageType(CardStageType::UnlockedButUnclaimed);
    const int number = stage.GetStageNumber();
    for (PlantCardUnlockSave* record : RecordsOfCard(host_.GameState(), card_->GetPlantID()))
        if (!Holds(record->UnclaimedStageIDs, number))
            record->UnclaimedStageIDs.push_back(number);
    host_.SaveGameState();
    if (view_)
        view_->ChangeCardStageToUnclaimed(number, stage.GetLockedDescription());
}

void PlantCardDisplayController::DEBUG_ResetLastStageToNotClaimed() {
    if (card_->GetAllStages().size() <= static_cast<size_t>(LastStageNumber))
        return;
    PlantCardStage& stage = card_->GetStageFromNumber(LastStageNumber);
    stage.SetCardStageType(CardStageType::UnlockedButUnclaimed);
    for (PlantCardUnlockSave* record : RecordsOfCard(host_.GameState(), card_->GetPlantID())) {
        std::erase(record->UnlockedStageIDs, LastStageNumber);
        if (!Holds(record->UnclaimedStageIDs, LastStageNumber))
            record->UnclaimedStageIDs.push_back(LastStageNumber);
    }
    host_.SaveGameState();
    if (view_)
        view_->ChangeCardStageToUnclaimed(LastStageNumber, stage.GetLockedDescription());
}
#endif
