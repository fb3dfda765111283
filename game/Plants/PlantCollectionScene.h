#pragma once
// The collection scene, "PlantCollectionScene", and the card screens' shipped templates:
//   RegisterPlantCollectionScenes   registers the scene and, unless already there, the card pictures
//                                   ("PlantCards/<species>Card"), the character dialogue
//                                   ("Dialogue/NPCDialogue") and the unlock popups
//   PlantCollectionTemplates        the templates the scene's screens copy (tile, badge, detail panel,
//                                   full image, white panel, the three unlock popups)
//   PlantCollectionBackButton       the bottom panel's back button: the collection fades to the room
//
// Every card picture is laid out for 260 x 377: five covers (one per stage) under child 0 and the frame
// as child 1.

#include "game/Dialogue/NPCDialogueTemplates.h"
#include "game/UI/OnButtonBase.h"
#include "platform/Engine/Template.h"

#include <string>

namespace Platform::Engine {
class Application;
}

namespace Orvane::Tessary::Plants {

using ::NPCDialogueTemplateName;
inline constexpr const char* StringTable = "PlantCollection";

struct PlantCollectionTemplates {
    Platform::Engine::Template tile;
    Platform::Engine::Template alertBadge;
    Platform::Engine::Template detailPanel;
    Platform::Engine::Template fullImage;
    Platform::Engine::Template whitePanel;
    Platform::Engine::Template newPlantDialogue;
    Platform::Engine::Template unlockFullCardImage;
    Platform::Engine::Template unlockConfirmation;

    static const PlantCollectionTemplates& Shipped();
};

// The template name of a species' card picture.
std::string CardPictureTemplateName(const std::string& species);

void RegisterPlantCollectionScenes(Platform::Engine::Application& app);

} // namespace Orvane::Tessary::Plants

class PlantCollectionBackButton final : public OnButtonBase {
protected:
    void OnPressed() override;
};
