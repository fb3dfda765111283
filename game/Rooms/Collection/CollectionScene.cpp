/*
 * Builds the collection scene in code and runs its screens: a hub, a character panel and a pet
 * panel. BuildCollectionScene makes the hub and gives CollectionUIManager the templates from which
 * it makes a panel when a hub button is tapped. In the character panel,
 * NPCCollectionDisplayController reads the collection and calls back into
 * NPCCollectionDisplayManager, which makes the tabs, seed packs and letter rows. Tap actions hold
 * a Ref and check it when they run, since the object may be gone by then. Pictures load through
 * CollectionPicture, so they can appear later than the text beside them.
 */
#include "game/Rooms/Collection/CollectionScene.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/NPCCollection.h"
#include "game/Letters/LetterTap.h"
#include "game/Letters/LetterTemplates.h"
#include "game/Letters/NPCLetterDisplayManager.h"
#include "game/Rooms/Collection/CollectionPicture.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/BlockInputBeneath.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/SceneCanvases.h"
#include "game/Util/Log.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Text/Utf8.h"

namespace Engine = Platform::Engine;
using Engine::GameObject;
using Engine::Template;
using namespace Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
namespace Look = Orvane::Tessary::Letters::Look;

namespace {

constexpr const char* CollectionStrings = "Collection";

// The action sits in a LetterTap component, which is why the Buttons in the templates below have
// no action of their own. Call this once per object: it adds a component without looking for an
// earlier one.
template <class F>
void OnCollectionTap(GameObject& o, F action) {
    o.AddComponent<Orvane::Tessary::Letters::LetterTap>().action = std::move(action);
}

// A gap anywhere on the way to the collection gives null, which callers take to mean that there
// are no characters to work with.
std::shared_ptr<NPCCollection> CharactersOf(const std::shared_ptr<GameManager>& manager) {
    return manager && manager->UIModel ? manager->UIModel->NPCCollectionAndStories() : nullptr;
}

} // namespace

// ------------------------------------------------------------------ the character panel

void NPCCollectionDisplayController::DisplayUnlockedNPCTabs() {
    if (!model)
        return;
    // Character 0 is left out because the panel template already holds its tab, which Start fills
    // and wires. Adding it here would show it twice.
    for (const auto& character : model->UnlockedNPCs())
        if (character->GetID() != 0)
            view.AddUnlockedNPCTab(character->GetID(), character->GetNPCTabSpritePath().RuntimeKey);
}

// Without a model there is no current character, and each of the display methods below then
// returns without doing anything.
void NPCCollectionDisplayController::ChangeCurrentNPCById(int32_t id) {
    currentNPCItem = model ? model->GetNpc(id) : nullptr;
}

void NPCCollectionDisplayController::DisplayNPCPanel() {
    if (!currentNPCItem)
        return;
    // The view is given catalogue keys and plain text, not references, and starts the picture
    // loads itself.
    std::vector<std::string> favourites;
    for (const auto& reference : currentNPCItem->GetFavouritePlantSpriteReferences())
        favourites.push_back(reference.RuntimeKey);
    view.DisplayNPCPanel(currentNPCItem->GetNPCInfoPanelBackground().RuntimeKey,
                         currentNPCItem->GetItemSpriteReference().RuntimeKey, currentNPCItem->GetItemTitle(),
                         currentNPCItem->GetItemDescription(), favourites);
}

void NPCCollectionDisplayController::DisplayUnlockedStoryPieces() {
    if (!currentNPCItem)
        return;
    // An unlocked id that the character's collection cannot resolve is passed over and gets no
    // row.
    for (int32_t id : currentNPCItem->GetUnlockedItemList())
        if (auto story = currentNPCItem->GetCollectionItemByID(id))
            view.AddStoryPiece(currentNPCItem->GetItemTitle(), story->GetItemTitle(), id,
                               story->GetPromptQuestion());
}

