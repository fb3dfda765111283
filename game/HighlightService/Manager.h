#pragma once
// HighlightService::Manager: the scene's highlight service, an installer component of its scene context
// that binds itself as IManager.
//
// Showing a key hides the one shown before. Showing for a duration starts a timer on scaled time that
// hides the highlight when it runs out, unless the shown highlight did not change (a running timer then
// keeps running). The timer is the component's own, so it ends with the scene.

#include "game/HighlightService/IManager.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/LiveRef.h"

#include <map>
#include <optional>
#include <string>

namespace Orvane::Tessary::HighlightService {

class Manager final : public Platform::Engine::ComponentInstaller, public IManager {
public:
    void InstallBindings(Platform::DI::Container& container) override;

    void Register(IHighlightTarget& target, const std::string& key) override;
    void Deregister(const std::string& key) override;
    void DeregisterTarget(const IHighlightTarget& target, const std::string& key) override;
    void ShowExclusiveHighlight(const std::string& key) override;
    void ShowExclusiveHighlightForDuration(const std::string& key, float seconds) override;
    void HideCurrentHighlight() override;

    // The shown highlight (null when none).
    IHighlightTarget* ActiveExclusiveHighlight() const { return active_.Get(); }
    bool HasPendingHide() const { return hideAt_.has_value(); }

protected:
    void Update() override;

private:
    using Target = Platform::Engine::LiveRef<IHighlightTarget>;
    // Throws std::out_of_range naming the key when it is not registered.
    IHighlightTarget& Lookup(const std::string& key) const;
    using Targets = std::map<std::string, Target, std::less<>>;
    void Forget(Targets::iterator it);
    void CancelTimer();

    Targets targets_;
    Target active_;
    std::optional<double> hideAt_; // scaled time of the pending hide
};

} // namespace Orvane::Tessary::HighlightService
