#include "game/UI/ModalClassic/ReceivedItems.h"
#include "game/UI/ModalClassic/DialogRoot.h"
#include "game/UI/ModalClassic/ModalClassicTestSupport.h"
#include "game/UI/ModalClassic/Settings.h"
#include "game/UI/ScreenValues.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

namespace {

using namespace Orvane::Tessary::UI::ModalClassic;
using namespace Orvane::Tessary::UI::ModalClassic::Testing;
using namespace Orvane::Tessary::UI::ModalClassic::ReceivedItems;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
namespace EngineUI = Platform::Engine::UI;

std::shared_ptr<ItemSO> Item(const std::string& title, const std::string& sprite = {}) {
    auto item = std::make_shared<ItemSO>();
    item->Title = title;
    item->Description = title + " description";
    item->itemSpriteReferenceOld.RuntimeKey = sprite;
    return item;
}

// Sprites "Items/A" and "Items/B" load only when the test lets them.
class ReceivedItemsShown : public ClassicDialogTest {
protected:
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        ClassicDialogTest::ComposeProject(context);
        auto catalogue = Platform::Assets::Catalogue::FromJson(
            "/assets",
            nlohmann::json::parse(R"({"Assets":[{"Key":"Items/A","Kind":"Sprite","Width":64,"Height":32},
                                                             {"Key":"Items/B","Kind":"Sprite","Width":32,"Height":32}]})"));
        loader = std::make_shared<Platform::Assets::Loader>(std::move(catalogue), held, &app_->Scheduler());
        struct Bindings final : Platform::DI::Installer {
            ReceivedItemsShown& t;
            explicit Bindings(ReceivedItemsShown& test) : t(test) {}
            void InstallBindings(Platform::DI::Container& c) override {
                c.Bind<Platform::Assets::Loader>().FromInstance(t.loader);
            }
        };
        context.PlainInstallers.push_back(std::make_shared<Bindings>(*this));
    }
    void SetUp() override {
        ClassicDialogTest::SetUp();
        dialog = Orvane::Tessary::UI::ModalClassic::ReceivedItemsDialog(Orvane::Tessary::UI::ScreenValues());
    }
    std::set<GameObject*> Rows(GameObject& root) {
        std::set<GameObject*> rows;
        for (auto* child : FindNamed(root, "ItemList")->GetTransform().Children())
            if (child->GetGameObject().ActiveSelf())
                rows.insert(&child->GetGameObject());
        return rows;
    }
    GameObject& Open() {
        Manager().ShowModal(dialog, nullptr);
        Frame();
        return Manager().CurrentModal()->RootObject();
    }

    std::shared_ptr<Platform::Assets::HeldProvider> held = std::make_shared<Platform::Assets::HeldProvider>();
    std::shared_ptr<Platform::Assets::Loader> loader;
    Platform::Engine::Template dialog;
};

TEST_F(ReceivedItemsShown, ThreeItemsShowThreeRowsAndReopeningReusesThem) {
    inventory->items = {{Item("Lamp"), 1}, {Item("Rug"), 4}, {Item("Fern"), 2}};
    GameObject& root = Open();
    EXPECT_TRUE(FindNamed(root, "ItemList")->ActiveSelf());
    EXPECT_FALSE(FindNamed(root, "SingleItem")->ActiveSelf());
    std::set<GameObject*> first = Rows(root);
    ASSERT_EQ(first.size(), 3u);

    auto* controller = root.GetComponent<Controller>();
    root.SetActive(false);
    EXPECT_EQ(controller->ReusableRendererCount(), 3u);
    EXPECT_TRUE(Rows(root).empty());
    root.SetActive(true);
    EXPECT_EQ(Rows(root), first);
    EXPECT_EQ(FindNamed(root, "ItemList")->GetTransform().Children().size(), 3u) << "no new renderers";
}

// Count 1 hides the count; count 4 shows X 4; decorations and pots carry their artist.
TEST_F(ReceivedItemsShown, ARowShowsTitleCountAndArtist) {
    auto rug = std::make_shared<DecorationItemSO>();
    rug->Title = "Rug";
    rug->ArtistName = "Mira";
    inventory->items = {{Item("Lamp"), 1}, {rug, 4}};
    GameObject& root = Open();
    std::vector<RenderItemSO*> renderers;
    for (auto* child : FindNamed(root, "ItemList")->GetTransform().Children())
        renderers.push_back(child->GetGameObject().GetComponent<RenderItemSO>());
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0]->itemTitle->GetText(), "Lamp");
    EXPECT_FALSE(renderers[0]->itemCount->IsEnabled());
    EXPECT_EQ(renderers[0]->itemArtist->GetText(), "");
    EXPECT_EQ(renderers[1]->itemTitle->GetText(), "Rug");
    EXPECT_TRUE(renderers[1]->itemCount->IsEnabled());
    EXPECT_EQ(renderers[1]->itemCount->GetText(), "X 4");
    EXPECT_EQ(renderers[1]->itemArtist->GetText(), "Mira");
}

