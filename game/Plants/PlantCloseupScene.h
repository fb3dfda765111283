#pragma once
// The close-up scene "PlantCloseup", built from code: the current plant on its pot with its name and
// status, the watering can, the back, back-to-kindness and pot buttons, and the templates of the
// watering steps (bottom panel, the two watering panels, the enriched effects, the black panel, the
// kindness-activity chooser, the pot selection screen and the dog's dialogue panel).
//   RegisterPlantCloseupScene     registers the scene and the plant parts' templates; `morePieces`,
//                                 when given, adds the pieces of features built on this folder (the
//                                 progression experiment's) to each new scene, under its canvas
//   PlantCloseupValues            what the scene's look reads from assets/ui/PlantCloseup.json
//   BuildCloseUpWatercan          the can on its holder under `parent` (glow, sprite, collider, sound,
//                                 water and glow particles, the drag hand); without its tap component
//   SetCloseUpWateringTemplates   the close-up's resting and lifted can heights and the templates of its
//                                 pouring (bottom panel, pouring panel, enriched effects, black panel)
//   PlayerPotItems                the pots as the plant display reads them: the pot collection's
//                                 catalogue pot of an id (none for the default pot or an unknown id)

#include "game/LSystem/PlantPotDisplay.h"

#include <filesystem>
#include <map>

class MoveWatercan;
class PlantCloseUpUIManager;
namespace Platform::Engine {
class Application;
class GameObject;
class Scene;
} // namespace Platform::Engine
namespace Orvane::Tessary::UI {
class ScreenValues;
}

class PlayerPotItems final : public IPlantPotItems {
public:
    const PlantPotItem* GetItemFromCollectionByID(int potID) const override;

private:
    mutable std::map<int, PlantPotItem> items_;
};

struct PlantCloseupValues {
    static constexpr const char* Section = "PlantCloseup";
    float cameraSize = 7;
    float bottomPanelHeight = 620;
    float waterCanRestingHeight = 0;
    float waterCanWateringHeight = 6.6f;

    static PlantCloseupValues From(const Orvane::Tessary::UI::ScreenValues& values);
    // assets/ui/PlantCloseup.json
    static std::filesystem::path DefaultFile();
};

MoveWatercan& BuildCloseUpWatercan(Platform::Engine::GameObject& parent, const PlantCloseupValues& values);
void SetCloseUpWateringTemplates(PlantCloseUpUIManager& closeUp, const PlantCloseupValues& values);
using CloseupPieces = void (*)(Platform::Engine::Scene& scene, Platform::Engine::GameObject& canvas);
void RegisterPlantCloseupScene(Platform::Engine::Application& app, CloseupPieces morePieces = nullptr);
void BuildPlantCloseupScene(Platform::Engine::Scene& scene, CloseupPieces morePieces = nullptr);
