#pragma once
// The pot gifts' templates, built here (texts from the "Gifts" string table):
//   SendGiftPanel      the panel after a featured-pot purchase (LoadSendGiftPanel) with its form, finish
//                      bar, white flash, confirmation and error dialog
//   ReceivingGiftPanel the gift box (LoadReceivingGiftPanel)
//   ReceivingLetter    the received letter (LoadReceivingLetterPanel)
// RegisterPotGiftTemplates puts the send panel in the application's templates under
// SendGiftPanelTemplateName, where the pot screen finds it.

#include "game/Dialogue/NPCDialogueSO.h"
#include "platform/Engine/Template.h"

namespace Platform::Engine {
class Application;
}

inline constexpr const char* GiftsTable = "Gifts";

struct PotGiftTemplates {
    Platform::Engine::Template SendGiftPanel;
    Platform::Engine::Template ReceivingGiftPanel;
    Platform::Engine::Template ReceivingLetter;

    static const PotGiftTemplates& Shipped();
};

// Quilliam's lines after the knock, from the "Gifts" table ("QuilliamGift1" ...).
NPCDialogueSO QuilliamDialogueData();

void RegisterPotGiftTemplates(Platform::Engine::Application& app);
