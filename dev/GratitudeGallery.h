#pragma once
// The development scene "GratitudeGallery": the gratitude activity on its own, over a stand-in of the
// close-up's side (its bottom panel, the input step, the enrich and watering calls). Built only with
// TESSARY_DEV_TOOLS.
//
//   GratitudeCloseUpStandIn  the close-up's side of the activity; it starts the activity when the scene
//                            starts and its status line says what the close-up was asked last
//                            ("Pouring enriched water" once watering starts)

#include "game/Kindness/IGratitudeCloseUp.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

namespace Platform::Engine {
class GameObject;
class SceneManager;
namespace UI {
class Text;
}
} // namespace Platform::Engine

namespace Orvane::Tessary::Dev {

inline constexpr const char* GratitudeGallerySceneName = "GratitudeGallery";

class GratitudeCloseUpStandIn final : public Platform::Engine::Component,
                                      public KindnessActivities::Gratitude::IGratitudeCloseUp {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> canvas;
    Platform::Engine::Ref<Platform::Engine::UI::Text> status;

    void OpenGratitudeInputUI() override;
    void OpenGratitudeCommunityMessageUI() override;
    void OpenGratitudeBottomTutorialUI() override;
    void FinishEnteringGratitudeMessage(const std::string& message) override;
    void EnrichWater() override;
    void FinishWithGratitude() override;
    void StartEnrichWatering() override;
    void ShowBackToKindnessActivityButton() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Engine::GameObject& MakeBottomPanel();
    void CloseBottomPanel();
    void Say(const char* text);

    Platform::Engine::Ref<Platform::Engine::GameObject> bottomPanel_;
};

void RegisterGratitudeGallery(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
