#pragma once
// StemDisplayer: draws one branch of the runtime displayer's plant under the displayer's object, with
// the template of the branch's kind, behind the displayer's reference renderer.

class LSystemStraightBranch;
class PlantConfig;

namespace Orvane::Tessary::Runtime::LSystem {
class LSystemPlantDisplayer;
}

namespace Orvane::Tessary::Runtime::LSystem::PartDisplayer {

class StemDisplayer {
public:
    explicit StemDisplayer(LSystemPlantDisplayer& displayer) : displayer_(displayer) {}

    void Display(const PlantConfig& config, LSystemStraightBranch& branch);

private:
    LSystemPlantDisplayer& displayer_;
};

} // namespace Orvane::Tessary::Runtime::LSystem::PartDisplayer
