#pragma once
// The letters' pictures on interface images: a sprite at the size of the image's rectangle, and a
// category's icon (the image is enabled only when the category has one).

#include "game/Rivivi/RiviviDataOverview.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"

#include <string>

namespace Orvane::Tessary::Rivivi {

inline void SetLetterPicture(Platform::Engine::UI::Image& image, const std::string& sprite) {
    const auto* rect = image.GetGameObject().GetComponent<Platform::Engine::UI::RectTransform>();
    image.SetSprite(sprite, rect ? rect->SizeDelta() : Platform::Core::Vector2{100, 100});
}

inline void ShowCategoryIcon(Platform::Engine::UI::Image& image, const LetterCategoryObject& category) {
    if (!category.icon.empty())
        SetLetterPicture(image, category.icon);
    image.SetEnabled(!category.icon.empty());
}

} // namespace Orvane::Tessary::Rivivi
