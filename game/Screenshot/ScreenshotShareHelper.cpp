/*
 * Turns a tap into a capture request, and the picture that comes back into a native share. Share
 * drops taps that come too soon, copies the component's fields into the request and leaves the
 * rest to a callback. That callback ends in the virtual Shared, so the friend code variant builds
 * another message on the same capture path. InjectDependencies has to run before the first tap,
 * because the services and string tables are used without a null check.
 */
#include "game/Screenshot/ScreenshotShareHelper.h"

#include "game/Analytics/Events/FriendshipGarden.h"
#include "game/Analytics/IService.h"
#include "game/ExternalShare/IExternalShareService.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::ScreenshotService {

void ScreenshotShareHelper::InjectDependencies(
    std::shared_ptr<Screenshot::IScreenshotService> screenshots,
    std::shared_ptr<ExternalShare::IExternalShareService> share,
    std::shared_ptr<Platform::Localization::StringTables> strings) {
    screenshots_ = std::move(screenshots);
    share_ = std::move(share);
    strings_ = std::move(strings);
}

void ScreenshotShareHelper::Share() {
    const double now = App().Time().unscaledTime;
    // lastTap starts at minus infinity, so the first tap passes. A dropped tap does not move
    // lastTap: after one accepted at 10.0 s, a tap at 10.1 s is dropped and one at 10.25 s counts.
    if (now - lastTap < clickTimeout)
        return;
    lastTap = now;
    Screenshot::IScreenshotService::CaptureData data;
    data.TargetCapture = targetCapture;
    data.TargetCaptureOffset = targetOffset;
    data.TargetCaptureSize = targetSize;
    // One non-zero side is enough to pass the size on; (0, 0) leaves the request's own default in
    // place.
    if (outputSize.x != 0 || outputSize.y != 0)
        data.OutputSize = outputSize;
    data.TransparentBackground = transparentBackground;
    data.Layout = layout ? layout->layoutName : "";
    data.Skin = skin;
    using Self = Platform::Engine::Ref<ScreenshotShareHelper>;
    // The context is a Ref and not a bare pointer because the picture may arrive after the helper
    // is gone. An object marked for destruction counts as gone too.
    screenshots_->Capture<Self>(
        Self(this), std::move(data), [](Self& self, const Screenshot::IScreenshotService::Image& image) {
            if (auto* helper = self.Get();
                helper && !helper->IsDestroyPending() && !helper->GetGameObject().IsDestroyPending())
                helper->Shared(image);
        });
}

std::string ScreenshotShareHelper::Localize(const Platform::Localization::LocalizedString& text) const {
    return text.IsEmpty() ? "" : text.Resolve(*strings_);
}

void ScreenshotShareHelper::Shared(const Screenshot::IScreenshotService::Image& image) {
    std::string message;
    // The blank belongs to the position and not to the text, so an unset entry still adds one.
    for (size_t i = 0; i < shareMessage.size(); ++i)
        message += (i ? " " : "") + Localize(shareMessage[i]);
    share_->ShareNative(message, Localize(shareHeader), image);
}

void ScreenshotShareFriendCodeHelper::InjectDependencies(
    std::shared_ptr<Screenshot::IScreenshotService> screenshots,
    std::shared_ptr<ExternalShare::IExternalShareService> share,
    std::shared_ptr<Platform::Localization::StringTables> strings,
    std::shared_ptr<Analytics::IService> analytics) {
    ScreenshotShareHelper::InjectDependencies(std::move(screenshots), std::move(share), std::move(strings));
    analytics_ = std::move(analytics);
}

std::string
ScreenshotShareFriendCodeHelper::LocalizeOrLog(const Platform::Localization::LocalizedString* text) const {
    if (!text || text->IsEmpty()) {
        Log::Error(UnsetStringError);
        return "";
    }
    return text->Resolve(*strings_);
}

void ScreenshotShareFriendCodeHelper::Shared(const Screenshot::IScreenshotService::Image& image) {
    // Recorded before the texts are looked up, so an invitation with unset strings counts as well.
    analytics_->Record(Analytics::Events::FriendshipGarden::SocialGeneratedInvite());
    std::string subject = Localize(shareHeader);
    std::string code = friendCode ? friendCode->GetText() : "";
    // Only the first entry is used. front() on an empty vector is undefined, so null stands in for
    // it and is logged like an unset string.
    std::string message = LocalizeOrLog(shareMessage.empty() ? nullptr : &shareMessage.front()) + " " + code +
                          " " + LocalizeOrLog(&attributionLink);
    share_->ShareNative(message, subject, image);
}

} // namespace Orvane::Tessary::ScreenshotService
