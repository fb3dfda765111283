/*
 * Keeps a map from key to target and tracks at most one of them as shown. A show looks its key up
 * first, hides the former target, then stores and shows the new one. A duration adds a deadline
 * that Update compares with scaled time; frame calls are switched on with it and off when it is
 * cancelled. Targets that leave go through Forget.
 */
#include "game/HighlightService/Manager.h"

#include "platform/Engine/Application.h"

#include <stdexcept>

namespace Orvane::Tessary::HighlightService {

using Platform::Engine::FrameCall;

void Manager::InstallBindings(Platform::DI::Container& container) {
    container.Bind<IManager>().FromInstance(Platform::Engine::NonOwning<IManager>(*this));
}

IHighlightTarget& Manager::Lookup(const std::string& key) const {
    auto it = targets_.find(key);
    // An entry whose component has been destroyed counts as unregistered.
    if (it == targets_.end() || !it->second)
        throw std::out_of_range("No highlight target is registered under the key \"" + key + "\"");
    return *it->second.Get();
}

void Manager::Register(IHighlightTarget& target, const std::string& key) {
    targets_[key] = Target(&target);
}

void Manager::Deregister(const std::string& key) {
    auto it = targets_.find(key);
    if (it == targets_.end())
        throw std::out_of_range("No highlight target is registered under the key \"" + key + "\"");
    Forget(it);
}

void Manager::DeregisterTarget(const IHighlightTarget& target, const std::string& key) {
    auto it = targets_.find(key);
    if (it != targets_.end() && it->second.Get() == &target)
        Forget(it);
}

void Manager::Forget(Targets::iterator it) {
    // The first test keeps a dead entry, which reads as null, from matching an empty active_.
    if (it->second && it->second == active_.Get()) {
        // Forgotten as shown; its children stay as they are.
        CancelTimer();
        active_.Reset();
    }
    targets_.erase(it);
}

void Manager::ShowExclusiveHighlight(const std::string& key) {
    IHighlightTarget& target = Lookup(key);
    if (active_ == &target)
        return;
    HideCurrentHighlight();
    active_ = Target(&target);
    target.ShowChildren();
}

void Manager::ShowExclusiveHighlightForDuration(const std::string& key, float seconds) {
    IHighlightTarget* before = active_.Get();
    ShowExclusiveHighlight(key);
    // Unchanged means the key was already shown, so its deadline, or the lack of one, stays.
    if (active_ == before)
        return;
    hideAt_ = App().Time().time + seconds;
    SetFrameCalls(FrameCall::Update);
}

void Manager::HideCurrentHighlight() {
    if (!active_) {
        active_.Reset();
        return;
    }
    CancelTimer();
    IHighlightTarget* shown = active_.Get();
    // Cleared before the call, so a call back into the service finds nothing shown.
    active_.Reset();
    shown->HideChildren();
}

void Manager::Update() {
    if (!hideAt_ || App().Time().time < *hideAt_)
        return;
    // Needed although the hide cancels too: with a dead target the hide returns early and the
    // deadline would stay.
    CancelTimer();
    HideCurrentHighlight();
}

void Manager::CancelTimer() {
    hideAt_.reset();
    SetFrameCalls(FrameCall::None);
}

} // namespace Orvane::Tessary::HighlightService
