#pragma once
// The breathing activity's scene "BreathingScene": the header naming the plant, the time cards, the
// rectangle with the dot, the phase texts and sounds bound to the guide's channels, the skip button,
// the end popup with its watering button and the back button to the kindness activities.
//   BreathingSceneParts     what a test or the scene's responses reach after the build
//   RegisterBreathingScenes registers the scene's builder

#include "platform/Engine/Ref.h"

#include <memory>

class GameEvent;

namespace Platform::Engine {
class Application;
class GameObject;
class Scene;
} // namespace Platform::Engine

namespace Orvane::Tessary::KindnessActivities::Breathing {

inline constexpr const char* BreathingSceneName = "BreathingScene";

void BuildBreathingScene(Platform::Engine::Scene& scene);
void RegisterBreathingScenes(Platform::Engine::Application& app);

} // namespace Orvane::Tessary::KindnessActivities::Breathing