void NPCCollectionDisplayController::DisplayUnlockedLetters() {
    if (!currentNPCItem)
        return;
    // Letters go through the same AddStoryPiece as story pieces, so both share one list, one run
    // of row numbers and one tap path. After two story pieces, the first letter becomes
    // StoryEntry2.
    for (int32_t id : currentNPCItem->Letters) {
        auto letter = currentNPCItem->Data().GetLetter(id);
        if (!letter) {
            Platform::Core::Console::Log("Story ID: " + std::to_string(id));
            Log::Error("Couldn't show letter in collection");
            // One letter without a definition is logged and skipped, so the letters after it still
            // get their rows.
            continue;
        }
        view.AddStoryPiece(currentNPCItem->GetItemTitle(), letter->Title, id, letter->PromptQuestionText);
    }
}

// A tapped row passes on just an id, so this method has to find out which kind it belongs to.
// Unlocked story pieces are tried first and letters second; an id found in both opens the story
// piece.
void NPCCollectionDisplayController::DisplayNPCStory(int32_t storyID) {
    if (!currentNPCItem)
        return;
    std::shared_ptr<::Item> letter;
    if (currentNPCItem->IsUnlocked(storyID))
        letter = currentNPCItem->GetCollectionItemByID(storyID);
    // A letter's definition is wrapped in an Item, so the view receives the same type for both
    // kinds.
    if (!letter && currentNPCItem->HasLetter(storyID))
        if (auto definition = currentNPCItem->Data().GetLetter(storyID))
            letter = std::make_shared<::Item>(definition);
    if (!letter) {
        Platform::Core::Console::Log("Story ID: " + std::to_string(storyID));
        Log::Error("Cannot display letter with id");
        return;
    }
    view.DisplayNPCStoryPanel(currentNPCItem, std::move(letter));
}

// Each dependency may be absent. Without a manager the panel has no characters unless Characters
// was set beforehand; without a factory, letter panels are instantiated by the application itself.
void NPCCollectionDisplayManager::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    gameManager_ = gameManager.Ptr();
    objectFactory = factory.Ptr();
    loader_ = loader.Ptr();
}

// Length is counted in code points, not bytes, so a cut does not fall inside a multi-byte
// character. If the limit were 10, "Hello Marigold" with its 14 code points would keep the first 9
// and become "Hello Mar...".
std::string NPCCollectionDisplayManager::ShownSubject(const std::string& subject) {
    if (Platform::Text::Utf8::CodePointCount(subject) < _subjectLineLimit)
        return subject;
    return Platform::Text::Utf8::Truncate(subject, _subjectLineLimit - 1) + "...";
}

// The caller holds on to the returned Subscription, as CollectionUIManager does in panelClosed_.
Platform::Subscription NPCCollectionDisplayManager::ListenForClose(std::function<void()> action) {
    return ButtonClose.Add(std::move(action));
}

void NPCCollectionDisplayManager::Start() {
    // A collection set before Start takes precedence over the one from the game manager.
    if (!Characters)
        Characters = CharactersOf(gameManager_);
    // Must come before the first DisplayNPCContentForId call, which does nothing while there is no
    // controller.
    controller = std::make_unique<NPCCollectionDisplayController>(Characters, *this);
    controller->DisplayUnlockedNPCTabs();
    // The ready-made first tab shows character 0.
    if (auto* row = TabRow.Get(); row && row->GetTransform().ChildCount() > 0) {
        auto& first = row->GetTransform().GetChild(0);
        // The icon is found by position, as the tab's last child. Without character 0 or an icon
        // the picture is skipped, but the tap below is still wired.
        if (auto first0 = Characters ? Characters->GetNpc(0) : nullptr; first0 && first.ChildCount() > 0)
            if (auto* icon = first.GetChild(first.ChildCount() - 1).GetGameObject().GetComponent<Image>())
                CollectionPicture::Show(*icon, first0->GetNPCTabSpritePath().RuntimeKey);
        Engine::Ref<NPCCollectionDisplayManager> self(this);
        OnCollectionTap(first.GetGameObject(), [self] {
            if (auto* panel = self.Get())
                panel->DisplayNPCContentForId(true, 0);
        });
    }
    // Character 0 is shown at once, so the panel opens with content before any tab is tapped.
    DisplayNPCContentForId(true, 0);
    // The panel destroys itself on close, so it goes away even when nobody else listens. The
    // listener that CollectionUIManager adds asks for the same and also activates the hub.
    Engine::Ref<GameObject> me(&GetGameObject());
    ownClose_ = ButtonClose.Add([me] {
        if (auto* panel = me.Get())
            panel->Destroy();
    });
}

