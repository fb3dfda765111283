#pragma once
// Badge dots and the room's outside links.
//   Events::ActionDotEvent        a condition of a dot: says when it has changed, and answers whether
//                                 the dot should show
//   ActionDot                     shows its dot while one of its conditions holds. Enabling it checks at
//                                 once and follows every condition's change until disabled; a check asks
//                                 the conditions in order, each answer awaited, and stops at the first
//                                 true one. Of overlapping checks only the one started last sets the
//                                 dot; a failing check is logged and leaves the dot as it was; a dot
//                                 destroyed meanwhile is left alone.
//   IRoomPostcards                the room scene's postcards, as the tap targets reach them
//   OpenSupportCard               a tap shows the support postcard
//   OpenSecretVuzuPostcardPopup   a tap shows the secret postcard popup
//   SocialButtonPressed           the community panel's buttons: five networks record
//                                 GameInteractions.SocialMediaButtonPressed, Facebook then opens the
//                                 studio's page; the secret button opens the feedback form; close removes
//                                 the panel. Both addresses are https settings.

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine::UI {
class Image;
}
namespace Platform::Render {
class SpriteRenderer;
}
namespace Platform::Device {
class IUrlOpener;
}
namespace Orvane::Tessary::Analytics {
class IService;
}

namespace Orvane::Tessary::Notification {

namespace Events {

class ActionDotEvent : public Platform::Engine::Component {
public:
    Platform::Event<> EventHasUpdated;
    void RaiseEventHasUpdated() { EventHasUpdated.Invoke(); }
    virtual Platform::Async::Task<bool> ShouldDisplayActionDot() = 0;
};

} // namespace Events

class ActionDot final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Image> imageComponent;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> spriteRenderer;
    std::vector<Platform::Engine::Ref<Events::ActionDotEvent>> actionDotEvents;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Platform::Async::Task<void> Check(Platform::Engine::Ref<ActionDot> self, uint64_t generation);
    void Show(bool shown);

    uint64_t generation_ = 0;
    Platform::SubscriptionBag subscriptions_;
};

class IRoomPostcards {
public:
    virtual ~IRoomPostcards() = default;
    // Also turns off the postcard's glow.
    virtual void ShowSupportPostcard() = 0;
    virtual void ShowSecretVuzuPostcardPopup() = 0;
};

// A tap target of the room scene that shows one of its postcards.
class RoomPostcardTapTarget : public Platform::Engine::Component,
                              public Platform::Engine::UI::IPointerClickHandler {
public:
    void InjectDependencies(Platform::DI::Optional<IRoomPostcards> room) { room_ = room; }
    void OnPointerClick(Platform::Engine::UI::PointerEventData&) override {
        if (room_)
            Show(*room_);
    }

protected:
    virtual void Show(IRoomPostcards& room) = 0;

private:
    std::shared_ptr<IRoomPostcards> room_;
};

class OpenSupportCard final : public RoomPostcardTapTarget {
protected:
    void Show(IRoomPostcards& room) override { room.ShowSupportPostcard(); }
};

class OpenSecretVuzuPostcardPopup final : public RoomPostcardTapTarget {
protected:
    void Show(IRoomPostcards& room) override { room.ShowSecretVuzuPostcardPopup(); }
};

class SocialButtonPressed final : public Platform::Engine::Component {
public:
    std::string facebookPageUrl;
    std::string feedbackFormUrl;

    void InjectDependencies(Platform::DI::Optional<Analytics::IService> analytics,
                            Platform::DI::Optional<Platform::Device::IUrlOpener> urlOpener);

    void TikTokButtonPressed();
    void InstagramButtonClicked();
    void DiscordButtonClicked();
    void TwitterButtonClicked();
    void FacebookButtonClicked();
    void SecretVuzuButtonClicked();
    void CloseButtonPressed();

private:
    void Record(const char* network);
    void Open(const std::string& url);

    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Platform::Device::IUrlOpener> urlOpener_;
};

} // namespace Orvane::Tessary::Notification
