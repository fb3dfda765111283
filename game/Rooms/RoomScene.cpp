#include "game/Rooms/RoomScene.h"
#include "game/Experiments/LinearProgression/ProgressionTemplates.h"
#include "game/Letters/LetterTemplates.h"

#include "game/Dialogue/NPCDialogueTemplates.h"

// What the room's components are injected with.
#include "game/Analytics/IService.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/Backend/FacebookLogin/FacebookLogin.h"
#include "game/Config/IContainer.h"
#include "game/Decoration/DecorationRoomButton.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/Kindness/EmotionalNamingButtons.h"
#include "game/Kindness/KindnessHost.h"
#include "game/LSystem/PlantPotDisplay.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipGardenScene.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Notification/ActionDot.h"
#include "game/Notification/ReminderPopupControls.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/OpenPlantCloseupScene.h"
#include "game/Plants/PlantCollectionScene.h"
#include "game/PlayerState/IExperiments.h"
#include "game/PlayerState/IProvider.h"
#include "game/Rivivi/Manager.h"
#include "game/Rivivi/RiviviScene.h"
#include "game/Rooms/NotNowInformation.h"
#include "game/Rooms/RoomSceneUIManager.h"
#include "game/Rooms/RoomSyncServerFiles.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Screenshot/IScreenshotService.h"
#include "game/Screenshot/ScreenshotService.h"
#include "game/Settings/ISettingsGame.h"
#include "game/Snapshot/OpenPolaroid.h"
#include "game/Snapshot/PolaroidTemplates.h"
#include "game/SpecialEvents/KindClippings/ViralityFeatureScene.h"
#include "game/Support/SupportComponents.h"
#include "game/UI/BackButton/BackButtonBehaviours.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/ICanvasManager.h"
#include "game/UI/IClassicDialogues.h"
#include "game/UI/Modal/IManager.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "game/Woodlands/RoomPopups.h"
#include "game/Woodlands/WoodlandsScene.h"
#include "platform/Assets/Loader.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"
#include "platform/Device/HelpDesk.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

using namespace Orvane::Tessary::Support;

#include <filesystem>
#include <string>

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Render::SpriteRenderer;

constexpr const char* RoomStrings = "Room";
constexpr int TutorialDialogueLines = 8;
constexpr int SillOrder = 5;
constexpr int PotOrder = 10;

// The room's look, from assets/ui/Room.json (section "Room"); a missing value keeps its default.
struct RoomLook {
    Color wall{0.95f, 0.9f, 0.82f, 1};
    Color ink{0.24f, 0.21f, 0.22f, 1};
    Color menu{0.99f, 0.97f, 0.93f, 1};
    Color accent{0.42f, 0.62f, 0.5f, 1};
    Color panel{0.99f, 0.96f, 0.9f, 1};
    Color shade{0, 0, 0, 0.55f};
    float plantScale = 0.5f;
    Vector2 menuButtonSize{190, 190};
    float menuRow = 130;
    float menuLabelSize = 26;
    float counterTextSize = 48;
    float popupTitleSize = 48;
    float popupBodySize = 36;
    float buttonTextSize = 40;
};

RoomLook LoadRoomLook() {
    constexpr const char* section = "Room";
    RoomLook look;
    Orvane::Tessary::UI::ScreenValues values;
    try {
        values = Orvane::Tessary::UI::ScreenValues::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" /
                                                         "Room.json");
    } catch (const std::exception& e) {
        Log::Error(std::string("The room's values cannot be read: ") + e.what());
        return look;
    }
    look.wall = values.ColorOf(section, "wallColor", look.wall);
    look.ink = values.ColorOf(section, "textColor", look.ink);
    look.menu = values.ColorOf(section, "menuColor", look.menu);
    look.accent = values.ColorOf(section, "buttonColor", look.accent);
    look.panel = values.ColorOf(section, "panelColor", look.panel);
    look.shade = values.ColorOf(section, "shadeColor", look.shade);
    const auto number = [&](const char* key, double min, double max, float fallback) {
        return static_cast<float>(values.Number(section, key, min, max, fallback));
    };
    look.plantScale = number("plantScale", 0.05, 5, look.plantScale);
    const float button = number("menuButtonSize", 80, 400, look.menuButtonSize.x);
    look.menuButtonSize = {button, button};
    look.menuRow = number("menuRowHeight", 60, 600, look.menuRow);
    look.menuLabelSize = number("menuLabelSize", 12, 80, look.menuLabelSize);
    look.counterTextSize = number("counterTextSize", 12, 120, look.counterTextSize);
    look.popupTitleSize = number("popupTitleSize", 12, 120, look.popupTitleSize);
    look.popupBodySize = number("popupBodySize", 12, 120, look.popupBodySize);
    look.buttonTextSize = number("buttonTextSize", 12, 120, look.buttonTextSize);
    return look;
}