TEST_F(ReceivedItemsShown, OneItemGoesIntoTheSingleRenderer) {
    inventory->items = {{Item("Lamp", "Items/A"), 1}};
    GameObject& root = Open();
    EXPECT_TRUE(FindNamed(root, "SingleItem")->ActiveSelf());
    EXPECT_FALSE(FindNamed(root, "ItemList")->ActiveSelf());
    auto* single = FindNamed(root, "SingleItem")->GetComponent<RenderItemSO>();
    EXPECT_EQ(single->itemTitle->GetText(), "Lamp");
    EXPECT_EQ(single->itemDescription->GetText(), "Lamp description");
    ASSERT_TRUE(held->Finish("Items/A", ""));
    Frame();
    EXPECT_EQ(single->itemImage->spriteKey, "Items/A");
    EXPECT_TRUE(single->itemImage->preserveAspect);
}

// A load that finishes after the renderer got another item, or after it was destroyed, is released
// and never shown; every load is released once.
TEST_F(ReceivedItemsShown, LateSpriteLoadsAreReleasedAndNeverShown) {
    inventory->items = {{Item("Lamp", "Items/A"), 1}};
    GameObject& root = Open();
    auto* renderer = FindNamed(root, "SingleItem")->GetComponent<RenderItemSO>();
    renderer->SetItem(*Item("Fern", "Items/B"), 1);
    ASSERT_TRUE(held->Finish("Items/A", ""));
    Frame();
    EXPECT_EQ(renderer->itemImage->spriteKey, "") << "the earlier item's picture";
    ASSERT_TRUE(held->Finish("Items/B", ""));
    Frame();
    EXPECT_EQ(renderer->itemImage->spriteKey, "Items/B");

    renderer->SetItem(*Item("Lamp", "Items/A"), 1);
    root.Destroy();
    Frame();
    held->Finish("Items/A", "");
    Frame();
    EXPECT_EQ(loader->LoadCount(), 3u);
    EXPECT_EQ(loader->ReleaseCount(), loader->LoadCount());
}

struct CountRow {
    const char* name;
    ToggleOnItemCount::ShowState state;
    size_t items;
    bool active;
};

void PrintTo(const CountRow& row, std::ostream* os) {
    *os << row.name;
}

const CountRow countRows[] = {
    {"NoItemsWithNone", ToggleOnItemCount::ShowState::NoItems, 0, true},
    {"NoItemsWithOne", ToggleOnItemCount::ShowState::NoItems, 1, false},
    {"SingleWithOne", ToggleOnItemCount::ShowState::SingleItem, 1, true},
    {"SingleWithTwo", ToggleOnItemCount::ShowState::SingleItem, 2, false},
    {"MultiWithTwo", ToggleOnItemCount::ShowState::MultiItem, 2, true},
    {"MultiWithOne", ToggleOnItemCount::ShowState::MultiItem, 1, false},
    {"UnknownState", static_cast<ToggleOnItemCount::ShowState>(7), 0, false},
};

class ItemCountRows : public ClassicDialogTest, public ::testing::WithParamInterface<CountRow> {};

TEST_P(ItemCountRows, TheObjectIsActiveExactlyForItsCount) {
    const CountRow& row = GetParam();
    for (size_t i = 0; i < row.items; ++i)
        inventory->items.emplace_back(Item("Item"), 1);
    GameObject& holder = app_->CreateGameObject("Holder");
    holder.SetActive(false);
    GameObject& o = holder.CreateChild("Toggled");
    o.AddComponent<ToggleOnItemCount>().visibleState = row.state;
    holder.SetActive(true);
    EXPECT_EQ(o.ActiveSelf(), row.active);
    EXPECT_EQ(Platform::Core::Console::Contains(ToggleOnItemCount::UnhandledStateError),
              row.state == static_cast<ToggleOnItemCount::ShowState>(7));
}

INSTANTIATE_TEST_SUITE_P(Rows, ItemCountRows, ::testing::ValuesIn(countRows),
                         [](const ::testing::TestParamInfo<CountRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
