/*
 * Builds the naming scene and the community jar scene in code, object by object.
 * RegisterKindnessScenes hands the two builders to the scene manager, which runs them by scene
 * name. Each builder sets up the camera and canvases, builds the shared sand jar as world sprites
 * and lays the interface over it. Panels that come and go are templates stored in the controller's
 * fields, and their build functions point each controller at the children it works with. Sizes are
 * fixed numbers, while the main colours and text sizes come from one NamingLook read on first use.
 */
#include "game/Kindness/EmotionalNamingScenes.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Kindness/EmotionalNamingButtons.h"
#include "game/Kindness/EmotionalNamingUIManager.h"
#include "game/Kindness/KindnessLook.h"
#include "game/Kindness/SandJarDisplayManager.h"
#include "game/Kindness/StartingWateringButton.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/Modal/IManager.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/ScreenValues.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/Material.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <string>

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

// Ends with a slash because file names are appended to it directly.
constexpr const char* SpriteFolder = "Sprites/Kindness Activities/Emotional Naming/Jar/";

// The initial values are the defaults, used as the fallback for each entry when the look is read.
struct NamingLook {
    Color background{0.93f, 0.95f, 0.9f, 1};
    Color panel{0.99f, 0.97f, 0.92f, 1};
    Color ink{0.24f, 0.28f, 0.38f, 1};
    Color button{0.42f, 0.6f, 0.5f, 1};
    Color cell{1, 1, 1, 1};
    float titleSize = 64;
    float textSize = 42;

    // Read on the first call and then kept for the life of the process, so later changes to the
    // look's values do not reach panels built afterwards. The reference stays valid, and builders
    // can hold it freely.
    static const NamingLook& Read() {
        static const NamingLook look = [] {
            const auto& v = Kindness::Look();
            NamingLook l;
            const char* s = "EmotionalNaming";
            l.background = v.ColorOf(s, "backgroundColor", l.background);
            l.panel = v.ColorOf(s, "panelColor", l.panel);
            l.ink = v.ColorOf(s, "textColor", l.ink);
            l.button = v.ColorOf(s, "buttonColor", l.button);
            l.cell = v.ColorOf(s, "categoryColor", l.cell);
            // Sizes are asked for with a range of 8 to 400 and the default as the last argument.
            l.titleSize = static_cast<float>(v.Number(s, "titleSize", 8, 400, l.titleSize));
            l.textSize = static_cast<float>(v.Number(s, "textSize", 8, 400, l.textSize));
            return l;
        }();
        return look;
    }
};

// Uses one point as both anchor and pivot, so the position is the distance from a point of the
// parent to the same point of the object. With anchor {0.5, 1} and position {0, -40} the object is
// centred with its top edge 40 below the parent's top. As the anchors coincide, the size is the
// object's own and does not follow the parent. It adds the RectTransform itself, so the object
// must not have one yet.
RectTransform& Place(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// With a key the text follows the string table. With null it is left for a controller to fill, and
// it must stay null there, because a LocalizedText would compete with the controller for the same
// text.
Text& AddText(GameObject& o, float size, Color colour, const char* key, bool bold = false) {
    auto& text = o.AddComponent<Text>();
    // Lets a tap on the words reach the button behind them.
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(colour);
    text.SetBold(bold);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    if (key)
        o.AddComponent<LocalizedText>().SetReference(Kindness::StringTable, key);
    return text;
}

// Puts the text on a child of its own, so it can be placed freely and the caller can keep a
// reference to it.
Text& Label(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
            float fontSize, Color colour, const char* key, bool bold = false) {
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    return AddText(o, fontSize, colour, key, bold);
}

// Makes a button with its background, effects and a label that fills it. No click handler is
// attached here: the caller stores the button in a controller field, adds a component to it or
// wires it up itself. The name matters, as the scene tests find buttons by it.
Button& AddButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                  const char* key) {
    const NamingLook& look = NamingLook::Read();
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    o.AddComponent<Image>().SetColor(look.button);
    Button& button = o.AddComponent<Button>();
    o.AddComponent<Orvane::Tessary::UI::ButtonEffects>(); // the tap sound and ButtonClicked
    GameObject& label = o.CreateChild(name + "Label");
    label.AddComponent<RectTransform>().Stretch();
    AddText(label, look.textSize, Color::White(), key, true);
    return button;
}

