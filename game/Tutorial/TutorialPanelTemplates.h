#pragma once
// The shipped templates of the short tutorials' panels (the reward dialogue's and the naming screen's
// are in TutorialPieces.h):
//   TutorialRoomPegsTemplate             the two snapshot pegs under TutorialRoomMessageManager
//   TutorialPolaroidTemplate             the polaroid with its envelope button (TutorialPolaroidManager)
//   TutorialMessageBottomPanelTemplate   the closing panel (TutorialMessgeBottomUIManager)
//   AccountTutorialBottomPanelTemplate   the account tutorial's panel (AccountTutorialBottomUIManager)
// Texts come from the string table "Tutorial".

#include "platform/Engine/Template.h"

namespace Orvane::Tessary::Tutorial {

inline constexpr const char* StringTable = "Tutorial";
inline constexpr const char* OpenEnvelopeSprite = "Sprites/Tutorial/EnvelopeOpen";
inline constexpr const char* ClosedEnvelopeSprite = "Sprites/Tutorial/EnvelopeClosed";
inline constexpr const char* MessagePanelSprite = "Sprites/Tutorial/MessagePanel";

Platform::Engine::Template TutorialRoomPegsTemplate();
Platform::Engine::Template TutorialPolaroidTemplate();
Platform::Engine::Template TutorialMessageBottomPanelTemplate();
Platform::Engine::Template AccountTutorialBottomPanelTemplate();

} // namespace Orvane::Tessary::Tutorial
