#include "game/Platforms/PlatformDependentImage.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Graphic.h"

namespace Orvane::Tessary::Platforms {

void PlatformDependentImage::Awake() {
    auto* image = imageComponent.Get();
    if (!image || App().Platform() != Platform::Engine::RuntimePlatform::Android || !androidSprite)
        return;
    const auto& sprite = *androidSprite;
    Platform::Core::Vector2 size{static_cast<float>(sprite.pixelWidth),
                                 static_cast<float>(sprite.pixelHeight)};
    if (sprite.pixels && sprite.key.empty())
        image->SetSpritePixels(sprite.pixels, size);
    else
        image->SetSprite(sprite.key, size);
    image->SetNativeSize();
}

} // namespace Orvane::Tessary::Platforms