// A panel along the bottom of the screen, `height` tall.
GameObject& BottomPanel(GameObject& root, float height) {
    const NamingLook& look = NamingLook::Read();
    auto& rect = root.AddComponent<RectTransform>();
    // Anchored to both bottom corners, so the width follows the parent and the 0 in the size adds
    // nothing to it. The pivot at the bottom edge makes the panel grow upwards by its height.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, height});
    root.AddComponent<Image>().SetColor(look.panel);
    return root;
}

// One cell of the feelings grid. The root gets a bare RectTransform because the grid's layout sets
// its size and place.
Template CategoryButtonTemplate() {
    return Template("CategoryButton", [](GameObject& root) {
        const NamingLook& look = NamingLook::Read();
        root.AddComponent<RectTransform>();
        root.AddComponent<Image>().SetColor(look.cell);
        root.AddComponent<Button>();
        auto& category = root.AddComponent<CategoryButton>();
        GameObject& sand = root.CreateChild("Sand");
        Place(sand, {0.5f, 1}, {0, -20}, {150, 150});
        // The manager fills in the picture, the label and the arrow for each category through
        // these fields, so a part added here needs its field set as well.
        category.SandImage = &sand.AddComponent<Image>();
        category.SandImage->raycastTarget = false;
        category.Label =
            &Label(root, "Label", {0.5f, 0}, {0, 16}, {280, 70}, look.textSize, look.ink, nullptr, true);
        GameObject& arrow = root.CreateChild("Arrow");
        Place(arrow, {1, 1}, {-16, -16}, {28, 28});
        arrow.AddComponent<Image>().SetColor(look.button);
        category.Arrow = &arrow;
    });
}

// One word in the related words list, with a label that fills the whole cell. As with the
// categories, the list's grid gives it its size.
Template WordButtonTemplate() {
    return Template("WordButton", [](GameObject& root) {
        const NamingLook& look = NamingLook::Read();
        root.AddComponent<RectTransform>();
        root.AddComponent<Image>().SetColor(look.cell);
        root.AddComponent<Button>();
        auto& word = root.AddComponent<WordButtonPressed>();
        GameObject& label = root.CreateChild("Label");
        label.AddComponent<RectTransform>().Stretch();
        word.Label = &AddText(label, look.textSize, look.ink, nullptr);
    });
}

// The words of one category, over a grid that LoadRelatedWordChoices fills from its own word
// button template. The title has no key because it shows the category's name.
Template RelatedWordsTemplate() {
    return Template("RelatedWordsPanel", [](GameObject& root) {
        const NamingLook& look = NamingLook::Read();
        BottomPanel(root, 1150);
        auto& panel = root.AddComponent<LoadRelatedWordChoices>();
        panel.TitleText =
            &Label(root, "Title", {0.5f, 1}, {0, -40}, {900, 100}, look.titleSize, look.ink, nullptr, true);
        GameObject& list = root.CreateChild("WordList");
        Place(list, {0.5f, 1}, {0, -170}, {960, 700});
        auto& grid = list.AddComponent<GridLayoutGroup>();
        // Three columns take 3 x 300 + 2 x 30 = 960, exactly the list's width. Five rows take 5 x
        // 110 + 4 x 30 = 670 of its 700, so a sixth row would run out of the list towards the
        // buttons.
        grid.cellSize = {300, 110};
        grid.spacing = {30, 30};
        grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 3;
        grid.childAlignment = TextAnchor::UpperCenter;
        panel.WordList = &list;
        panel.WordButtonTemplate = WordButtonTemplate();
        // Two buttons 440 wide at -250 and 250 leave a gap of 60 between them. Wider ones need new
        // positions too.
        panel.EnterWordButton =
            &AddButton(root, "EnterWordButton", {0.5f, 0}, {-250, 60}, {440, 120}, "AddOwnWord");
        panel.CategoriesButton =
            &AddButton(root, "CategoriesButton", {0.5f, 0}, {250, 60}, {440, 120}, "BackToFeelings");
    });
}

