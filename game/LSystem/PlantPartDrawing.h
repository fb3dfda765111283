#pragma once
// PlantPartDrawing: how one plant component becomes a scene object, shared by every plant display
// (the pot's LSystemPlantDisplayManager and the runtime displayer). The caller makes the part from the
// template the drawing names, under whatever object holds its plant; the drawing places it, sorts it
// against a reference renderer and starts the growth of a part the last generation made or changed.
//   PartSorting       the reference's sorting layer and order
//   FindPartTemplate  a part template by name (none, logged, when it was never registered)
//   CopyPart          a copy of a part template under the object that holds the plant
//   BranchTemplate    the template name of a branch's kind in the species configuration
//   DrawBranch        a branch's line: its two points, behind the reference, grown when it changed
//   DrawLeaf          a leaf's skeleton: rotated, in front of the reference (a rare leaf one more step),
//                     skin and animation set, moved or grown into place when it changed

#include <string>

class LSystemHangingLeaf;
class LSystemStraightBranch;
class PlantConfig;
namespace Platform::Engine {
class GameObject;
class Template;
class TemplateRegistry;
class Transform;
} // namespace Platform::Engine
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

namespace PlantPartDrawing {

struct PartSorting {
    std::string layer;
    int order = 0;
};

const Platform::Engine::Template* FindPartTemplate(const Platform::Engine::TemplateRegistry& templates,
                                                   const std::string& name);
// Through the factory while the game runs (injected like every run-time copy); a plain copy without one.
Platform::Engine::GameObject& CopyPart(const Platform::Engine::Template& original,
                                       Platform::Engine::Transform& parent,
                                       Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory);

const std::string& BranchTemplate(const PlantConfig& config, const LSystemStraightBranch& branch);

// The part must hold a line renderer (nothing is drawn otherwise). The branch's change state is reset.
void DrawBranch(Platform::Engine::GameObject& part, LSystemStraightBranch& branch,
                const PartSorting& sorting);
// The part must hold a skeleton (nothing is drawn otherwise). The leaf's change state is reset.
void DrawLeaf(Platform::Engine::GameObject& part, LSystemHangingLeaf& leaf, const PartSorting& sorting);

} // namespace PlantPartDrawing
