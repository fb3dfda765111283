/*
 * Writes a plant's name and status into labels found under two images, and swaps a sprite to match
 * the status. The label changes at once, while the sprite comes later: DisplayStatus starts a load
 * and IconLoaded applies its result. The two share a request counter, so a completion that belongs
 * to an earlier load is ignored once a newer one has begun.
 */
#include "game/Plants/PlantStatusDisplayManager.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

namespace {

void SetChildText(Platform::Engine::UI::Image* image, const std::string& text) {
    if (!image)
        return;
    if (auto* label = image->GetGameObject().GetComponentInChildren<Platform::Engine::UI::Text>(true))
        label->SetText(text);
}

} // namespace

void PlantStatusDisplayManager::InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader) {
    loader_ = loader;
}

void PlantStatusDisplayManager::DisplayStatus(PlantStatus status) {
    if (status == PlantStatus::Content)
        SetChildText(PlantStatusTextImage.Get(), "Content");
    else if (status == PlantStatus::Thirsty)
        SetChildText(PlantStatusTextImage.Get(), "Thirsty");

    auto* icon = PlantStatusSprite.Get();
    if (!icon || !icon->IsActiveAndEnabled() || status == PlantStatus::Content || !loader_)
        return;
    // Thirsty then Watering makes requests 1 and 2; if the first load completes late, IconLoaded
    // compares 1 with 2 and returns.
    const uint64_t request = ++iconRequest_;
    iconLoad_.Release();
    iconLoad_ = loader_->LoadAssetAsync(status == PlantStatus::Watering ? WateringIconKey : ThirstyIconKey);
    // The callback goes through a Ref that it checks, so a completion after the component has gone
    // does nothing.
    Platform::Engine::Ref<PlantStatusDisplayManager> self = this;
    iconLoad_.OnCompleted([self, request] {
        if (auto* manager = self.Get())
            manager->IconLoaded(request);
    });
}

void PlantStatusDisplayManager::IconLoaded(uint64_t request) {
    if (request != iconRequest_)
        return;
    auto asset = iconLoad_.Result();
    if (auto* icon = PlantStatusSprite.Get(); icon && asset)
        icon->SetSprite(Platform::Render::Sprite::FromKey(asset->Key));
}

void PlantStatusDisplayManager::DisplayName(const std::string& name) {
    // The player typed the name: it shows as written, markup and all.
    if (auto* image = PlantNameTextImage.Get())
        if (auto* label = image->GetGameObject().GetComponentInChildren<Platform::Engine::UI::Text>(true))
            label->SetRichText(false);
    SetChildText(PlantNameTextImage.Get(), name);
}

void PlantStatusDisplayManager::OnDestroy() {
    iconLoad_.Release();
}
