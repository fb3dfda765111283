#pragma once
// The mailbox of the letters scene and the room's new-letter flag.
//   Mailbox                    a tap shows the letter screen when a letter waits, else the category
//                              screen (a new copy each time, under the scene's root canvas). While
//                              enabled it shows the state: particles while no category is chosen, the
//                              flag up when the letters are open and a category is chosen (else down at
//                              flagDownRotation), the skeleton waiting while a letter waits (else idle).
//   EnableRendererIfNewLetter  its object's picture shows exactly while a letter waits

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <string>

namespace Platform::Engine {
class Transform;
}
namespace Platform::Render {
class ParticleSystem;
}
namespace Platform::Media {
class SkeletonGraphic;
}
namespace Orvane::Tessary::UI {
class ICanvasManager;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

namespace Orvane::Tessary::Rivivi {

class ISaveData;
class Manager;
class ReceiveLetterManager;

class Mailbox final : public Platform::Engine::Component {
public:
    Platform::Engine::Template categoryScreen, letterScreen;
    Platform::Engine::Ref<Platform::Render::ParticleSystem> particleSystem;
    Platform::Engine::Ref<Platform::Media::SkeletonGraphic> skeletonAnimator;
    std::string idleAnimationName = "idle", waitingAnimationName = "waiting";
    Platform::Engine::Ref<Platform::Engine::GameObject> flag;
    float flagDownRotation = -120;

    void InjectDependencies(std::shared_ptr<ISaveData> saveData, std::shared_ptr<UI::ICanvasManager> canvases,
                            std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
                            std::shared_ptr<Manager> manager, std::shared_ptr<ReceiveLetterManager> receiver);

    bool HasLetter() const;
    void Tap();
    void ShowLetter();
    void ShowCategorySelection();
    void UpdateStates();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowScreen(const Platform::Engine::Template& screen);

    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<UI::ICanvasManager> canvases_;
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Manager> manager_;
    std::shared_ptr<ReceiveLetterManager> receiver_;
    bool particleSystemSet_ = false, skeletonAnimatorSet_ = false, flagSet_ = false;
    float flagOrigRotation_ = 0;
    std::string playing_;
    Platform::SubscriptionBag subscriptions_;
    Platform::Subscription tap_;
};

class EnableRendererIfNewLetter final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<ReceiveLetterManager> receiver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    std::shared_ptr<ReceiveLetterManager> receiver_;
    Platform::Subscription changed_;
};

} // namespace Orvane::Tessary::Rivivi
