/*
 * Builds the intro video scene and the tutorial scene in code and registers both under their
 * names. The intro scene is laid out in full at once; the tutorial scene gets mainly its manager,
 * camera and canvases, while the room, bottom panel and watering object are templates whose
 * lambdas create their objects when built. Small helpers add the rectangles, labels, buttons and
 * sprites that the builders share. The builders create their objects and hand references to the
 * components that run them. The order of children matters where a comment numbers them.
 */
#include "game/Tutorial/TutorialScenes.h"
#include "game/UI/CornerLook.h"

// What the scenes' components are injected with.
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/PlayerState/IExperiments.h"
#include "game/Telemetry/IBackend.h"
#include "platform/DI/Container.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Yarn/DialogueRunner.h"

#include "game/Kindness/EmotionalNamingScenes.h"
#include "game/LSystem/Runtime/LSystemGrower.h"
#include "game/Plants/MoveWatercan.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Plants/PlantCloseupScene.h"
#include "game/Tutorial/LoadIntroVideo.h"
#include "game/Tutorial/TutorialBottomUIManager.h"
#include "game/Tutorial/TutorialMainRoomManager.h"
#include "game/Tutorial/TutorialPieces.h"
#include "game/Tutorial/TutorialRelays.h"
#include "game/Tutorial/TutorialUIManager.h"
#include "game/Tutorial/TutorialWateringUIManager.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/Modal/ShippedScreens.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/PlayableDirector.h"
#include "platform/Media/VideoPlayer.h"
#include "platform/Render/Image.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <array>

using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Engine::GameObject;
using Platform::Engine::Template;
using Platform::Render::SpriteRenderer;
using namespace Platform::Engine::UI;

