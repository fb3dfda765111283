#pragma once
// Renderer: the base of what draws in the world (sprites, lines, particles), and draw order.
//
//   Renderer           sorting layer name and order in layer, material parameters, creation index
//   SortingGroup       draws its whole subtree at its own sorting key
//   SortLevel          one level of a draw key: layer index, order, z (farther first), creation
//   DrawKeyOf          a renderer's key: its sorting groups from the outermost, then itself
//   DrawsBefore        compares two keys level by level
//   SortingLayerTable  names to indices; an unknown name counts as "Default", with one warning
//
// The ordered list of sorting layers is project settings; whoever draws passes the index lookup in.

#include "platform/Engine/Component.h"
#include "platform/Render/Material.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Platform::Render {

// Layer name -> index in the project's sorting layers.
using LayerIndexFn = std::function<int(const std::string&)>;

// What Renderer and SortingGroup share: a place in the draw order.
class Sortable : public Engine::Component {
public:
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Ties are broken by creation: what was made first draws first.
    uint64_t CreationIndex() const { return creation_; }

protected:
    Sortable();

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    uint64_t creation_;
};

class Renderer : public Sortable {
public:
    MaterialParameters& Material() { return material_; }
    const MaterialParameters& Material() const { return material_; }

private:
    MaterialParameters material_;
};

class SortingGroup : public Sortable {};

struct SortLevel {
    int layerIndex = 0;
    int order = 0;
    float z = 0;
    uint64_t creation = 0;
};

// True when a draws before b at this level: lower layer, lower order, larger z (farther), older.
bool DrawsBefore(const SortLevel& a, const SortLevel& b);
// Lexicographic over levels.
bool DrawsBefore(const std::vector<SortLevel>& a, const std::vector<SortLevel>& b);

SortLevel SortLevelOf(const Sortable& s, const LayerIndexFn& layerIndex);
// The enabled sorting groups on the renderer's object and its parents (outermost first), then the
// renderer itself.
std::vector<SortLevel> DrawKeyOf(const Sortable& renderer, const LayerIndexFn& layerIndex);

class SortingLayerTable {
public:
    explicit SortingLayerTable(std::vector<std::string> names);
    // The index of a layer; an unknown name gives the index of "Default" (0 when the list has none)
    // and a console warning the first time that name is seen.
    int IndexOf(const std::string& name) const;
    LayerIndexFn Lookup() const {
        return [this](const std::string& n) { return IndexOf(n); };
    }
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;
    int defaultIndex_ = 0;
    mutable std::set<std::string> warned_;
};

} // namespace Platform::Render