// Switches the panel to another character; a call with the toggle off leaves the present one in
// place. The order matters: old packs and rows go first, then the current character changes, and
// then the three display calls read it. Story pieces come before letters, which sets their order
// in the list.
void NPCCollectionDisplayManager::DisplayNPCContentForId(bool isToggleOn, int32_t npcID) {
    if (!isToggleOn || !controller)
        return;
    RemoveAllSeedpacks();
    RemoveAllStroryPieces();
    controller->ChangeCurrentNPCById(npcID);
    controller->DisplayNPCPanel();
    controller->DisplayUnlockedStoryPieces();
    controller->DisplayUnlockedLetters();
}

void NPCCollectionDisplayManager::AddUnlockedNPCTab(int32_t npcID, const std::string& tabSprite) {
    auto* row = TabRow.Get();
    if (!row || !TabTemplate.IsValid())
        return;
    auto& tab = App().Instantiate(TabTemplate, &row->GetTransform());
    // The id is part of the name: character 1 gets NPCTab1, in line with the ready-made NPCTab0.
    tab.SetName("NPCTab" + std::to_string(npcID));
    auto& transform = tab.GetTransform();
    // TabTemplate puts the icon last in the tab, and this lookup relies on that.
    if (transform.ChildCount() > 0)
        if (auto* image =
                transform.GetChild(transform.ChildCount() - 1).GetGameObject().GetComponent<Image>())
            CollectionPicture::Show(*image, tabSprite);
    Engine::Ref<NPCCollectionDisplayManager> self(this);
    OnCollectionTap(tab, [self, npcID] {
        if (auto* panel = self.Get())
            panel->DisplayNPCContentForId(true, npcID);
    });
}

void NPCCollectionDisplayManager::DisplayNPCPanel(const std::string& background, const std::string& picture,
                                                  const std::string& title, const std::string& description,
                                                  const std::vector<std::string>& favouritePlants) {
    if (auto* image = PanelBackground.Get())
        CollectionPicture::Show(*image, background);
    if (auto* image = Picture.Get())
        CollectionPicture::Show(*image, picture);
    if (auto* text = TitleText.Get())
        text->SetText(title);
    if (auto* text = DescriptionText.Get())
        text->SetText(description);
    auto* group = FavouritePlantGroup.Get();
    if (!group || !SeedPackTemplate.IsValid())
        return;
    // Each seed pack shows once its picture has loaded, in the order the loads finish; one whose picture
    // fails stays out.
    for (const auto& key : favouritePlants) {
        auto& pack = App().Instantiate(SeedPackTemplate, &group->GetTransform());
        // Recorded before its picture has loaded, so that switching characters also removes packs
        // that are still hidden.
        seedPacks_.emplace_back(&pack);
        auto* image = pack.GetComponentInChildren<Image>(true);
        // Hidden until the callback below runs. A pack without an Image stays hidden, yet is still
        // removed with the others.
        pack.SetActive(false);
        if (!image)
            continue;
        Engine::Ref<GameObject> shown(&pack);
        CollectionPicture::Show(*image, key, [shown] {
            if (GameObject* p = shown.Get()) {
                // Moving the pack to the end is what gives the finishing order: if the third
                // picture loads before the first, the row reads third, first.
                p->GetTransform().SetAsLastSibling();
                p->SetActive(true);
            }
        });
    }
}

