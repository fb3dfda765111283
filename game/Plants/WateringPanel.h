#pragma once
// The pouring panel of the close-up.
//   UpdateWateringProgressBar  fills while the can pours; once full, shows the finish button
//   FinishWatering             the finish button: grows the plant once and closes the panel

#include "game/UI/ClickListener.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <string>

namespace Platform::Engine {
class GameObject;
}
namespace Platform::Engine::UI {
class Slider;
class Image;
class Text;
} // namespace Platform::Engine::UI
class PlantCloseUpUIManager;

class UpdateWateringProgressBar final : public Platform::Engine::Component {
public:
    // About 6.7 seconds of pouring fill the bar.
    float FillSpeed = 0.15f;

    Platform::Engine::Ref<Platform::Engine::UI::Slider> Bar;
    Platform::Engine::Ref<Platform::Engine::UI::Image> BarImage;
    Platform::Engine::Ref<Platform::Engine::GameObject> FinishButton;
    Platform::Engine::Ref<Platform::Engine::UI::Text> ContextText;
    std::string FinishedWateringText;
    std::function<void()> WateringFinishedCallback;
    // Unset: the open close-up.
    Platform::Engine::Ref<PlantCloseUpUIManager> CloseUp;

    float Value() const { return value_; }
    bool IsFinished() const { return finished_; }

    void Start() override;
    void Update() override;

private:
    void OnWateringFinished(PlantCloseUpUIManager& closeUp);

    float value_ = 0;
    bool finished_ = false;
};

class FinishWatering final : public Orvane::Tessary::UI::ClickListener {
public:
    std::function<void()> FinishWateringCallback;
    Platform::Engine::Ref<PlantCloseUpUIManager> CloseUp;

    // Acts once: a second press while the panel slides away grows nothing.
    void Press();
    bool WasPressed() const { return pressed_; }

protected:
    void OnClick() override { Press(); }

private:
    bool pressed_ = false;
};
