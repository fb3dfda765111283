#pragma once
// Test support for the close-up's follow-ups: what a growth may have unlocked, as flags that the test
// sets and that reading clears (as the real observers' do).
//   Flag          a flag cleared when taken
//   StageUnlocks  a card stage unlocked (IPlantCardUnlockController)
//   LetterUnlocks a story letter unlocked (NPCLetterUnlockController)
//   TreatRewards  Vor Adivis added, `amount` of them (IDogTreatRewardController)
//   ChainRow      one row of a table over what a watering unlocked, with the steps expected

#include "game/Hub/IDogTreat.h"
#include "game/Hub/IPlantCardRepository.h"
#include "game/Item/NPCLetterUnlockController.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace FollowUpTestSupport {

struct Flag {
    bool value = false;
    bool Take() { return std::exchange(value, false); }
};

class StageUnlocks final : public IPlantCardUnlockController {
public:
    void OnNotifyGrowth(LSystemPlant&) override {}
    bool HasNewUnlock() override { return flag.Take(); }
    Flag flag;
};

class LetterUnlocks final : public NPCLetterUnlockController {
public:
    LetterUnlocks() : NPCLetterUnlockController(nullptr, nullptr) {}
    void OnNotifyGrowth(LSystemPlant&) override {}
    bool HasNewUnlock() override { return flag.Take(); }
    Flag flag;
};

class TreatRewards final : public IDogTreatRewardController {
public:
    void OnNotifyGrowth(LSystemPlant&) override {}
    bool HasNewTreat() override { return flag.Take(); }
    int AddedDogTreatAmount() const override { return amount; }
    Flag flag;
    int amount = 3;
};

struct ChainRow {
    const char* name;
    bool stage, letter, treats, fullyGrown;
    std::vector<std::string> steps;
};

inline void PrintTo(const ChainRow& row, std::ostream* os) {
    *os << row.name;
}

} // namespace FollowUpTestSupport