// The dialogue for the player's own word: a dimmed full-screen layer with a box in the middle.
// Measured from the top of the 900 high box, the description ends at 350, the input runs from 380
// to 500, the error from 530 to 640, and the buttons start at 730.
Template CustomWordTemplate() {
    return Template("CustomWordDialogue", [](GameObject& root) {
        const NamingLook& look = NamingLook::Read();
        root.AddComponent<RectTransform>().Stretch();
        auto& dialogue = root.AddComponent<LoadEnterCustomWordDialogue>();
        GameObject& dim = root.CreateChild("BlackPanel");
        dim.AddComponent<RectTransform>().Stretch();
        dim.AddComponent<Image>().SetColor({0, 0, 0, 0.6f});
        dialogue.BlackPanel = &dim;
        GameObject& box = root.CreateChild("Dialogue");
        Place(box, {0.5f, 0.5f}, {0, 0}, {920, 900});
        box.AddComponent<Image>().SetColor(look.panel);
        dialogue.DialogueObject = &box;
        Label(box, "Title", {0.5f, 1}, {0, -40}, {820, 100}, look.titleSize, look.ink, "CustomWordTitle",
              true);
        dialogue.DescriptionText = &Label(box, "Description", {0.5f, 1}, {0, -150}, {820, 200}, look.textSize,
                                          look.ink, "CustomWordDescription");
        // The field is a grey rectangle with a white face that is 8 smaller each way, 752 by 112,
        // so the grey shows as a thin border.
        GameObject& field = box.CreateChild("Input");
        Place(field, {0.5f, 1}, {0, -380}, {760, 120});
        field.AddComponent<Image>().SetColor({0.55f, 0.55f, 0.55f, 1});
        auto& input = field.AddComponent<InputField>();
        GameObject& face = field.CreateChild("InputFace");
        auto& faceRect = face.AddComponent<RectTransform>();
        faceRect.Stretch();
        faceRect.SetSizeDelta({-8, -8});
        auto& faceImage = face.AddComponent<Image>();
        faceImage.SetColor(Color::White());
        // The face covers nearly the whole field, so it must let taps through to the input behind
        // it.
        faceImage.raycastTarget = false;
        GameObject& typed = field.CreateChild("Text");
        typed.AddComponent<RectTransform>().Stretch();
        // The input field writes what is typed into this text, so it has no key.
        input.textComponent = &AddText(typed, look.textSize, look.ink, nullptr);
        // At most 24 characters, which keeps a player's own word short enough for the buttons and
        // labels that show it.
        input.SetCharacterLimit(24);
        dialogue.Input = &input;
        // Has no key: LoadEnterCustomWordDialogue writes the reason for a refusal here, and typing
        // clears it again.
        dialogue.ErrorText = &Label(box, "Error", {0.5f, 1}, {0, -530}, {820, 110}, look.textSize * 0.85f,
                                    {0.75f, 0.2f, 0.2f, 1}, nullptr);
        dialogue.ConfirmButton =
            &AddButton(box, "AddWordButton", {0.5f, 0}, {200, 50}, {340, 120}, "CustomWordConfirm");
        dialogue.CloseButton =
            &AddButton(box, "CancelWordButton", {0.5f, 0}, {-200, 50}, {340, 120}, "CustomWordClose");
    });
}

