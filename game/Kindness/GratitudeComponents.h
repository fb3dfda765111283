#pragma once
// The gratitude activity's panel and button components. Each reaches the activity's controller
// through GratitudeDisplayManager::instance and the close-up through IGratitudeCloseUp::Current().
//   DisplayGratitudePrompt                    shows the current prompt when created
//   SubmitGratitudeMessage                    on the answer input: a click opens the input step, the
//                                             envelope button is enabled exactly while the answer is
//                                             empty, a finished non-blank answer brings the enrich button
//   PressEnrichWaterButton                    first press enriches the water, the second starts watering
//   DisplayCommunityMessage                   browses the three messages of other people
//   PressGratitudeCommunityTutorialNextButton the community tutorial's next button
//   GratitudeFirstTimeExplanationNextButton   the first-time explanation's next: the messages
//   PressGratitudeExplanationNextButton       the explanation's next: the input step

#include "platform/Audio/AudioClip.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

class AudioHelper;
class IKindnessHost;

namespace Platform::DI {
class Container;
}
namespace Platform::Engine::UI {
class Button;
class InputField;
class Text;
} // namespace Platform::Engine::UI

namespace Orvane::Tessary::KindnessActivities::Gratitude {

class DisplayGratitudePrompt final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> promptText;

protected:
    void Awake() override;
};

class SubmitGratitudeMessage final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::InputField> input;
    Platform::Engine::Ref<Platform::Engine::UI::Button> envelopeButton;

    void GratitudeInputFieldClicked();
    void GratitudeInputFieldTextTyped(const std::string& text);
    void GratitudeMessageEditFinished(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::SubscriptionBag subscriptions_;
};

class PressEnrichWaterButton final : public Platform::Engine::Component {
public:
    static constexpr const char* EnrichedText = "Your water is enriched, and ready for watering!";
    static constexpr const char* StartWateringText = "Start Watering";

    // The bottom panel's first line and the button's label.
    Platform::Engine::Ref<Platform::Engine::UI::Text> firstLineText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> buttonLabel;
    Platform::Audio::AudioClip sparkleSound;

    void InjectDependencies(std::shared_ptr<AudioHelper> audio);
    void GratitudeWaterButtonPressed();
    int State() const { return state_; }

private:
    std::shared_ptr<AudioHelper> audio_;
    int state_ = 0;
};

class DisplayCommunityMessage final : public Platform::Engine::Component {
public:
    // The host hears the paper sound of each move.
    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);

    Platform::Engine::Ref<Platform::Engine::UI::Text> messageText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> authorText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> nextButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> previousButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> closeButton;

    void NextButtonPressed();
    void PreviousButtonPressed();
    void CloseButtonPressed();
    void DisableCloseButton();
    void ReEnableCloseButton();

protected:
    void Awake() override;

private:
    void Show(bool next);
    std::shared_ptr<IKindnessHost> host_;
};

class PressGratitudeCommunityTutorialNextButton final : public Platform::Engine::Component {
public:
    // The host gives the tutorial progress and hears the paper sound.
    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);
    void CommunityTutorialNextButtonPressed();

private:
    std::shared_ptr<IKindnessHost> host_;
};

class GratitudeFirstTimeExplanationNextButton final : public Platform::Engine::Component {
public:
    void NextButtonPressed();
};

class PressGratitudeExplanationNextButton final : public Platform::Engine::Component {
public:
    void NextButtonPressed();
};

} // namespace Orvane::Tessary::KindnessActivities::Gratitude
