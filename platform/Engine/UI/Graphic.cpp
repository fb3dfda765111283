#include "platform/Engine/UI/Graphic.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"

#include <algorithm>

namespace Platform::Engine::UI {

using Core::Vector2;

void Graphic::Awake() {
    if (!GetComponent<RectTransform>())
        GetGameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::Rect() const {
    // Made here when the graphic is used before it woke (inside a scene or template build).
    if (auto* rt = GetComponent<RectTransform>())
        return *rt;
    return GetGameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

Core::Color Graphic::DrawColor() const {
    Core::Color c = color_;
    c.a *= CanvasGroup::EffectiveAlpha(GetGameObject());
    if (const Selectable* owner = Selectable::OwnerOf(*this); owner && !owner->IsInteractable()) {
        Core::Color t = Selectable::DisabledTint;
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

bool Graphic::ContainsScreenPoint(Vector2 screen) const {
    Canvas* canvas = GetCanvas();
    if (!canvas)
        return false;
    return Rect().ContainsWorldPoint(canvas->RootCanvas().ScreenToCanvasWorld(screen));
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetSprite(std::string key, Vector2 size) {
    spriteKey = std::move(key);
    spriteSize = size;
    spritePixels_.reset();
    LayoutRebuilder::MarkForRebuild(Rect());
}

void Image::SetSpritePixels(std::shared_ptr<const Render::Image> pixels, Vector2 size) {
    spriteKey.clear();
    spriteSize = size;
    spritePixels_ = std::move(pixels);
    LayoutRebuilder::MarkForRebuild(Rect());
}

void Image::SetNativeSize() {
    RectTransform& rt = Rect();
    rt.SetSizeWithCurrentAnchors(0, spriteSize.x);
    rt.SetSizeWithCurrentAnchors(1, spriteSize.y);
}

Core::Rect Image::DrawRect() const {
    Core::Rect r = Rect().LocalRect();
    if (!preserveAspect || spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float aspect = spriteSize.x / spriteSize.y;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

} // namespace Platform::Engine::UI