namespace {

constexpr Color Ink{0.25f, 0.22f, 0.2f, 1};
constexpr Color PanelColour{0.99f, 0.96f, 0.9f, 1};
constexpr Color ButtonColour{0.42f, 0.62f, 0.5f, 1};
constexpr Color RoomBackground{0.93f, 0.89f, 0.82f, 1};
constexpr Color WateringBackground{0.86f, 0.92f, 0.84f, 1};
constexpr Color IntroBackground{0.12f, 0.12f, 0.16f, 1};

// World sorting orders: the backdrop behind everything, the pots, the can, the hands.
constexpr int BackdropOrder = -10;
constexpr int PotOrder = 0;
constexpr int CanOrder = 5;
constexpr int HandOrder = 6;

// Canvases: the room's and the watering object's above the scene's root canvas, the fades above them,
// the modal stack above all.
constexpr int ObjectCanvasOrder = 1;
constexpr int FadeCanvasOrder = 5;

constexpr float CameraSize = 7;
constexpr float BottomPanelHeight = 560;

// Pins both anchors to one point, so the size delta is the size itself and the position is an
// offset from that point. With a centred pivot, anchor {1, 0}, position {-190, 100} and size {300,
// 130} leave 190 - 150 = 40 free at the parent's right edge. The object must not have a
// RectTransform yet.
RectTransform& Rect(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Adds centred text that lets taps through, so a caption does not take the press meant for the
// button under it. Callers give the object its RectTransform first.
Text& Label(GameObject& o, const std::string& text, float size, Color colour) {
    auto& label = o.AddComponent<Text>();
    label.raycastTarget = false;
    label.SetFontSize(size);
    label.SetColor(colour);
    label.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    label.SetText(text);
    return label;
}

// The image gives the button a surface to tap, and the caption is a child stretched over it. The
// new object is returned without a click handler; the caller adds a listener or a relay.
GameObject& ButtonObject(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                         Vector2 size, const std::string& caption) {
    GameObject& o = parent.CreateChild(name);
    Rect(o, anchor, position, size);
    o.AddComponent<Image>().SetColor(ButtonColour);
    o.AddComponent<Button>();
    GameObject& label = o.CreateChild(name + "Label");
    label.AddComponent<RectTransform>().Stretch();
    Label(label, caption, 48, Color::White());
    return o;
}

// A null key leaves the renderer without a sprite but still sets its sorting order.
SpriteRenderer& SpriteOn(GameObject& o, const char* key, int order) {
    auto& sprite = o.AddComponent<SpriteRenderer>();
    if (key)
        sprite.SetSprite(Platform::Render::Sprite::FromKey(key));
    sprite.SetSortingOrder(order);
    return sprite;
}

// A flat colour over the whole view, behind the world.
void Backdrop(GameObject& o, Color colour) {
    // A white pixel, so that the tint set below shows as the exact colour.
    auto pixel = std::make_shared<Platform::Render::Image>(1, 1, Platform::Render::Rgba8{255, 255, 255, 255});
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetSprite(Platform::Render::Sprite::FromImage(pixel, {0.5f, 0.5f}, 1));
    sprite.SetColor(colour);
    sprite.SetSortingOrder(BackdropOrder);
    // The sprite is one unit square at 1 pixel per unit, so the scale is its size: 7 * 2 = 14 wide
    // and 7 * 2.2 = 15.4 high.
    o.GetTransform().SetLocalScale({CameraSize * 2, CameraSize * 2.2f, 1});
}

GameObject& ObjectCanvas(GameObject& parent, const std::string& name) {
    GameObject& canvas = parent.CreateChild(name);
    Orvane::Tessary::UI::ScreenCanvas(canvas, ObjectCanvasOrder);
    return canvas;
}

// A tap relay on a world object that takes taps only once its step switches its collider on.
TutorialObjectTapped& TapRelay(GameObject& o, Vector2 size) {
    // Only the collider starts off; the relay itself is enabled, so switching the collider on is
    // enough for the first tap. After that tap the relay is off too, and both must be on for
    // another.
    auto& collider = o.AddComponent<Platform::Engine::BoxCollider2D>();
    collider.size = size;
    collider.SetEnabled(false);
    return o.AddComponent<TutorialObjectTapped>();
}

// When loading or reading the values throws, the error is logged and a default-made set is
// returned, so the scene is still built.
PlantCloseupValues CloseupValues() {
    try {
        return PlantCloseupValues::From(
            Orvane::Tessary::UI::ScreenValues::Load(PlantCloseupValues::DefaultFile()));
    } catch (const std::exception& e) {
        Log::Error(std::string("The close-up's values cannot be read: ") + e.what());
        return {};
    }
}

// --------------------------------------------------------------- templates

Template TutorialRoomTemplate() {
    // The lambda runs when the template is built, not here, and each run makes its own set of
    // objects.
    return Template("TutorialRoom", [](GameObject& root) {
        auto& manager = root.AddComponent<TutorialMainRoomManager>();
        Backdrop(root.CreateChild("RoomBackdrop"), RoomBackground);

        GameObject& pot = root.CreateChild("Pot");
        pot.GetTransform().SetLocalPosition({0, -2.3f, 0});
        auto& potSprite = SpriteOn(pot, "Sprites/Pot_Thirsty", PotOrder);
        auto& potTap = TapRelay(pot, {1.8f, 3.2f});
        GameObject& plant = pot.CreateChild("TutorialPlant"); // first child: the plant
        Orvane::Tessary::Runtime::LSystem::AddRuntimePlant(plant, Tutorial::TutorialPlantAsset, &potSprite);
        GameObject& hand = pot.CreateChild("PotHand"); // second child: the pointing hand
        hand.GetTransform().SetLocalPosition({0.4f, -0.8f, 0});
        SpriteOn(hand, "Sprites/TutorialHand", HandOrder);
        hand.SetActive(false);

        GameObject& can = root.CreateChild("Watercan");
        can.GetTransform().SetLocalPosition({2.1f, -3.0f, 0});
        SpriteOn(can, "Sprites/Watercan", CanOrder);
        auto& canTap = TapRelay(can, {1.4f, 1.4f});
        // Each names the other, so whichever is tapped first switches both off. With a link one
        // way, tapping the can and then the pot could advance twice.
        potTap.Partners.emplace_back(&canTap);
        canTap.Partners.emplace_back(&potTap);

        GameObject& playPot = root.CreateChild("PlayPot");
        playPot.GetTransform().SetLocalPosition({-1.6f, -3.0f, 0});
        SpriteOn(playPot, "Sprites/pot_happy", PotOrder);
        playPot.SetActive(false);

        ObjectCanvas(root, "TutorialRoomCanvas");
        manager.Pot = &pot;
        manager.Watercan = &can;
        manager.PlayPot = &playPot;
    });
}

Template TutorialBottomPanelTemplate() {
    return Template("TutorialBottomPanel", [](GameObject& root) {
        // The anchors span the parent's bottom edge, so a width delta of 0 means full width. With
        // a centred pivot, a height of 560 at position 280 puts the lower edge on the bottom of
        // the canvas.
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {1, 0});
        rect.SetSizeDelta({0, BottomPanelHeight});
        rect.SetAnchoredPosition({0, BottomPanelHeight / 2});
        auto& manager = root.AddComponent<TutorialBottomUIManager>();

        // First child: the preview image, above the panel.
        GameObject& preview = root.CreateChild("PreviewImage");
        // The anchor is the panel's top edge: with a centred pivot the picture spans 310 to 730
        // above it (520 less and plus 210).
        Rect(preview, {0.5f, 1}, {0, 520}, {420, 420}); // above the pots
        auto& previewImage = preview.AddComponent<Image>();
        previewImage.SetSprite("Sprites/Characters/Vuzu", {420, 420});
        // The picture lies over the room, so it must let taps through to the pots.
        previewImage.raycastTarget = false;

        // Second child: the dialogue box, which pulses at each step.
        GameObject& box = root.CreateChild("DialoguePanel");
        auto& boxRect = box.AddComponent<RectTransform>();
        boxRect.Stretch();
        auto& boxImage = box.AddComponent<Image>();
        boxImage.SetColor(PanelColour);
        boxImage.cornerRadius = ::Orvane::Tessary::UI::CornerLook::Shipped().dialogue;
        GameObject& speaker = box.CreateChild("SpeakerName");
        Rect(speaker, {0, 1}, {200, -60}, {320, 80});
        Label(speaker, "Vuzu", 48, ButtonColour);
        GameObject& text = box.CreateChild("TutorialText");
        auto& textRect = text.AddComponent<RectTransform>();
        textRect.Stretch();
        // Insets of the text within the 560 high box: 70 at each side, 150 below and 120 above,
        // which leaves 560 - 150 - 120 = 290 for the lines. The speaker's name ends 100 below the
        // top, 20 clear of the text.
        textRect.SetOffsetMin({70, 150});
        textRect.SetOffsetMax({-70, -120});
        auto& tutorialText = Label(text, "", 46, Ink);
        text.AddComponent<LocalizedText>();
        GameObject& next = ButtonObject(box, "NextButton", {1, 0}, {-190, 100}, {300, 130}, "Next");
        // The relay starts armed, so once the button is shown its first press counts without a
        // call to Arm.
        next.AddComponent<TutorialButtonPressed>();
        next.SetActive(false);

        manager.TutorialText = &tutorialText;
        manager.SpeakerName = &speaker;
        manager.NextButton = &next;
        manager.previewImage = &previewImage;
    });
}

Template TutorialWateringObjectTemplate(PlantCloseupValues values) {
    // Captured by value, because the template is built later, when the caller's copy is gone.
    return Template("TutorialWateringObject", [values](GameObject& root) {
        auto& watering = root.AddComponent<TutorialWateringUIManager>();

        // First child: the world of the watering.
        GameObject& elements = root.CreateChild("WateringElements");
        Backdrop(elements.CreateChild("WateringBackdrop"), WateringBackground);
        GameObject& plantRoot = elements.CreateChild("Plant");
        plantRoot.GetTransform().SetLocalPosition({0, -2.3f, 0});
        GameObject& pot = plantRoot.CreateChild("Pot");
        auto& potSprite = SpriteOn(pot, "Sprites/Pot_Thirsty", PotOrder);
        GameObject& plant = pot.CreateChild("TutorialPlant");
        auto& grower = Orvane::Tessary::Runtime::LSystem::AddRuntimePlant(plant, Tutorial::TutorialPlantAsset,
                                                                          &potSprite);
        auto& can = BuildCloseUpWatercan(elements, values);
        can.GetGameObject().AddComponent<TutorialWatercanTap>();
        // A child of the can, so it follows the can when that moves. It is separate from
        // can.TutorialHand, which goes to the close-up as the dragging hand.
        GameObject& hand = can.GetGameObject().CreateChild("PointingHand");
        hand.GetTransform().SetLocalPosition({-0.5f, -0.9f, 0});
        SpriteOn(hand, "Sprites/TutorialHand", HandOrder);
        hand.SetActive(false);

        // The close-up's watering, on the watering object's own canvas; the canvas's first child holds
        // the plant's texts.
        GameObject& canvas = ObjectCanvas(root, "WateringCanvas");
        GameObject& texts = canvas.CreateChild("PlantTexts");
        texts.AddComponent<RectTransform>().Stretch();
        GameObject& name = texts.CreateChild("PlantNameText");
        Rect(name, {0.5f, 1}, {0, -330}, {700, 120});
        Label(name, "Your first plant", 64, Ink);
        GameObject& status = texts.CreateChild("PlantStatusText");
        Rect(status, {0.5f, 1}, {0, -460}, {420, 90});
        auto& statusText = Label(status, "Thirsty", 44, Ink);

        GameObject& closeUpObject = root.CreateChild("TutorialCloseUp");
        auto& closeUp = closeUpObject.AddComponent<PlantCloseUpUIManager>();
        // Has to come before the wrapper below, which copies the BottomPanelTemplate in place at
        // that moment.
        SetCloseUpWateringTemplates(closeUp, values);
        // The tutorial's pouring cannot be closed half-way: the can, once spent, would not open it again.
        closeUp.BottomPanelTemplate =
            Template("TutorialPouringPanel", [panel = closeUp.BottomPanelTemplate](GameObject& pouring) {
                // The capture took the earlier template before the assignment replaced it, so this
                // builds the ordinary panel and does not call itself. The close button is then
                // found by name and hidden; if no child has that name, the panel stays as built.
                panel.Build(pouring);
                if (auto* close = pouring.GetTransform().Find("CloseWatercanButton"))
                    close->GetGameObject().SetActive(false);
            });
        closeUp.Watercan = &can;
        closeUp.PotSprite = &potSprite;
        closeUp.UICanvas = &canvas;
        closeUp.GameElements = &elements;
        closeUp.DraggingHand = can.TutorialHand;
        closeUp.DebugState = false;
        can.CloseUp = &closeUp;

        watering.PlantStatusText = &statusText;
        watering.Pot = &potSprite;
        watering.PlantObject = &plant;
        watering.HandObject = &hand;
        watering.UICanvas = &canvas;
        watering.PotWateringSprite = "Sprites/Pot_Watering";
        watering.PotContentSprite = "Sprites/pot_happy";
        watering.grower = &grower;
        watering.EmotionalNamingScreenTemplate = EmotionalNamingScreenTemplate();
        watering.SandJarTemplate = SandJarViewTemplate();
        watering.CloseUp = &closeUp;
    });
}

// Stands 10 back on the z axis, so the world's sprites at z = 0 lie ahead of it. The tag marks it
// as the main camera, so a scene should get one.
void SceneCamera(Platform::Engine::Scene& scene, Color background) {
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Platform::Engine::Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Platform::Engine::Camera>();
    camera.orthographicSize = CameraSize;
    camera.backgroundColor = background;
}

} // namespace