void NPCCollectionDisplayManager::AddStoryPiece(const std::string& npcName, const std::string& subject,
                                                int32_t storyID, const std::string& promptQuestion) {
    auto* group = StoryGroup.Get();
    if (!group || !StoryEntryTemplate.IsValid())
        return;
    auto& entry = App().Instantiate(StoryEntryTemplate, &group->GetTransform());
    // The number is the row's place in the list, not the story's id. The first row is StoryEntry0
    // whatever it holds, and play scripts tap it by that name.
    entry.SetName("StoryEntry" + std::to_string(addedStoryPieces.size()));
    auto& transform = entry.GetTransform();
    const size_t children = transform.ChildCount();
    // The indexes follow the build order in StoryEntryTemplate: name at 2, subject at 3, question
    // mark last. A child added or moved there must be matched here, or the text lands on the wrong
    // object or on none.
    if (children >= 4) {
        if (auto* name = transform.GetChild(2).GetGameObject().GetComponent<Text>())
            name->SetText(npcName);
        if (auto* line = transform.GetChild(3).GetGameObject().GetComponent<Text>())
            line->SetText(ShownSubject(subject));
        // The question mark marks letters that ask something; an empty prompt turns it off.
        transform.GetChild(children - 1).GetGameObject().SetActive(!promptQuestion.empty());
    }
    Engine::Ref<NPCCollectionDisplayManager> self(this);
    // The row keeps the id, not the letter, so the story is looked up when the row is tapped.
    OnCollectionTap(entry, [self, storyID] {
        if (auto* panel = self.Get(); panel && panel->controller)
            panel->controller->DisplayNPCStory(storyID);
    });
    addedStoryPieces.emplace_back(&entry);
}

// The character must not be null, as it is read at once; DisplayNPCStory checks this before it
// calls. The letter panel goes under the canvas and not under this panel, so it is no child of the
// collection panel.
void NPCCollectionDisplayManager::DisplayNPCStoryPanel(std::shared_ptr<NPC> character,
                                                       std::shared_ptr<::Item> story) {
    const auto& reference = character->GetNPCLetterPanelTemplateReference();
    auto* canvas = UICanvas.Get();
    // The template is asked for with Has before Get, so a character whose letter panel is not
    // registered opens nothing.
    if (!reference.IsSet() || !canvas || !App().Templates().Has(reference.RuntimeKey))
        return;
    const auto& made = App().Templates().Get(reference.RuntimeKey);
    auto& panel = objectFactory ? objectFactory->Instantiate(made, canvas->GetTransform())
                                : App().Instantiate(made, &canvas->GetTransform());
    if (auto* letter = panel.GetComponent<NPCLetterDisplayManager>())
        letter->DisplayLetter(std::move(character), std::move(story), nullptr);
}

void NPCCollectionDisplayManager::RemoveAllSeedpacks() {
    // An object that is already gone gives null from its Ref and is passed over.
    for (auto& pack : seedPacks_)
        if (auto* o = pack.Get())
            o->Destroy();
    seedPacks_.clear();
}

void NPCCollectionDisplayManager::RemoveAllStroryPieces() {
    for (auto& entry : addedStoryPieces)
        if (auto* o = entry.Get())
            o->Destroy();
    // The size of this list also numbers the rows, so clearing it lets the next character start
    // again at StoryEntry0.
    addedStoryPieces.clear();
}

// Announces the close and destroys nothing itself; the listeners on ButtonClose do that.
void NPCCollectionDisplayManager::ExitButtonPressed() {
    ButtonClose.Invoke();
}

// ------------------------------------------------------------------ pets

void PetDisplayManager::DisplayPetInfo(const ::Item& petItem) {
    if (auto* image = PetImage.Get())
        CollectionPicture::Show(*image, petItem.GetItemSpriteReference().RuntimeKey);
    if (auto* name = PetName.Get())
        name->SetText(petItem.GetItemTitle());
    if (auto* description = PetDescription.Get())
        description->SetText(petItem.GetItemDescription());
}

void PetCollectionDisplayerManager::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager.Ptr();
}

