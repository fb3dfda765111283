/*
 * Shows a badge dot from conditions that answer asynchronously, and handles the community panel's
 * buttons. Each enable or change event starts a new numbered check; the number decides at the end
 * whether its result still counts.
 */
#include "game/Notification/ActionDot.h"

#include "game/Analytics/Events/GameInteractions.h"
#include "game/Analytics/IService.h"
#include "platform/Core/Console.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Render/SpriteRenderer.h"

namespace Orvane::Tessary::Notification {

void ActionDot::OnEnable() {
    // Unset conditions are skipped. The handlers capture this, so OnDisable has to drop them.
    for (const auto& condition : actionDotEvents)
        if (auto* c = condition.Get())
            subscriptions_ += c->EventHasUpdated.Add([this] { Check(this, ++generation_).Forget(); });
    Check(this, ++generation_).Forget();
}

void ActionDot::OnDisable() {
    subscriptions_.Clear();
}

// Static, with a Ref instead of this, because the component can be destroyed while an answer is
// awaited.
Platform::Async::Task<void> ActionDot::Check(Platform::Engine::Ref<ActionDot> self, uint64_t generation) {
    // A copy, so the loop does not walk a member that may change or vanish during an await.
    std::vector<Platform::Engine::Ref<Events::ActionDotEvent>> conditions = self->actionDotEvents;
    bool shown = false;
    try {
        for (const auto& condition : conditions) {
            auto* c = condition.Get();
            if (!c)
                continue;
            bool answer = co_await c->ShouldDisplayActionDot();
            // Checked after each await, before another condition is asked for a dot that no longer
            // exists.
            if (!self)
                co_return;
            if (answer) {
                shown = true;
                break;
            }
        }
    } catch (const std::exception& e) {
        // Callers forget the task, so the error is logged here, where it would otherwise have no
        // reader.
        Platform::Core::Console::Error(std::string("ActionDot: a condition failed: ") + e.what());
        co_return;
    }
    auto* dot = self.Get();
    // If check 4 finishes after check 5 has started, generation_ is 5 and the older answer is
    // dropped.
    if (!dot || dot->generation_ != generation)
        co_return; // gone, or a later check has started and will set the dot
    dot->Show(shown);
}

// Either kind of picture may be set, or both; the unset one is skipped.
void ActionDot::Show(bool shown) {
    if (auto* image = imageComponent.Get())
        image->SetEnabled(shown);
    if (auto* renderer = spriteRenderer.Get())
        renderer->SetEnabled(shown);
}

void SocialButtonPressed::InjectDependencies(Platform::DI::Optional<Analytics::IService> analytics,
                                             Platform::DI::Optional<Platform::Device::IUrlOpener> urlOpener) {
    analytics_ = analytics;
    urlOpener_ = urlOpener;
}

void SocialButtonPressed::Record(const char* network) {
    if (analytics_)
        analytics_->Record(Analytics::Events::GameInteractions::SocialMediaButtonPressed(network));
}

void SocialButtonPressed::Open(const std::string& url) {
    // Searching from position 0 matches the prefix only, so an empty setting or an http address is
    // logged and not opened.
    if (url.rfind("https://", 0) != 0) {
        Platform::Core::Console::Error("SocialButtonPressed: not an https address: " + url);
        return;
    }
    if (urlOpener_)
        urlOpener_->OpenUrl(url);
}

void SocialButtonPressed::TikTokButtonPressed() {
    Record("TikTok");
}
void SocialButtonPressed::InstagramButtonClicked() {
    Record("Instagram");
}
void SocialButtonPressed::DiscordButtonClicked() {
    Record("Discord");
}
void SocialButtonPressed::TwitterButtonClicked() {
    Record("Twitter");
}
void SocialButtonPressed::FacebookButtonClicked() {
    // Recorded first, so the press counts even if the address is refused.
    Record("Facebook");
    Open(facebookPageUrl);
}
void SocialButtonPressed::SecretVuzuButtonClicked() {
    Open(feedbackFormUrl);
}
void SocialButtonPressed::CloseButtonPressed() {
    // Destroying the parent takes this object with it; without a parent nothing happens.
    if (auto* parent = GetGameObject().GetTransform().Parent())
        parent->GetGameObject().Destroy();
}

} // namespace Orvane::Tessary::Notification
