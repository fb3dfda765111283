#pragma once
// Screenshot::ShareLayoutCoordinator: the component on a share layout's root. InitializeSkin gives
// each skin hook's image the sprite of the named skin; SetScreenshot puts a capture into the frame,
// as a sprite over the whole image with its pivot at the lower-left corner.

#include "game/Screenshot/SkinCollection.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Render/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Engine::UI {
class Canvas;
class CanvasScaler;
class Image;
} // namespace Platform::Engine::UI

namespace Orvane::Tessary::Screenshot {

class ShareLayoutCoordinator final : public Platform::Engine::Component {
public:
    struct ShareSkinHook {
        Platform::Engine::Ref<Platform::Engine::UI::Image> imageHook;
        std::shared_ptr<const SkinCollection> variation;
    };

    Platform::Engine::Ref<Platform::Engine::UI::Canvas> canvas;
    Platform::Engine::Ref<Platform::Engine::UI::CanvasScaler> canvasScaler;
    Platform::Engine::Ref<Platform::Engine::UI::Image> screenshotFrame;
    std::vector<ShareSkinHook> shareSkinHooks;

    // "" changes nothing; a hook without that skin, or whose skin has no sprite, keeps its image.
    void InitializeSkin(const std::string& skinName);
    void SetScreenshot(std::shared_ptr<const Platform::Render::Image> image);
    void SetScreenshot(const Platform::Render::Sprite& sprite);
    // The sprite last put into the frame.
    const std::optional<Platform::Render::Sprite>& Screenshot() const { return screenshot_; }

private:
    std::optional<Platform::Render::Sprite> screenshot_;
};

} // namespace Orvane::Tessary::Screenshot
