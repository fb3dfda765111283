/*
 * Counts plant growths toward a character's next story letter, unlocks the letter when it is due
 * and finds it again until it has been seen. OnNotifyGrowth picks the character and updates its
 * counters, UnlockNextStory releases the letter and sets the next target, and GetWaitingLetter
 * works from the character's own unseen flag. The counters live on the NPC objects of the
 * collection, so changes to them are saved through that collection.
 */
#include "game/Item/NPCLetterUnlockController.h"

#include "game/Item/NPCCollection.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Core/Console.h"
#include "platform/Core/Random.h"
#include "platform/Engine/GameObject.h"

#include <algorithm>

namespace {

// The character lists its plants by name, so the type is turned into its name before the search.
bool Corresponds(const NPC& character, PlantType type) {
    const auto& species = character.GetCorrespondingPlantTypes();
    const auto name = PlantTypes::Name(type);
    return std::find(species.begin(), species.end(), name) != species.end();
}

std::string Counts(const NPC& character) {
    return std::to_string(character.NextStoryDeliveryGrowthCount) + ", " +
           std::to_string(character.PlantGrowthCountSinceLastUnlock);
}

} // namespace

NPCLetterUnlockController::NPCLetterUnlockController(std::shared_ptr<NPCCollection> collection,
                                                     std::shared_ptr<IHost> host, Draw draw)
    : currentCollection(std::move(collection)), host_(std::move(host)), draw_(std::move(draw)) {
    // An empty Draw falls back to the platform's random range, whose upper bound is excluded,
    // hence max + 1.
    if (!draw_)
        draw_ = [](int32_t min, int32_t max) { return Platform::Core::Random::Range(min, max + 1); };
}

int32_t NPCLetterUnlockController::DrawDeliveryCount(const NPC& character) const {
    return draw_(1, character.GetStoryDeliveryMaxPlantGrowthCount());
}

void NPCLetterUnlockController::Save() {
    if (currentCollection)
        currentCollection->Save();
}

void NPCLetterUnlockController::OnNotifyGrowth(LSystemPlant& plantToSendEvent) {
    if (!currentCollection)
        return;
    std::shared_ptr<NPC> matchingNPC;
    for (const auto& character : currentCollection->UnlockedNPCs())
        if (Corresponds(*character, plantToSendEvent.TypeOfPlant)) {
            // Holding the shared pointer keeps the character alive through the unlock and the save
            // below.
            matchingNPC = character;
            break;
        }
    if (!matchingNPC)
        return;
    auto& character = *matchingNPC;
    // Without a host no growth counts, so each matching growth takes the reset branch.
    const bool counts = host_ && host_->DoesFullyGrownplantExistByType(plantToSendEvent.TypeOfPlant) &&
                        !plantToSendEvent.FullyGrown;
    if (!counts) {
        // Only the progress is lost; a target already drawn stays in force.
        character.PlantGrowthCountSinceLastUnlock = 0;
    } else {
        ++character.PlantGrowthCountSinceLastUnlock;
        Platform::Core::Console::Log(
            "Before setting, next story delivery count and plant growth count are: " + Counts(character));
        const int32_t max = character.GetStoryDeliveryMaxPlantGrowthCount();
        // A target of 0 means none is drawn yet, and this growth only draws, so even a draw of 1
        // brings no letter before the next counted growth. With a draw of 3, the counts 1, 2 and 3
        // bring the letter on the third growth. The max test matters only when the stored target
        // is larger than the character's present max.
        if (character.NextStoryDeliveryGrowthCount == 0)
            character.NextStoryDeliveryGrowthCount = DrawDeliveryCount(character);
        else if (character.PlantGrowthCountSinceLastUnlock >= character.NextStoryDeliveryGrowthCount ||
                 character.PlantGrowthCountSinceLastUnlock >= max)
            UnlockNextStory(character);
    }
    Save();
    Platform::Core::Console::Log("Next story delivery count and plant growth count are: " +
                                 Counts(character));
}

void NPCLetterUnlockController::UnlockNextStory(NPC& character) {
    auto letter = character.UnlockNextItem();
    if (host_ && !host_->CollectionUnlocked())
        host_->SetGameStateValue("CollectionUnlocked", true);
    // When no letter comes back, target and count stay as they are, so the next counted growth
    // tries again.
    if (letter) {
        unlockedNewStory = true;
        character.NextStoryDeliveryGrowthCount = DrawDeliveryCount(character);
        character.PlantGrowthCountSinceLastUnlock = 0;
    }
    Save();
    MetricsLog::Event("NewLetterDelivered",
                      {{"NPCName", character.GetItemTitle()},
                       {"LettersDelivered", static_cast<int32_t>(character.GetUnlockedItemList().size())}});
}

bool NPCLetterUnlockController::HasNewUnlock() {
    // Two letters unlocked between reads still give a single true.
    return std::exchange(unlockedNewStory, false);
}

std::optional<NPCLetterUnlockController::WaitingLetter> NPCLetterUnlockController::GetWaitingLetter() const {
    if (!currentCollection)
        return std::nullopt;
    for (const auto& character : currentCollection->UnlockedNPCs()) {
        if (!character->UnlockedItemToView)
            continue;
        // A character flagged as unseen but without a last story is passed over, and the search
        // goes on.
        if (auto letter = character->GetLastUnlockedStory())
            return WaitingLetter{character, std::move(letter)};
    }
    return std::nullopt;
}

bool NPCLetterUnlockController::ShowReceiveLetterFlow(Platform::Engine::GameObject& target) {
    auto waiting = GetWaitingLetter();
    if (!waiting)
        return false;
    auto* receiver = target.GetComponent<ILetterReceiver>();
    if (!receiver) {
        Log::Error("No letter receiver on " + target.Name());
        return false;
    }
    // Handing the letter over does not clear the unseen flag here; that is left to MarkLetterSeen.
    receiver->DisplayNPCDialogue(waiting->character, waiting->letter);
    return true;
}

void NPCLetterUnlockController::MarkLetterSeen(NPC& character) {
    if (!character.UnlockedItemToView)
        return;
    character.ResetUnlockedIndicator();
    Save();
}
