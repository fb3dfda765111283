/*
 * Loads small test scenes with the shop's tabs and checks what a player would see and tap: which
 * header is active, which page is opaque and takes input, and what the scroll view holds. Each
 * test registers a scene builder, loads the scene and advances time so that start-up and fades can
 * run, then finds components by type in the loaded scenes. Checks made before the next advance
 * concern what happens at once, and those after it concern the finished fade. The last test
 * follows the preview popup from its opening button to its closing one.
 */
#include "game/ShopCatalogue/ShopTabs.h"

#include "game/ShopCatalogue/ShopCatalogueScreen.h"
#include "game/ShopCatalogue/ShopCatalogueTestSupport.h"
#include "game/ShopCatalogue/ShopItemElement.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Tween/Runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Orvane::Tessary::Shop;
using Platform::Engine::GameObject;
namespace EngineUI = Platform::Engine::UI;

class ShopTabsScene : public Testing::ShopCatalogueScene {
protected:
    ShopCatalogueView& OpenTabs() {
        RegisterScene("ShopTabs", [](Platform::Engine::Scene&, const auto& canvases) {
            GameObject& root = canvases.sceneRoot->GetGameObject();
            GameObject& parts = root.CreateChild("Parts");
            parts.AddComponent<EngineUI::RectTransform>().Stretch();
            auto made = AddShopTabs(parts, 220);
            AddPurchasePopup(root, made.view);
        });
        Load("ShopTabs");
        // Half a second outlasts TabContent::Duration, which is 0.3, so the first page's fade is
        // over before a test reads an alpha.
        Advance(0.5);
        auto* view = Find<ShopCatalogueView>();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Walks the scenes loaded at the time of the call, so the result does not follow later
    // changes. The pointers own nothing; search again after an Advance that may create or destroy
    // objects.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (auto* scene : app_->Scenes().LoadedScenes())
            for (auto* root : scene->RootObjects())
                for (auto* c : root->GetComponentsInChildren<T>(true))
                    found.push_back(c);
        return found;
    }
    template <class T>
    T* Find() {
        auto all = All<T>();
        return all.empty() ? nullptr : all.front();
    }
    // Matches by address, not by title, because a tab is identified by its object. Null means that
    // no page was made for the tab, so callers assert on the result before using it.
    TabContent* PageOf(const ShopTabObject* tab) {
        for (auto* page : All<TabContent>())
            if (page->tabObject.get() == tab)
                return page;
        return nullptr;
    }
};

TEST_F(ShopTabsScene, TheCatalogueMakesATabPerEntryAndStartsOnPots) {
    ShopCatalogueView& view = OpenTabs();
    ASSERT_EQ(view.Tabs().size(), 5u);
    const ShopTabObject* pots = view.TabNamed("Pots");
    ASSERT_NE(pots, nullptr);
    for (auto* header : All<ShopTab>()) {
        // Every header is checked, not just the Pots one, so a second active header or a wrong
        // idle sprite fails too.
        const bool shown = header->tabObject.get() == pots;
        EXPECT_EQ(header->IsActive(), shown) << header->GetGameObject().Name();
        EXPECT_EQ(header->GetComponent<EngineUI::Image>()->spriteKey,
                  shown ? ShopCatalogueView::ActiveTabSprite : ShopCatalogueView::IdleTabSprite)
            << header->GetGameObject().Name();
    }
    auto* potsPage = PageOf(pots);
    ASSERT_NE(potsPage, nullptr);
    EXPECT_FLOAT_EQ(potsPage->GetComponent<EngineUI::CanvasGroup>()->alpha, 1);
    // The companions page holds one element per entry.
    auto* companions = PageOf(view.TabNamed("Companions"));
    ASSERT_NE(companions, nullptr);
    // Pots is the open tab here, so these counts also show that pages are filled before their own
    // tab is first activated.
    EXPECT_EQ(companions->GetGameObject().GetComponentsInChildren<ShopItemElement>(true).size(), 2u);
    auto* decorations = PageOf(view.TabNamed("Decorations"));
    ASSERT_NE(decorations, nullptr);
    EXPECT_EQ(decorations->GetGameObject().GetComponentsInChildren<ShopItemElement>(true).size(), 4u);
}

