#include "game/LSystem/Runtime/PartDisplayer/StemDisplayer.h"

#include "game/LSystem/PlantPartDrawing.h"
#include "game/LSystem/Runtime/LSystemPlantDisplayer.h"
#include "game/LSystem/StraightBranch.h"
#include "platform/Engine/Application.h"

namespace Orvane::Tessary::Runtime::LSystem::PartDisplayer {

void StemDisplayer::Display(const PlantConfig& config, LSystemStraightBranch& branch) {
    const auto* original = PlantPartDrawing::FindPartTemplate(
        displayer_.App().Templates(), PlantPartDrawing::BranchTemplate(config, branch));
    if (!original)
        return;
    PlantPartDrawing::DrawBranch(displayer_.InstantiateAsChild(*original), branch,
                                 {displayer_.SortingLayerName(), displayer_.SortingOrder()});
}

} // namespace Orvane::Tessary::Runtime::LSystem::PartDisplayer
