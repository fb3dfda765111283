/*
 * Keeps one plant alive between waterings: each watering grows it by one generation, and the
 * device clock decides when it wants water again. A watering passes the status check, then a
 * generation step that replaces the plant's text and components only after an attempt succeeds,
 * then the observers, then the save file. The generation engine is made on first need. A plant
 * made for loading must be given its services and species data before it is watered.
 */
#include "game/LSystem/LSystemPlant.h"

#include "game/LSystem/IPlantGameManager.h"
#include "game/LSystem/IPlantGrowthObserver.h"
#include "game/LSystem/IPlantSaveFile.h"
#include "game/Util/Log.h"
#include "platform/Core/Guid.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

using Platform::Core::DateTime;

namespace {

// Runs before the services are stored, so the public constructor fails before its body and
// SetServices throws with the old services still in place.
LSystemPlant::Services Required(LSystemPlant::Services services) {
    if (!services.clock || !services.saveFile)
        throw std::invalid_argument("The plant needs the device clock and its save file");
    return services;
}

} // namespace

LSystemPlant::LSystemPlant(PlantType type, std::shared_ptr<const ::PlantConfig> config,
                           std::shared_ptr<const PlantRules> rules,
                           std::optional<PlantComponentList> existingComponents,
                           IPlantGameManager* gameManager, Services services)
    : TypeOfPlant(type), gameManager_(gameManager), plantConfig_(std::move(config)),
      ruleConfig_(std::move(rules)), services_(Required(std::move(services))) {
    if (existingComponents)
        PlantComponents = std::move(*existingComponents);
    CurrentLSystemString = NewPlantString();
    // A plant made without its species data gets its engine on the first growth, once the owner has
    // given it the data.
    if (plantConfig_ && ruleConfig_)
        EnsureEngine();
}

std::unique_ptr<LSystemPlant> LSystemPlant::ForLoading() {
    std::unique_ptr<LSystemPlant> plant(new LSystemPlant());
    // An empty record: what a file that lacks a member leaves.
    plant->Name.clear();
    plant->EquippedPotID = 0;
    plant->lastGrowthTime = DateTime::MinValue();
    return plant;
}

LSystemPlant::~LSystemPlant() = default;

LSystemText LSystemPlant::NewPlantString() {
    return {RuleCharacter::Make('A', SubscriptText("0"))};
}

// Does nothing once an engine exists, so species data must be set before the first growth. The
// root angles, root index and vine flag held by the plant are passed in, so a loaded plant starts
// its engine from its saved values.
void LSystemPlant::EnsureEngine() {
    if (engine_)
        return;
    if (!plantConfig_ || !ruleConfig_) {
        throw std::logic_error("The plant needs its configuration and rules before it can grow");
    }
    engine_ = std::make_unique<LSystemGeneration>(*this, plantConfig_, ruleConfig_, RootVineAngles,
                                                  CurrentRootIndex, VinesFullyGrown);
}

DateTime LSystemPlant::Now() const {
    if (!services_.clock)
        throw std::logic_error("The plant was given no clock");
    return services_.clock->Now();
}

void LSystemPlant::Save() {
    if (!services_.saveFile)
        throw std::logic_error("The plant was given no save file");
    services_.saveFile->SaveLSystemPlant(*this);
}

namespace {

// What the components of the plant looked like before a watering, to put them back after an attempt.
class ComponentStates {
public:
    // Only the first sighting is cloned, because one component can be both in the component list
    // and behind a character of the text. Null pointers are skipped.
    void Add(const std::shared_ptr<IPlantComponent>& c) {
        if (c && seen_.insert(c.get()).second)
            saved_.emplace_back(c, c->CloneState());
    }
    void Restore() const {
        for (const auto& [component, state] : saved_)
            component->RestoreState(*state);
    }

private:
    std::unordered_set<const IPlantComponent*> seen_;
    std::vector<std::pair<std::shared_ptr<IPlantComponent>, std::shared_ptr<IPlantComponent>>> saved_;
};

} // namespace

