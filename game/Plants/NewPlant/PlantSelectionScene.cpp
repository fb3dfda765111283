#include "game/Plants/NewPlant/PlantSelectionScene.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "platform/Assets/Loader.h"
#include "platform/DI/Container.h"
#include "platform/Yarn/DialogueRunner.h"

#include "game/Plants/Greenhouse/GreenhouseScene.h"
#include "game/Plants/NewPlant/NewPlantLook.h"
#include "game/Plants/NewPlant/NewPlantTemplates.h"
#include "game/Plants/NewPlant/PlantNamingDialogues.h"
#include "game/Plants/NewPlant/PlantSelectionUIManager.h"
#include "game/Plants/NewPlant/SelectPlantBottomDialogue.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ClassicLook.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace PlantSelectionScene {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
namespace Classic = Orvane::Tessary::UI;
using NewPlantTemplates::StringTable;
using namespace NewPlantLook;

namespace {

constexpr float EntryWidth = 760;
constexpr float ViewWidth = 1080;

Text& Localized(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                float fontSize, Color color, const char* key) {
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    Text& text = TextOn(o, fontSize, color, true);
    o.AddComponent<LocalizedText>().SetReference(StringTable, key);
    return text;
}

} // namespace

Template ListEntry() {
    return Template("PlantEntry", [](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetSizeDelta({EntryWidth, 760});
        root.AddComponent<LayoutElement>().preferredWidth = EntryWidth;
        root.AddComponent<Image>().SetColor(Cream);
        GameObject& name = root.CreateChild("PlantName");
        Place(name, {0.5f, 1}, {0, -90}, {EntryWidth - 80, 110});
        TextOn(name, 64, Title, true);
        GameObject& description = root.CreateChild("PlantDescription");
        Place(description, {0.5f, 0.5f}, {0, 20}, {EntryWidth - 100, 380});
        TextOn(description, 38, Ink, false);
        GameObject& grow = root.CreateChild("GrowButton");
        Place(grow, {0.5f, 0}, {0, 110}, {420, 130});
        grow.AddComponent<Image>().SetColor(Leaf);
        grow.AddComponent<Button>();
        GameObject& label = grow.CreateChild("GrowLabel");
        label.AddComponent<RectTransform>().Stretch();
        TextOn(label, 46, Color::White(), true);
        label.AddComponent<LocalizedText>().SetReference(StringTable, "Grow");
    });
}

Template NamingDialogue() {
    return Template("PlantNamingDialogue", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Image>().SetColor(Cream);
        auto& naming = root.AddComponent<LoadPlantNamingDialogue>();
        Localized(root, "Title", {0.5f, 1}, {0, -90}, {900, 110}, 58, Title, "NameTitle");

        GameObject& field = root.CreateChild("NameInput");
        Place(field, {0.5f, 0.5f}, {0, 40}, {860, 140});
        field.AddComponent<Image>().SetColor({0.55f, 0.55f, 0.55f, 1});
        auto& input = field.AddComponent<InputField>();
        GameObject& face = field.CreateChild("InputFace");
        auto& faceRect = face.AddComponent<RectTransform>();
        faceRect.Stretch();
        faceRect.SetSizeDelta({-8, -8});
        auto& faceImage = face.AddComponent<Image>();
        faceImage.SetColor(Color::White());
        faceImage.raycastTarget = false;
        GameObject& typed = field.CreateChild("Text");
        typed.AddComponent<RectTransform>().Stretch();
        Text& typedText = TextOn(typed, 52, Ink, false);
        typedText.SetWrap(false);
        GameObject& placeholder = field.CreateChild("Placeholder");
        placeholder.AddComponent<RectTransform>().Stretch();
        Text& placeholderText = TextOn(placeholder, 52, {0.6f, 0.6f, 0.6f, 1}, false);
        placeholderText.SetWrap(false);
        input.textComponent = &typedText;
        input.placeholder = &placeholderText;
        input.lineType = InputField::LineType::SingleLine;
        input.SetCharacterLimit(LoadPlantNamingDialogue::NameCharacterLimit);

        GameObject& button = root.CreateChild("NameButton");
        Place(button, {0.5f, 0}, {0, 130}, {420, 130});
        button.AddComponent<Image>().SetColor(Leaf);
        auto& nameButton = button.AddComponent<Button>();
        GameObject& label = button.CreateChild("NameLabel");
        label.AddComponent<RectTransform>().Stretch();
        TextOn(label, 46, Color::White(), true);
        label.AddComponent<LocalizedText>().SetReference(StringTable, "Name");

        naming.NameInput = &input;
        naming.NameButton = &nameButton;
    });
}

