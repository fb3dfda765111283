#pragma once
// The kindness-activity chooser the close-up opens for enriched water: gratitude (inside the
// close-up), emotional naming and breathing (scenes of their own).
//   LoadKindnessSelectionScreen          the chooser's controller, on the screen's root
//   KindnessSelectionScreenTemplate      the chooser screen, created by the close-up over its
//                                        interface canvas

#include "platform/Engine/Component.h"
#include "platform/Engine/Template.h"

#include <string>

class LoadKindnessSelectionScreen final : public Platform::Engine::Component {
public:
    void GratitudeCardPressed();
    // A card whose activity is a scene: "EmotionalNaming" or "BreathingScene".
    void CardSelected(const std::string& sceneName);
    void BackButtonPressed();
};

Platform::Engine::Template KindnessSelectionScreenTemplate();
