#pragma once
// "SettingsScene": the player's own controls, built in code. Its layout values come from
// assets/scenes/SettingsScene.json and its texts from the "Settings" string table.
//   back button (on the back stack) to the room, the music and effects sliders with their labels, the
//   player id with a copy button, the backup lines, the link button and linked-account line, restore
//   and privacy buttons, both reminder switches with their times, the reminder popup, the version line.
//
// RegisterSettingsScenes registers it with the application; `addAccountLinking` (the composition's)
// adds the account-linking flow to each built scene, so the link button opens it.

#include <filesystem>
#include <functional>

namespace Platform::Engine {
class Application;
class Scene;
} // namespace Platform::Engine

namespace Orvane::Tessary::Settings {

inline constexpr const char* SettingsSceneName = "SettingsScene";

void BuildSettingsScene(Platform::Engine::Scene& scene);
void RegisterSettingsScenes(Platform::Engine::Application& app,
                            std::function<void(Platform::Engine::Scene&)> addAccountLinking = nullptr);
std::filesystem::path SettingsSceneValuesFile();

} // namespace Orvane::Tessary::Settings
