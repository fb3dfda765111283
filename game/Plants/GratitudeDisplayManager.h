#pragma once
// The gratitude activity inside the close-up: one prompt for the morning or the evening, the
// player's answer (never stored or sent), three messages of other people to browse, then enriched
// watering. The close-up and this controller call each other through their static instances.
//   GratitudeDisplayManager  the activity's controller, a component of the close-up scene

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

namespace Platform::Engine {
class GameObject;
}

class GratitudeDisplayManager final : public Platform::Engine::Component {
public:
    // The first one created whose scene is still open; a second one destroys its own object.
    static Platform::Engine::Ref<GratitudeDisplayManager> instance;

    void Awake() override;

    // The explanation in the close-up's bottom panel, then the close-up's input step.
    void OpenGratitudeExplanationUI(Platform::Engine::GameObject& bottomPanel);
    // The prompt and the answer field over the interface canvas.
    void OpenGratitudeTopUI(Platform::Engine::GameObject& canvas);
    // The enrich button in the close-up's bottom panel.
    void OpenGratitudeFinishWateringUI(Platform::Engine::GameObject& bottomPanel);
    void OpenGratitudeCommunityMessageUI(Platform::Engine::GameObject& canvas);
    void OpenGratitudeCommunityTutorialUI(Platform::Engine::GameObject& bottomPanel,
                                          Platform::Engine::GameObject& canvas);
    // Records the activity (after the first-time tutorial); nothing is stored.
    void SaveGratitudeMessage();
    void DestroyAllGratitudeUI();
    void DestroyTopGratitudeUI();
};