namespace Tutorial {

// Lays out two introductions on one canvas, a film and a captioned timeline, and leaves running
// them to LoadIntroVideo. Children are drawn in the order they are made, so the tap screen comes
// first and the skip button last, above the rest.
void BuildIntroVideoScene(Platform::Engine::Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<Platform::Engine::SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();
    SceneCamera(scene, IntroBackground);

    // The screen the player taps: under everything else, it shows the skip button.
    GameObject& screen = canvas.CreateChild("IntroVideoScreen");
    screen.AddComponent<RectTransform>().Stretch();
    screen.AddComponent<Image>().SetColor(IntroBackground);
    auto& intro = screen.AddComponent<LoadIntroVideo>();

    GameObject& container = canvas.CreateChild("IntroVideoContainer");
    container.AddComponent<RectTransform>().Stretch();
    auto& film = container.AddComponent<Platform::Media::VideoPlayer>();
    film.SetPlayOnAwake(false);
    film.SetClip("Video/IntroVideo");
    GameObject& filmLabel = container.CreateChild("IntroVideoFrame");
    auto& filmRect = filmLabel.AddComponent<RectTransform>();
    filmRect.Stretch();
    // Until the film's pictures come, its frame shows the clip's name, as a placeholder sprite does.
    Label(filmLabel, "IntroVideo", 60, {1, 1, 1, 0.5f});

    // The timeline: three captions one after another, then the transition.
    GameObject& animation = canvas.CreateChild("IntroAnimation");
    animation.AddComponent<RectTransform>().Stretch();
    auto& timeline = animation.AddComponent<Platform::Media::PlayableDirector>();
    timeline.SetDuration(IntroTimelineSeconds);
    const std::array<const char*, 3> captions = {"Somewhere, a little plant is waiting.",
                                                 "It grows with every kindness.", "Shall we meet it?"};
    for (size_t i = 0; i < captions.size(); ++i) {
        GameObject& caption = animation.CreateChild("IntroCaption" + std::to_string(i + 1));
        Rect(caption, {0.5f, 0.5f}, {0, 0}, {900, 400});
        Label(caption, captions[i], 64, Color::White());
        caption.SetActive(false);
        // Each caption gets an equal share of the timeline. If it lasted 9 s, the captions would
        // show from 0 to 3, 3 to 6 and 6 to 9; the marker that hides one falls at the time the
        // next appears. The cast keeps the start from being cut to a whole number.
        const double at = IntroTimelineSeconds * static_cast<double>(i) / captions.size();
        timeline.AddMarker(at, caption, true);
        timeline.AddMarker(at + IntroTimelineSeconds / captions.size(), caption, false);
    }

    // Under both introductions: how to leave early.
    GameObject& hint = canvas.CreateChild("IntroSkipHint");
    // Spans 285 to 375 above the bottom, clear of the skip button, which ends at 225.
    Rect(hint, {0.5f, 0}, {0, 330}, {900, 90});
    Label(hint, Tutorial::IntroSkipHint, 40, {1, 1, 1, 0.7f});

    GameObject& skip = ButtonObject(canvas, "SkipButton", {1, 0}, {-200, 160}, {300, 130}, "Skip");
    // Detach leaves the handler in place without a subscription to keep, so it captures a Ref,
    // which gives null once the intro component is gone.
    skip.GetComponent<Button>()
        ->OnClick
        .Add([ref = Platform::Engine::Ref<LoadIntroVideo>(&intro)] {
            if (auto* loader = ref.Get())
                loader->Skip();
        })
        .Detach();

    GameObject& transition = scene.CreateGameObject("IntroCompleteTransition");
    transition.AddComponent<TransitionFromIntroVideoToTutorial>();
    // Switched off so that activating it is the signal to leave: the last marker does so when the
    // timeline ends, at the moment the third caption hides.
    transition.SetActive(false);
    timeline.AddMarker(IntroTimelineSeconds, transition, true);

    // The component was added with the first screen, before these objects existed, so its
    // references are filled in here.
    intro.introAnimationHandler = &timeline;
    intro.introVideoContainer = &container;
    intro.introVideoPlayer = &film;
    intro.skipButton = &skip;
    intro.introCompleteTransition = &transition;
}

void BuildTutorialScene(Platform::Engine::Scene& scene) {
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<Platform::Engine::SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    Orvane::Tessary::UI::AddSceneCanvases(scene);
    SceneCamera(scene, RoomBackground);

    GameObject& uiCanvas = scene.CreateGameObject("TutorialUICanvas");
    Orvane::Tessary::UI::ScreenCanvas(uiCanvas, FadeCanvasOrder);
    GameObject& background = scene.CreateGameObject("BackgroundPanel");
    Backdrop(background, WateringBackground);
    background.SetActive(false);

    GameObject& managerObject = scene.CreateGameObject("TutorialUIManager");
    auto& manager = managerObject.AddComponent<TutorialUIManager>();
    managerObject.AddComponent<TutorialUnlockNewPlantCard>();
    // The manager is both a component of the scene and an installer for its context, so it is
    // entered in the list while the scene is being built.
    context.Installers.emplace_back(&manager);
    manager.TutorialRoomTemplate = TutorialRoomTemplate();
    manager.BottomPanelTemplate = TutorialBottomPanelTemplate();
    // The values are read once per scene build and copied into the template, so later changes to
    // the file have no effect on this scene.
    manager.WateringObjectTemplate = TutorialWateringObjectTemplate(CloseupValues());
    manager.BlackPanelTemplate = Orvane::Tessary::UI::Modal::ShippedScreens::Shipped().GenericBlackPanel;
    manager.RewardDialogueTemplate = TutorialRewardDialogueTemplate();
    manager.NamingScreenTemplate = TutorialNamingScreenTemplate();
    manager.UICanvas = &uiCanvas;
    manager.BackgroundPanel = &background;
}

} // namespace Tutorial

// Stores the build functions under their names without running them, so it has to be called before
// either scene is opened by name.
void RegisterTutorialScenes(Platform::Engine::Application& app) {
    app.Scenes().Register(Tutorial::IntroVideoSceneName, &Tutorial::BuildIntroVideoScene);
    app.Scenes().Register(TutorialUIManager::SceneName, &Tutorial::BuildTutorialScene);
}
