#include "game/LSystem/StraightBranch.h"

#include <cmath>

namespace {
constexpr float DegreesToRadians = 0.017453292f;
}

void StraightBranch::ComputeEnd() {
    previousEnd_ = GetEndPosition();
    EndPositionX = Length * std::sin(Angle * DegreesToRadians);
    EndPositionY = Length * std::cos(Angle * DegreesToRadians);
}

void StraightBranch::Generate(const Orvane::Tessary::LSystem::ILSystemPlant&) {
    ComputeEnd();
}

std::shared_ptr<IPlantComponent> StraightBranch::CloneState() const {
    return std::make_shared<StraightBranch>(*this);
}

void StraightBranch::RestoreState(const IPlantComponent& saved) {
    *this = dynamic_cast<const StraightBranch&>(saved);
}

void LSystemStraightBranch::Generate(const Orvane::Tessary::LSystem::ILSystemPlant& plant) {
    StraightBranch::Generate(plant);
    EndPositionX += StartPositionX;
    EndPositionY += StartPositionY;
}

std::shared_ptr<IPlantComponent> LSystemStraightBranch::CloneState() const {
    return std::make_shared<LSystemStraightBranch>(*this);
}

void LSystemStraightBranch::RestoreState(const IPlantComponent& saved) {
    *this = dynamic_cast<const LSystemStraightBranch&>(saved);
}
