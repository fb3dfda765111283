/*
 * Hands the text last set through SetExternalShareString to the phone's share sheet, and
 * separately records presses of the share button. An empty text returns silently before the sheet
 * is looked at, while a missing sheet is logged as an error.
 */
#include "game/SpecialEvents/KindClippings/ViralityFeatureExternalSharing.h"

#include "game/Util/MetricsLog.h"
#include "platform/Core/Console.h"
#include "platform/Device/ShareSheet.h"

namespace Orvane::Tessary::SpecialEvents::KindClippings {

void ViralityFeatureExternalSharing::InjectDependencies(
    Platform::DI::Optional<Platform::Device::IShareSheet> shareSheet) {
    shareSheet_ = shareSheet;
}

void ViralityFeatureExternalSharing::ShareText() {
    if (sharePayload_.empty())
        return;
    if (!shareSheet_) {
        Platform::Core::Console::Error("The event's share button has no share sheet");
        return;
    }
    Platform::Device::ShareRequest request;
    // The request takes a copy, so the next press can share the same text again.
    request.text = sharePayload_;
    shareSheet_->Share(std::move(request), [](bool) {});
}

void SendShareButtonAnalyticsOnButton::OnPressed() {
    MetricsLog::Event(EventName);
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
