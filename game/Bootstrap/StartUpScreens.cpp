/*
 * Builds the start-up scene and the two first-start screens as object trees in code, from a few
 * small helpers that place panels, labels and buttons. The scene builder gives its Runner the
 * loading bar and two templates, and each template wraps a build function that fills a root object
 * when the screen is made. Such a build function adds the screen's controller first, then the
 * visible parts, and stores pointers to the parts the controller works on. Taps travel the other
 * way, from a button's callback through a Ref to a controller handler. Parts that show later start
 * inactive with alpha 0.
 */
#include "game/Bootstrap/StartUpScreens.h"

#include "game/UI/SceneCanvases.h"

// What the runner and the screens are injected with.
#include "game/Analytics/IService.h"
#include "game/Bootstrap/LetterFromDevsController.h"
#include "game/Bootstrap/PrivacyPolicyController.h"
#include "game/Bootstrap/Runner.h"
#include "game/Hub/GameManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Telemetry/IBackend.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Skeleton.h"

#include <string>

namespace Orvane::Tessary::Bootstrap {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

constexpr Color Cream{0.98f, 0.95f, 0.88f, 1};
constexpr Color Ink{0.23f, 0.2f, 0.25f, 1};
constexpr Color Leaf{0.36f, 0.62f, 0.42f, 1};

// A child centred at `position` (from the parent's centre) of the given size.
RectTransform& Placed(GameObject& object, Vector2 position, Vector2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Returns the image and not the object, so a caller that needs the object for children or a button
// takes it back with GetGameObject().
Image& Panel(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, Color colour) {
    GameObject& o = parent.CreateChild(name);
    Placed(o, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetColor(colour);
    return image;
}

// Stretches over the parent instead of taking a size, so it fits whatever size the root canvas
// has.
Image& Backdrop(GameObject& parent, const std::string& name, Color colour) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    auto& image = o.AddComponent<Image>();
    image.SetColor(colour);
    return image;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vector2 position,
            Vector2 size, float fontSize, Color colour = Ink) {
    GameObject& o = parent.CreateChild(name);
    Placed(o, position, size);
    auto& t = o.AddComponent<Text>();
    // Text takes no taps, so a caption lying over a button leaves the tap to the button's own
    // image.
    t.raycastTarget = false;
    t.SetFontSize(fontSize);
    t.SetColor(colour);
    t.SetWrap(true);
    t.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    t.SetText(text);
    return t;
}

// A button with a caption; `pressed` runs on each tap.
Button& MakeButton(GameObject& parent, const std::string& name, const std::string& caption, Vector2 position,
                   Vector2 size, Color colour, std::function<void()> pressed) {
    Image& image = Panel(parent, name, position, size, colour);
    auto& button = image.GetGameObject().AddComponent<Button>();
    // The caption is a child as large as the button, centred on it, and named after it: "Accept"
    // gets "AcceptLabel".
    Label(image.GetGameObject(), name + "Label", caption, {0, 0}, size, 52, Color::White());
    // The handle that Add returns is not stored, so it is detached here to keep the callback
    // connected for as long as the button lives.
    button.OnClick.Add(std::move(pressed)).Detach();
    return button;
}

// The three taps run in a fixed order: Vuzu calls TakeEnvelope, the envelope calls OpenEnvelope
// and the enter button calls EnterGameButton. The envelope and the letter stay inactive until the
// controller brings them in.
void BuildLetter(GameObject& root) {
    Orvane::Tessary::UI::ScreenCanvas(root, 20);
    auto& controller = root.AddComponent<LetterFromDevsController>();
    // The callbacks below capture this Ref by value, not the local reference, and test it on each
    // tap, so a tap after the controller is gone does nothing.
    Ref<LetterFromDevsController> self(&controller);
    Backdrop(root, "Background", Cream);

    // Vuzu, who drops the letter when tapped.
    // The tap target is the backdrop's colour: what shows is Vuzu's picture, drawn by the skeleton.
    Image& vuzu = Panel(root, "Vuzu", {0, -100}, {560, 560}, Cream);
    GameObject& vuzuObject = vuzu.GetGameObject();
    auto& skeleton = vuzuObject.AddComponent<Platform::Media::SkeletonGraphic>();
    skeleton.Skeleton().SetSkeletonData("Skeletons/Vuzu");
    skeleton.Skeleton().SetStartingAnimation("idle", true);
    // The position counts from Vuzu's centre. The picture reaches down to -280 and this label, 120
    // high around -340, starts exactly there, so the two touch without overlapping.
    Label(vuzuObject, "VuzuLabel", "Vuzu", {0, -340}, {560, 120}, 64, Color{0.45f, 0.32f, 0.22f, 1});
    // Leaves with Vuzu once the letter is read.
    Label(vuzuObject, "Hint", "Vuzu has brought you something. Tap Vuzu!", {0, 860}, {900, 240}, 60);
    vuzuObject.AddComponent<Button>()
        .OnClick
        .Add([self] {
            if (self)
                self->TakeEnvelope();
        })
        .Detach();
    controller.vuzuSkeleton = &skeleton;

    // The envelope on its backdrop, shown once Vuzu has dropped it.
    GameObject& backdrop = root.CreateChild("EnvelopeBackground");
    backdrop.AddComponent<RectTransform>().Stretch();
    backdrop.AddComponent<Image>().SetColor({0.2f, 0.16f, 0.22f, 0.55f});
    // The group sits on the backdrop and the envelope is its child, so one alpha fades both
    // together.
    auto& backdropGroup = backdrop.AddComponent<CanvasGroup>();
    backdropGroup.alpha = 0;
    Image& envelope = Panel(backdrop, "Envelope", {0, 0}, {620, 420}, Color{0.95f, 0.82f, 0.62f, 1});
    Label(envelope.GetGameObject(), "EnvelopeLabel", "Tap to open", {0, 0}, {620, 120}, 56);
    envelope.GetGameObject()
        .AddComponent<Button>()
        .OnClick
        .Add([self] {
            if (self)
                self->OpenEnvelope();
        })
        .Detach();
    // Switched off only after its children are built. Alpha 0 and inactive are separate states,
    // and the controller has to undo both to show the envelope.
    backdrop.SetActive(false);
    controller.envelopeBackground = &backdropGroup;
    controller.envelope = &envelope;
    // The opened picture has other proportions than the closed one, 640 by 300 against 620 by 420,
    // so its size is handed over along with its path.
    controller.envelopeOpenSprite = "Sprites/StartUp/envelope_open";
    controller.envelopeOpenSpriteSize = {640, 300};

    // The letter, with the button that enters the game.
    GameObject& letter = root.CreateChild("Letter");
    Placed(letter, {0, 60}, {940, 1500});
    letter.AddComponent<Image>().SetColor({1, 1, 0.97f, 1});
    auto& letterGroup = letter.AddComponent<CanvasGroup>();
    letterGroup.alpha = 0;
    Label(letter, "LetterTitle", "Dear friend,", {0, 560}, {820, 140}, 72);
    Label(letter, "LetterBody",
          "Welcome to Tessary. Here you will grow a little plant, one kind moment at a time. "
          "Be gentle with yourself, and with others. We are glad you are here.",
          {0, 120}, {820, 700}, 54);
    Label(letter, "LetterSignature", "With love, the Tessary team", {0, -340}, {820, 120}, 50);
    // The button sits inside a wrapper with a CanvasGroup of its own, so it can stay hidden while
    // the letter around it is already visible. At -580 with a height of 170 it ends at -665,
    // inside the letter's lower edge at -750.
    GameObject& enterObject = letter.CreateChild("EnterButton");
    Placed(enterObject, {0, -580}, {600, 170});
    auto& enterGroup = enterObject.AddComponent<CanvasGroup>();
    enterGroup.alpha = 0;
    MakeButton(enterObject, "Enter", "Enter", {0, 0}, {600, 170}, Leaf, [self] {
        if (self)
            self->EnterGameButton();
    });
    letter.SetActive(false);
    controller.letterFromDevs = &letterGroup;
    controller.enterButton = &enterGroup;
}

// Accept and decline go straight to the controller, which also gets two groups: one on the root
// for the whole screen and one for the consent pop-up alone.
void BuildPrivacy(GameObject& root) {
    Orvane::Tessary::UI::ScreenCanvas(root, 20);
    auto& controller = root.AddComponent<PrivacyPolicyController>();
    Ref<PrivacyPolicyController> self(&controller);
    controller.canvasGroup = &root.AddComponent<CanvasGroup>();
    Backdrop(root, "Background", Cream);
    Label(root, "Title", "Privacy Policy", {0, 860}, {900, 160}, 84);
    Label(root, "Body",
          "To look after your garden we keep your progress on this device and back it up online, and we "
          "count how the game is played so we can make it better. We never sell your data.",
          {0, 300}, {900, 800}, 52);
    MakeButton(root, "Accept", "Accept", {0, -560}, {640, 170}, Leaf, [self] {
        if (self)
            self->PolicyAccepted();
    });
    MakeButton(root, "Decline", "Decline", {0, -780}, {640, 150}, Color{0.6f, 0.56f, 0.6f, 1}, [self] {
        if (self)
            self->PolicyRejected();
    });

    // The pop-up covers -390 to 30 and the accept button starts at -475, so the player can still
    // accept while the pop-up shows. It does overlap the lowest part of the body text's box, which
    // ends at -100.
    GameObject& popup = root.CreateChild("ConsentPopup");
    Placed(popup, {0, -180}, {900, 420});
    popup.AddComponent<Image>().SetColor({1, 0.92f, 0.9f, 1});
    auto& popupGroup = popup.AddComponent<CanvasGroup>();
    popupGroup.alpha = 0;
    Label(popup, "ConsentText", "We need your consent to continue. Please accept the privacy policy to play.",
          {0, 0}, {820, 360}, 50);
    popup.SetActive(false);
    controller.consentPopup = &popupGroup;
}

} // namespace

// Nothing is built here: the template holds the name and the build function, so each screen made
// from it gets its own objects and controller.
Template LetterFromDevsTemplate() {
    return Template("LetterFromDevs", &BuildLetter);
}

Template PrivacyPolicyTemplate() {
    return Template("PrivacyPolicy", &BuildPrivacy);
}

// Fills an empty scene. The Runner comes last because it needs the finished loading bar.
void BuildBootstrapScene(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    // The scene's two registered canvases: the save error screens show on its modal stack.
    UI::AddSceneCanvases(scene);

    GameObject& root = scene.CreateGameObject("BootstrapCanvas");
    Orvane::Tessary::UI::ScreenCanvas(root, 0);
    Backdrop(root, "Background", Cream);
    Label(root, "Title", "Tessary", {0, 300}, {900, 200}, 110, Leaf);

    // The loading bar: finished start-up tasks, from 0 to 1.
    Image& track = Panel(root, "LoadingBar", {0, -700}, {800, 48}, Color{0.86f, 0.84f, 0.78f, 1});
    auto& bar = track.GetGameObject().AddComponent<Slider>();
    // The slider only displays progress, so the player must not be able to drag it.
    bar.SetInteractable(false);
    GameObject& fill = track.GetGameObject().CreateChild("LoadingBarFill");
    auto& fillRect = fill.AddComponent<RectTransform>();
    // A size delta of zero adds nothing to the span of the anchors, so an empty bar shows no
    // sliver of fill.
    fillRect.SetSizeDelta({0, 0});
    auto& fillImage = fill.AddComponent<Image>();
    fillImage.SetColor(Leaf);
    fillImage.raycastTarget = false;
    bar.fillRect = &fillRect;
    bar.SetRange(0, 1);
    // Sets the starting value without telling listeners, since no progress has been made yet.
    bar.SetValueWithoutNotify(0);

    // The three fields are set after AddComponent returns, so the Runner's constructor must not
    // rely on them.
    auto& runner = scene.CreateGameObject("Runner").AddComponent<Runner>();
    runner.loadingBar = &bar;
    runner.letterFromDevsController = LetterFromDevsTemplate();
    runner.privacyPolicyController = PrivacyPolicyTemplate();
}

} // namespace Orvane::Tessary::Bootstrap
