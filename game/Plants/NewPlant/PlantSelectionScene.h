#pragma once
// The scene "PlantSelectionScene": the header, the horizontal list of unlocked plants (each with its
// name, description and Grow button) snapping under the seed pack, and the bottom panel that takes the
// naming dialogue. Its templates (list entry, naming dialogue, confirmation, black panel) are here
// too; texts come from the string table "NewPlant".

namespace Platform::Engine {
class Application;
class Scene;
class Template;
} // namespace Platform::Engine

namespace PlantSelectionScene {

Platform::Engine::Template ListEntry();
Platform::Engine::Template NamingDialogue();
Platform::Engine::Template NameConfirmation();
Platform::Engine::Template BlackPanel();

void Build(Platform::Engine::Scene& scene);

} // namespace PlantSelectionScene

// Registers "PlantSelectionScene" and the greenhouse scene it leads to.
void RegisterNewPlantScenes(Platform::Engine::Application& app);
