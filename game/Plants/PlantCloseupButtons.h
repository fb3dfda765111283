#pragma once
// The close-up's buttons: each a small component that calls the open close-up (through its
// `instance`) when pressed.
//   PressWatercan                       a tap on the resting can: the bottom panel
//   PressTutorialExplanationNextButton  the explanation's next: the choice of water
//   PressWateringButtons                normal water (pouring) or enriched water (the chooser)
//   CloseWatercanUIPanel                closes the bottom panel
//   SwitchToRoomScene                   back to the room, through a black fade
//   ResetPlant                          does nothing
//   PotSelectionButton                  the pot selection screen
//   BackToKindnessButton                the kindness-activity chooser again
//   DebugStatusButton                   (development builds) the plant turns thirsty
//   PlayEnrichPlantSound                its sparkle, once, when its object starts

#include "game/UI/OnButtonBase.h"
#include "platform/Audio/AudioClip.h"
#include "platform/Engine/UI/EventSystem.h"

class PressWatercan final : public Platform::Engine::Component,
                            public Platform::Engine::UI::IPointerClickHandler {
public:
    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;
};

class PressTutorialExplanationNextButton final : public OnButtonBase {
protected:
    void OnPressed() override;
};

class PressWateringButtons final : public OnButtonBase {
public:
    bool Enriched = false;

protected:
    void OnPressed() override;
};

class CloseWatercanUIPanel final : public OnButtonBase {
protected:
    void OnPressed() override;
};

class SwitchToRoomScene final : public OnButtonBase {
protected:
    void OnPressed() override;
};

class ResetPlant final : public OnButtonBase {
protected:
    void OnPressed() override {}
};

class PotSelectionButton final : public OnButtonBase {
protected:
    void OnPressed() override;
};

class BackToKindnessButton final : public OnButtonBase {
protected:
    void OnPressed() override;
};

#if TESSARY_DEV_TOOLS
class DebugStatusButton final : public OnButtonBase {
protected:
    void OnPressed() override;
};
#endif

class PlayEnrichPlantSound final : public Platform::Engine::Component {
public:
    Platform::Audio::AudioClip SparkleClip;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager);
    void Start() override;

private:
    std::shared_ptr<GameManager> gameManager_;
};
