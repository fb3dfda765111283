#pragma once
// Screenshot::SkinCollection: the looks one part of a share layout can take, by skin name.

#include "platform/Render/Sprite.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Screenshot {

struct SkinCollection {
    struct Skin {
        std::string skinName = "Default";
        // Unset: the skin leaves the image as designed.
        std::optional<Platform::Render::Sprite> skinSprite;
    };
    std::vector<Skin> skins;

    // The first skin of that name, or null.
    const Skin* Find(const std::string& name) const {
        for (const Skin& skin : skins)
            if (skin.skinName == name)
                return &skin;
        return nullptr;
    }
};

} // namespace Orvane::Tessary::Screenshot
