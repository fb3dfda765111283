#pragma once
// The friendship garden scene "FriendshipGarden": eight plots in two columns (spots 0 to 7), the
// player's own plot below them, the garden's screens on its modal chain, and the action buttons.
// Layout values come from assets/scenes/FriendshipGarden.json, the flowers, effects and stickers from
// assets/garden/.

namespace Platform::Engine {
class Application;
class GameObject;
} // namespace Platform::Engine

namespace Orvane::Tessary::FriendshipGarden {

inline constexpr const char* SceneName = "FriendshipGarden";
inline constexpr int MaxFriends = 8;

void RegisterFriendshipGardenScene(Platform::Engine::Application& app);
// The room's way into the garden: a button under `parent` (a zero-size rect at the screen's centre)
// in the top left corner that loads the scene.
void BuildGardenEntry(Platform::Engine::GameObject& parent);

} // namespace Orvane::Tessary::FriendshipGarden
