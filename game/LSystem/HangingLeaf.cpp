#include "game/LSystem/HangingLeaf.h"

#include "game/LSystem/ILSystemPlant.h"
#include "platform/Core/Random.h"

void HangingLeaf::SetCurrentGrowthStage(GrowthStages stage) {
    if (stage != CurrentGrowth)
        previousStage_ = CurrentGrowth;
    CurrentGrowth = stage;
}

void HangingLeaf::TakePlant(const Plant& plant) {
    hasPlant_ = true;
    skeleton_ = plant.GetSkeleton();
}

void HangingLeaf::Generate(const Plant& plant) {
    TakePlant(plant);
    SetupBabyLeaf(plant);
    UpdateReferences(plant);
}

void HangingLeaf::SetupBabyLeaf(const Plant& plant) {
    if (CurrentGrowth != GrowthStages::YoungLeaf)
        return;
    RandomiseIsRare();
    RandomiseIndex(plant);
}

void HangingLeaf::RandomiseIsRare() {
    const float u = Platform::Core::Random::Range(0.0f, 1.0f);
    RareLeaf = u > 1.0f - RareLeafChance;
}

void HangingLeaf::RandomiseIndex(const Plant& plant) {
    LeafSpriteIndex = plant.GetRandomLeafIndex(RareLeaf);
    if (RareLeaf)
        RareLeafIndex = LeafSpriteIndex;
}

void HangingLeaf::UpdateReferences(const Plant& plant) {
    const auto skins = plant.GetLeafSkins(RareLeaf);
    skinName_ = LeafSpriteIndex >= 0 && LeafSpriteIndex < static_cast<int>(skins.size())
                    ? skins[static_cast<size_t>(LeafSpriteIndex)]
                    : std::string();
    animations_ = plant.GetAnimations(CurrentGrowth);
}

void HangingLeaf::SetupOnDisplay(const Plant& plant) {
    if (hasPlant_)
        return;
    TakePlant(plant);
    UpdateReferences(plant);
    previousScaleVariance_ = ScaleVariance;
}

void HangingLeaf::SetScaleVariance(float value) {
    previousScaleVariance_ = ScaleVariance;
    ScaleVariance = value;
}

std::shared_ptr<IPlantComponent> HangingLeaf::CloneState() const {
    return std::make_shared<HangingLeaf>(*this);
}

void HangingLeaf::RestoreState(const IPlantComponent& saved) {
    *this = dynamic_cast<const HangingLeaf&>(saved);
}

std::shared_ptr<IPlantComponent> LSystemHangingLeaf::CloneState() const {
    return std::make_shared<LSystemHangingLeaf>(*this);
}

void LSystemHangingLeaf::RestoreState(const IPlantComponent& saved) {
    *this = dynamic_cast<const LSystemHangingLeaf&>(saved);
}
