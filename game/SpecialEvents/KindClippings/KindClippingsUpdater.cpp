/*
 * Reads the community entry of the unlock record once at start, repairing a short record first so
 * that the index is in range.
 */
#include "game/SpecialEvents/KindClippings/KindClippingsUpdater.h"

#include "game/Hub/GameManager.h"
#include "game/SaveSystem/Classic/EventSaveData.h"
#include "game/Util/Log.h"
#include "game/ValueObjects/ValueObject.h"

#include <algorithm>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

void KindClippingsUpdater::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager;
}

void KindClippingsUpdater::Start() {
    if (!gameManager_ || !gameManager_->EventSaveData)
        return;
    auto& record = *gameManager_->EventSaveData;
    // A short record is replaced, not padded: {4, 2} becomes {0, 0, 0}.
    if (record.kindClippingsUnlocks.size() < 3) {
        record.kindClippingsUnlocks = std::vector<int32_t>(3, 0);
        record.Save();
        Log::Error(InvalidDataError);
    }
    // Index 1 is RewardMode::Community.
    const int32_t claimed = record.kindClippingsUnlocks[1];
    // The clamp keeps odd saved counts in range: 7 gives 5 and -1 gives 0.
    if (rareLeafVariantsObject)
        rareLeafVariantsObject->RuntimeValue(std::clamp(claimed, 0, MaxRareLeafVariants));
    if (rareLeafChanceObject)
        rareLeafChanceObject->RuntimeValue(claimed > 0 ? rareLeafChanceObject->DefaultValue() : 0.0f);
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