// ------------------------------------------------------------------ pieces

RectTransform& Rect(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Text& Label(GameObject& parent, const std::string& name, float size, Color colour, const char* key) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    auto& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(colour);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    if (key)
        o.AddComponent<LocalizedText>().SetReference(RoomStrings, key);
    return text;
}

Image& Picture(GameObject& parent, const std::string& name, const std::string& sprite, Vector2 anchor,
               Vector2 position, Vector2 size) {
    GameObject& o = parent.CreateChild(name);
    Rect(o, anchor, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetSprite(sprite, size);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// A tap target of the game: the tap sound and the clicked event come with it.
Button& TapButton(GameObject& o) {
    auto& button = o.AddComponent<Button>();
    o.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
    return button;
}

// A menu button: a rounded panel with its picture and label.
GameObject& MenuButton(GameObject& parent, const RoomLook& look, const std::string& name,
                       const std::string& sprite, const char* labelKey, Vector2 anchor, Vector2 position) {
    GameObject& o = parent.CreateChild(name);
    Rect(o, anchor, position, look.menuButtonSize);
    auto& panel = o.AddComponent<Image>();
    panel.SetColor(look.menu);
    panel.cornerRadius = 36;
    TapButton(o);
    Picture(o, name + "Icon", sprite, {0.5f, 1}, {0, -70}, {110, 110});
    GameObject& label = o.CreateChild(name + "Label");
    Rect(label, {0.5f, 0}, {0, 32}, {look.menuButtonSize.x - 8, 48});
    auto& text = Label(label, name + "Text", look.menuLabelSize, look.ink, labelKey);
    text.SetBold(true);
    return o;
}

template <typename F>
void OnTap(GameObject& o, Ref<RoomSceneUIManager> room, F action) {
    o.GetComponent<Button>()
        ->OnClick
        .Add([room, action] {
            if (auto* r = room.Get())
                action(*r);
        })
        .Detach();
}

SpriteRenderer& SpriteOn(GameObject& o, const char* key, int order) {
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetSprite(Platform::Render::Sprite::FromKey(key));
    sprite.SetSortingOrder(order);
    return sprite;
}

GameObject& WorldThing(GameObject& parent, const std::string& name, const char* sprite, Vector2 at, int order,
                       Vector2 tapSize = {}) {
    GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition({at.x, at.y, 0});
    SpriteOn(o, sprite, order);
    if (tapSize.x > 0)
        o.AddComponent<BoxCollider2D>().size = tapSize;
    return o;
}

// ------------------------------------------------------------------ popups

// A dialogue over the room: child 0 is the grey background, child 1 the panel that scales in. The
// panel holds a picture, a title, a text and its buttons (the first one named first).
GameObject& PopupPanel(GameObject& root, const RoomLook& look, const std::string& name, const char* sprite,
                       const char* title, const char* body, float height) {
    root.AddComponent<RectTransform>().Stretch();
    GameObject& shade = root.CreateChild(name + "Background");
    shade.AddComponent<RectTransform>().Stretch();
    shade.AddComponent<Image>().SetColor(look.shade);
    GameObject& panel = root.CreateChild(name + "Panel");
    Rect(panel, {0.5f, 0.5f}, {0, 0}, {860, height});
    auto& image = panel.AddComponent<Image>();
    image.SetColor(look.panel);
    image.cornerRadius = 48;
    Picture(panel, name + "Picture", sprite, {0.5f, 1}, {0, -130}, {160, 160});
    GameObject& heading = panel.CreateChild(name + "Title");
    Rect(heading, {0.5f, 1}, {0, -270}, {760, 90});
    Label(heading, name + "TitleText", look.popupTitleSize, look.ink, title).SetBold(true);
    if (body) {
        GameObject& text = panel.CreateChild(name + "Body");
        Rect(text, {0.5f, 1}, {0, -400}, {760, 160});
        Label(text, name + "BodyText", look.popupBodySize, look.ink, body);
    }
    return panel;
}

GameObject& PanelButton(GameObject& panel, const RoomLook& look, const std::string& name, const char* key,
                        Vector2 position, float width = 520) {
    GameObject& o = panel.CreateChild(name);
    Rect(o, {0.5f, 0}, position, {width, 120});
    auto& image = o.AddComponent<Image>();
    image.SetColor(look.accent);
    image.cornerRadius = Image::Pill;
    TapButton(o);
    Label(o, name + "Label", look.buttonTextSize, Color::White(), key).SetBold(true);
    return o;
}

Template MessagePopup(const RoomLook& look, const std::string& name, const char* sprite, const char* title,
                      const char* body, const char* button) {
    return Template(name, [=](GameObject& root) {
        GameObject& panel = PopupPanel(root, look, name, sprite, title, body, 760);
        PanelButton(panel, look, name + "Button", button, {0, 110});
    });
}

Template ReminderDialogue(const RoomLook& look) {
    return Template("ReminderDialogue", [look](GameObject& root) {
        GameObject& panel = PopupPanel(root, look, "ReminderDialogue", "Sprites/Room/Reminder",
                                       "ReminderTitle", "ReminderBody", 880);
        auto& reminder = root.AddComponent<LoadReminderDialogue>();
        reminder.informationDialogueTemplate =
            Orvane::Tessary::UI::ClassicTemplates::Shipped().InformationDialogue;
        Ref<LoadReminderDialogue> self(&reminder);
        PanelButton(panel, look, "ReminderYesButton", "ReminderYes", {0, 230})
            .GetComponent<Button>()
            ->OnClick
            .Add([self] {
                if (auto* r = self.Get())
                    r->TurnOnNotificationsPressed();
            })
            .Detach();
        PanelButton(panel, look, "ReminderNoButton", "ReminderNo", {0, 80})
            .GetComponent<Button>()
            ->OnClick
            .Add([self] {
                if (auto* r = self.Get())
                    r->DeclinePressed();
            })
            .Detach();
    });
}

void CloseButton(GameObject& panel, const RoomLook& look, GameObject& root, const std::string& name,
                 Vector2 position) {
    Ref<GameObject> self(&root);
    PanelButton(panel, look, name, "Close", position, 360)
        .GetComponent<Button>()
        ->OnClick
        .Add([self] {
            if (auto* o = self.Get())
                o->Destroy();
        })
        .Detach();
}

Template SupportPanel(const RoomLook& look) {
    return Template("SupportPanel", [look](GameObject& root) {
        GameObject& panel = PopupPanel(root, look, "SupportPanel", "Sprites/Room/SupportPostcard",
                                       "SupportTitle", nullptr, 900);
        PanelButton(panel, look, "SupportChatButton", "SupportChat", {0, 480})
            .AddComponent<OpenChatOnButton>();
        PanelButton(panel, look, "SupportFaqButton", "SupportFaq", {0, 330}).AddComponent<OpenFaqOnButton>();
        CloseButton(panel, look, root, "SupportCloseButton", {0, 100});
    });
}

Template CommunityPanel(const RoomLook& look) {
    return Template("SecretVuzuPostcardPopup", [look](GameObject& root) {
        GameObject& panel = PopupPanel(root, look, "CommunityPanel", "Sprites/Room/CommunityPostcard",
                                       "CommunityTitle", nullptr, 1100);
        auto& social = root.AddComponent<Orvane::Tessary::Notification::SocialButtonPressed>();
        Ref<Orvane::Tessary::Notification::SocialButtonPressed> self(&social);
        using Social = Orvane::Tessary::Notification::SocialButtonPressed;
        struct Network {
            const char* name;
            const char* label;
            void (Social::*press)();
        };
        const Network networks[] = {
            {"CommunityFacebookButton", "Facebook", &Social::FacebookButtonClicked},
            {"CommunityInstagramButton", "Instagram", &Social::InstagramButtonClicked},
            {"CommunityDiscordButton", "Discord", &Social::DiscordButtonClicked},
            {"CommunityTikTokButton", "TikTok", &Social::TikTokButtonPressed},
            {"CommunityTwitterButton", "Twitter", &Social::TwitterButtonClicked}};
        float y = 760;
        for (const Network& n : networks) {
            GameObject& button = PanelButton(panel, look, n.name, nullptr, {0, y}, 440);
            button.GetComponentInChildren<Text>()->SetText(n.label);
            auto press = n.press;
            button.GetComponent<Button>()
                ->OnClick
                .Add([self, press] {
                    if (auto* s = self.Get())
                        (s->*press)();
                })
                .Detach();
            y -= 130;
        }
        PanelButton(panel, look, "CommunitySecretButton", "CommunitySecret", {0, 100}, 440)
            .GetComponent<Button>()
            ->OnClick
            .Add([self] {
                if (auto* s = self.Get())
                    s->SecretVuzuButtonClicked();
            })
            .Detach();
        GameObject& close = panel.CreateChild("CommunityCloseButton");
        Rect(close, {1, 1}, {-70, -70}, {100, 100});
        close.AddComponent<Image>().SetColor(look.accent);
        close.GetComponent<Image>()->cornerRadius = Image::Pill;
        TapButton(close)
            .OnClick
            .Add([self] {
                if (auto* s = self.Get())
                    s->CloseButtonPressed();
            })
            .Detach();
        Label(close, "CommunityCloseLabel", 48, Color::White(), nullptr).SetText("×");
    });
}

Template AlertIcon() {
    return Template("RoomAlertIcon", [](GameObject& icon) {
        auto& rect = icon.AddComponent<RectTransform>();
        rect.SetAnchors({1, 1}, {1, 1});
        rect.SetAnchoredPosition({-16, -16});
        rect.SetSizeDelta({56, 56});
        auto& image = icon.AddComponent<Image>();
        image.SetSprite("Sprites/Room/AlertIcon", {56, 56});
        image.raycastTarget = false;
    });
}

Template MorningGloryReward() {
    return Template("LNYReward", [](GameObject& reward) {
        reward.GetTransform().SetLocalPosition({1.6f, 0.9f, 0});
        SpriteOn(reward, "Sprites/Room/MorningGloryReward", PotOrder + 1);
    });
}

// Vuzu's tutorial lines in the player's language (their keys without a string table).
NPCDialogueSO TutorialDialogue(Application& app) {
    auto project = app.ProjectContainer();
    auto strings = project ? project->TryResolve<Platform::Localization::StringTables>() : nullptr;
    NPCDialogueSO data;
    for (int i = 0; i < TutorialDialogueLines; ++i) {
        const std::string key = "TutorialDialogue" + std::to_string(i);
        data.DialogueTexts.push_back(strings ? strings->GetLocalizedString(RoomStrings, key) : key);
    }
    return data;
}

// ------------------------------------------------------------------ the scene

void BuildRoomScene(Scene& scene) {
    Application& app = Application::Current();
    const RoomLook look = LoadRoomLook();
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    context.AddInstaller<Orvane::Tessary::Screenshot::ScreenshotService>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = look.wall;

    // The world: the windowsill with the plant, the peg, the jar and the postcards.
    GameObject& world = scene.CreateGameObject("RoomElements");
    GameObject& sill = WorldThing(world, "WindowSill", "Sprites/Rooms/Windowsill", {-0.4f, -1.3f}, SillOrder);
    sill.GetTransform().SetLocalScale({2.0f, 2.0f, 1});
    GameObject& plant = world.CreateChild("Plant");
    plant.GetTransform().SetLocalPosition({-0.7f, -3.4f, 0});
    plant.GetTransform().SetLocalScale({look.plantScale, look.plantScale, 1});
    GameObject& pot = plant.CreateChild("Pot");
    pot.GetTransform().SetLocalPosition({0, 1.0f, 0});
    auto& potSprite = SpriteOn(pot, "Sprites/pot_happy", PotOrder);
    pot.AddComponent<BoxCollider2D>().size = {3.0f, 3.0f};
    pot.AddComponent<OpenPlantCloseupScene>();
    GameObject& parts = pot.CreateChild("PlantParts");
    auto& display = plant.AddComponent<LSystemPlantDisplayManager>();
    display.Pot = &potSprite;
    display.PlantObject = &parts;

    GameObject& filled =
        WorldThing(world, "FilledPeg", "Sprites/Snapshot/Peg", {1.4f, 1.2f}, PotOrder, {1.2f, 1.7f});
    auto& peg = filled.AddComponent<OpenPolaroid>();
    peg.PolaroidScreenTemplate = ShippedPolaroidScreenTemplate();
    peg.PotAndPlant = &plant;
    peg.PlantDisplay = &display;
    GameObject& indicator =
        WorldThing(filled, "FilledPegIndicator", "Sprites/TutorialHand", {0, -1.1f}, PotOrder + 1);
    peg.TutorialIndicator = &indicator;
    GameObject& empty = WorldThing(world, "EmptyPeg", "Sprites/Snapshot/Peg", {1.4f, 1.2f}, PotOrder);
    empty.GetComponent<SpriteRenderer>()->SetColor({0.6f, 0.6f, 0.6f, 0.5f});

    GameObject& glow =
        WorldThing(world, "PostCardGlow", "Sprites/Room/PostcardGlow", {-1.5f, 3.0f}, PotOrder - 1);
    glow.GetTransform().SetLocalScale({0.9f, 0.9f, 1});
    GameObject& support =
        WorldThing(world, "SupportPostcard", "Sprites/Room/SupportPostcard", {-1.5f, 3.0f}, PotOrder, {2, 2});
    support.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
    support.AddComponent<Orvane::Tessary::Notification::OpenSupportCard>();
    GameObject& community = WorldThing(world, "CommunityPostcard", "Sprites/Room/CommunityPostcard",
                                       {-0.1f, 3.2f}, PotOrder, {2, 2});
    community.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
    community.AddComponent<Orvane::Tessary::Notification::OpenSecretVuzuPostcardPopup>();
    // Where later features place their pieces of the room.
    GameObject& letterProp = world.CreateChild("LetterPropParent");
    world.CreateChild("MailboxParent");
    Orvane::Tessary::Rivivi::BuildRoomLettersEntry(
        world.GetTransform().Find("MailboxParent")->GetGameObject());

    // The room's pieces that open screens of the interface: on a canvas of their own under the one
    // that takes the popups.
    GameObject& props = scene.CreateGameObject("RoomProps");
    Orvane::Tessary::UI::ScreenCanvas(props, -1);
    GameObject& jar = props.CreateChild("SandJar");
    Rect(jar, {0, 0}, {879, 562}, {230, 300});
    auto& jarImage = jar.AddComponent<Image>();
    jarImage.SetSprite("Sprites/Kindness Activities/Emotional Naming/Jar/jar.png", {230, 300});
    jarImage.preserveAspect = true;
    jar.AddComponent<JarPressed>();
    Orvane::Tessary::Woodlands::BuildRoomWoodlandsEntry(props);

    // The interface: the menu bar and the counter stay as its first two children.
    auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();
    GameObject& menu = canvas.CreateChild("MenuBar");
    menu.AddComponent<RectTransform>().Stretch();
    GameObject& counter = canvas.CreateChild("DogTreatCounter");
    Rect(counter, {0, 1}, {190, -110}, {280, 110});
    counter.AddComponent<Image>().SetColor(look.menu);
    counter.GetComponent<Image>()->cornerRadius = Image::Pill;
    counter.GetComponent<Image>()->raycastTarget = false;
    Picture(counter, "DogTreatIcon", "Sprites/DogTreat", {0, 0.5f}, {60, 0}, {80, 80});
    GameObject& treatText = counter.CreateChild("DogTreatText");
    Rect(treatText, {1, 0.5f}, {-90, 0}, {160, 90});
    Text& treats = treatText.AddComponent<Text>();
    treats.raycastTarget = false;
    treats.SetFontSize(look.counterTextSize);
    treats.SetColor(look.ink);
    treats.SetBold(true);
    treats.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    treats.SetText("0");

    const float row = look.menuRow;
    GameObject& room =
        MenuButton(menu, look, "RoomMenuIcon", "Sprites/Room/HouseIcon", "MenuHouse", {0, 0}, {115, row});
    GameObject& hand = room.CreateChild("RoomMenuHandPointer");
    Rect(hand, {0.5f, 1}, {0, 60}, {100, 100});
    hand.AddComponent<Image>().SetSprite("Sprites/Room/HandPointerDown", {100, 100});
    hand.GetComponent<Image>()->raycastTarget = false;
    room.AddComponent<DecorationRoomButton>().HandPointer = &hand;
    GameObject& greenhouse = MenuButton(menu, look, "GreenhouseMenuIcon", "Sprites/Room/GreenhouseIcon",
                                        "MenuGreenhouse", {0, 0}, {327, row});
    GameObject& cards = MenuButton(menu, look, "PlantCollectionButton", "Sprites/UI/PlantCardIcon",
                                   "MenuCards", {0.5f, 0}, {0, row});
    GameObject& inventory = MenuButton(menu, look, "InventoryButton", "Sprites/UI/InventoryIcon",
                                       "MenuInventory", {1, 0}, {-327, row});
    GameObject& collection = MenuButton(menu, look, "CollectionButton", "Sprites/Room/CollectionIcon",
                                        "MenuCollection", {1, 0}, {-115, row});
    // The letters' prop, presenter and flying envelope (to the collection button's icon).
    Orvane::Tessary::Letters::AddLetterDelivery(
        letterProp, canvas,
        *collection.GetTransform().GetChild(0).GetGameObject().GetComponent<RectTransform>());
    GameObject& gardenEntry = menu.CreateChild("GardenEntryParent");
    Rect(gardenEntry, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Orvane::Tessary::FriendshipGarden::BuildGardenEntry(gardenEntry);
    Rect(menu.CreateChild("EventEntryParent"), {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The referral event's way in, in the room's world, and its rare-leaf updater.
    Orvane::Tessary::SpecialEvents::KindClippings::AddRoomEventEntry(scene, world, canvas);
    // The progression experiment: its journal entry beside the menu and the Calathea's dialogue.
    Orvane::Tessary::Experiments::LinearProgression::AddRoomProgression(scene, menu, canvas);

    GameObject& settings = menu.CreateChild("SettingsButton");
    Rect(settings, {1, 1}, {-100, -110}, {130, 130});
    settings.AddComponent<Image>().SetColor(look.menu);
    settings.GetComponent<Image>()->cornerRadius = Image::Pill;
    TapButton(settings);
    // One child of its own: the backup's error icon comes after it.
    Image& settingsIcon =
        Picture(settings, "SettingsButtonIcon", "Sprites/UI/SettingsIcon", {0.5f, 0.5f}, {0, 0}, {90, 90});
    Image& supportAlert = Picture(settingsIcon.GetGameObject(), "SupportAlertIcon", "Sprites/Room/AlertIcon",
                                  {0, 1}, {-10, 10}, {50, 50});
    supportAlert.GetGameObject().AddComponent<ShowAlertIconIfSupportReplied>();

    GameObject& shop = menu.CreateChild("ShopButton");
    Rect(shop, {1, 1}, {-270, -110}, {150, 130});
    shop.AddComponent<Image>().SetColor(look.menu);
    shop.GetComponent<Image>()->cornerRadius = 36;
    TapButton(shop);
    Image& sign = Picture(shop, "ShopSign", "Sprites/Room/ShopSign", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image& gift = Picture(shop, "ShopGiftIcon", "Sprites/UI/GiftBadge", {1, 1}, {-10, -10}, {50, 50});
    Image& notice = Picture(shop, "ShopNoticeIcon", "Sprites/UI/NoticeBadge", {0, 1}, {10, -10}, {50, 50});
    gift.GetGameObject().SetActive(false);
    notice.GetGameObject().SetActive(false);

    // The controller, with the backup trigger and the support reply check beside it.
    GameObject& controller = scene.CreateGameObject("RoomSceneUIManager");
    auto& sync = controller.AddComponent<Orvane::Tessary::SaveSystem::RoomSyncServerFiles>();
    sync.SettingsButton = &settings;
    sync.ShopGiftIcon = &gift.GetGameObject();
    sync.ShopNoticeIcon = &notice.GetGameObject();
    sync.SyncErrorIcon = Template("SyncErrorIcon", [](GameObject& icon) {
        auto& rect = icon.AddComponent<RectTransform>();
        rect.SetAnchors({1, 0}, {1, 0});
        rect.SetAnchoredPosition({-8, 8});
        rect.SetSizeDelta({48, 48});
        icon.AddComponent<Image>().SetSprite("Sprites/UI/SyncErrorBadge", {48, 48});
    });
    controller.AddComponent<SupportReplyChecker>();
    controller.AddComponent<Orvane::Tessary::QuitOnBackButton>();

    auto& manager = controller.AddComponent<RoomSceneUIManager>();
    context.Installers.emplace_back(&manager);
    manager.UICanvas = &canvas;
    manager.WindowSill = &sill;
    manager.EmptyPeg = &empty;
    manager.FilledPeg = &filled;
    manager.PostCardGlow = &glow;
    manager.PlantCollectionButton = &cards;
    manager.RoomMenuIcon = &room;
    manager.GreenhouseMenuIcon = &greenhouse;
    manager.DogTreatText = &treats;
    manager.PlantDisplay = &display;
    manager.shopSignPressedReference = Platform::Assets::AssetReference{"Sprites/Room/ShopSignPressed"};
    manager.TutorialDialogueData = TutorialDialogue(app);
    manager.introduceFernNode = "Room_IntroduceFern";
    manager.currentVersionNumber = "1";
    manager.VuzuDialogueTemplate = NPCDialogueTemplate();
    const auto& classic = Orvane::Tessary::UI::ClassicTemplates::Shipped();
    manager.SupportPanelTemplate = SupportPanel(look);
    manager.NotNowInformationTemplate = Orvane::Tessary::Rooms::NotNowInformationTemplate();
    manager.AlertIconTemplate = AlertIcon();
    manager.FirstSnapDialogueTemplate = MessagePopup(look, "FirstSnapDialogue", "Sprites/Room/Snapshot",
                                                     "FirstSnapTitle", "FirstSnapBody", "FirstSnapButton");
    manager.unlockedKindnessActivityPopup =
        MessagePopup(look, "UnlockedKindnessActivityPopup", "Sprites/Room/KindnessActivity",
                     "KindnessUnlockedTitle", "KindnessUnlockedBody", "KindnessUnlockedButton");
    manager.ReminderDialogueTemplate = ReminderDialogue(look);
    manager.AnnouncementTemplate = classic.Announcement;
    manager.SecretVuzuPostcardPopupTemplate = CommunityPanel(look);
    manager.LNYRewardTemplate = MorningGloryReward();

    Ref<RoomSceneUIManager> self(&manager);
    OnTap(room, self, [](RoomSceneUIManager& r) { r.SwitchToDecorationScene(); });
    OnTap(greenhouse, self, [](RoomSceneUIManager& r) { r.GreenhouseButtonPressed(); });
    OnTap(cards, self, [](RoomSceneUIManager& r) { r.PlantCollectionButtonPressed(); });
    OnTap(inventory, self, [](RoomSceneUIManager& r) { r.SwitchToInventoryScene(); });
    OnTap(collection, self, [](RoomSceneUIManager& r) { r.CollectionButtonPressed(); });
    OnTap(settings, self, [](RoomSceneUIManager& r) { r.SwitchToSettingsScene(); });
    Ref<Image> signRef(&sign);
    OnTap(shop, self, [signRef](RoomSceneUIManager& r) {
        if (auto* image = signRef.Get())
            r.ShopButtonPressed(*image);
    });
}

} // namespace

void RegisterRoomScene(Application& app) {
    app.Scenes().Register(RoomSceneUIManager::SceneName, &BuildRoomScene);
}
