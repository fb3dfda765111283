#pragma once
// The jar view of the naming and community scenes.
//   SandJarInformationDisplayManager  a community jar's message and its owner's name
//   SandJarDisplayManager             draws one jar: the pattern's five layer sprites behind the jar's
//                                     outside sprite, and the succulent; animates a poured layer and
//                                     the succulent's colouring; the community viewer's buttons
//   SandJarController                 the model's player or community jars onto the view
//
// A poured layer's material float "_FadeAmount" rises from its start value by 0.25 a second to 0.35
// while the sand sound loops on the clip player; then the jar sparkles and either the succulent
// colours from white over 5 s (the fifth layer), sparkles, and 0.5 s later the start-watering panel
// opens, or that panel opens 0.5 s after the sand.

#include "platform/Assets/Loader.h"
#include "platform/Core/Color.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct EmotionWord;
class IKindnessHost;
class SandJar;
class SandJarController;
class SandJarModel;
namespace Platform::Audio {
class AudioSource;
}
namespace Platform::Render {
class SpriteRenderer;
}
namespace Platform::Engine::UI {
class Button;
class Text;
} // namespace Platform::Engine::UI
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}

class SandJarInformationDisplayManager final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> MessageText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PlayerNameText;

    void Display(const std::string& message, const std::string& playerName);
};

class SandJarDisplayManager final : public Platform::Engine::Component {
public:
    static constexpr float FullSandFadeAmount = 0.35f;
    static constexpr float SandFadeSpeed = 0.25f;
    static constexpr float SucculentSpeed = 0.2f;
    static constexpr double PanelDelaySeconds = 0.5;
    static constexpr double ModelPollSeconds = 0.5;
    static constexpr const char* FadeAmount = "_FadeAmount";
    static constexpr const char* CommunityJarScene = "CommunityJar";
    static constexpr const char* CommunityJarTextKey = "Data/EmotionalNoting/CommunityJars";
    static constexpr const char* SandSoundKey = "Audio/SandAppearing";

    static Platform::Engine::Ref<SandJarDisplayManager> instance;

    Platform::Engine::Ref<Platform::Render::SpriteRenderer> JarOutside;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> Succulent;
    Platform::Engine::Ref<Platform::Engine::GameObject> SucculentSparkle;
    Platform::Engine::Ref<Platform::Engine::GameObject> JarSparkle;
    Platform::Engine::Ref<Platform::Engine::GameObject> JarShine;
    // "Pattern1" to "Pattern3": each with five layer sprites as children, layer i child i.
    std::map<std::string, Platform::Engine::Template> PatternTemplates;
    Platform::Engine::Ref<Platform::Engine::UI::Button> PreviousButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> NextButton;
    // The clip player the sand sound loops on; the audio helper's when not set.
    Platform::Engine::Ref<Platform::Audio::AudioSource> ClipPlayer;
    // Called when the start-watering panel is due (the naming controller's, when it exists).
    std::function<void()> StartWateringPanelDue;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                            std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Platform::Assets::Loader> loader);

    SandJarController* Controller() const { return controller_.get(); }
    Platform::Engine::GameObject* PatternObject() const { return pattern_.Get(); }
    bool SandAnimating() const { return sandAnimating_; }
    bool SucculentAnimating() const { return succulentAnimating_; }

    void DisplayJar(const SandJar& jar);
    void DisplayLayer(int index, const std::string& colour, bool animate);
    void SetSucculentColour(const std::string& colour, bool animate);
    void DestroyJar();
    void ResetPlayerJar();
    void PreviousCommunityJar();
    void NextCommunityJar();
    void PlaySparkleAnimation();
    void PlayShineAnimation();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TryMakeController();
    void SandFinished();
    void SucculentFinished();

    std::shared_ptr<IKindnessHost> host_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::unique_ptr<SandJarController> controller_;
    Platform::Engine::Ref<Platform::Engine::GameObject> pattern_;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> sandLayer_;
    Platform::Assets::Handle communityText_;
    Platform::Subscription previousTap_, nextTap_;
    double pollIn_ = 0;
    bool sandAnimating_ = false;
    float fadeAmount_ = 0;
    bool succulentPending_ = false;
    bool succulentAnimating_ = false;
    Platform::Core::Color succulentTarget_ = Platform::Core::Color::White();
    float succulentLerp_ = 0;
    // Seconds until the start-watering panel is due; none while not waiting.
    std::optional<double> panelIn_;
};

class SandJarController {
public:
    SandJarController(SandJarDisplayManager& view, SandJarModel& model,
                      SandJarInformationDisplayManager* information);

    void DisplayPlayerJar();
    void DisplayCommunityJar();
    void AddWordToPlayerJar(const std::shared_ptr<EmotionWord>& word);
    void MoveToNextOrPreviousCommunityJar(int step);
    void ResetPlayerJar();
    SandJarModel& Model() const { return model_; }

private:
    SandJarDisplayManager& view_;
    SandJarModel& model_;
    Platform::Engine::Ref<SandJarInformationDisplayManager> information_;
};
