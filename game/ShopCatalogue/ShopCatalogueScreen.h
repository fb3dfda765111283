#pragma once
// The shop scene's catalogue screen parts, built in code:
//   AddShopTabs        under the shop's parts: the tab bar, the pages' scroll view with the "Pots"
//                      page (for the scene to fill) and a ShopCatalogueView that makes the rest
//   AddPurchasePopup   the purchase popup over everything (its own dim backdrop takes the taps)
//   ShopCatalogueView  when it starts, reads the catalogue (assets/shop/Catalogue.json; a refused file
//                      is reported and leaves only the "Pots" tab), makes one header per tab, one page
//                      per other tab with its elements, gives the popup its destination icons and
//                      activates the initial tab
//   ShopElementTemplate, ShopTabHeaderTemplate   an element card and a tab header

#include "game/ShopCatalogue/Catalogue.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Platform::Assets {
class Loader;
}
namespace Platform::Localization {
class StringTables;
}
namespace Platform::Engine {
class GameObject;
}

namespace Orvane::Tessary::Shop {

class PopupPurchaseDestination;
class ShopTabObject;
class TabContent;

class ShopCatalogueView final : public Platform::Engine::Component {
public:
    static constexpr const char* PotsTab = "Pots";
    static constexpr const char* StringTable = "Shop";
    // A tab header's background, and the one it takes while its tab is shown.
    static constexpr const char* IdleTabSprite = "Sprites/Shop/TabIdle";
    static constexpr const char* ActiveTabSprite = "Sprites/Shop/TabActive";

    Platform::Engine::Ref<Platform::Engine::GameObject> tabBar;
    Platform::Engine::Ref<Platform::Engine::GameObject> pages;
    Platform::Engine::Ref<TabContent> potsPage;
    Platform::Engine::Ref<PopupPurchaseDestination> destination;
    Platform::Engine::Template headerTemplate;
    Platform::Engine::Template elementTemplate;
    // Set: shown instead of the shipped file.
    std::shared_ptr<const Catalogue> catalogue;

    void InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader,
                            Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Platform::Localization::StringTables> strings);

    const std::vector<std::shared_ptr<const ShopTabObject>>& Tabs() const { return tabs_; }
    const ShopTabObject* TabNamed(const std::string& key) const;

protected:
    void Start() override;

private:
    std::string Localized(const std::string& key, const std::string& fallback) const;
    void MakePage(const CatalogueTab& tab, const std::shared_ptr<const ShopTabObject>& tabObject);

    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    std::vector<std::shared_ptr<const ShopTabObject>> tabs_;
    std::vector<std::string> keys_;
};

struct ShopTabsParts {
    Platform::Engine::GameObject* potsPage = nullptr;
    ShopCatalogueView* view = nullptr;
};

// `top`: how far below the top of `parts` the tab bar starts.
ShopTabsParts AddShopTabs(Platform::Engine::GameObject& parts, float top);
// The popup's destination icon is given to the view.
void AddPurchasePopup(Platform::Engine::GameObject& canvas, ShopCatalogueView* view);

const Platform::Engine::Template& ShopElementTemplate();
const Platform::Engine::Template& ShopTabHeaderTemplate();

} // namespace Orvane::Tessary::Shop
