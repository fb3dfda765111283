#pragma once
// LeafDisplayer: draws one leaf of the runtime displayer's plant under the displayer's object: the leaf
// takes the displayer's plant data (a leaf read from a file keeps its skin), then its skeleton is made
// from the species' leaf template in front of the displayer's reference renderer.

class LSystemHangingLeaf;
class PlantConfig;

namespace Orvane::Tessary::Runtime::LSystem {
class LSystemPlantDisplayer;
}

namespace Orvane::Tessary::Runtime::LSystem::PartDisplayer {

class LeafDisplayer {
public:
    explicit LeafDisplayer(LSystemPlantDisplayer& displayer) : displayer_(displayer) {}

    void Display(const PlantConfig& config, LSystemHangingLeaf& leaf);

private:
    LSystemPlantDisplayer& displayer_;
};

} // namespace Orvane::Tessary::Runtime::LSystem::PartDisplayer
