/*
 * Fills the images of a share layout: skin sprites into the hooks, a capture into the frame. Both
 * end in Show, and the image form of SetScreenshot wraps its picture as a sprite for the sprite
 * form.
 */
#include "game/Screenshot/ShareLayoutCoordinator.h"

#include "platform/Engine/UI/Graphic.h"
#include "platform/Render/Image.h"

namespace Orvane::Tessary::Screenshot {

namespace UI = Platform::Engine::UI;

namespace {
void Show(UI::Image& image, const Platform::Render::Sprite& sprite) {
    Platform::Core::Vector2 size{static_cast<float>(sprite.pixelWidth),
                                 static_cast<float>(sprite.pixelHeight)};
    // Pixels are used directly only when there is no key; a sprite with both goes by its key.
    if (sprite.pixels && sprite.key.empty())
        image.SetSpritePixels(sprite.pixels, size);
    else
        image.SetSprite(sprite.key, size);
}
} // namespace

void ShareLayoutCoordinator::InitializeSkin(const std::string& skinName) {
    if (skinName.empty())
        return;
    for (const ShareSkinHook& hook : shareSkinHooks) {
        UI::Image* image = hook.imageHook.Get();
        const SkinCollection::Skin* skin = hook.variation ? hook.variation->Find(skinName) : nullptr;
        if (image && skin && skin->skinSprite)
            Show(*image, *skin->skinSprite);
    }
}

void ShareLayoutCoordinator::SetScreenshot(std::shared_ptr<const Platform::Render::Image> image) {
    // Returning here leaves both the frame and the remembered sprite as they were.
    if (!image || image->IsEmpty())
        return;
    SetScreenshot(Platform::Render::Sprite::FromImage(std::move(image), {0, 0}));
}

void ShareLayoutCoordinator::SetScreenshot(const Platform::Render::Sprite& sprite) {
    // Remembered even when no frame is set.
    screenshot_ = sprite;
    if (auto* frame = screenshotFrame.Get())
        Show(*frame, sprite);
}

} // namespace Orvane::Tessary::Screenshot
