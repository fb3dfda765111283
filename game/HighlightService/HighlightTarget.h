#pragma once
// HighlightTarget: a keyed highlight in a scene. It registers itself under its key each time it is
// enabled and, each time it is disabled, takes the key back while the key is still its own. Without a
// transition it hides its direct children when created and shows / hides them by activating them; with one it
// hands both to it.

#include "game/HighlightService/IManager.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/LiveRef.h"

#include <memory>
#include <string>

namespace Orvane::Tessary::Animation {
class ShowHideTransition;
}

namespace Orvane::Tessary::HighlightService {

class HighlightTarget : public Platform::Engine::Component, public IHighlightTarget {
public:
    std::string key;
    Platform::Engine::Ref<Animation::ShowHideTransition> transition;

    void InjectDependencies(std::shared_ptr<IManager> manager) { manager_ = std::move(manager); }

    void ShowChildren() override;
    void HideChildren() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetChildrenActive(bool active);

    Platform::Engine::LiveRef<IManager> manager_;
};

} // namespace Orvane::Tessary::HighlightService
