#pragma once
// The quest log's data: a series of quests (from a start time), each quest a list of objectives that
// read the player's existing state to answer whether they are complete. Nothing here is stored.
//   IObjective / Objective   complete or not, with a percentage in 0..1; given the player's state by
//                            injection (the classic game state, the dialogue data)
//   the five kinds           CharacterMet, Currency, FeatureUnlocked, PlantGrown, Room
//   Quest, Series            a quest is complete when every objective is (one without any is)
//   PlantIdOf                the plant id of a species, as the cards know it; -1 for an unknown one

#include "game/LSystem/PlantType.h"
#include "game/Plants/PlantCardTypes.h"
#include "game/Util/ComparisonOperatorComparer.h"
#include "platform/Core/Vector.h"
#include "platform/DI/Interfaces.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Tessary::PlayerState {
class IProvider;
}
namespace Orvane::Tessary::Dialogue {
class ISaveData;
}
class RoomSO;

namespace Orvane::Tessary::QuestLog {

int32_t PlantIdOf(PlantType type);

inline constexpr std::pair<ComparisonOperator, const char*> ComparisonOperatorNamesTable[] = {
    {ComparisonOperator::Equal, "Equal"},
    {ComparisonOperator::NotEqual, "NotEqual"},
    {ComparisonOperator::GreaterThan, "GreaterThan"},
    {ComparisonOperator::LessThan, "LessThan"},
    {ComparisonOperator::GreaterThanOrEqual, "GreaterThanOrEqual"},
    {ComparisonOperator::LessThanOrEqual, "LessThanOrEqual"},
};
inline const auto& ComparisonOperatorNames() {
    return ComparisonOperatorNamesTable;
}
const char* ComparisonOperatorName(ComparisonOperator op);

// A sprite by its key, shown at its own size.
struct QuestSprite {
    std::string key;
    Platform::Core::Vector2 size{};
};

class IObjective {
public:
    virtual ~IObjective() = default;
    virtual bool GetObjectiveComplete() = 0;
    virtual float GetObjectiveCompletionPercentage() = 0;
};

class Objective : public IObjective {
public:
    std::string objectiveId = "ql_o_";

    void InjectDependencies(std::shared_ptr<PlayerState::IProvider> gameManager,
                            Platform::DI::Optional<Dialogue::ISaveData> dialogueData);
    float GetObjectiveCompletionPercentage() override { return GetObjectiveComplete() ? 1.0f : 0.0f; }

protected:
    std::shared_ptr<PlayerState::IProvider> gameManager_;
    std::shared_ptr<Dialogue::ISaveData> dialogueData_;
};

enum class MeetableCharacter : int32_t { Vuzu = 0, Quilliam = 1, Fern = 2 };

class CharacterMetObjective final : public Objective {
public:
    MeetableCharacter goalCharacter = MeetableCharacter::Vuzu;
    bool GetObjectiveComplete() override;
};

class CurrencyObjective final : public Objective {
public:
    int32_t goalCurrency = 0;
    // The Vor Adivi balance is more than the goal.
    bool GetObjectiveComplete() override;
    // Balance / goal, at most 1; a goal of 0 or less gives 1 when complete, else 0.
    float GetObjectiveCompletionPercentage() override;
};

enum class Features : int32_t { GreenHouse = 0, Room = 1, Collection = 2, DogTreat = 3 };

class FeatureUnlockedObjective final : public Objective {
public:
    Features feature = Features::GreenHouse;
    bool GetObjectiveComplete() override;
};

class PlantGrownObjective final : public Objective {
public:
    PlantType plantType = PlantType::Monstera;
    PlantStageUnlockConditionType plantCondition = PlantStageUnlockConditionType::TotalNumberOfLeaves;
    ComparisonOperatorComparer comparison;
    int32_t objectiveQuantity = 0;
    bool GetObjectiveComplete() override;
};

enum class RoomActions : int32_t { FullyCleaned = 0 };

class RoomObjective final : public Objective {
public:
    std::shared_ptr<const ::RoomSO> room;
    RoomActions roomAction = RoomActions::FullyCleaned;
    // A card is unlocked whose plant is the one the room's finishing unlocks.
    bool GetObjectiveComplete() override;
    float GetObjectiveCompletionPercentage() override { return 1.0f; }
};

struct Quest {
    std::string questId = "ql_q_";
    std::string questTitle;
    std::string questDescription;
    std::optional<QuestSprite> questTypeIcon;
    std::vector<std::shared_ptr<Objective>> objectives;

    bool Complete() const;
};

struct Series {
    std::string seriesId = "ql_s_";
    int32_t startTime = 0; // seconds since 1970-01-01 UTC
    std::vector<std::shared_ptr<Quest>> quests;

    std::shared_ptr<Quest> GetQuestById(const std::string& id) const;
};

} // namespace Orvane::Tessary::QuestLog
