/*
 * Turns an object's place in the scene into a sortable key and compares such keys. DrawKeyOf
 * climbs the transform parents and adds a level for the enabled sorting groups it meets,
 * SortLevelOf fills a level through the caller's layer lookup, and the two DrawsBefore overloads
 * order the results. SortingLayerTable can supply that lookup.
 */
#include "platform/Render/Renderer.h"

#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"

#include <algorithm>
#include <atomic>

namespace Platform::Render {
namespace {

// Atomic, so components constructed on different threads still get distinct numbers.
std::atomic<uint64_t> nextCreation{1};

} // namespace

Sortable::Sortable() : creation_(nextCreation++) {}

bool DrawsBefore(const SortLevel& a, const SortLevel& b) {
    if (a.layerIndex != b.layerIndex)
        return a.layerIndex < b.layerIndex;
    if (a.order != b.order)
        return a.order < b.order;
    if (a.z != b.z)
        return a.z > b.z;
    return a.creation < b.creation;
}

bool DrawsBefore(const std::vector<SortLevel>& a, const std::vector<SortLevel>& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (DrawsBefore(a[i], b[i]))
            return true;
        // The reverse test tells "later" from "equal": only levels equal both ways let the next
        // one decide.
        if (DrawsBefore(b[i], a[i]))
            return false;
    }
    // Same levels so far: the group itself (the shorter key) has no own pixels; keep it first.
    return a.size() < b.size();
}

SortLevel SortLevelOf(const Sortable& s, const LayerIndexFn& layerIndex) {
    return {layerIndex ? layerIndex(s.SortingLayerName()) : 0, s.SortingOrder(),
            s.GetTransform().Position().z, s.CreationIndex()};
}

std::vector<SortLevel> DrawKeyOf(const Sortable& renderer, const LayerIndexFn& layerIndex) {
    std::vector<SortLevel> key;
    key.push_back(SortLevelOf(renderer, layerIndex));
    // Starts at the renderer's own transform, so a group on the same object counts too. The self
    // check below keeps a group passed in as the renderer from being added twice.
    for (const Engine::Transform* t = &renderer.GetTransform(); t; t = t->Parent()) {
        auto* group = t->GetGameObject().GetComponent<SortingGroup>();
        if (group && group != &renderer && group->IsEnabled())
            key.push_back(SortLevelOf(*group, layerIndex));
    }
    // The climb collected levels from the inside out, but the comparison needs the outermost group
    // first.
    std::reverse(key.begin(), key.end());
    return key;
}

SortingLayerTable::SortingLayerTable(std::vector<std::string> names) : names_(std::move(names)) {
    auto it = std::find(names_.begin(), names_.end(), "Default");
    defaultIndex_ = it == names_.end() ? 0 : static_cast<int>(it - names_.begin());
}

int SortingLayerTable::IndexOf(const std::string& name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it != names_.end())
        return static_cast<int>(it - names_.begin());
    // insert reports true only for a name not seen before, which limits the warning to once per
    // name and table.
    if (warned_.insert(name).second)
        Core::Console::Warning("Unknown sorting layer \"" + name + "\"; drawn as \"Default\".");
    return defaultIndex_;
}

} // namespace Platform::Render