void PetCollectionDisplayerManager::DisplayUnlockedPets() {
    auto pets = gameManager_ && gameManager_->UIModel ? gameManager_->UIModel->Pets() : nullptr;
    // Without a manager or a pet collection the list is simply empty, so the player sees the "no
    // pets" text instead of a blank panel.
    const auto owned = pets ? pets->GetPlayerPets() : std::vector<std::shared_ptr<PetSaveData>>{};
    if (auto* empty = EmptyPetObject.Get())
        empty->SetActive(owned.empty());
    auto* background = PetDisplayBackground.Get();
    if (!background || !PetEntryTemplate.IsValid())
        return;
    // `pets` needs no further null check here: the loop has records to visit only when they came
    // from it.
    for (const auto& record : owned) {
        auto item = pets->GetItemFromCollectionByID(record->ItemID);
        // A record whose item the collection cannot find gets no row, and the remaining pets are
        // still shown.
        if (!item)
            continue;
        auto& entry = App().Instantiate(PetEntryTemplate, &background->GetTransform());
        if (auto* display = entry.GetComponent<PetDisplayManager>())
            display->DisplayPetInfo(*item);
    }
}

// The action runs before the panel is destroyed. For panels opened by PetPanelPressed, it makes
// the hub active again.
void PetCollectionDisplayerManager::CloseButtonPressed() {
    if (postCloseAction)
        postCloseAction();
    GetGameObject().Destroy();
}

// ------------------------------------------------------------------ the screen

void CollectionUIManager::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    gameManager_ = gameManager.Ptr();
    objectFactory = factory.Ptr();
}

// Fades in only when AnimationHelper asks for it. The black panel is made under the canvas and
// handed to the helper, so the canvas, the factory and a valid panel template are all needed; if
// one is missing, the scene appears without a fade.
void CollectionUIManager::Start() {
    auto* helper = AnimationHelper::instance.Get();
    if (helper && helper->NeedSceneFadeIn && UICanvas && objectFactory &&
        helper->GenericBlackPanel().IsValid())
        helper->SceneFadeIn(
            objectFactory->Instantiate(helper->GenericBlackPanel(), UICanvas->GetTransform()));
}

void CollectionUIManager::NPCPanelPressed() {
    auto* background = Background.Get();
    if (!background || !NPCPanelTemplate.IsValid() || !objectFactory)
        return;
    auto& panel = objectFactory->Instantiate(NPCPanelTemplate, background->GetTransform());
    auto* characters = panel.GetComponent<NPCCollectionDisplayManager>();
    if (!characters)
        return;
    // The template cannot know the scene's canvas, so it is passed on here. Without it
    // DisplayNPCStoryPanel returns and tapped letters do not open.
    characters->UICanvas = UICanvas;
    Engine::Ref<CollectionUIManager> self(this);
    Engine::Ref<GameObject> opened(&panel);
    // The panel also destroys itself on close, so `opened` is checked before it is used. The
    // subscription is kept in panelClosed_, and opening another panel replaces it.
    panelClosed_ = characters->ListenForClose([self, opened] {
        if (auto* screen = self.Get(); screen && opened)
            screen->CloseNPCCollectionPanel(*opened);
    });
}

void CollectionUIManager::CloseNPCCollectionPanel(GameObject& panel) {
    panel.Destroy();
    if (auto* hub = CollectionPanel.Get())
        hub->SetActive(true);
}

void CollectionUIManager::PetPanelPressed() {
    auto* background = Background.Get();
    if (!background || !PetPanelTemplate.IsValid() || !objectFactory)
        return;
    auto& panel = objectFactory->Instantiate(PetPanelTemplate, background->GetTransform());
    // The hub is hidden while the pets are shown; postCloseAction below brings it back.
    if (auto* hub = CollectionPanel.Get())
        hub->SetActive(false);
    if (auto* pets = panel.GetComponent<PetCollectionDisplayerManager>()) {
        // The action holds a Ref to the hub alone, so it does not depend on this screen still
        // being there when the panel closes.
        Engine::Ref<GameObject> hub(CollectionPanel.Get());
        pets->postCloseAction = [hub] {
            if (auto* h = hub.Get())
                h->SetActive(true);
        };
    }
}

#if TESSARY_DEV_TOOLS
// The unlock is saved at once. Tabs are made in the character panel's Start, so a panel that is
// already open does not gain one from this.
void CollectionUIManager::DEBUG_UnlockQuilliamButtonPressed() {
    auto characters = CharactersOf(gameManager_);
    if (!characters)
        return;
    characters->UnlockItemByID(1);
    characters->Save();
}
#endif

// ------------------------------------------------------------------ the scene

