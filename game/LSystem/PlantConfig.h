#pragma once
// PlantConfig: the shape and leaf settings of one species, read from the species' data file.

#include "game/LSystem/IPlantComponent.h"
#include "game/LSystem/LeafAnimations.h"
#include "game/ValueObjects/ValueObject.h"

#include <memory>
#include <string>
#include <vector>

class PlantConfig {
public:
    using LeafAnimations = Orvane::Tessary::Runtime::LSystem::Animation::LeafAnimations;

    int MinimumVineAngle = 0;
    int MaximumVineAngle = 0;
    int TotalNumberOfVines = 1;
    int VineAngleVariance = 0;
    int MinimumStemAngle = 0;
    int MaximuStemAngle = 0;
    float VineGrowthLength = 0;
    float VineGrowthVariance = 0;
    float StemGrowthLength = 0;
    float StemGrowthVariance = 0;
    int LeafMinRotationAngle = 0;
    int LeafMaxRotationAngle = 0;
    float LeafScaleVariant = 0;
    float RareLeafChancePercentage = 0; // probability 0 to 1

    std::string skeletonData;
    std::vector<std::string> defaultSkins;
    std::vector<std::string> rareSkins;
    LeafAnimations babyAnimations;
    LeafAnimations adultAnimations;
    std::string RootVineTemplate;
    std::string VineTemplate;
    std::string StemTemplate;
    std::string HangingLeafTemplate;
    std::vector<std::string> youngLeafReferences;
    std::vector<std::string> grownLeafReferences;
    std::vector<std::string> rareYoungLeafReferences;
    std::vector<std::string> rareGrownLeafReferences;

    // Run-time overrides set from community rewards; none when not set.
    std::shared_ptr<Orvane::Tessary::ValueObjects::FloatObject> dynamicRareLeafChance;
    std::shared_ptr<Orvane::Tessary::ValueObjects::IntObject> dynamicMaxRareLeafIndex;

    float RareLeafChance() const;
    int MaxRareLeafVariants() const;
    const std::vector<std::string>& DefaultLeafSkins() const { return defaultSkins; }
    const std::vector<std::string>& RareLeafSkins() const { return rareSkins; }
    const std::string& Skeleton() const { return skeletonData; }
    const LeafAnimations& BabyAnimations() const { return babyAnimations; }
    const LeafAnimations& AdultAnimations() const { return adultAnimations; }
    bool HasValidAddressables() const { return true; }

    // The plant view's answers, shared by every plant that reads this configuration.
    const LeafAnimations& AnimationsFor(GrowthStages stage) const;
    const std::vector<std::string>& SkinsFor(bool isRare) const { return isRare ? rareSkins : defaultSkins; }
    int RandomLeafIndex(bool isRare) const;
};
