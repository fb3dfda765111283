#pragma once
// StraightBranch: a straight segment (root vine, vine or stem) given by length and angle.
// LSystemStraightBranch: a branch the L-system walk makes, placed at a start point.

#include "game/LSystem/IPlantComponent.h"

#include <string>

class StraightBranch : public IPlantComponent {
public:
    StraightBranch() = default;
    StraightBranch(float length, float angle) : Length(length), Angle(angle) {}

    // Saved.
    float Length = 0;
    float Angle = 0; // degrees from straight up, positive towards +x
    float EndPositionX = 0;
    float EndPositionY = 0;

    // The end point from length and angle, as if the branch started at the origin.
    void Generate(const Orvane::Tessary::LSystem::ILSystemPlant& plant) override;
    std::shared_ptr<IPlantComponent> CloneState() const override;
    void RestoreState(const IPlantComponent& saved) override;

    PlantPoint GetEndPosition() const { return {EndPositionX, EndPositionY}; }
    PlantPoint PreviousEndPosition() const { return previousEnd_; }
    PlantComponentChangeState State() const { return state_; }
    void SetState(PlantComponentChangeState s) { state_ = s; }

protected:
    void ComputeEnd();

private:
    PlantComponentChangeState state_ = PlantComponentChangeState::Unchanged;
    PlantPoint previousEnd_;
};

class LSystemStraightBranch : public StraightBranch {
public:
    LSystemStraightBranch() = default;
    LSystemStraightBranch(float length, float angle) : StraightBranch(length, angle) {}
    LSystemStraightBranch(float length, float angle, PlantPoint end) : StraightBranch(length, angle) {
        EndPositionX = end.x;
        EndPositionY = end.y;
    }

    // Saved.
    std::string SortingLayer;
    int SortingOrder = 0;
    TypeOfStraightBranch StraightBranchType = TypeOfStraightBranch::RootVine;
    float StartPositionX = 0;
    float StartPositionY = 0;

    // The end point from length and angle, measured from the start point.
    void Generate(const Orvane::Tessary::LSystem::ILSystemPlant& plant) override;
    std::shared_ptr<IPlantComponent> CloneState() const override;
    void RestoreState(const IPlantComponent& saved) override;

    PlantPoint GetStartPosition() const { return {StartPositionX, StartPositionY}; }
    void SetStartPosition(PlantPoint p) {
        StartPositionX = p.x;
        StartPositionY = p.y;
    }
};
