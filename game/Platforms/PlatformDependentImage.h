#pragma once
// Platforms::PlatformDependentImage: an image that takes a platform's own picture when it is
// created. On Android a set androidSprite replaces the image's sprite at the sprite's native size;
// without one, and on other platforms, the image stays as authored (iosSprite is for iPhone builds).

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Render/Sprite.h"

#include <optional>

namespace Platform::Engine::UI {
class Image;
}

namespace Orvane::Tessary::Platforms {

class PlatformDependentImage final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Image> imageComponent;
    std::optional<Platform::Render::Sprite> iosSprite;
    std::optional<Platform::Render::Sprite> androidSprite;

protected:
    void Awake() override;
};

} // namespace Orvane::Tessary::Platforms
