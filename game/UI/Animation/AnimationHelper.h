#pragma once
// AnimationHelper: the older scenes' standard movements, one in use per running game (the first one
// made; a later one destroys its own object). Every method takes the objects it animates; panels are
// full-screen images made by the caller, normally from GenericBlackPanel() or a scene's own template.
//
//   SceneFadeout          black panel from clear to opaque (0.5 s, out circ), then NeedSceneFadeIn and
//                         the named scene loaded directly by the engine; a scene that is not registered
//                         is refused before the panel moves
//   SceneFadeIn           black panel from opaque to clear (0.5 s, out circ), then NeedSceneFadeIn
//                         cleared and the panel destroyed
//   ObjectFadeout         black panel from clear to opaque (0.5 s, out circ), then the callback
//   FadeSceneInAndOut     black panel to opaque (0.5 s, out circ) and the callback, then back to clear
//                         (0.5 s, out circ) and the panel destroyed
//   ObjectScaleAndGreyBackgroundFadeIn   the panel from clear to its authored alpha (0.5 s, in circ)
//                         while the object grows from 0.8 to 1 (0.3 s, in-out circ); the authored
//                         alpha is the one the panel had the first time it came here, and a fade or
//                         growth still running on the same panel or object is stopped first, so a
//                         popup reopened in mid-fade dims as much as the first time
//   ObjectFadeInAndScale  a white flash (alpha 0.6 to 0 over 0.8 s, in sine, then destroyed) while the
//                         object grows from 0.8 to 1 (0.5 s, in-out circ); the RectTransform variant
//                         keeps the panel's authored colour
//   PlayTypingTextAnimation   the text typed out: nothing for 0.3 s, then a linear count over 4.5 s
//                         of the characters as shown (code points, markup not counted), revealed
//                         through the field's visible-character count, the count rounded to nearest
//                         with halves to even; then the callback. It returns the typing's tween
// Animations die with the objects they animate: nothing is written to or called back for once they go.

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Tween/Runner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Text;
}
} // namespace Platform::Engine
namespace Orvane::Tessary::Telemetry {
class IBackend;
}

class AnimationHelper final : public Platform::Engine::Component {
public:
    static constexpr double FadeSeconds = 0.5;
    static constexpr double TypingDelaySeconds = 0.3;
    static constexpr double TypingSeconds = 4.5;

    static Platform::Engine::Ref<AnimationHelper> instance;

    // The full-screen black panel's template, for callers that need a fade panel.
    Platform::Engine::Template genericBlackPanel;
    bool NeedSceneFadeIn = false;
    std::string SceneNameToLoad;
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanelObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> WhitePanelObject;

    void InjectDependencies(Platform::DI::Optional<Orvane::Tessary::Telemetry::IBackend> telemetry);

    void SceneFadeout(Platform::Engine::GameObject& blackPanel, const std::string& sceneName);
    void SceneFadeIn(Platform::Engine::GameObject& blackPanel);
    void ObjectFadeout(Platform::Engine::GameObject& blackPanel, std::function<void()> callback);
    void FadeSceneInAndOut(Platform::Engine::GameObject& blackPanel, std::function<void()> callback);
    void ObjectScaleAndGreyBackgroundFadeIn(Platform::Engine::GameObject& dialogue,
                                            Platform::Engine::GameObject& blackPanel);
    void ObjectFadeInAndScale(Platform::Engine::GameObject& object, Platform::Engine::GameObject& whitePanel);
    void RectTransformObjectFadeInAndScale(Platform::Engine::GameObject& object,
                                           Platform::Engine::GameObject& whitePanel);
    // The typing's tween (its target is the text), so that a caller can tell whether its own typing
    // still runs and stop it.
    Platform::Tween::TweenHandle PlayTypingTextAnimation(Platform::Engine::UI::Text& text,
                                                         std::function<void()> callback);
    const Platform::Engine::Template& GenericBlackPanel() const { return genericBlackPanel; }

    // How many characters the typing shows at a count of `value`: the nearest whole number, halves
    // to the even one (2.5 shows 2, 3.5 shows 4).
    static int TypedCharacterCount(double value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FadeInAndScale(Platform::Engine::GameObject& object, Platform::Engine::GameObject& whitePanel,
                        bool whiteFlash);

    // A panel or dialogue that ObjectScaleAndGreyBackgroundFadeIn animated: the panel's authored alpha
    // and the id of the tween last started on it.
    struct Entrance {
        Platform::Engine::Ref<Platform::Engine::GameObject> object;
        float authoredAlpha = 0;
        int tweenId = 0;
    };
    // The entry of `object`, made with `authoredAlpha` when there is none; entries of destroyed
    // objects are dropped on the way.
    Entrance& EntranceOf(Platform::Engine::GameObject& object, float authoredAlpha);

    std::shared_ptr<Orvane::Tessary::Telemetry::IBackend> telemetry_;
    std::vector<Entrance> entrances_;
};
