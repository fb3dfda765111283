/*
 * Decides whether quests are done by asking their objectives, which compute the answer anew from
 * the game state, the dialogue data, the classic dialogue file or the stored plant conditions.
 * Dependencies must be injected first; without a game state provider, the objectives that need one
 * report not complete. Enumeration values that an objective does not know raise std::out_of_range,
 * while an unreadable dialogue file or an unsupported plant condition is logged and counts as not
 * complete.
 */
#include "game/QuestLog/Quests.h"

#include "game/Buildings/RoomCatalogue.h"
#include "game/Dialogue/ClassicDialogueReader.h"
#include "game/Dialogue/ISaveData.h"
#include "game/Dialogue/SaveDataV1.h"
#include "game/Item/ItemSO.h"
#include "game/Plants/PlantCardConditionTracker.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <stdexcept>

namespace Orvane::Tessary::QuestLog {

namespace {

// Never returns, so functions with a result can end in this call after a switch without a return
// of their own.
[[noreturn]] void OutOfRange(const char* what, int32_t value) {
    throw std::out_of_range(std::string(what) + " " + std::to_string(value) +
                            " is not one the quest log knows");
}

// Looks for "fern" anywhere in a node name, so "FernsTent_StoryBeat_1" matches. Lowering goes
// through unsigned char because std::tolower is undefined for negative values, which a plain char
// can hold.
bool MentionsFern(const std::vector<std::string>& nodes) {
    return std::any_of(nodes.begin(), nodes.end(), [](const std::string& node) {
        std::string lower = node;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower.find("fern") != std::string::npos;
    });
}

// Fern is met when a seen node names her: in the dialogue data, or in the classic dialogue file while
// it still exists (it goes once its nodes moved into the dialogue data). A classic file that cannot be
// read counts as not met.
bool FernMet(const Dialogue::ISaveData* dialogueData) {
    // Missing dialogue data is allowed. Data without a matching node does not settle the matter
    // either; the classic file is still consulted.
    if (dialogueData && MentionsFern(dialogueData->SeenNodes()))
        return true;
    const auto classic = Dialogue::SaveDataV1::ClassicPath();
    if (!Platform::Files::Exists(classic))
        return false;
    try {
        return MentionsFern(Dialogue::ClassicDialogueReader().LoadSeenNodes(classic));
    } catch (const std::exception& e) {
        Platform::Core::Console::Error(std::string("Quest log: the classic dialogue file cannot be read (") +
                                       e.what() + "); Fern counts as not met");
        return false;
    }
}

// Returns the first record for the plant, or null if the list or the record is absent. The pointer
// leads into the game state itself, so use it at once and do not keep it past a change to the
// list.
const PlantCardUnlockSave* CardRecord(const GameStateNew& state, int32_t plantId) {
    if (!state.PlantUnlockdAndClaimIDs)
        return nullptr;
    for (const auto& record : *state.PlantUnlockdAndClaimIDs)
        if (record.PlantID == plantId)
            return &record;
    return nullptr;
}

bool Holds(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

const char* ComparisonOperatorName(ComparisonOperator op) {
    for (const auto& [value, name] : ComparisonOperatorNames())
        if (value == op)
            return name;
    return "?";
}

// These ids are the ones card records carry, and they need not follow the order of the types:
// Dragontail is 1 and Calathea 2. An unknown type is logged and gives -1.
int32_t PlantIdOf(PlantType type) {
    switch (type) {
    case PlantType::Monstera:
        return 0;
    case PlantType::Calathea:
        return 2;
    case PlantType::Dragontail:
        return 1;
    case PlantType::PinkPrincess:
        return 3;
    case PlantType::Pilea:
        return 4;
    case PlantType::MonsteraAdansoii:
        return 5;
    case PlantType::HoyaKerrii:
        return 6;
    }
    Platform::Core::Console::Error("UNKNOWN PLANT TYPE");
    return -1;
}

void Objective::InjectDependencies(std::shared_ptr<PlayerState::IProvider> gameManager,
                                   Platform::DI::Optional<Dialogue::ISaveData> dialogueData) {
    gameManager_ = std::move(gameManager);
    dialogueData_ = dialogueData.Ptr();
}

bool CharacterMetObjective::GetObjectiveComplete() {
    switch (goalCharacter) {
    case MeetableCharacter::Vuzu:
        return true;
    case MeetableCharacter::Quilliam:
        return gameManager_ &&
               gameManager_->GameState().RoomTutorialState == GameStateNew::RoomTutorialStates::Finished;
    case MeetableCharacter::Fern:
        return FernMet(dialogueData_.get());
    }
    OutOfRange("character", static_cast<int32_t>(goalCharacter));
}

// The balance must exceed the goal: with a goal of 50, 50 treats are not enough and 51 are.
bool CurrencyObjective::GetObjectiveComplete() {
    return gameManager_ && gameManager_->GameState().DogTreatAmount > goalCurrency;
}

float CurrencyObjective::GetObjectiveCompletionPercentage() {
    // Keeps zero and negative goals out of the division below, where they would give no usable
    // fraction.
    if (goalCurrency <= 0)
        return GetObjectiveComplete() ? 1.0f : 0.0f;
    const int32_t amount = gameManager_ ? gameManager_->GameState().DogTreatAmount : 0;
    return std::clamp(static_cast<float>(amount) / static_cast<float>(goalCurrency), 0.0f, 1.0f);
}

bool FeatureUnlockedObjective::GetObjectiveComplete() {
    // This check comes before the switch, so an unknown feature raises an exception only when a
    // provider is present.
    if (!gameManager_)
        return false;
    const GameStateNew& state = gameManager_->GameState();
    switch (feature) {
    case Features::GreenHouse:
        return state.GreenhouseUnlocked;
    case Features::Room:
        return state.RoomUnlocked;
    case Features::Collection:
        return state.CollectionUnlocked;
    case Features::DogTreat:
        return state.DogTreatUnlocked;
    }
    OutOfRange("feature", static_cast<int32_t>(feature));
}

bool PlantGrownObjective::GetObjectiveComplete() {
    using Kind = PlantStageUnlockConditionType;
    const ComparisonOperator op = comparison.Operator;
    // Leaf counts are not compared as numbers here: the goal is translated to a card stage, 5 to
    // stage 1 and 1 to stage 0. Equal and GreaterThanOrEqual therefore give the same answer, and
    // other quantities fall through to the logged message.
    if (plantCondition == Kind::TotalNumberOfLeaves &&
        (op == ComparisonOperator::Equal || op == ComparisonOperator::GreaterThanOrEqual) &&
        (objectiveQuantity == 1 || objectiveQuantity == 5)) {
        if (!gameManager_)
            return false;
        const PlantCardUnlockSave* record = CardRecord(gameManager_->GameState(), PlantIdOf(plantType));
        if (!record)
            return false;
        const int32_t stage = objectiveQuantity == 5 ? 1 : 0;
        return Holds(record->UnlockedStageIDs, stage) || Holds(record->UnclaimedStageIDs, stage);
    }
    if (plantCondition == Kind::TotalNumberOfRareLeaves ||
        plantCondition == Kind::TotalNumberOfFullyGrownPlants) {
        // A fresh tracker is loaded on each call, so values stored since the last check are picked
        // up.
        PlantCardConditionTracker tracker;
        tracker.Load();
        const std::string text = tracker.GetConditionMet(plantType, plantCondition);
        int32_t n = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The stored value is text and must be a whole 32-bit number from end to end. Empty text,
        // "3a" or a number too large counts as not met.
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return false;
        return comparison.Compare(ComparableValue(n), ComparableValue(objectiveQuantity)) == 0;
    }
    Platform::Core::Console::Error(fmt::format("We don't have a test for this condition: {0} {1}, {2}",
                                               PlantStageUnlockConditionTypes::Name(plantCondition),
                                               ComparisonOperatorName(op), objectiveQuantity));
    return false;
}

bool RoomObjective::GetObjectiveComplete() {
    // Checked before the dependencies, so an unknown action raises an exception even when nothing
    // was injected.
    if (roomAction != RoomActions::FullyCleaned)
        OutOfRange("room action", static_cast<int32_t>(roomAction));
    if (!gameManager_ || !room || !room->SceneConfigurationData)
        return false;
    return CardRecord(gameManager_->GameState(), room->SceneConfigurationData->UnlockPlantCardID) != nullptr;
}

// Stops at the first objective that is not done, so later ones are not asked. A null objective
// keeps the quest incomplete, and a quest without objectives counts as complete.
bool Quest::Complete() const {
    return std::all_of(objectives.begin(), objectives.end(),
                       [](const std::shared_ptr<Objective>& o) { return o && o->GetObjectiveComplete(); });
}

// Null entries are skipped, and the first match wins if an id occurs twice.
std::shared_ptr<Quest> Series::GetQuestById(const std::string& id) const {
    for (const auto& quest : quests)
        if (quest && quest->questId == id)
            return quest;
    return nullptr;
}

} // namespace Orvane::Tessary::QuestLog
