// The shop's catalogue screen.
//   BM_OpenShop/N       the tabs made from a catalogue of N elements (the scene built, then its first
//                       frames); N = 0 is the baseline
//   BM_RefreshPrices/N  the device store announcing itself to N elements' buy buttons (each looks its
//                       product up and shows its price); N = 0 is the baseline

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Item/ItemSO.h"
#include "game/Shop/Classic/AndroidIAP.h"
#include "game/ShopCatalogue/Catalogue.h"
#include "game/ShopCatalogue/ShopCatalogueScreen.h"
#include "game/ShopCatalogue/ShopItemViews.h"
#include "game/Voucher/IManager.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Localization/StringTables.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform::Engine;
namespace Shop = Orvane::Tessary::Shop;

std::filesystem::path ShopBenchFolder() {
    return std::filesystem::temp_directory_path() / "tessary-shop-bench";
}

// N decorations sold one product each, on one tab beside the pots.
std::shared_ptr<const Shop::Catalogue> ShopBenchCatalogue(int64_t count) {
    auto catalogue = std::make_shared<Shop::Catalogue>();
    catalogue->tabs.push_back({"Pots", "TabPots", "Sprites/Shop/TabPots", {}, {}});
    Shop::CatalogueTab tab{"Decorations", "TabDecorations", "Sprites/Shop/TabDecorations", {}, {}};
    for (int64_t i = 0; i < count; ++i) {
        auto item = std::make_shared<DecorationItemSO>();
        item->ID = static_cast<int32_t>(1000 + i);
        item->Title = "Bench decoration " + std::to_string(i);
        item->Description = "One of many.";
        item->storeId = "bench." + std::to_string(i);
        tab.elements.push_back({item, nullptr, i % 3 == 0});
    }
    catalogue->tabs.push_back(std::move(tab));
    catalogue->initialTab = "Decorations";
    return catalogue;
}

class ShopBenchController final : public Platform::Device::IStoreController {
public:
    explicit ShopBenchController(int64_t count) {
        for (int64_t i = 0; i < count; ++i)
            products.push_back({"bench." + std::to_string(i), "$0.99", "Bench", 0.99, "", ""});
    }
    std::vector<Platform::Device::StoreProduct> Products() const override { return products; }
    std::optional<Platform::Device::StoreProduct> WithId(const std::string& id) const override {
        for (const auto& p : products)
            if (p.Id == id)
                return p;
        return std::nullopt;
    }
    void InitiatePurchase(const std::string&) override {}
    void ConfirmPendingPurchase(const Platform::Device::StoreProduct&) override {}
    std::vector<Platform::Device::StoreProduct> products;
};

void ShopBenchScene(Application& app, std::shared_ptr<const Shop::Catalogue> catalogue) {
    app.SetProjectContextBuilder([](ProjectContext& context) {
        context.AddInstaller<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
    });
    app.Scenes().Register("ShopBench", [catalogue](Scene& scene) {
        scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
        GameObject& root = scene.CreateGameObject("ShopCanvas");
        root.AddComponent<UI::Canvas>();
        root.AddComponent<UI::RectTransform>().SetSizeDelta({1080, 2340});
        GameObject& parts = root.CreateChild("ShopParts");
        parts.AddComponent<UI::RectTransform>().Stretch();
        auto tabs = Shop::AddShopTabs(parts, 220);
        tabs.view->catalogue = catalogue;
        Shop::AddPurchasePopup(root, tabs.view);
    });
}

void OpenShopBench(Application& app) {
    app.Scenes().LoadScene("ShopBench");
    for (int i = 0; i < 3; ++i)
        app.Tick(0.016);
}

void BM_OpenShop(benchmark::State& state) {
    Application app(ApplicationOptions{ShopBenchFolder(), 1});
    ShopBenchScene(app, ShopBenchCatalogue(state.range(0)));
    for (auto _ : state)
        OpenShopBench(app);
    state.counters["elements"] = static_cast<double>(state.range(0));
}

void BM_RefreshPrices(benchmark::State& state) {
    Application app(ApplicationOptions{ShopBenchFolder(), 1});
    ShopBenchScene(app, ShopBenchCatalogue(state.range(0)));
    OpenShopBench(app);
    auto controller = std::make_shared<ShopBenchController>(state.range(0));
    AndroidIAP::StoreController = controller;
    for (auto _ : state)
        AndroidIAP::Initialized().Invoke();
    AndroidIAP::ClearStatics();
    state.counters["elements"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_OpenShop)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshPrices)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);
