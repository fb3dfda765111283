#pragma once
// CollectionPicture: a picture of the collection and inventory screens set by catalogue key. The sprite
// loads through the running game's asset loader and goes on the image once loaded, its aspect kept; a
// failed load leaves the image as it was; a later key for the same image replaces a load still running.

#include "platform/Assets/Loader.h"
#include "platform/Engine/Component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Platform::Engine::UI {
class Image;
}

class CollectionPicture final : public Platform::Engine::Component {
public:
    // Starts loading `key` for `image` (an empty key loads nothing); `shown` runs once it is on the image.
    static void Show(Platform::Engine::UI::Image& image, const std::string& key,
                     std::function<void()> shown = {});

    void OnDestroy() override;

private:
    void Load(const std::string& key, std::function<void()> shown);
    void Release();

    Platform::Assets::Handle load_;
    uint64_t serial_ = 0;
};
