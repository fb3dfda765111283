#pragma once
// LSystemPlant: the player's current plant. Watering grows it one generation of its species' rules and
// makes it content until the next 07:00 or 19:00 local time; after each growth it tells its growth
// observers and writes itself whole to "PlantSave.dat".

#include "game/LSystem/ILSystemPlant.h"
#include "game/LSystem/IPlantComponent.h"
#include "game/LSystem/LSystemFullyGrownPlant.h"
#include "game/LSystem/LSystemGeneration.h"
#include "game/LSystem/PlantConfig.h"
#include "game/LSystem/PlantRules.h"
#include "game/LSystem/PlantType.h"
#include "game/LSystem/RuleCharacter.h"
#include "platform/Core/Clock.h"
#include "platform/Core/DateTime.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class IPlantGameManager;
class IPlantGrowthObserver;
class IPlantSaveFile;

class LSystemPlant final : public Orvane::Tessary::LSystem::ILSystemPlant {
public:
    using LeafAnimations = Orvane::Tessary::Runtime::LSystem::Animation::LeafAnimations;
    // A generation whose every attempt fails leaves the plant as it was after this many attempts.
    static constexpr int MaxGenerationAttempts = 100;

    struct Services {
        std::shared_ptr<const Platform::Core::IClock> clock; // the device clock
        std::shared_ptr<IPlantSaveFile> saveFile;            // where the plant writes itself
    };

    // Both services are required (std::invalid_argument when one is missing).
    LSystemPlant(PlantType type, std::shared_ptr<const ::PlantConfig> config,
                 std::shared_ptr<const PlantRules> rules,
                 std::optional<PlantComponentList> existingComponents, IPlantGameManager* gameManager,
                 Services services = {});
    // A plant as read from its file: defaults of an empty record, no engine, no configuration and no
    // services yet (SetServices before it grows or checks its thirst).
    static std::unique_ptr<LSystemPlant> ForLoading();
    LSystemPlant(const LSystemPlant&) = delete;
    LSystemPlant& operator=(const LSystemPlant&) = delete;
    ~LSystemPlant() override;

    // Saved members.
    std::string Name = "Zedezu";
    PlantType TypeOfPlant = PlantType::Monstera;
    PlantStatus Status = PlantStatus::Thirsty;
    bool FullyGrown = false;
    int EquippedPotID = -1;
    PlantComponentList PlantComponents;
    LSystemText CurrentLSystemString;
    std::optional<LSystemText> PreviousLSystemString;
    // The smallest date-time, of no particular kind (written without an offset); compared as local time.
    Platform::Core::DateTime lastGrowthTime = Platform::Core::DateTime::MinValue();
    std::vector<float> RootVineAngles;
    int CurrentRootIndex = 0;
    bool VinesFullyGrown = false;
    int numberOfGrowthCount = 0;

    // One watering; false when nothing happened (content already, or no generation could be grown).
    bool GrowPlant();
    // One generation whatever the status, without observers and without saving.
    void ForceGrowPlant();
    // The thirst rule against the device clock.
    void CheckPlantStatus();
    void SetPlantStatusToThirsty();

    void AddNewGrowthObserver(std::shared_ptr<IPlantGrowthObserver> observer);
    void RemoveGrowthObserver(const std::shared_ptr<IPlantGrowthObserver>& observer);
    void NotifyGrowthObservers();

    LSystemFullyGrownPlant CleanupFullyGrownPlant() const;
    void SetGameManager(IPlantGameManager* gameManager);
    void SetPlantConfigAndRuleData(std::shared_ptr<const ::PlantConfig> config,
                                   std::shared_ptr<const PlantRules> rules);
    // Both services are required (std::invalid_argument when one is missing).
    void SetServices(Services services);
    void Reset();

    int NumberOfPlantComponents() const { return static_cast<int>(PlantComponents.size()); }
    const std::shared_ptr<IPlantComponent>& GetPlantComponent(int index) const {
        return PlantComponents.at(static_cast<size_t>(index));
    }
    const PlantComponentList& GetPlantComponents() const { return PlantComponents; }
    int GetCurrentNumberOfGrowthCount() const { return numberOfGrowthCount; }
    const std::shared_ptr<const ::PlantConfig>& GetConfigData() const { return plantConfig_; }
    const std::shared_ptr<const ::PlantConfig>& PlantConfig() const { return plantConfig_; }
    const std::shared_ptr<const PlantRules>& RuleConfig() const { return ruleConfig_; }
    const LSystemGeneration* GenerationEngine() const { return engine_.get(); }

    // The plant view of the species configuration.
    std::string GetSkeleton() const override;
    LeafAnimations GetAnimations(GrowthStages stage) const override;
    std::vector<std::string> GetLeafSkins(bool isRare) const override;
    int GetRandomLeafIndex(bool isRare) const override;

    static LSystemText NewPlantString();

private:
    LSystemPlant() = default;

    void EnsureEngine();
    // Steps shared by watering and forced growth: one generation, with bounded retries each starting
    // from the plant as it was. False (logged, plant untouched) when every attempt failed.
    bool GrowOneGeneration();
    Platform::Core::DateTime Now() const;
    void Save();

    IPlantGameManager* gameManager_ = nullptr;
    std::unique_ptr<LSystemGeneration> engine_;
    std::optional<std::vector<std::shared_ptr<IPlantGrowthObserver>>> observers_;
    std::shared_ptr<const ::PlantConfig> plantConfig_;
    std::shared_ptr<const PlantRules> ruleConfig_;
    Services services_;
};
