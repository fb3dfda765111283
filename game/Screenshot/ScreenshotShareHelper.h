#pragma once
// ScreenshotService::ScreenshotShareHelper: a share button that captures its target (framed in its
// layout and skin when given) and shares the picture with its localized message and header. Taps
// closer than clickTimeout seconds of real time to the last accepted one are ignored. A helper
// destroyed before its capture arrives shares nothing.
// ScreenshotService::ScreenshotShareFriendCodeHelper: the same capture, shared as an invitation:
// the first message entry, the player's friend code and the attribution link, and the analytics
// event SocialGeneratedInvite; an unset message entry or link logs UnsetStringError and counts as "".

#include "game/Analytics/IService.h"
#include "game/ExternalShare/IExternalShareService.h"
#include "game/Screenshot/IScreenshotService.h"
#include "game/Screenshot/ShareLayout.h"
#include "game/UI/ClickListener.h"
#include "platform/Localization/StringTables.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Engine {
class GameObject;
}
namespace Platform::Engine::UI {
class Text;
}

namespace Orvane::Tessary::ScreenshotService {

class ScreenshotShareHelper : public UI::ClickListener {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> targetCapture;
    std::optional<Screenshot::ShareLayout> layout;
    std::string skin;
    Platform::Core::Vector2 targetOffset{0, 0};
    Platform::Core::Vector2 targetSize{0, 0};
    Platform::Core::Vector2 outputSize{0, 0}; // (0, 0): the screen's size
    bool transparentBackground = true;
    Platform::Localization::LocalizedString shareHeader;
    std::vector<Platform::Localization::LocalizedString> shareMessage;
    double lastTap = -std::numeric_limits<double>::infinity(); // real seconds of the last accepted tap
    float clickTimeout = 0.2f;

    void InjectDependencies(std::shared_ptr<Screenshot::IScreenshotService> screenshots,
                            std::shared_ptr<ExternalShare::IExternalShareService> share,
                            std::shared_ptr<Platform::Localization::StringTables> strings);

    // What a tap does (when it is not too soon after the last one).
    void Share();

protected:
    void OnClick() override { Share(); }
    // The capture arrived and this component still exists.
    virtual void Shared(const Screenshot::IScreenshotService::Image& image);
    // The localized text, "" when the string is unset.
    std::string Localize(const Platform::Localization::LocalizedString& text) const;

    std::shared_ptr<Screenshot::IScreenshotService> screenshots_;
    std::shared_ptr<ExternalShare::IExternalShareService> share_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
};

class ScreenshotShareFriendCodeHelper final : public ScreenshotShareHelper {
public:
    static constexpr const char* UnsetStringError = "Failed to find LocalizedString in share";

    Platform::Engine::Ref<Platform::Engine::UI::Text> friendCode;
    Platform::Localization::LocalizedString attributionLink;

    void InjectDependencies(std::shared_ptr<Screenshot::IScreenshotService> screenshots,
                            std::shared_ptr<ExternalShare::IExternalShareService> share,
                            std::shared_ptr<Platform::Localization::StringTables> strings,
                            std::shared_ptr<Analytics::IService> analytics);

protected:
    void Shared(const Screenshot::IScreenshotService::Image& image) override;

private:
    // The localized text; an unset string logs UnsetStringError and gives "".
    std::string LocalizeOrLog(const Platform::Localization::LocalizedString* text) const;

    std::shared_ptr<Analytics::IService> analytics_;
};

} // namespace Orvane::Tessary::ScreenshotService
