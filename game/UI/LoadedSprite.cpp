#include "game/UI/LoadedSprite.h"

#include "platform/Assets/Loader.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Render/Sprite.h"

bool SetLoadedSprite(const Platform::Assets::Handle& handle, Platform::Engine::UI::Image& image) {
    if (handle.GetStatus() != Platform::Assets::Handle::Status::Succeeded)
        return false;
    auto asset = handle.Result();
    if (!asset)
        return false;
    auto sprite = Platform::Render::Sprite::FromKey(asset->Key);
    image.SetSprite(sprite.key,
                    {static_cast<float>(sprite.pixelWidth), static_cast<float>(sprite.pixelHeight)});
    return true;
}
