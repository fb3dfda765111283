#include "game/LSystem/PlantPartDrawing.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LeafAnimator.h"
#include "game/LSystem/PlantConfig.h"
#include "game/LSystem/StemAnimator.h"
#include "game/LSystem/StraightBranch.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/Transform.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/LineRenderer.h"

#include <stdexcept>

namespace PlantPartDrawing {

const Platform::Engine::Template* FindPartTemplate(const Platform::Engine::TemplateRegistry& templates,
                                                   const std::string& name) {
    if (!templates.Has(name)) {
        Log::Error("No plant part template named '" + name + "'");
        return nullptr;
    }
    return &templates.Get(name);
}

Platform::Engine::GameObject& CopyPart(const Platform::Engine::Template& original,
                                       Platform::Engine::Transform& parent,
                                       Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory) {
    if (factory)
        return factory->Instantiate(original, parent);
    auto& part = parent.GetGameObject().CreateChild(original.Name());
    original.Build(part);
    return part;
}

const std::string& BranchTemplate(const PlantConfig& config, const LSystemStraightBranch& branch) {
    switch (branch.StraightBranchType) {
    case TypeOfStraightBranch::RootVine:
        return config.RootVineTemplate;
    case TypeOfStraightBranch::Vine:
        return config.VineTemplate;
    case TypeOfStraightBranch::Stem:
        break;
    }
    return config.StemTemplate;
}

void DrawBranch(Platform::Engine::GameObject& part, LSystemStraightBranch& branch,
                const PartSorting& sorting) {
    auto* line = part.GetComponent<Platform::Render::LineRenderer>();
    if (!line)
        return;
    line->SetPositionCount(2);
    const float o0 = line->GetPosition(0).y;
    const float o1 = line->GetPosition(1).y;
    line->SetPosition(0, {branch.StartPositionX, branch.StartPositionY + o0, 0});
    line->SetPosition(1, {branch.EndPositionX, branch.EndPositionY + o1, 0});
    line->SetSortingLayerName(sorting.layer);
    line->SetSortingOrder(branch.SortingOrder + sorting.order - 1);
    if (auto* parent = part.Parent())
        part.SetLayer(parent->Layer());

    const auto state = branch.State();
    if (state == PlantComponentChangeState::Unchanged)
        return;
    auto& animator = part.AddComponent<StemAnimator>();
    animator.Setup(*line);
    if (state == PlantComponentChangeState::Changed) {
        const auto previous = branch.PreviousEndPosition();
        animator.SetStartPoint({previous.x, o1 + previous.y, 0});
        animator.Animate(false);
    } else {
        animator.Animate(branch.StraightBranchType == TypeOfStraightBranch::Stem);
    }
    branch.SetState(PlantComponentChangeState::Unchanged);
}

void DrawLeaf(Platform::Engine::GameObject& part, LSystemHangingLeaf& leaf, const PartSorting& sorting) {
    auto* skeleton = part.GetComponent<Platform::Media::SkeletonAnimation>();
    if (!skeleton)
        return;
    part.GetTransform().SetLocalEulerAngles({0, 0, leaf.Angle});
    if (auto* parent = part.Parent())
        part.SetLayer(parent->Layer());
    skeleton->SetSortingLayerName(sorting.layer);
    skeleton->SetSortingOrder(sorting.order + 1 + (leaf.RareLeafIndex >= 0 ? 1 : 0));

    auto& animator = part.AddComponent<LeafAnimator>();
    animator.Setup(leaf, *skeleton);
    const auto state = leaf.State();
    leaf.SetState(PlantComponentChangeState::Unchanged);
    // A leaf whose skeleton or animations are missing still takes its place; the rest of the plant is
    // drawn.
    try {
        animator.SetSkin();
        animator.UpdateAnimation();
    } catch (const std::exception& e) {
        Log::Error(std::string("Leaf not animated: ") + e.what());
    }
    if (state == PlantComponentChangeState::Unchanged) {
        animator.SetDefault();
        return;
    }
    try {
        animator.Animate(state == PlantComponentChangeState::New);
    } catch (const std::exception& e) {
        Log::Error(std::string("Leaf growth not animated: ") + e.what());
    }
}

} // namespace PlantPartDrawing
