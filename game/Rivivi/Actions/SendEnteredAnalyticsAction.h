/*
 * Component that reacts to an action by using two injected services, which it shares with their
 * other holders.
 */
#pragma once
// Rivivi::Actions::SendEnteredAnalyticsAction: records "RiviviEntered" with the scene the player came
// from ("Unknown" without one).

#include "game/Actions/IActionHandler.h"
#include "platform/Engine/Component.h"

#include <memory>

namespace Orvane::Tessary::Analytics {
// A forward declaration is enough for shared_ptr members and parameters; the source file includes
// the full type before calling it.
class IService;
}
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}

namespace Orvane::Tessary::Rivivi::Actions {

class SendEnteredAnalyticsAction final : public Platform::Engine::Component,
                                         public Orvane::Tessary::Actions::IActionHandler<> {
public:
    void InjectDependencies(std::shared_ptr<Analytics::IService> analytics,
                            std::shared_ptr<Navigation::ISceneTransition> transition);
    void OnAction() override;

private:
    // Null until injection, and OnAction then records nothing.
    std::shared_ptr<Analytics::IService> analytics_;
    // May be null: the event is still recorded, with the fallback name.
    std::shared_ptr<Navigation::ISceneTransition> transition_;
};

} // namespace Orvane::Tessary::Rivivi::Actions