TEST_F(ShopTabsScene, ASwitchMovesTheScrollContentAndTheOldPageStopsTakingTapsAtOnce) {
    ShopCatalogueView& view = OpenTabs();
    auto* pots = PageOf(view.TabNamed("Pots"));
    auto* companions = PageOf(view.TabNamed("Companions"));
    auto* scroll = Find<EngineUI::ScrollRect>();
    ASSERT_TRUE(pots && companions && scroll);

    int changes = 0;
    auto counted = ShopTabObject::ActiveTabChanged().Add([&](const ShopTabObject*) { ++changes; });
    // No time passes between this call and the Advance below, so the checks in between see only
    // what the announcement itself changes: input, scroll content and header sprites.
    view.TabNamed("Companions")->Activate();
    auto* oldGroup = pots->GetComponent<EngineUI::CanvasGroup>();
    EXPECT_FALSE(oldGroup->interactable) << "at once";
    EXPECT_FALSE(oldGroup->blocksRaycasts);
    // The fade starts from alpha 1 and has had no time to run, so anything above one half shows
    // that the old page was not hidden in one step.
    EXPECT_GT(oldGroup->alpha, 0.5f) << "the look fades";
    EXPECT_EQ(scroll->content.Get(), companions->GetComponent<EngineUI::RectTransform>());
    for (auto* header : All<ShopTab>())
        EXPECT_EQ(header->GetComponent<EngineUI::Image>()->spriteKey,
                  header->IsActive() ? ShopCatalogueView::ActiveTabSprite : ShopCatalogueView::IdleTabSprite)
            << "the old tab takes its own background back: " << header->GetGameObject().Name();
    // 0.4 is longer than the 0.3 of the fade, so both pages must have reached their end values, 0
    // and 1.
    Advance(0.4);
    EXPECT_FLOAT_EQ(oldGroup->alpha, 0);
    EXPECT_FLOAT_EQ(companions->GetComponent<EngineUI::CanvasGroup>()->alpha, 1);

    // The active tab again changes nothing.
    int headerChanges = 0;
    // The handles are kept for the rest of the test so that the listeners stay connected during
    // the second activation.
    std::vector<Platform::Subscription> heard;
    for (auto* header : All<ShopTab>())
        heard.push_back(header->IsActiveChanged.Add([&](bool) { ++headerChanges; }));
    view.TabNamed("Companions")->Activate();
    EXPECT_EQ(headerChanges, 0);
    // The companions page is already at alpha 1; a running tween here would mean that the repeated
    // activation had started its fade again.
    EXPECT_FALSE(
        Platform::Tween::Runner::Current().IsTweening(companions->GetComponent<EngineUI::CanvasGroup>()));

    // A tab no header uses deactivates them all.
    ShopTabObject stranger;
    // A local tab object has an address that no header or page holds, so the announcement matches
    // none of them.
    stranger.Activate();
    for (auto* header : All<ShopTab>())
        EXPECT_FALSE(header->IsActive());
    for (auto* page : All<TabContent>())
        EXPECT_FALSE(page->GetComponent<EngineUI::CanvasGroup>()->interactable);
}

// The preview: its button opens the popup on the top object of its own hierarchy, through the scene's
// factory (so the popup's parts are injected); the popup's close button takes no second tap and closes it.
TEST_F(ShopTabsScene, ThePreviewButtonsOpenThePopupOnTheTopObjectAndCloseIt) {
    // CreateChild returns the new child, so row is the Cell inside Row. The extra levels matter:
    // the top object is then not the button's direct parent, and a popup placed on the parent
    // would fail the check below.
    RegisterScene("ShopPreview", [](Platform::Engine::Scene&, const auto& canvases) {
        GameObject& row = canvases.sceneRoot->GetGameObject().CreateChild("Row").CreateChild("Cell");
        GameObject& open = row.CreateChild("PreviewButton");
        open.AddComponent<EngineUI::RectTransform>();
        open.AddComponent<EngineUI::Button>();
        open.AddComponent<PreviewPopup::ShowPreviewPopupOnButton>().popupTemplate =
            Platform::Engine::Template("ShopPreviewPopup", [](GameObject& popup) {
                popup.AddComponent<EngineUI::RectTransform>();
                GameObject& close = popup.CreateChild("ClosePreview");
                close.AddComponent<EngineUI::RectTransform>();
                close.AddComponent<EngineUI::Button>();
                // The close button is given the popup's root, so that closing takes away the whole
                // popup and not just the button.
                close.AddComponent<PreviewPopup::DestroyPreviewPopupOnButton>().root = &popup;
            });
    });
    Load("ShopPreview");
    Advance(0.1);
    auto* show = Find<PreviewPopup::ShowPreviewPopupOnButton>();
    ASSERT_NE(show, nullptr);
    // The template's builder must not have run yet; otherwise the close button found after the
    // press would prove nothing.
    ASSERT_EQ(Find<PreviewPopup::DestroyPreviewPopupOnButton>(), nullptr);
    show->GetGameObject().GetComponent<EngineUI::Button>()->Press();
    Advance(0.1);
    auto* close = Find<PreviewPopup::DestroyPreviewPopupOnButton>();
    ASSERT_NE(close, nullptr) << "the popup opened";
    // Climbs from the opening button until there is no parent, which gives the object the popup is
    // expected to sit on.
    Platform::Engine::Transform* top = &show->GetTransform();
    while (top->Parent())
        top = top->Parent();
    ASSERT_NE(close->GetTransform().Parent(), nullptr);
    // The close button is a child of the popup, so its parent is the popup and its grandparent is
    // the object the popup was placed on.
    EXPECT_EQ(close->GetTransform().Parent()->Parent(), top) << "the popup sits on the top object";

    auto* closeButton = close->GetGameObject().GetComponent<EngineUI::Button>();
    closeButton->Press();
    // Read before time advances, while the button still exists. After the Advance the old pointer
    // is not used again, and a new search shows that the popup is gone.
    EXPECT_FALSE(closeButton->Interactable()) << "no second tap";
    Advance(0.1);
    EXPECT_EQ(Find<PreviewPopup::DestroyPreviewPopupOnButton>(), nullptr) << "the popup closed";
}

} // namespace