bool LSystemPlant::GrowOneGeneration() {
    // Everything an attempt may change, so that each attempt (and a watering that gives up) starts from
    // the plant exactly as it was: the walk updates kept components in place and the rewriting changes
    // subscripts of kept characters in place.
    ComponentStates components;
    for (const auto& c : PlantComponents)
        components.Add(c);
    for (const auto& ch : CurrentLSystemString)
        components.Add(ch->AssociatedComponent());
    const LSystemGeneration::Snapshot engineState = engine_->TakeSnapshot();

    // Attempts run from 1 to 100. A false result is undone and tried again, while an exception is
    // undone and passed on without a retry. The undo also follows attempt 100.
    for (int attempt = 1; attempt <= MaxGenerationAttempts; ++attempt) {
        // The rewriting works on a deep copy, so CurrentLSystemString keeps its own characters and
        // is a fresh source for the next attempt.
        LSystemText previous = LSystemTexts::DeepCopy(CurrentLSystemString);
        LSystemText next;
        PlantComponentList made;
        bool grown = false;
        try {
            grown = engine_->GeneratePlantParts(previous, next, made);
        } catch (...) {
            components.Restore();
            engine_->RestoreSnapshot(engineState);
            throw;
        }
        if (grown) {
            PreviousLSystemString = std::move(previous);
            CurrentLSystemString = std::move(next);
            PlantComponents = std::move(made);
            // The angles are taken from the engine only while the plant has none, so the first set
            // stays. The root index is copied after each successful generation.
            if (RootVineAngles.empty())
                RootVineAngles = engine_->RootVineAngles();
            CurrentRootIndex = engine_->CurrentRootVineIndex();
            ++numberOfGrowthCount;
            Status = PlantStatus::Content;
            FullyGrown = engine_->FullyGrown();
            lastGrowthTime = Now();
            return true;
        }
        components.Restore();
        engine_->RestoreSnapshot(engineState);
    }
    Log::Error("The plant could not grow: all " + std::to_string(MaxGenerationAttempts) +
               " attempts at the next generation failed; the plant is left as it was");
    return false;
}

bool LSystemPlant::GrowPlant() {
    EnsureEngine();
    if (Status == PlantStatus::Content)
        return false;
    // A fully grown plant still takes water: it turns content, gets a new time and is saved, but
    // no generation runs and no observer is told.
    if (FullyGrown) {
        Status = PlantStatus::Content;
        lastGrowthTime = Now();
        Save();
        return true;
    }
    if (!GrowOneGeneration())
        return false;
    NotifyGrowthObservers();
    Save();
    return true;
}

void LSystemPlant::ForceGrowPlant() {
    EnsureEngine();
    GrowOneGeneration();
}

// The plant is thirsty from the first 07:00 or 19:00 after its last growth. Grown at 06:30, it is
// thirsty from 07:00 that day; at exactly 07:00, from 19:00; at 22:00, from 07:00 the next day,
// which is midnight plus 31 hours.
void LSystemPlant::CheckPlantStatus() {
    using Platform::Core::TimeSpan;
    // Only a UTC time is converted; one of no particular kind is taken as local already. With
    // MinValue the limit is 07:00 on the first day, so a present-day clock finds the plant
    // thirsty.
    const DateTime last = lastGrowthTime.Kind() == Platform::Core::DateTimeKind::Utc
                              ? lastGrowthTime.ToLocalTime()
                              : lastGrowthTime;
    const DateTime now = Now();
    const DateTime day = last.Date();
    const DateTime morning = day + TimeSpan::FromHours(7);
    const DateTime evening = day + TimeSpan::FromHours(19);
    const DateTime nextMorning = day + TimeSpan::FromHours(24 + 7);

    bool thirsty;
    if (last < morning)
        thirsty = now >= morning;
    else if (last < evening)
        thirsty = now >= evening;
    else
        thirsty = now >= nextMorning;
    if (thirsty)
        SetPlantStatusToThirsty();
}

