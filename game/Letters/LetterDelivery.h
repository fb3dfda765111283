#pragma once
// Letters::LetterDelivery: the letter-arrival prop of the home room, on the same object as the
// presenter (ReceiveLetterUIManager). When it starts, when the progression awards a letter and when a
// delivery stops before its letter opened, UpdateState shows the prop if a character's letter waits
// or a progression letter is pending: the skeleton's object turns on, plays its entry once and idles.
// A tap delivers the progression letter first (else the character's), then the exit plays and the
// prop hides. Taps while a delivery runs are ignored.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"

#include <memory>
#include <string>

class GameManager;
class ReceiveLetterUIManager;

namespace Platform::Media {
class SkeletonAnimation;
}

namespace Orvane::Tessary::Letters {

class IProgressionLetters;

class LetterDelivery final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Media::SkeletonAnimation> skeleton;
    std::string entryAnimation = "entry";
    std::string idleAnimation = "idle";
    std::string exitAnimation = "exit";

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                            Platform::DI::Optional<IProgressionLetters> progression);

    void UpdateState();
    // Bound to the prop's tap.
    void ReceiveLetter();
    bool Shown() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool LetterWaits() const;
    void Show();

    ReceiveLetterUIManager* letterUi = nullptr;
    std::shared_ptr<GameManager> gameManager;
    std::shared_ptr<IProgressionLetters> progression;
    Platform::Subscription rewarded_;
    Platform::Subscription stopped_;
    Platform::Subscription exitCompleted_;
    bool exiting_ = false;
};

// The prop's tap target: taps on its collider reach the prop's delivery.
class LetterPropTap final : public Platform::Engine::Component,
                            public Platform::Engine::UI::IPointerClickHandler {
public:
    Platform::Engine::Ref<LetterDelivery> delivery;
    void OnPointerClick(Platform::Engine::UI::PointerEventData&) override {
        if (auto* d = delivery.Get())
            d->ReceiveLetter();
    }
};

} // namespace Orvane::Tessary::Letters
