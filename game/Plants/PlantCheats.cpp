/*
 * Unlocks a list of cards on demand, and makes a plant thirsty and then grows it after a short
 * delay. Which growth path runs is decided when the delay ends, from the plant and close-up that
 * exist at that moment.
 */
#include "game/Plants/PlantCheats.h"

#if TESSARY_DEV_TOOLS

#include "game/Hub/GameManager.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/PlantCardCollectionSO.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Util/Log.h"
#include "platform/Async/Scheduler.h"
#include "platform/Async/Task.h"
#include "platform/DI/Container.h"

namespace {

// Takes a Ref because the plant can be destroyed during the wait; Get then gives null and nothing
// grows.
Platform::Async::Task<void> GrowLater(Platform::Engine::Ref<LSystemPlantDisplayManager> display) {
    co_await Platform::Async::Delay(PlantGrowerCheat::GrowDelaySeconds);
    LSystemPlantDisplayManager* plant = display.Get();
    if (!plant)
        co_return;
    PlantCloseUpUIManager* closeUp = PlantCloseUpUIManager::instance.Get();
    if (closeUp && closeUp->PlantDisplay == plant)
        closeUp->GrowPlant();
    else
        plant->GrowPlant();
}

} // namespace

void PlantGiverCheat::InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
    gameManager_ = container->TryResolve<GameManager>();
}

void PlantGiverCheat::Give() {
    // The cast gives null both for an empty controller and for one of another type, so either case
    // ends in the error below.
    auto* unlocks = gameManager_
                        ? dynamic_cast<PlantCardUnlockController*>(gameManager_->PlantUnlockController.get())
                        : nullptr;
    if (!unlocks) {
        Log::Error("The plant giver has no card unlock controller");
        return;
    }
    for (const auto& card : Cards)
        if (card)
            unlocks->UnlockCardbyID(card->ID);
}

void PlantGrowerCheat::Grow() {
    auto* display = PlantDisplay.Get();
    if (!display)
        return;
    display->SetPlantStatus(PlantStatus::Thirsty);
    GrowLater(display).Forget();
}

#endif