namespace {

// Used both for the ready-made first tab and for those added later. The icon has to stay the last
// child, because the panel finds it by position.
Template TabTemplate() {
    return Template("NPCTab", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({150, 150});
        root.AddComponent<Image>().SetColor({1, 1, 1, 0.8f});
        root.GetComponent<Image>()->cornerRadius = 30;
        root.AddComponent<Button>();
        GameObject& icon = root.CreateChild("NPCTabIcon");
        Look::Place(icon, {0.5f, 0.5f}, {0, 0}, {110, 110});
        // The icon lets taps through to the tab behind it, which carries the action.
        icon.AddComponent<Image>().raycastTarget = false;
    });
}

// DisplayNPCPanel searches the pack for an Image to load into, so the picture child is the one
// object here that has one.
Template SeedPackTemplate() {
    return Template("SeedPack", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({130, 160});
        GameObject& picture = root.CreateChild("SeedPackPicture");
        picture.AddComponent<RectTransform>().Stretch();
        picture.AddComponent<Image>().raycastTarget = false;
    });
}

// A letter in the list: background, envelope, the writer's name, the subject, the question mark.
Template StoryEntryTemplate() {
    return Template("StoryEntry", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({900, 130});
        root.AddComponent<Image>().SetColor({1, 1, 1, 0.85f});
        root.GetComponent<Image>()->cornerRadius = 24;
        root.AddComponent<Button>();
        // The shade has no graphic, but as child 0 it keeps the name at index 2 and the subject at
        // index 3, where AddStoryPiece looks for them.
        GameObject& shade = root.CreateChild("StoryEntryShade");
        shade.AddComponent<RectTransform>().Stretch();
        GameObject& envelope = root.CreateChild("StoryEntryEnvelope");
        Look::Place(envelope, {0, 0.5f}, {80, 0}, {90, 90});
        CollectionPicture::Show(envelope.AddComponent<Image>(), "Sprites/Tutorial/EnvelopeClosed");
        envelope.GetComponent<Image>()->raycastTarget = false;
        Look::Words(root, "StoryEntryName", {0, 32}, {620, 44}, 28);
        Look::Words(root, "StoryEntrySubject", {0, -22}, {620, 56}, 34).SetBold(true);
        // Created last because AddStoryPiece switches the last child on or off. It starts hidden
        // until a row's prompt is known.
        GameObject& question = root.CreateChild("StoryEntryQuestion");
        Look::Place(question, {1, 0.5f}, {-70, 0}, {80, 80});
        Text& mark = question.AddComponent<Text>();
        mark.raycastTarget = false;
        mark.SetText("?");
        mark.SetFontSize(60);
        mark.SetBold(true);
        mark.SetColor(Look::ButtonColour);
        mark.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        question.SetActive(false);
    });
}