// Shown after the pour. The panel has no controller of its own; the behaviour sits on the button.
Template StartWateringTemplate() {
    return Template("StartWateringPanel", [](GameObject& root) {
        const NamingLook& look = NamingLook::Read();
        BottomPanel(root, 560);
        Label(root, "Text", {0.5f, 1}, {0, -50}, {940, 220}, look.textSize, look.ink, "StartWateringText");
        Button& water =
            AddButton(root, "StartWateringButton", {0.5f, 0}, {0, 80}, {600, 140}, "StartWatering");
        // Added to the button's own object, next to its Button, and not to the panel.
        water.GetGameObject().AddComponent<StartingWateringButton>();
    });
}

// The viewer's panel for a jar opened from the room. It leads on to the community jars or back to
// the room.
Template JarViewerBottomTemplate() {
    return Template("JarViewerBottomPanel", [](GameObject& root) {
        BottomPanel(root, 320);
        auto& panel = root.AddComponent<LoadDisplayJarBottomPanel>();
        panel.CommunityJarButton =
            &AddButton(root, "CommunityJarButton", {0.5f, 0}, {-250, 100}, {440, 130}, "SeeCommunityJars");
        panel.RoomButton = &AddButton(root, "RoomButton", {0.5f, 0}, {250, 100}, {440, 130}, "BackToRoom");
    });
}

// Here the root itself is the button, placed in the top right corner, so it is assembled by hand
// and not through AddButton, which would make a child.
Template ResetJarButtonTemplate() {
    return Template("ResetJarButtonPanel", [](GameObject& root) {
        Place(root, {1, 1}, {-40, -60}, {300, 120});
        root.AddComponent<Image>().SetColor(NamingLook::Read().button);
        root.AddComponent<Button>();
        root.AddComponent<ResetPlayerJarButton>();
        GameObject& label = root.CreateChild("Label");
        label.AddComponent<RectTransform>().Stretch();
        AddText(label, NamingLook::Read().textSize, Color::White(), "NewJarSmall", true);
    });
}

// Offered when all five slots are taken. StartNewJarButton handles both buttons, starting a new
// jar and leaving the screen.
Template ResetJarBottomTemplate() {
    return Template("ResetJarBottomPanel", [](GameObject& root) {
        const NamingLook& look = NamingLook::Read();
        BottomPanel(root, 700);
        auto& panel = root.AddComponent<StartNewJarButton>();
        Label(root, "Title", {0.5f, 1}, {0, -40}, {940, 110}, look.titleSize, look.ink, "JarFullTitle", true);
        Label(root, "Description", {0.5f, 1}, {0, -160}, {940, 220}, look.textSize, look.ink, "JarFullText");
        panel.NewJarButton =
            &AddButton(root, "NewJarButton", {0.5f, 0}, {250, 80}, {440, 130}, "StartNewJar");
        // Shares its name with the screen's own close button, so a search by name has to start
        // from the right parent.
        panel.CloseButton =
            &AddButton(root, "CloseButton", {0.5f, 0}, {-250, 80}, {440, 130}, "CloseJarPanel");
    });
}

// A plain white cover over the whole parent, with nothing on it to press.
Template WhitePanelTemplate() {
    return Template("WhitePanel", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Image>().SetColor(Color::White());
    });
}

// The pattern's five layers, each a band of sand stacked from the jar's bottom.
Template PatternTemplate(int pattern) {
    // The pattern number is captured by value because the function runs later, when the template
    // is built, and by then the parameter is gone.
    return Template("Pattern" + std::to_string(pattern), [pattern](GameObject& root) {
        for (int i = 0; i < 5; ++i) {
            GameObject& layer = root.CreateChild("Layer" + std::to_string(i));
            // Each layer sits 0.72 above the one before: layer 0 at -2.35, layer 4 at -2.35 + 2.88
            // = 0.53. The child order is the slot order, so the layer for a word is found by its
            // slot's index.
            layer.GetTransform().SetLocalPosition({0, -2.35f + 0.72f * i, 0});
            auto& sprite = layer.AddComponent<Platform::Render::SpriteRenderer>();
            // Pattern 2, layer 0 becomes "pattern2_layer0.png" in the jar's folder, so each
            // pattern needs five pictures named this way.
            sprite.SetSprite(Platform::Render::Sprite::FromKey(std::string(SpriteFolder) + "pattern" +
                                                               std::to_string(pattern) + "_layer" +
                                                               std::to_string(i) + ".png"));
            // The pour animates a value on this material to let the sand settle, so the layer
            // needs it and not the default one.
            sprite.Material().SetKey("Materials/SandLayer");
            // A layer stays hidden until its slot has a word. Its sorting order is not set here
            // either; it is worked out from the jar's when the sand is shown.
            layer.SetActive(false);
        }
    });
}

