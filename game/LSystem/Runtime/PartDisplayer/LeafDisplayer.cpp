#include "game/LSystem/Runtime/PartDisplayer/LeafDisplayer.h"

#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/PlantConfig.h"
#include "game/LSystem/PlantPartDrawing.h"
#include "game/LSystem/Runtime/LSystemPlantDisplayer.h"
#include "platform/Engine/Application.h"

namespace Orvane::Tessary::Runtime::LSystem::PartDisplayer {

void LeafDisplayer::Display(const PlantConfig& config, LSystemHangingLeaf& leaf) {
    leaf.SetupOnDisplay(displayer_.PlantData());
    const auto* original =
        PlantPartDrawing::FindPartTemplate(displayer_.App().Templates(), config.HangingLeafTemplate);
    if (!original)
        return;
    PlantPartDrawing::DrawLeaf(displayer_.InstantiateAsChild(*original), leaf,
                               {displayer_.SortingLayerName(), displayer_.SortingOrder()});
}

} // namespace Orvane::Tessary::Runtime::LSystem::PartDisplayer
