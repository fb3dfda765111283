#pragma once
// PlantCardRepository: every plant card, built once from the content, and the unlocked ones in unlock
// order (stored-record order, then each new unlock appended). The unlocked list is absent until
// SetUnlockedCards has run.

#include "game/Hub/IPlantCardRepository.h"
#include "game/Plants/PlantCard.h"

#include <memory>
#include <optional>
#include <vector>

class PlantCardRepository final : public IPlantCardRepository {
public:
    using Card = std::shared_ptr<PlantCard>;
    using Cards = std::vector<Card>;

    explicit PlantCardRepository(std::shared_ptr<const PlantCardCollectionSO> cardCollection);

    const Cards& ConstructAllPlantCards();
    const Cards& GetAllCards() { return ConstructAllPlantCards(); }
    Card GetCard(int id) { return FindCardByID(id); }
    Card GetCard(const PlantCardSO* data);
    Card FindCardByID(int id);
    // The first card of that species; null while the cards are not built.
    Card FindCardByPlantType(PlantType type) const;
    bool HasPlantCardBeenUnlocked(int id);
    // Marks the card just unlocked and appends it to the unlocked list; nothing for an unknown or an
    // unlocked card.
    void UnlockCard(int id);
    // Empty, logged, before SetUnlockedCards has run.
    Cards GetUnlockedCards();
    // The cards not unlocked, in collection order; with shouldBeObtainable only the obtainable ones.
    Cards GetLockedCards(bool shouldBeObtainable);
    int GetUnclaimedCardStageNumberInUnlockedCards() const;
    bool HasJustUnlockedCards() const;

    // IPlantCardRepository
    void SetUnlockedCards(std::optional<std::vector<PlantCardUnlockSave>>& records) override;
    std::shared_ptr<IPlantCard> GetCardByPlantType(PlantType type) override {
        return FindCardByPlantType(type);
    }
    void MarkStageUnlocked(PlantType type, int stage) override;

private:
    std::shared_ptr<const PlantCardCollectionSO> cardCollection_;
    std::optional<Cards> plantCards_;
    std::optional<Cards> unlockedCards_;
};