Platform::Render::SpriteRenderer& WorldSprite(GameObject& o, const std::string& file, int order) {
    auto& sprite = o.AddComponent<Platform::Render::SpriteRenderer>();
    sprite.SetSprite(Platform::Render::Sprite::FromKey(std::string(SpriteFolder) + file));
    sprite.SetSortingOrder(order);
    return sprite;
}

// Tagged as the main camera and set back to -10 so that the jar's sprites at depth 0 are in front
// of it. Its background colour is what shows behind both the jar and the interface.
void AddCamera(Scene& scene) {
    GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag(Camera::MainCameraTag);
    camera.GetTransform().SetPosition({0, 0, -10});
    auto& c = camera.AddComponent<Camera>();
    c.orthographicSize = 11.7f;
    c.backgroundColor = NamingLook::Read().background;
}

GameObject& InterfaceCanvasOf(const Orvane::Tessary::UI::SceneCanvases& canvases) {
    return canvases.sceneRoot->GetGameObject();
}

// The jar is a world object seen by the camera, while the screen lives on the interface canvas, so
// moving one does not move the other. The jar is raised to 3.2 to stay clear of the panels along
// the bottom.
void BuildEmotionalNaming(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
    AddCamera(scene);
    GameObject& jar = scene.CreateGameObject("SandJar");
    SandJarViewTemplate().Build(jar);
    jar.GetTransform().SetPosition({0, 3.2f, 0});
    EmotionalNamingScreenTemplate().Build(InterfaceCanvasOf(canvases).CreateChild("EmotionalNamingScreen"));
}

// Uses the same jar as the naming scene, but lays its interface out directly, as nothing else
// builds it.
void BuildCommunityJar(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
    AddCamera(scene);
    GameObject& jar = scene.CreateGameObject("SandJar");
    SandJarViewTemplate().Build(jar);
    jar.GetTransform().SetPosition({0, 1.5f, 0});
    const NamingLook& look = NamingLook::Read();
    GameObject& canvas = InterfaceCanvasOf(canvases);
    GameObject& root = canvas.CreateChild("CommunityJarScreen");
    root.AddComponent<RectTransform>().Stretch();
    auto& controller = root.AddComponent<LoadCommunityJar>();
    // The whole canvas is handed over here, while the naming screen gives its manager just its own
    // root.
    controller.InterfaceCanvas = &canvas;
    Label(root, "Title", {0.5f, 1}, {0, -200}, {960, 110}, look.titleSize, look.ink, "CommunityJarsTitle",
          true);
    // The jar's template adds this component but leaves its texts unset, so the lookup has to come
    // after Build, and the texts are filled in here. They have no keys, since they show another
    // player's message and name.
    auto* information = jar.GetComponent<SandJarInformationDisplayManager>();
    information->MessageText =
        &Label(root, "Message", {0.5f, 1}, {0, -330}, {940, 200}, look.textSize, look.ink, nullptr);
    information->PlayerNameText = &Label(root, "PlayerName", {0.5f, 1}, {0, -530}, {940, 80}, look.textSize,
                                         look.button, nullptr, true);
    auto* view = jar.GetComponent<SandJarDisplayManager>();
    // The step buttons belong to the view, which moves between jars and enables or disables them.
    // In the naming scene these fields stay unset.
    view->PreviousButton =
        &AddButton(root, "PreviousButton", {0.5f, 0}, {-300, 200}, {360, 130}, "PreviousJar");
    view->NextButton = &AddButton(root, "NextButton", {0.5f, 0}, {300, 200}, {360, 130}, "NextJar");
    // The same button is given to both the view and the controller, so both act on one object.
    controller.PreviousButton = view->PreviousButton;
    controller.CloseButton = &AddButton(root, "CloseButton", {0, 1}, {40, -60}, {200, 110}, "CloseScreen");
}

} // namespace

