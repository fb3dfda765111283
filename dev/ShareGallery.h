#pragma once
// The development scene "ShareGallery": one coloured sprite in the middle of the view and a share
// button that captures it alone, on a transparent background, and hands the picture to the share
// sheet. Built only with TESSARY_DEV_TOOLS.
//
//   ShareSprite  the sprite (ShareGallery::SpriteColour), one world unit square
//   ShareButton  a ScreenshotShareHelper: a capture of CaptureSize round the sprite, no texts
// The status line says "Shared" or "Not shared" when the share sheet reports back.

#include "game/ExternalShare/IExternalShareService.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Render/Image.h"

#include <memory>
#include <string>

namespace Platform::Engine {
class SceneManager;
namespace UI {
class Text;
}
} // namespace Platform::Engine

namespace Orvane::Tessary::Dev {

inline constexpr const char* ShareGallerySceneName = "ShareGallery";

class ShareGallery final : public Platform::Engine::Component {
public:
    static constexpr Platform::Render::Rgba8 SpriteColour{232, 96, 76, 255};
    static constexpr int CaptureSize = 400;

    Platform::Engine::UI::Text* status = nullptr;

    void InjectDependencies(std::shared_ptr<ExternalShare::IExternalShareService> share);

private:
    Platform::Subscription finished_;
};

void RegisterShareGallery(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
