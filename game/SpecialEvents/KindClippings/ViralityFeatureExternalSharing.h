#pragma once
// The event's share button:
//   ViralityFeatureExternalSharing     keeps the share text (with the player's code) and hands it,
//                                      alone, to the phone's share sheet; nothing for an empty text
//   SendShareButtonAnalyticsOnButton   records "KindClippings_ShareButtonPressed" on each press

#include "game/SpecialEvents/KindClippings/KindClippingsTypes.h"
#include "game/UI/OnButtonBase.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <memory>
#include <string>

namespace Platform::Device {
class IShareSheet;
}

namespace Orvane::Tessary::SpecialEvents::KindClippings {

class ViralityFeatureExternalSharing final : public Platform::Engine::Component, public IExternalSharing {
public:
    void InjectDependencies(Platform::DI::Optional<Platform::Device::IShareSheet> shareSheet);

    void SetExternalShareString(const std::string& text) override { sharePayload_ = text; }
    void ShareText() override;
    const std::string& SharePayload() const { return sharePayload_; }

private:
    std::shared_ptr<Platform::Device::IShareSheet> shareSheet_;
    std::string sharePayload_;
};

class SendShareButtonAnalyticsOnButton final : public OnButtonBase {
public:
    static constexpr const char* EventName = "KindClippings_ShareButtonPressed";

protected:
    void OnPressed() override;
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