// The jar used by both scenes, with its plant, effects and patterns. The sorting orders put the
// plant (12) in front of the glass (10) and leave the numbers below 10 to the sand, 9 down to 5
// for the five layers. Keep that room when changing them.
Template SandJarViewTemplate() {
    return Template("SandJar", [](GameObject& root) {
        auto& view = root.AddComponent<SandJarDisplayManager>();
        root.AddComponent<SandJarInformationDisplayManager>();
        GameObject& outside = root.CreateChild("JarOutside");
        view.JarOutside = &WorldSprite(outside, "jar.png", 10);
        GameObject& succulent = root.CreateChild("Succulent");
        succulent.GetTransform().SetLocalPosition({0, 2.3f, 0});
        view.Succulent = &WorldSprite(succulent, "succulent.png", 12);
        // A child of the succulent, so it moves along with the plant. Like the jar's sparkle and
        // shine it starts hidden and is switched on when its moment comes.
        GameObject& sparkle = succulent.CreateChild("SucculentSparkle");
        sparkle.SetActive(false);
        view.SucculentSparkle = &sparkle;
        GameObject& jarSparkle = root.CreateChild("JarSparkle");
        jarSparkle.SetActive(false);
        view.JarSparkle = &jarSparkle;
        GameObject& shine = root.CreateChild("JarShine");
        shine.SetActive(false);
        view.JarShine = &shine;
        // The keys Pattern1 to Pattern3 are the names stored in the jar's text. A further pattern
        // needs an entry here as well as its five layer pictures, or a jar with that name has
        // nothing to draw.
        for (int p = 1; p <= 3; ++p)
            view.PatternTemplates["Pattern" + std::to_string(p)] = PatternTemplate(p);
    });
}

