#pragma once
// The referral event's scene "ViralityFeature" and its entry in the room:
//   RegisterViralityFeatureScene  the scene: countdown header, the player's code with the share
//                                 button, the personal ladder, the community progress and ladder, the
//                                 redeem-a-friend's-code button, the visitors and the way back
//   AddRoomEventEntry             the room's way in (a sprite that fades in when a personal reward
//                                 waits, tapped to fade to the event) and the rare-leaf updater

namespace Platform::Engine {
class Application;
class GameObject;
class Scene;
} // namespace Platform::Engine

namespace Orvane::Tessary::SpecialEvents::KindClippings {

inline constexpr const char* ViralityFeatureSceneName = "ViralityFeature";

void RegisterViralityFeatureScene(Platform::Engine::Application& app);
void BuildViralityFeatureScene(Platform::Engine::Scene& scene);
// `world` holds the room's world objects; `canvas` is the room's interface canvas (for the fade).
void AddRoomEventEntry(Platform::Engine::Scene& scene, Platform::Engine::GameObject& world,
                       Platform::Engine::GameObject& canvas);

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
