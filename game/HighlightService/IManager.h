#pragma once
// The highlight service: one keyed highlight shown at a time (a pointer over a button during a tutorial
// dialogue, say), optionally for a limited time.
//   IHighlightTarget  what a key shows and hides
//   IManager          targets by key; the exclusive highlight
// Showing or deregistering a key that is not registered throws std::out_of_range naming the key and
// changes nothing.

#include <string>

namespace Orvane::Tessary::HighlightService {

class IHighlightTarget {
public:
    virtual ~IHighlightTarget() = default;
    virtual void ShowChildren() = 0;
    virtual void HideChildren() = 0;
};

class IManager {
public:
    virtual ~IManager() = default;
    // The last registration of a key wins. The target must stay alive while registered, unless it is a
    // component (a destroyed one is forgotten).
    virtual void Register(IHighlightTarget& target, const std::string& key) = 0;
    virtual void Deregister(const std::string& key) = 0;
    // A target's own leave: removes the key only while it is registered to `target` (a later target on
    // the same key keeps its registration); never throws.
    virtual void DeregisterTarget(const IHighlightTarget& target, const std::string& key) = 0;
    virtual void ShowExclusiveHighlight(const std::string& key) = 0;
    virtual void ShowExclusiveHighlightForDuration(const std::string& key, float seconds) = 0;
    virtual void HideCurrentHighlight() = 0;
};

} // namespace Orvane::Tessary::HighlightService
