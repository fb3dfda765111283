/*
 * Builds the plant cards from the content when first needed and applies the stored unlock records
 * to them. The list of all cards and the list of unlocked ones share the same card objects, so a
 * state set through one is seen through the other. SetUnlockedCards fills the unlocked list and
 * trims the caller's records to match; UnlockCard appends to it later, and the remaining queries
 * read the two lists.
 */
#include "game/Plants/PlantCardRepository.h"

#include "game/Util/Log.h"
#include "platform/Core/Console.h"

#include <algorithm>

PlantCardRepository::PlantCardRepository(std::shared_ptr<const PlantCardCollectionSO> cardCollection)
    : cardCollection_(std::move(cardCollection)) {}

// Once built, the list is not changed again, so the returned reference stays good as long as the
// repository, and cards can be compared by pointer.
const PlantCardRepository::Cards& PlantCardRepository::ConstructAllPlantCards() {
    if (!plantCards_) {
        plantCards_.emplace();
        // Without a collection the list still exists, empty, and the lookups find nothing.
        if (cardCollection_)
            for (const auto& data : cardCollection_->allPlantCards)
                plantCards_->push_back(std::make_shared<PlantCard>(data));
    }
    return *plantCards_;
}

PlantCardRepository::Card PlantCardRepository::GetCard(const PlantCardSO* data) {
    // Compares addresses: an equal copy of the content is not found.
    for (const auto& card : ConstructAllPlantCards())
        if (&card->Data() == data)
            return card;
    return nullptr;
}

PlantCardRepository::Card PlantCardRepository::FindCardByID(int id) {
    for (const auto& card : ConstructAllPlantCards())
        if (card->GetPlantID() == id)
            return card;
    return nullptr;
}

// Being const it cannot build the cards, so a call that does, such as SetUnlockedCards, has to
// come first.
PlantCardRepository::Card PlantCardRepository::FindCardByPlantType(PlantType type) const {
    if (!plantCards_)
        return nullptr;
    for (const auto& card : *plantCards_)
        if (card->GetTypeOfPlantCard() == type)
            return card;
    return nullptr;
}

bool PlantCardRepository::HasPlantCardBeenUnlocked(int id) {
    if (!FindCardByID(id) || !unlockedCards_)
        return false;
    return std::any_of(unlockedCards_->begin(), unlockedCards_->end(),
                       [id](const Card& c) { return c->GetPlantID() == id; });
}

// Changes only the repository, no stored record. It creates the unlocked list if there is none,
// but a later SetUnlockedCards starts that list afresh, so stored records go in first.
void PlantCardRepository::UnlockCard(int id) {
    Card card = FindCardByID(id);
    if (!card || HasPlantCardBeenUnlocked(id))
        return;
    card->JustUnlocked = true;
    if (!unlockedCards_)
        unlockedCards_.emplace();
    unlockedCards_->push_back(std::move(card));
}

namespace {

// Applies the stored stage numbers of one list; numbers the card lacks are logged and leave the list.
void ApplyStages(PlantCard& card, std::vector<int32_t>& numbers, CardStageType type) {
    // The predicate applies as well as filters: on a card of five stages, {0, 7} sets stage 0 and
    // is left as {0}.
    std::erase_if(numbers, [&](int32_t number) {
        if (number >= 0 && static_cast<size_t>(number) < card.GetAllStages().size()) {
            card.GetStageFromNumber(number).SetCardStageType(type);
            return false;
        }
        Log::Error("Plant card " + std::to_string(card.GetPlantID()) + " has no stage " +
                   std::to_string(number) + "; the stored stage is dropped");
        return true;
    });
}

} // namespace

// Absent records still leave an unlocked list, an empty one, so later queries count as set.
void PlantCardRepository::SetUnlockedCards(std::optional<std::vector<PlantCardUnlockSave>>& records) {
    ConstructAllPlantCards();
    unlockedCards_.emplace();
    if (!records)
        return;
    // Only noted here and erased after the loop, since erasing now would shift the records still
    // to be visited.
    std::vector<size_t> duplicates;
    for (size_t i = 0; i < records->size(); ++i) {
        PlantCardUnlockSave& record = (*records)[i];
        Platform::Core::Console::Log("Saved plant card ID is: " + std::to_string(record.PlantID));
        Card card = FindCardByID(record.PlantID);
        if (!card) {
            Log::Error("Plant card cannot be found for ID: " + std::to_string(record.PlantID));
            // The record stays in the caller's list; only the card is skipped.
            continue;
        }
        // The first record of a card wins; the stages of a repeat are not applied.
        if (std::find(unlockedCards_->begin(), unlockedCards_->end(), card) != unlockedCards_->end()) {
            duplicates.push_back(i);
            continue;
        }
        card->JustUnlocked = record.PlantCardJustUnlocked;
        ApplyStages(*card, record.UnlockedStageIDs, CardStageType::Unlocked);
        // Applied second, so a stage number in both lists ends unclaimed.
        ApplyStages(*card, record.UnclaimedStageIDs, CardStageType::UnlockedButUnclaimed);
        unlockedCards_->push_back(std::move(card));
    }
    // Goes from the back so that the noted positions stay right: of 1 and 3, erasing 1 first would
    // move record 3 to 2.
    for (auto it = duplicates.rbegin(); it != duplicates.rend(); ++it)
        records->erase(records->begin() + static_cast<std::ptrdiff_t>(*it));
}

// Returns a copy of the list, but the cards in it are shared with the repository.
PlantCardRepository::Cards PlantCardRepository::GetUnlockedCards() {
    ConstructAllPlantCards();
    if (!unlockedCards_) {
        Log::Error("No unlocked cards have been set yet.");
        return {};
    }
    return *unlockedCards_;
}

PlantCardRepository::Cards PlantCardRepository::GetLockedCards(bool shouldBeObtainable) {
    ConstructAllPlantCards();
    Cards locked;
    // An empty result can also mean that no unlocked list exists yet; unlike GetUnlockedCards,
    // this logs nothing.
    if (!unlockedCards_)
        return locked;
    for (const auto& card : *plantCards_) {
        if (std::find(unlockedCards_->begin(), unlockedCards_->end(), card) != unlockedCards_->end())
            continue;
        if (!shouldBeObtainable || card->CurrentlyObtainable())
            locked.push_back(card);
    }
    return locked;
}

// Counts stages, not cards: two cards with 2 and 1 unclaimed stages give 3.
int PlantCardRepository::GetUnclaimedCardStageNumberInUnlockedCards() const {
    int count = 0;
    if (unlockedCards_)
        for (const auto& card : *unlockedCards_)
            count += static_cast<int>(card->CountStages(CardStageType::UnlockedButUnclaimed));
    return count;
}

bool PlantCardRepository::HasJustUnlockedCards() const {
    return unlockedCards_ && std::any_of(unlockedCards_->begin(), unlockedCards_->end(),
                                         [](const Card& c) { return c->JustUnlocked; });
}

// Sets the state on the card whether or not it is unlocked, and leaves the stored records alone.
// Before the cards are built it ends in the error below.
void PlantCardRepository::MarkStageUnlocked(PlantType type, int stage) {
    Card card = FindCardByPlantType(type);
    if (!card || stage < 0 || static_cast<size_t>(stage) >= card->GetAllStages().size()) {
        Log::Error("No stage " + std::to_string(stage) + " on the " + std::string(PlantTypes::Name(type)) +
                   " card to mark unlocked");
        return;
    }
    card->GetStageFromNumber(stage).SetCardStageType(CardStageType::Unlocked);
}