// The peg is filled only on the change from content to thirsty, so repeated checks do not fill it
// again. The save runs on each call, even when the plant was thirsty already.
void LSystemPlant::SetPlantStatusToThirsty() {
    if (Status == PlantStatus::Content) {
        if (gameManager_)
            gameManager_->SetGameStateValue("SnapFilled", true);
        else
            Log::Error("The plant has no game manager to fill the snapshot peg");
    }
    Status = PlantStatus::Thirsty;
    Save();
}

// Null is turned away here, so the notifying loop needs no check. Duplicates are accepted: an
// observer added twice is told twice, and one removal takes out one entry.
void LSystemPlant::AddNewGrowthObserver(std::shared_ptr<IPlantGrowthObserver> observer) {
    if (!observer) {
        Log::Error("The added plant growth observer is null");
        return;
    }
    if (!observers_)
        observers_.emplace();
    observers_->push_back(std::move(observer));
}

void LSystemPlant::RemoveGrowthObserver(const std::shared_ptr<IPlantGrowthObserver>& observer) {
    if (observers_) {
        auto it = std::find(observers_->begin(), observers_->end(), observer);
        if (it != observers_->end()) {
            observers_->erase(it);
            return;
        }
    }
    Log::Error("The plant growth observer to be removed doesn't exist");
}

void LSystemPlant::NotifyGrowthObservers() {
    if (!observers_)
        return;
    // A copy, so that an observer that breaks the rule and changes the list cannot upset the loop.
    const auto observers = *observers_;
    // The copied pointers also keep an observer alive if it is removed during the loop; it is
    // still told in this round.
    for (const auto& o : observers)
        o->OnNotifyGrowth(*this);
}

// Check FullyGrown first, since otherwise the result is a default record and a log line. Each
// successful call makes a new Id, even for the same plant.
LSystemFullyGrownPlant LSystemPlant::CleanupFullyGrownPlant() const {
    LSystemFullyGrownPlant record;
    if (!FullyGrown) {
        Log::Error("Cannot create a cleaned up fully grown plant if the plant status isn't fully grown.");
        return record;
    }
    record.Id = Platform::Core::Guid::NewGuid().ToString();
    record.PlantComponents = PlantComponents;
    record.Name = Name;
    record.TypeOfPlant = TypeOfPlant;
    record.EquippedPotID = EquippedPotID;
    return record;
}

// The first manager that is not null stays; later calls change nothing.
void LSystemPlant::SetGameManager(IPlantGameManager* gameManager) {
    if (!gameManager_)
        gameManager_ = gameManager;
}

void LSystemPlant::SetPlantConfigAndRuleData(std::shared_ptr<const ::PlantConfig> config,
                                             std::shared_ptr<const PlantRules> rules) {
    plantConfig_ = std::move(config);
    ruleConfig_ = std::move(rules);
}

void LSystemPlant::SetServices(Services services) {
    services_ = Required(std::move(services));
}

void LSystemPlant::Reset() {
    FullyGrown = false;
    PlantComponents.clear();
    CurrentLSystemString = NewPlantString();
}

// Without species data, this getter and the three below return empty values or 0 instead of
// failing.
std::string LSystemPlant::GetSkeleton() const {
    return plantConfig_ ? plantConfig_->Skeleton() : std::string();
}

LSystemPlant::LeafAnimations LSystemPlant::GetAnimations(GrowthStages stage) const {
    return plantConfig_ ? plantConfig_->AnimationsFor(stage) : LeafAnimations{};
}

std::vector<std::string> LSystemPlant::GetLeafSkins(bool isRare) const {
    return plantConfig_ ? plantConfig_->SkinsFor(isRare) : std::vector<std::string>{};
}

int LSystemPlant::GetRandomLeafIndex(bool isRare) const {
    return plantConfig_ ? plantConfig_->RandomLeafIndex(isRare) : 0;
}
