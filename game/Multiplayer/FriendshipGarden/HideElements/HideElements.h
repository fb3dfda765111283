#pragma once
// FriendshipGarden::HideElements: garden elements that fade away while the camera is in a close-up
// and while the garden plays a cinematic.
//   HideElementsBase          a close-up hides, a return to the whole garden shows, both unless a
//                             cinematic runs; the garden's InCinematicChanged hides (on) or shows (off)
//   HideActionButtons         fades the CanvasGroupDisplay on its object
//   HideNameplate             fades the nameplate's canvas group and its text's colour (0.5 s)
//   ShowImageDuringCinematics its image is on exactly while a cinematic runs
// A component enabled during a cinematic learns of it only from the next InCinematicChanged.

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>

namespace Platform::Engine::UI {
class CanvasGroup;
class Text;
class Image;
} // namespace Platform::Engine::UI

namespace Orvane::Tessary {
namespace CameraService {
class ICameraService;
}
namespace UI {
class CanvasGroupDisplay;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::FriendshipGarden {

class Controller;

namespace HideElements {

class HideElementsBase : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<CameraService::ICameraService> cameraService,
                            std::shared_ptr<Controller> garden);
    bool InCinematic() const { return inCinematic_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void Show() = 0;
    virtual void Hide() = 0;

private:
    std::shared_ptr<CameraService::ICameraService> cameraService_;
    Platform::Engine::Ref<Controller> garden_;
    bool inCinematic_ = false;
    Platform::SubscriptionBag subscriptions_;
};

class HideActionButtons final : public HideElementsBase {
protected:
    void Awake() override;
    void Show() override;
    void Hide() override;

private:
    Platform::Engine::Ref<UI::CanvasGroupDisplay> display_;
};

class HideNameplate final : public HideElementsBase {
public:
    Platform::Engine::Ref<Platform::Engine::UI::CanvasGroup> nameplate;
    Platform::Engine::Ref<Platform::Engine::UI::Text> text;
    float duration = 0.5f;

protected:
    void Show() override { AnimateTo(1); }
    void Hide() override { AnimateTo(0); }

private:
    void AnimateTo(float alpha);
};

class ShowImageDuringCinematics final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<Controller> garden);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { subscription_.Reset(); }

private:
    Platform::Engine::Ref<Platform::Engine::UI::Image> image_;
    Platform::Engine::Ref<Controller> garden_;
    Platform::Subscription subscription_;
};

} // namespace HideElements
} // namespace Orvane::Tessary::FriendshipGarden