// The naming screen with its fixed parts, the templates for the parts that come and go, and the
// wiring of its three standing buttons. The manager switches between the category panel and the
// bowl with its controls, so all of them exist from the start.
Template EmotionalNamingScreenTemplate() {
    return Template("EmotionalNamingScreen", [](GameObject& root) {
        const NamingLook& look = NamingLook::Read();
        root.AddComponent<RectTransform>().Stretch();
        auto& manager = root.AddComponent<EmotionalNamingUIManager>();
        // The manager gets the screen's own root and not the scene's canvas, so hiding what lies
        // under it leaves other things on the canvas alone.
        manager.InterfaceCanvas = &root;

        GameObject& title = root.CreateChild("Title");
        Place(title, {0.5f, 1}, {0, -200}, {800, 200});
        AddText(title, look.titleSize, look.ink, "NamingTitle", true);
        manager.Title = &title;

        GameObject& categories = root.CreateChild("CategoryPanel");
        BottomPanel(categories, 1060);
        manager.CategoryPanel = &categories;
        GameObject& prompt = categories.CreateChild("BottomDialogueTitle");
        Place(prompt, {0.5f, 1}, {0, -30}, {940, 100});
        AddText(prompt, look.textSize, look.ink, "ChooseFeeling", true);
        manager.BottomDialogueTitle = &prompt;
        GameObject& grid = categories.CreateChild("CategoryGrid");
        Place(grid, {0.5f, 1}, {0, -150}, {990, 880});
        auto& layout = grid.AddComponent<GridLayoutGroup>();
        // Three columns take 960 of the 990 width, and three rows take 3 x 260 + 2 x 30 = 840 of
        // the 880 height. That is room for nine cells, and the spacer and "Not sure" use two of
        // them.
        layout.cellSize = {300, 260};
        layout.spacing = {30, 30};
        layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        layout.constraintCount = 3;
        layout.childAlignment = TextAnchor::UpperCenter;
        manager.CategoryGrid = &grid;

        GameObject& bowl = root.CreateChild("Bowl");
        Place(bowl, {0.5f, 0}, {0, 520}, {420, 180});
        // Must stay the bowl's first child: the scene test reads the word's colour from the child
        // at index 0.
        GameObject& sand = bowl.CreateChild("BowlSand");
        sand.AddComponent<RectTransform>().Stretch();
        auto& sandImage = sand.AddComponent<Image>();
        sandImage.SetSprite(std::string(SpriteFolder) + "bowl.png", {300, 130});
        sandImage.raycastTarget = false;
        // The bowl and the jar controls start hidden and appear once a word, or "Not sure", has
        // been chosen.
        bowl.SetActive(false);
        manager.Bowl = &bowl;

        GameObject& controls = root.CreateChild("JarControls");
        BottomPanel(controls, 480);
        // Has no key, as it shows the chosen word.
        manager.WordLabel = &Label(controls, "WordLabel", {0.5f, 1}, {0, -40}, {900, 110}, look.titleSize,
                                   look.ink, nullptr, true);
        // The manager has no fields for the pour and back buttons. Their clicks, and those of the
        // close button, reach it through the Wiring component below.
        Button& pour = AddButton(controls, "FillJarButton", {0.5f, 0}, {220, 80}, {460, 140}, "PourIntoJar");
        Button& back =
            AddButton(controls, "FillJarBackButton", {0.5f, 0}, {-250, 80}, {360, 140}, "BackToFeelings");
        controls.SetActive(false);
        manager.JarControls = &controls;

        Button& close = AddButton(root, "CloseButton", {0, 1}, {40, -60}, {200, 110}, "CloseScreen");

        // Handing over a template builds nothing yet. Each panel is made when the manager needs
        // it, which is why its object is null until then.
        manager.CategoryButtonTemplate = CategoryButtonTemplate();
        // An empty cell that takes up a place in the grid. It has no CategoryButton, which is what
        // tells it apart from the real cells.
        manager.GridSpacer = Template("Spacer", [](GameObject& o) { o.AddComponent<RectTransform>(); });
        manager.RelatedWordsPanel = RelatedWordsTemplate();
        manager.CustomWordDialogue = CustomWordTemplate();
        manager.StartWateringPanel = StartWateringTemplate();
        manager.JarViewerBottomPanel = JarViewerBottomTemplate();
        manager.ResetJarButtonPanel = ResetJarButtonTemplate();
        manager.ResetJarBottomPanel = ResetJarBottomTemplate();
        manager.WhitePanel = WhitePanelTemplate();

        // The buttons reach the controller through its handlers; kept alive by the objects.
        struct Wiring final : Component {
            Ref<EmotionalNamingUIManager> manager;
            Ref<Button> pour, back, close;
            // The subscriptions are members so that they last as long as the component, which goes
            // away together with the screen.
            std::vector<Platform::Subscription> taps;
            // Uses the references that are assigned after AddComponent below, so it must not run
            // before the build function has set them.
            void Awake() override {
                taps.push_back(pour->OnClick.Add([this] { manager->FillJarButtonPressed(); }));
                taps.push_back(back->OnClick.Add([this] { manager->FillJarBackButtonPressed(); }));
                taps.push_back(close->OnClick.Add([this] { manager->CloseButtonPressed(); }));
            }
        };
        auto& wiring = root.AddComponent<Wiring>();
        wiring.manager = &manager;
        wiring.pour = &pour;
        wiring.back = &back;
        wiring.close = &close;
    });
}

// Has to be called before either scene is loaded by name. Only the builder functions are stored,
// so each load builds a fresh set of objects.
void RegisterKindnessScenes(Application& app) {
    app.Scenes().Register(EmotionalNamingUIManager::SceneName, &BuildEmotionalNaming);
    app.Scenes().Register(LoadCommunityJar::SceneName, &BuildCommunityJar);
}