Template NameConfirmation() {
    return Template("NewPlantNameConfirmation", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        Image& black = Classic::ClassicParts::FullScreenImage(root, "BlackPanel", {0, 0, 0, 0.6f});
        Classic::ClassicLook look;
        look.panelSize = {880, 720};
        GameObject& panel = Classic::ClassicParts::Panel(root, look);
        Text& description = Classic::ClassicParts::TextRow(panel, "Description", 380, look.textSize + 6,
                                                           look.text, nullptr, nullptr);
        description.SetRichText(true);
        Classic::ClassicParts::ButtonRow(panel, look, "StartGrowingButton", StringTable, "StartGrowing");
        auto& confirmation = root.AddComponent<LoadNewPlantNameConfirmationDialogue>();
        confirmation.DescriptionText = &description;
        confirmation.BlackPanel = &black.GetGameObject();
        confirmation.DialogueObject = &panel;
    });
}

Template BlackPanel() {
    return Template("BlackPanel", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Image>().SetColor({0, 0, 0, 1});
    });
}

void Build(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    Classic::SceneCanvases canvases = Classic::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();

    GameObject& background = canvas.CreateChild("Background");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor({0.86f, 0.93f, 0.85f, 1});

    GameObject& header = canvas.CreateChild("Header");
    Place(header, {0.5f, 1}, {0, -220}, {960, 200});
    TextOn(header, 72, Title, true);
    header.AddComponent<LocalizedText>().SetReference(StringTable, "ChooseTitle");

    GameObject& seedPack = canvas.CreateChild("SeedPackDisplay");
    Place(seedPack, {0.5f, 1}, {0, -520}, {300, 360});
    auto& seedImage = seedPack.AddComponent<Image>();
    seedImage.SetColor({0.93f, 0.83f, 0.6f, 1});
    seedImage.raycastTarget = false;

    GameObject& list = canvas.CreateChild("SelectionScrollList");
    Place(list, {0.5f, 0}, {0, 760}, {ViewWidth, 800});
    list.AddComponent<Image>().SetColor({1, 1, 1, 0});
    list.AddComponent<RectMask2D>();
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.vertical = false;
    scroll.inertia = false;
    GameObject& content = list.CreateChild("Content");
    auto& contentRect = content.AddComponent<RectTransform>();
    contentRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({0, 760});
    auto& row = content.AddComponent<HorizontalLayoutGroup>();
    const float side = (ViewWidth - EntryWidth) / 2;
    row.padding = {side, side, 0, 0};
    row.spacing = 60;
    row.childControlWidth = true;
    row.childControlHeight = true;
    row.childForceExpandHeight = true;
    content.AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &contentRect;

    GameObject& bottom = canvas.CreateChild("BottomPanel");
    auto& bottomRect = bottom.AddComponent<RectTransform>();
    bottomRect.SetAnchors({0, 0}, {1, 0});
    bottomRect.SetPivot({0.5f, 0});
    bottomRect.SetAnchoredPosition({0, 700});
    bottomRect.SetSizeDelta({-80, 700});

    GameObject& controller = scene.CreateGameObject("PlantSelectionUIManager");
    auto& manager = controller.AddComponent<PlantSelectionUIManager>();
    manager.Canvas = &canvas;
    manager.Header = &header;
    manager.SelectionScrollList = &list;
    manager.SeedPackDisplay = &seedPack;
    manager.BottomPanel = &bottom;
    manager.NamingDialogueTemplate = NamingDialogue();
    manager.NameConfirmationTemplate = NameConfirmation();
    manager.BlackPanelTemplate = BlackPanel();
    manager.ListEntryTemplate = ListEntry();
    manager.ListContent = &content;

    auto& chooser = list.AddComponent<SelectPlantBottomDialogue>();
    chooser.PlantSelectionScrollRect = &scroll;
    chooser.SeedPackImage = &seedImage;
    chooser.ContentPanel = &content;
}

} // namespace PlantSelectionScene

void RegisterNewPlantScenes(Platform::Engine::Application& app) {
    app.Scenes().Register(PlantSelectionUIManager::SceneName, &PlantSelectionScene::Build);
    RegisterGreenhouseScenes(app);
}
