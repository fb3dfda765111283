#pragma once
// OpenPolaroid: on the room's filled snapshot peg. The first tap (and only that one: a new room makes
// a new peg) opens the polaroid screen and takes its picture: the room's plant is redrawn content,
// captured alone on a transparent background once the redraw has finished and one more frame has
// passed, then redrawn with the status it had; the picture goes to the polaroid. "SnapFilled" is
// cleared as soon as the capture is asked for.

#include "game/Screenshot/IScreenshotService.h"
#include "platform/Async/Task.h"
#include "platform/Audio/AudioClip.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/EventSystem.h"

#include <memory>

class AudioHelper;
class LSystemPlantDisplayManager;
class PolaroidUIManager;
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::PlayerState {
class IProvider;
}
namespace Platform::Engine {
class GameObject;
}

class OpenPolaroid final : public Platform::Engine::Component,
                           public Platform::Engine::UI::IPointerClickHandler {
public:
    static constexpr Platform::Core::Vector2 CaptureOffset{0, -300};
    static constexpr Platform::Core::Vector2 CaptureSize{649, 779};
    static constexpr Platform::Core::Vector2 OutputSize{376, 451};

    Platform::Engine::Template PolaroidScreenTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> PotAndPlant;
    Platform::Engine::Ref<Platform::Engine::GameObject> TutorialIndicator;
    Platform::Engine::Ref<LSystemPlantDisplayManager> PlantDisplay;
    Platform::Audio::AudioClip PolaroidViewSound = Platform::Audio::AudioClip::FromKey("Audio/PolaroidView");

    void InjectDependencies(std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state,
                            std::shared_ptr<AudioHelper> audio,
                            std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                            std::shared_ptr<Orvane::Tessary::Screenshot::IScreenshotService> screenshots);

    // A tap on the peg.
    void Tapped();
    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;

    bool Opened() const { return opened_; }
    // The polaroid this peg opened; empty before and once it is closed.
    PolaroidUIManager* Polaroid() const { return polaroid_.Get(); }

private:
    Platform::Async::Task<void> OpenSnap();

    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state_;
    std::shared_ptr<AudioHelper> audio_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Orvane::Tessary::Screenshot::IScreenshotService> screenshots_;
    Platform::Engine::Ref<PolaroidUIManager> polaroid_;
    bool opened_ = false;
};
