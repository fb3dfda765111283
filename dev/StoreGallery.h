#pragma once
// The development scene "StoreGallery": the newer store layer (Shop::Manager, the device store's one
// listener in this scene) on a 1080 x 2340 screen. Built only with TESSARY_DEV_TOOLS.
//   two store entries (a decoration and a mixed pack): name, description, price once the store knows
//   the product, and a buy button; a completed purchase is granted and shown by the rewarder
//   CancelNextButton   the offline store cancels the next purchase (the error screen follows)
//   RefreshButton      reloads "store.main" (also done when the gallery opens, after a login)
//   GiftButton         grants the welcome pack on every press and shows it in the purchase popup
// The status line says what happened last.

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

namespace Platform::Device {
class IPurchaseStore;
}
namespace Platform::Engine {
class SceneManager;
namespace UI {
class Text;
}
} // namespace Platform::Engine
namespace Orvane::Tessary::Network::AccountManager {
class IManager;
}
namespace Orvane::Tessary::Shop {
class IManager;
}

namespace Orvane::Tessary::Dev {

inline constexpr const char* StoreGallerySceneName = "StoreGallery";

class StoreGallery final : public Platform::Engine::Component {
public:
    static constexpr int32_t DecorationItem = 241;
    static constexpr const char* PackKey = "RewardPacks/Shop_CosyCorner";
    static constexpr const char* GiftPackKey = "RewardPacks/Gift_Welcome";

    Platform::Engine::Ref<Platform::Engine::UI::Text> status;

    void InjectDependencies(std::shared_ptr<Shop::IManager> store,
                            Platform::DI::Optional<Network::AccountManager::IManager> accounts,
                            Platform::DI::Optional<Platform::Device::IPurchaseStore> device);
    void CancelNext();
    void Say(const std::string& text);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Shop::IManager> store_;
    std::shared_ptr<Network::AccountManager::IManager> accounts_;
    std::shared_ptr<Platform::Device::IPurchaseStore> device_;
    struct Subscriptions;
    std::shared_ptr<Subscriptions> subscriptions_;
};

void RegisterStoreGallery(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