// Builds the whole character panel and sets the manager's fields as the parts are made, so each
// panel points at its own objects. Start relies on the result: it expects the first tab to be in
// the row already.
Template CharacterPanelTemplate() {
    return Template("NPCCollectionPanel", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Orvane::Tessary::UI::BlockInputBeneath>();
        auto& panel = root.AddComponent<NPCCollectionDisplayManager>();
        auto& background = root.AddComponent<Image>();
        background.SetColor(Look::Paper);
        // With no target image, DisplayNPCPanel loads no background and the Paper colour above
        // stays visible.
        panel.PanelBackground = nullptr;
        GameObject& picture = root.CreateChild("NPCPicture");
        Look::Place(picture, {0.5f, 1}, {-300, -460}, {300, 300});
        panel.Picture = &picture.AddComponent<Image>();
        panel.Picture->raycastTarget = false;
        panel.TitleText = &Look::Words(root, "NPCTitle", {150, 770}, {560, 80}, 56);
        panel.TitleText->SetBold(true);
        panel.DescriptionText = &Look::Words(root, "NPCDescription", {150, 610}, {560, 220}, 32);
        GameObject& tabs = root.CreateChild("NPCTabRow");
        Look::Place(tabs, {0.5f, 1}, {0, -130}, {960, 160});
        auto& row = tabs.AddComponent<HorizontalLayoutGroup>();
        row.spacing = 24;
        panel.TabRow = &tabs;
        // Built straight into the row, so it is child 0 when Start binds it to character 0. Tabs
        // for other characters are added after it.
        GameObject& first = tabs.CreateChild("NPCTab0");
        TabTemplate().Build(first);
        panel.TabTemplate = TabTemplate();
        GameObject& favourites = root.CreateChild("FavouritePlants");
        Look::Place(favourites, {0.5f, 1}, {0, -770}, {960, 170});
        favourites.AddComponent<HorizontalLayoutGroup>().spacing = 20;
        panel.FavouritePlantGroup = &favourites;
        panel.SeedPackTemplate = SeedPackTemplate();
        GameObject& stories = root.CreateChild("StoryGroup");
        Look::Place(stories, {0.5f, 1}, {0, -1460}, {920, 1150});
        auto& column = stories.AddComponent<VerticalLayoutGroup>();
        column.spacing = 18;
        column.childAlignment = TextAnchor::UpperCenter;
        panel.StoryGroup = &stories;
        panel.StoryEntryTemplate = StoryEntryTemplate();
        GameObject& exit =
            Look::LetterButton(root, "NPCPanelExitButton", {0.5f, 0}, {0, 110}, {360, 120}, "Close");
        Engine::Ref<NPCCollectionDisplayManager> self(&panel);
        OnCollectionTap(exit, [self] {
            if (auto* p = self.Get())
                p->ExitButtonPressed();
        });
    });
}

// The display's fields are set while the row's own children are built, so each PetDisplayManager
// fills its own row and no other.
Template PetEntryTemplate() {
    return Template("PetEntry", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({900, 220});
        root.AddComponent<Image>().SetColor({1, 1, 1, 0.85f});
        root.GetComponent<Image>()->cornerRadius = 24;
        auto& display = root.AddComponent<PetDisplayManager>();
        GameObject& picture = root.CreateChild("PetImage");
        Look::Place(picture, {0, 0.5f}, {120, 0}, {180, 180});
        display.PetImage = &picture.AddComponent<Image>();
        display.PetImage->raycastTarget = false;
        display.PetName = &Look::Words(root, "PetName", {110, 50}, {620, 60}, 42);
        display.PetName->SetBold(true);
        display.PetDescription = &Look::Words(root, "PetDescription", {110, -30}, {620, 110}, 30);
    });
}

// The close button goes through CloseButtonPressed and not straight to Destroy, so that
// postCloseAction gets its turn.
Template PetPanelTemplate() {
    return Template("PetCollectionPanel", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Orvane::Tessary::UI::BlockInputBeneath>();
        root.AddComponent<Image>().SetColor(Look::Paper);
        auto& pets = root.AddComponent<PetCollectionDisplayerManager>();
        GameObject& list = root.CreateChild("PetDisplayBackground");
        Look::Place(list, {0.5f, 1}, {0, -900}, {920, 1500});
        auto& column = list.AddComponent<VerticalLayoutGroup>();
        column.spacing = 20;
        column.childAlignment = TextAnchor::UpperCenter;
        pets.PetDisplayBackground = &list;
        Text& empty =
            Look::Words(root, "EmptyPetObject", {0, 200}, {800, 200}, 44, Text::HorizontalAlignment::Center);
        empty.GetGameObject().AddComponent<LocalizedText>().SetReference(CollectionStrings, "NoPets");
        // DisplayUnlockedPets switches this text by the player's pet records: on when there are
        // none, off otherwise.
        pets.EmptyPetObject = &empty.GetGameObject();
        pets.PetEntryTemplate = PetEntryTemplate();
        GameObject& close =
            Look::LetterButton(root, "PetPanelCloseButton", {0.5f, 0}, {0, 110}, {360, 120}, "Close");
        Engine::Ref<PetCollectionDisplayerManager> self(&pets);
        OnCollectionTap(close, [self] {
            if (auto* p = self.Get())
                p->CloseButtonPressed();
        });
    });
}

