/*
 * Show keeps one CollectionPicture per image object and passes it each new key. Load drops the
 * earlier handle, raises the serial and gives the loader a callback that carries that serial. The
 * callback touches the image only while the component lives, the serial still matches and the
 * object is not about to be destroyed.
 */
#include "game/Rooms/Collection/CollectionPicture.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Render/Sprite.h"

void CollectionPicture::Show(Platform::Engine::UI::Image& image, const std::string& key,
                             std::function<void()> shown) {
    auto& object = image.GetGameObject();
    auto* picture = object.GetComponent<CollectionPicture>();
    if (!picture)
        picture = &object.AddComponent<CollectionPicture>();
    picture->Load(key, std::move(shown));
}

void CollectionPicture::Load(const std::string& key, std::function<void()> shown) {
    Release();
    // Raised before the key is checked, so asking for an empty key also makes a load still running
    // count as out of date.
    const uint64_t serial = ++serial_;
    if (key.empty())
        return;
    auto container = App().ProjectContainer();
    auto loader = container ? container->TryResolve<Platform::Assets::Loader>() : nullptr;
    if (!loader)
        return;
    load_ = loader->LoadAssetAsync(key, Platform::Assets::AssetKind::Sprite);
    Platform::Engine::Ref<CollectionPicture> self(this);
    load_.OnCompleted([self, serial, key, shown = std::move(shown)] {
        CollectionPicture* picture = self.Get();
        if (!picture || serial != picture->serial_ || picture->GetGameObject().IsDestroyPending())
            return;
        // The status is read first because Release puts an empty handle in its place.
        const bool loaded = picture->load_.GetStatus() == Platform::Assets::Handle::Status::Succeeded;
        picture->Release();
        auto* image = picture->GetGameObject().GetComponent<Platform::Engine::UI::Image>();
        if (!loaded || !image)
            return;
        const auto sprite = Platform::Render::Sprite::FromKey(key);
        image->SetSprite(sprite.key,
                         {static_cast<float>(sprite.pixelWidth), static_cast<float>(sprite.pixelHeight)});
        image->preserveAspect = true;
        if (shown)
            shown();
    });
}

void CollectionPicture::Release() {
    if (load_.IsValid())
        load_.Release();
    load_ = {};
}

void CollectionPicture::OnDestroy() {
    // A callback that still arrives now finds a serial that no longer matches.
    ++serial_;
    Release();
}