// Child names grow from `name`: "NPCPanelButton" gives "NPCPanelButtonIcon" and
// "NPCPanelButtonLabel". The label's text comes from `key` in the Collection strings. The button
// is returned without a tap action, which the caller adds.
GameObject& HubButton(GameObject& parent, const std::string& name, Vector2 position, const char* icon,
                      const char* key) {
    GameObject& button = parent.CreateChild(name);
    Look::Place(button, {0.5f, 0.5f}, position, {760, 420});
    button.AddComponent<Image>().SetColor({1, 1, 1, 0.9f});
    button.GetComponent<Image>()->cornerRadius = 40;
    button.AddComponent<Button>();
    GameObject& picture = button.CreateChild(name + "Icon");
    Look::Place(picture, {0.5f, 0.5f}, {0, 50}, {220, 220});
    CollectionPicture::Show(picture.AddComponent<Image>(), icon);
    picture.GetComponent<Image>()->raycastTarget = false;
    Text& label =
        Look::Words(button, name + "Label", {0, -140}, {700, 80}, 50, Text::HorizontalAlignment::Center);
    label.SetBold(true);
    label.GetGameObject().AddComponent<LocalizedText>().SetReference(CollectionStrings, key);
    return button;
}

// The hub buttons are made first and the screen component after them, because it needs the canvas,
// the background and the hub. Taps are wired last, once there is a screen to refer to.
void BuildCollectionScene(Engine::Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<Engine::SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    const auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();
    GameObject& background = canvas.CreateChild("Background");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor({0.94f, 0.9f, 0.82f, 1});
    GameObject& hub = background.CreateChild("CollectionPanel");
    hub.AddComponent<RectTransform>().Stretch();
    Look::Words(hub, "CollectionHeader", {0, 960}, {1000, 120}, 72, Text::HorizontalAlignment::Center)
        .GetGameObject()
        .AddComponent<LocalizedText>()
        .SetReference(CollectionStrings, "Header");
    GameObject& characters =
        HubButton(hub, "NPCPanelButton", {0, 380}, "Sprites/Characters/Marigold/Portrait", "Characters");
    GameObject& pets = HubButton(hub, "PetPanelButton", {0, -140}, "Sprites/Pets/Pip", "Pets");
    GameObject& home = Look::LetterButton(hub, "HomeButton", {0.5f, 0}, {0, 140}, {420, 130}, "Home");
    home.AddComponent<SwitchToHomeSceneOnButton>();

    auto& ui = scene.CreateGameObject("CollectionUIManager").AddComponent<CollectionUIManager>();
    ui.UICanvas = &canvas;
    ui.Background = &background;
    ui.CollectionPanel = &hub;
    ui.NPCPanelTemplate = CharacterPanelTemplate();
    ui.PetPanelTemplate = PetPanelTemplate();
    // Called after the fields above are set, so whatever Init reads from the screen is already in
    // place. New fields belong above this line.
    ui.GetGameObject().AddComponent<CollectionCompanionsManager>().Init(ui);
    Engine::Ref<CollectionUIManager> screen(&ui);
    OnCollectionTap(characters, [screen] {
        if (auto* s = screen.Get())
            s->NPCPanelPressed();
    });
    OnCollectionTap(pets, [screen] {
        if (auto* s = screen.Get())
            s->PetPanelPressed();
    });
#if TESSARY_DEV_TOOLS
    // This button exists only in builds with TESSARY_DEV_TOOLS, the same condition as the method
    // it calls; the two must change together.
    GameObject& unlock = Look::LetterButton(hub, "DebugUnlockQuilliamButton", {1, 1}, {-200, -90}, {380, 110},
                                            "DebugUnlockQuilliam", {0.75f, 0.5f, 0.4f, 1});
    OnCollectionTap(unlock, [screen] {
        if (auto* s = screen.Get())
            s->DEBUG_UnlockQuilliamButtonPressed();
    });
#endif
}

} // namespace

namespace Orvane::Tessary::Rooms {
// Stores the builder under the scene's name; nothing is built by this call itself.
void RegisterCollectionScene(Engine::Application& app) {
    app.Scenes().Register(CollectionUIManager::SceneName, &BuildCollectionScene);
}
} // namespace Orvane::Tessary::Rooms
