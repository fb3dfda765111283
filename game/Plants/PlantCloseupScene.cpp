/*
 * Builds the plant close-up scene in code: world objects, canvas, buttons and the panels that open
 * later. RegisterPlantCloseupScene hands the application the plant part templates and a builder;
 * when the scene is built, BuildPlantCloseupScene reads the layout values, creates the objects and
 * wires them by pointer into PlantCloseUpUIManager and the plant components. Panels and effects
 * are given to the manager as templates, whose lambdas run later, so they capture by value what
 * they need. PlayerPotItems, bound in the scene's container, looks pots up in the GameManager's
 * collection.
 */
#include "game/Plants/PlantCloseupScene.h"

#include "game/Hub/GameManager.h"
#include "game/Item/EquippableCollection.h"
#include "game/Kindness/GratitudeDisplayManager.h"
#include "game/Plants/CloseUpFollowUps.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/LoadKindnessSelectionScreen.h"
#include "game/Plants/MoveWatercan.h"
#include "game/Plants/NewPlant/NewPlantTemplates.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Plants/PlantCloseupButtons.h"
#include "game/Plants/PlantSelectionManager.h"
#include "game/Plants/PlantStatusDisplayManager.h"
#include "game/Plants/PotScreenTemplates.h"
#include "game/Plants/WateringPanel.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/Modal/ShippedScreens.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Audio/AudioSource.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/LineRenderer.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <array>

using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Engine::GameObject;
using Platform::Engine::Template;
using namespace Platform::Engine::UI;
using Platform::Render::SpriteRenderer;

namespace {

// The string table behind the keys used here: a key given to Label or ButtonWith is looked up in
// it.
constexpr const char* Strings = PlantCloseUpUIManager::StringTable;

constexpr Color Ink{0.25f, 0.22f, 0.2f, 1};
constexpr Color PanelColour{0.99f, 0.96f, 0.9f, 1};
constexpr Color ButtonColour{0.42f, 0.62f, 0.5f, 1};
constexpr Color EnrichedColour{0.85f, 0.66f, 0.3f, 1};
constexpr Color LabelColour{1, 1, 1, 1};
constexpr Color WorldBackground{0.86f, 0.92f, 0.84f, 1};

// The plant's parts, in the order the plant display sorts them.
constexpr int PotOrder = 0;
// Two above the pot, so leaves are drawn in front of it.
constexpr int LeafSpriteOrder = PotOrder + 2;
// Glow, can and hand take 4, 5 and 6, so the glow lies behind the can and the hand in front of it;
// all three are above the pot and the leaf pictures.
constexpr int CanGlowOrder = 4;
constexpr int CanOrder = 5;
constexpr int HandOrder = 6;

// The species' leaves differ only by name here, as each is registered with BuildLeaf. The array
// size must match the list: a missing entry would be a null pointer handed to the template
// registry.
constexpr std::array<const char*, 7> LeafTemplates = {
    "Plants/Monstera/HangingLeaf",        "Plants/Calathea/HangingLeaf", "Plants/Dragontail/HangingLeaf",
    "Plants/HoyaKerrii/HangingLeaf",      "Plants/Pilea/HangingLeaf",    "Plants/PinkPrincess/HangingLeaf",
    "Plants/MonsteraAdansoii/HangingLeaf"};
constexpr std::array<const char*, 3> BranchTemplates = {"Plants/RootVine", "Plants/Vine", "Plants/Stem"};

// --------------------------------------------------------------- small parts

RectTransform& Rect(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    // Both anchors sit on one point, so the size delta is the full size and the position is an
    // offset from that point, whatever the parent's size.
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Text& Label(GameObject& parent, const std::string& name, float size, Color colour, const char* key) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    auto& text = o.AddComponent<Text>();
    // The text fills its parent, so as a raycast target it would lie over the button's image and
    // take the taps meant for it.
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(colour);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    // Without a key no LocalizedText is added, and the text stays free for other code to set, as
    // on the name and status pills.
    if (key)
        o.AddComponent<LocalizedText>().SetReference(Strings, key);
    return text;
}

// A button with a label from the close-up's strings; T is the component it presses.
template <typename T>
T& ButtonWith(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
              Color colour, const char* key, float fontSize = 48) {
    GameObject& o = parent.CreateChild(name);
    Rect(o, anchor, position, size);
    // The image is the button's visible face and its target for taps, since the label takes none.
    o.AddComponent<Image>().SetColor(colour);
    o.AddComponent<Button>();
    o.AddComponent<Orvane::Tessary::UI::ButtonEffects>(); // the tap sound and ButtonClicked
    Label(o, name + "Label", fontSize, LabelColour, key);
    // Added last, when the Button is already on the object. It is returned so that callers can set
    // its fields, such as Enriched, or reach the button's object through it.
    return o.AddComponent<T>();
}

SpriteRenderer& SpriteOn(GameObject& o, const char* key, int order) {
    auto& sprite = o.AddComponent<SpriteRenderer>();
    // A null key leaves the renderer without a picture; the pot and the status icon start that
    // way.
    if (key)
        sprite.SetSprite(Platform::Render::Sprite::FromKey(key));
    sprite.SetSortingOrder(order);
    return sprite;
}

Platform::Render::ParticleSystem& Particles(GameObject& parent, const std::string& name, Vector2 at,
                                            bool loop) {
    GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition({at.x, at.y, 0});
    auto& particles = o.AddComponent<Platform::Render::ParticleSystem>();
    particles.SetLoop(loop);
    particles.SetDuration(loop ? 1.0 : 1.5);
    // Off by default, so water particles wait to be played. The one-shot effects turn it on again
    // after this call.
    particles.SetPlayOnAwake(false);
    particles.SetStartLifetime(0.8);
    return particles;
}

// --------------------------------------------------------------- plant parts

void BuildBranch(GameObject& root) {
    auto& line = root.AddComponent<Platform::Render::LineRenderer>();
    // The points are relative to the branch's own object, so the line moves along with the plant.
    line.SetUseWorldSpace(false);
    // Start and end coincide, which gives the line its two points but no length until real
    // positions are set.
    line.SetPositions({{0, 0, 0}, {0, 0, 0}});
    line.SetStartWidth(0.07f);
    line.SetEndWidth(0.05f);
    line.SetStartColor({0.32f, 0.55f, 0.3f, 1});
    line.SetEndColor({0.38f, 0.62f, 0.34f, 1});
}

void BuildLeaf(GameObject& root) {
    root.AddComponent<Platform::Media::SkeletonAnimation>();
    // Until the leaf skeletons' pictures come, each leaf shows a plain leaf beside its skeleton.
    GameObject& picture = root.CreateChild("LeafPicture");
    picture.GetTransform().SetLocalPosition({0.28f, 0, 0});
    SpriteOn(picture, "Sprites/Leaf", LeafSpriteOrder);
}

// --------------------------------------------------------------- templates

Template BottomPanelTemplate(float height) {
    // The height is captured by value because the lambda runs when the panel is instantiated, long
    // after this function and the scene builder's local values are gone.
    return Template("PlantCloseupBottomPanel", [height](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        // Anchored along the whole bottom edge: a width delta of 0 means the parent's full width,
        // while the height is exactly the given one. With a height of 600, the centre at -300 puts
        // the panel's top edge right on the screen's bottom edge.
        rect.SetAnchors({0, 0}, {1, 0});
        rect.SetSizeDelta({0, height});
        rect.SetAnchoredPosition({0, -height / 2}); // below the screen until it slides in
        root.AddComponent<Image>().SetColor(PanelColour);
        // First child: the panel's context text.
        GameObject& context = root.CreateChild("ContextText");
        auto& contextRect = context.AddComponent<RectTransform>();
        contextRect.SetAnchors({0, 1}, {1, 1});
        // The text is 320 narrower than the panel, 160 on each side. That clears the close button,
        // which is 110 wide and centred 80 from the right edge, so it reaches 135 inwards.
        contextRect.SetSizeDelta({-320, 150});
        contextRect.SetAnchoredPosition({0, -95});
        auto& text = context.AddComponent<Text>();
        text.raycastTarget = false;
        text.SetFontSize(50);
        text.SetColor(Ink);
        text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        context.AddComponent<LocalizedText>().SetReference(Strings, "PlantCloseupChooseWater");
        ButtonWith<CloseWatercanUIPanel>(root, "CloseWatercanButton", {1, 1}, {-80, -80}, {110, 110},
                                         {0.7f, 0.62f, 0.56f, 1}, "PlantCloseupClose", 56);
    });
}

Template FirstWateringPanelTemplate() {
    return Template("PlantCloseupFirstWateringPanel", [](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        // Covers the lower 72% of its parent and leaves the top 28% free. The zero size delta
        // makes the anchors alone decide the size.
        rect.SetAnchors({0, 0}, {1, 0.72f});
        rect.SetSizeDelta({0, 0});
        // Both buttons carry the same component; Enriched alone decides whether a press leads to
        // the pouring screen or to the enriched water chooser. Each button sets it explicitly, so
        // swapping the values swaps what the buttons do.
        ButtonWith<PressWateringButtons>(root, "NormalWaterButton", {0.27f, 0.5f}, {0, 0}, {440, 190},
                                         ButtonColour, "PlantCloseupNormalWater")
            .Enriched = false;
        ButtonWith<PressWateringButtons>(root, "EnrichedWaterButton", {0.73f, 0.5f}, {0, 0}, {440, 190},
                                         EnrichedColour, "PlantCloseupEnrichedWater")
            .Enriched = true;
    });
}

Template SecondWateringPanelTemplate() {
    return Template("PlantCloseupSecondWateringPanel", [](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {1, 0.72f});
        rect.SetSizeDelta({0, 0});
        // Added first but wired at the end of the lambda, once the slider, icon and finish button
        // exist. Every instance of the panel thus points at its own parts.
        auto& bar = root.AddComponent<UpdateWateringProgressBar>();

        GameObject& icon = root.CreateChild("WateringBarImage");
        Rect(icon, {0.13f, 0.55f}, {0, 0}, {90, 90});
        auto& iconImage = icon.AddComponent<Image>();
        iconImage.SetSprite("Sprites/Thirsty", {90, 90});
        iconImage.raycastTarget = false;

        GameObject& track = root.CreateChild("WateringProgressBar");
        Rect(track, {0.56f, 0.55f}, {0, 0}, {700, 56});
        auto& trackImage = track.AddComponent<Image>();
        trackImage.SetColor({0.85f, 0.82f, 0.76f, 1});
        trackImage.raycastTarget = false;
        auto& slider = track.AddComponent<Slider>();
        // The slider only displays progress; the player must not be able to drag it to the end.
        slider.SetInteractable(false);
        GameObject& fill = track.CreateChild("WateringProgressFill");
        auto& fillRect = fill.AddComponent<RectTransform>();
        // With no extra size of its own, the fill is exactly as large as its anchors span.
        fillRect.SetSizeDelta({0, 0});
        auto& fillImage = fill.AddComponent<Image>();
        fillImage.SetColor({0.35f, 0.6f, 0.85f, 1});
        fillImage.raycastTarget = false;
        slider.fillRect = &fillRect;
        // Progress is a fraction: 0 is an empty bar, 0.5 a half-filled one and 1 a full one. It
        // starts empty.
        slider.SetRange(0, 1);
        slider.SetValue(0);

        auto& finish = ButtonWith<FinishWatering>(root, "FinishWateringButton", {0.5f, 0.45f}, {0, 0},
                                                  {460, 170}, ButtonColour, "PlantCloseupFinish");
        bar.Bar = &slider;
        bar.BarImage = &iconImage;
        bar.FinishButton = &finish.GetGameObject();
    });
}

Template EnrichedCanEffectTemplate() {
    return Template("PlantCloseupEnrichedCanEffect", [](GameObject& root) {
        auto& particles = Particles(root, "EnrichedCanSparkles", {0, 0.4f}, false);
        // Starts by itself with the instance, so creating the template is enough to show the
        // effect. It does not loop and runs once for 1.5 seconds.
        particles.SetPlayOnAwake(true);
    });
}

Template EnrichedPlantEffectTemplate() {
    return Template("PlantCloseupEnrichedPlantEffect", [](GameObject& root) {
        auto& particles = Particles(root, "EnrichedPlantSparkles", {0, 1.5f}, false);
        particles.SetPlayOnAwake(true);
        // The sound belongs to the same template as the particles: PlayEnrichPlantSound plays the
        // clip from its Start, so sight and sound begin with one instantiation.
        root.AddComponent<PlayEnrichPlantSound>().SparkleClip =
            Platform::Audio::AudioClip::FromKey("Audio/Sparkle");
    });
}

Template DogDialoguePanelTemplate() {
    return Template("PlantCloseupDogDialoguePanel", [](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {1, 0});
        // 80 narrower than the parent, 40 on each side. With a height of 420 and its centre at
        // 260, the box spans from 50 to 470 above the bottom edge.
        rect.SetSizeDelta({-80, 420});
        rect.SetAnchoredPosition({0, 260});
        root.AddComponent<Image>().SetColor(PanelColour);
        GameObject& speaker = root.CreateChild("DogName");
        Rect(speaker, {0, 1}, {200, -50}, {320, 80});
        auto& name = speaker.AddComponent<Text>();
        name.raycastTarget = false;
        name.SetFontSize(44);
        name.SetColor(ButtonColour);
        name.SetText("Vuzu");
        GameObject& line = root.CreateChild("DialogueText");
        auto& lineRect = line.AddComponent<RectTransform>();
        lineRect.Stretch();
        // Margins of 60 at the sides and 40 below, with 100 kept free on top for the name, whose
        // box reaches from 10 to 90 under the upper edge.
        lineRect.SetOffsetMin({60, 40});
        lineRect.SetOffsetMax({-60, -100});
        auto& text = line.AddComponent<Text>();
        text.raycastTarget = false;
        text.SetFontSize(44);
        text.SetColor(Ink);
    });
}

// --------------------------------------------------------------- the scene

class CloseupBindings final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override {
        // One shared object serves whoever asks the container for IPlantPotItems, and with it the
        // pot entries it stores.
        container.Bind<IPlantPotItems>().FromInstance(std::make_shared<PlayerPotItems>());
    }
};

Orvane::Tessary::UI::ScreenValues LoadValues() {
    try {
        return Orvane::Tessary::UI::ScreenValues::Load(PlantCloseupValues::DefaultFile());
    } catch (const std::exception& e) {
        // A missing or malformed file must not stop the scene from opening: the error is logged
        // and an empty set is returned, from which PlantCloseupValues::From still builds its
        // result.
        Log::Error(std::string("The close-up's values cannot be read: ") + e.what());
        return {};
    }
}

Image& TextPill(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, float fontSize) {
    GameObject& o = parent.CreateChild(name);
    // Anchored to the top centre, so a negative y moves the pill down from the upper edge.
    Rect(o, {0.5f, 1}, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetColor({1, 1, 1, 0.75f});
    image.raycastTarget = false;
    image.cornerRadius = Image::Pill;
    // No key: the words depend on the plant and are set at run time. The function returns the
    // image, so code that needs the text has to find it in the child label.
    Label(o, name + "Label", fontSize, Ink, nullptr);
    return image;
}

} // namespace

PlantCloseupValues PlantCloseupValues::From(const Orvane::Tessary::UI::ScreenValues& values) {
    PlantCloseupValues v;
    // Each read names its key, the permitted range and the field's present value, which is the
    // default from the struct. New values should follow the same pattern, so that the struct stays
    // the one place for defaults.
    v.cameraSize = static_cast<float>(values.Number(Section, "CameraSize", 1, 50, v.cameraSize));
    v.bottomPanelHeight =
        static_cast<float>(values.Number(Section, "BottomPanelHeight", 100, 2000, v.bottomPanelHeight));
    v.waterCanRestingHeight =
        static_cast<float>(values.Number(Section, "WaterCanRestingHeight", -20, 20, v.waterCanRestingHeight));
    v.waterCanWateringHeight = static_cast<float>(
        values.Number(Section, "WaterCanWateringHeight", -20, 20, v.waterCanWateringHeight));
    return v;
}

std::filesystem::path PlantCloseupValues::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" / "PlantCloseup.json";
}

MoveWatercan& BuildCloseUpWatercan(GameObject& parent, const PlantCloseupValues& values) {
    GameObject& holder = parent.CreateChild("WatercanHolder");
    // The holder stays put and carries the glow, while the can is its child and is placed by local
    // height. A resting height of 0.5, for example, puts the can at -2.5 within the parent.
    holder.GetTransform().SetLocalPosition({2.1f, -3.0f, 0});
    auto& glow = SpriteOn(holder, "Sprites/Watercan_Glow", CanGlowOrder);
    glow.SetEnabled(false);
    GameObject& canObject = holder.CreateChild("Watercan");
    canObject.GetTransform().SetLocalPosition({0, values.waterCanRestingHeight, 0});
    auto& canSprite = SpriteOn(canObject, "Sprites/Watercan", CanOrder);
    // The can is a world object without a UI image, so this box is the area in which the pointer
    // can hit it. Without it neither a tap nor a drag would find the can.
    canObject.AddComponent<Platform::Engine::BoxCollider2D>().size = {1.4f, 1.4f};
    auto& sound = canObject.AddComponent<Platform::Audio::AudioSource>();
    sound.SetClip(Platform::Audio::AudioClip::FromKey("Audio/Watering"));
    sound.SetLoop(true);
    // The loop starts neither by itself nor audibly: whoever plays it must also raise the volume.
    // Starting at 0 lets the sound be faded in.
    sound.SetVolume(0);
    sound.SetPlayOnAwake(false);
    auto& can = canObject.AddComponent<MoveWatercan>();
    can.NeutralCanSprite = {"Sprites/Watercan", Platform::Assets::AssetKind::Sprite};
    can.TiltedCanSprite = {"Sprites/Watercan_Tilted", Platform::Assets::AssetKind::Sprite};
    can.CanSprite = &canSprite;
    can.WateringSound = &sound;
    can.WaterParticles = &Particles(canObject, "WaterParticles", {0.7f, -0.5f}, true);
    auto& glowParticles = Particles(canObject, "GlowParticles", {0, 0}, true);
    // The opposite of the water particles: these play as soon as they wake, but their object is
    // inactive. Activating the object is therefore all it takes to show the glow.
    glowParticles.SetPlayOnAwake(true);
    glowParticles.GetGameObject().SetActive(false);
    can.GlowParticles = &glowParticles;
    GameObject& hand = canObject.CreateChild("TutorialHand");
    hand.GetTransform().SetLocalPosition({0, -0.9f, 0});
    SpriteOn(hand, "Sprites/TutorialHand", HandOrder);
    // The hand is a child of the can and moves with it, but stays hidden until the tutorial needs
    // it.
    hand.SetActive(false);
    can.TutorialHand = &hand;
    return can;
}

void SetCloseUpWateringTemplates(PlantCloseUpUIManager& closeUp, const PlantCloseupValues& values) {
    // The same resting height that BuildCloseUpWatercan gives the can. Both functions must be
    // called with the same values, or the can would come back to a different height from the one
    // it started at.
    closeUp.WaterCanOriginalYPosition = values.waterCanRestingHeight;
    closeUp.WaterCanYPosition = values.waterCanWateringHeight;
    closeUp.BottomPanelTemplate = BottomPanelTemplate(values.bottomPanelHeight);
    closeUp.SecondWateringPanelTemplate = SecondWateringPanelTemplate();
    closeUp.EnrichedCanEffectTemplate = EnrichedCanEffectTemplate();
    closeUp.EnrichedPlantEffectTemplate = EnrichedPlantEffectTemplate();
    closeUp.BlackPanelTemplate = Orvane::Tessary::UI::Modal::ShippedScreens::Shipped().GenericBlackPanel;
}

void BuildPlantCloseupScene(Platform::Engine::Scene& scene, CloseupPieces morePieces) {
    const PlantCloseupValues values = PlantCloseupValues::From(LoadValues());

    // The context comes first because the bindings and, further down, the can are added to its
    // installer lists.
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<Platform::Engine::SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    context.PlainInstallers.push_back(std::make_shared<CloseupBindings>());
    auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Platform::Engine::Camera::MainCameraTag);
    // Set back along z, so that the world objects, which lie at z 0, are in front of the camera.
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Platform::Engine::Camera>();
    camera.orthographicSize = values.cameraSize;
    camera.backgroundColor = WorldBackground;

    // The world: the plant on its pot, its status icon and the can.
    GameObject& elements = scene.CreateGameObject("GameElements");
    GameObject& plant = elements.CreateChild("Plant");
    plant.GetTransform().SetLocalPosition({0, -2.3f, 0});
    GameObject& pot = plant.CreateChild("Pot");
    // No picture yet: the plant display is given this renderer and chooses the pot's sprite.
    auto& potSprite = SpriteOn(pot, nullptr, PotOrder);
    GameObject& parts = pot.CreateChild("PlantParts"); // the pot's first child holds every plant part
    auto& display = plant.AddComponent<LSystemPlantDisplayManager>();
    display.Pot = &potSprite;
    display.PlantObject = &parts;
    auto& newPlantFlow = plant.AddComponent<PlantSelectionManager>();
    auto& status = plant.AddComponent<PlantStatusDisplayManager>();
    GameObject& icon = elements.CreateChild("PlantStatusIcon");
    icon.GetTransform().SetLocalPosition({-1.7f, -1.2f, 0});
    // Shares the can's sorting order, so the icon too is drawn in front of the pot and the leaves.
    status.PlantStatusSprite = &SpriteOn(icon, nullptr, CanOrder);

    auto& can = BuildCloseUpWatercan(elements, values);
    // Goes on the can's own object, not the holder, because that is where the collider receives
    // the tap.
    can.GetGameObject().AddComponent<PressWatercan>();
    // BuildCloseUpWatercan returns only the can, so the holder and the hand are reached through
    // it. Neither is checked for null: that function must keep giving the can a parent and a
    // tutorial hand.
    GameObject& holder = *can.GetGameObject().Parent();
    GameObject& hand = *can.TutorialHand.Get();
    // The can is also an installer, listed here as a component of the scene, whereas
    // CloseupBindings is a plain object in PlainInstallers.
    context.Installers.emplace_back(&can);

    // The interface: back, back to the kindness activity, pots, the plant's name and status.
    auto& back = ButtonWith<SwitchToRoomScene>(canvas, "BackButton", {0, 1}, {110, -110}, {150, 150},
                                               ButtonColour, "PlantCloseupBack", 64);
    auto& backToKindness =
        ButtonWith<BackToKindnessButton>(canvas, "BackToKindnessButton", {0, 1}, {180, -290}, {290, 120},
                                         EnrichedColour, "PlantCloseupChooseAgain", 40);
    // Hidden from the start; the manager receives it below and can bring it up when there is a
    // choice to go back to.
    backToKindness.GetGameObject().SetActive(false);
    auto& pots = ButtonWith<PotSelectionButton>(canvas, "PotSelectionButton", {1, 0}, {-130, 110}, {200, 150},
                                                ButtonColour, "PlantCloseupPots", 48);
    // The new-plant flow: its icon and dialogues over the canvas; what it hides while it runs.
    NewPlantTemplates::ConfigureNewPlantFlow(newPlantFlow, canvas);
    // The holder rather than the can, so that hiding it takes the glow, the can and the hand away
    // together.
    newPlantFlow.WateringCan = &holder;
    newPlantFlow.PlantPot = &pot;
    newPlantFlow.HomeButton = &back.GetGameObject();
    newPlantFlow.PotChangeButton = &pots.GetGameObject();
    newPlantFlow.GreenhouseButton = &NewPlantTemplates::GreenhouseButton(canvas);
    // The name pill covers 270 to 390 below the top edge and the status pill 415 to 505, which
    // leaves a gap of 25. Changing one height or position means checking the other.
    status.PlantNameTextImage = &TextPill(canvas, "PlantNameText", {0, -330}, {700, 120}, 64);
    status.PlantStatusTextImage = &TextPill(canvas, "PlantStatusText", {0, -460}, {420, 90}, 44);

    GameObject& closeUpObject = scene.CreateGameObject("PlantCloseUpUIManager");
    auto& closeUp = closeUpObject.AddComponent<PlantCloseUpUIManager>();
    closeUpObject.AddComponent<GratitudeDisplayManager>();
    closeUp.Watercan = &can;
    closeUp.PlantDisplay = &display;
    closeUp.PotSprite = &potSprite;
    // The manager and the status display share this icon and the two pills, so a change made
    // through one is seen by the other.
    closeUp.PlantStatusIcon = status.PlantStatusSprite;
    closeUp.PlantNameTextImage = status.PlantNameTextImage;
    closeUp.PlantStatusTextImage = status.PlantStatusTextImage;
    closeUp.UICanvas = &canvas;
    closeUp.GameElements = &elements;
    closeUp.BackButton = &back.GetGameObject();
    closeUp.PotButton = &pots.GetGameObject();
    closeUp.BackToKindnessButton = &backToKindness.GetGameObject();
    closeUp.DraggingHand = &hand;
#if TESSARY_DEV_TOOLS
    // A development control: small, faint and tucked into the lower-left corner.
    auto& debug = ButtonWith<DebugStatusButton>(canvas, "DebugStatusButton", {0, 0}, {50, 30}, {84, 44},
                                                {0.45f, 0.4f, 0.42f, 0.55f}, "PlantCloseupDebugThirsty", 22);
    // Inactive even in development builds until something turns it on through the manager's
    // DebugButton.
    debug.GetGameObject().SetActive(false);
    closeUp.DebugButton = &debug.GetGameObject();
#endif

    SetCloseUpWateringTemplates(closeUp, values);
    // These four complete the set: SetCloseUpWateringTemplates leaves them out, so a caller that
    // uses only that function has to supply those it needs.
    closeUp.FirstWateringPanelTemplate = FirstWateringPanelTemplate();
    closeUp.KindnessActivityScreenTemplate = KindnessSelectionScreenTemplate();
    closeUp.DogDialoguePanelTemplate = DogDialoguePanelTemplate();
    closeUp.PotSelectionScreenTemplate = PotScreenTemplates::Shipped().SelectPotScreen;

    AddCloseUpFollowUps(closeUp, canvas);
    // The callback is optional, and calling an empty one would fail. It runs last, so the pieces
    // it adds can rely on the manager, its templates and the canvas being in place.
    if (morePieces)
        morePieces(scene, canvas);
}

void RegisterPlantCloseupScene(Platform::Engine::Application& app, CloseupPieces morePieces) {
    // A name that is already registered is left alone, so a template put in earlier takes
    // precedence over the plain one built here, and registering again does not replace it.
    for (const char* name : BranchTemplates)
        if (!app.Templates().Has(name))
            app.Templates().Register(name, &BuildBranch);
    for (const char* name : LeafTemplates)
        if (!app.Templates().Has(name))
            app.Templates().Register(name, &BuildLeaf);
    // The callback is copied into the lambda because the scene is built after this function has
    // returned, possibly more than once.
    app.Scenes().Register(PlantCloseUpUIManager::SceneName, [morePieces](Platform::Engine::Scene& scene) {
        BuildPlantCloseupScene(scene, morePieces);
    });
}

// --------------------------------------------------------------- the pots

const PlantPotItem* PlayerPotItems::GetItemFromCollectionByID(int potID) const {
    auto* manager = GameManager::instance.Get();
    // The checks run from left to right, each guarding the next. A negative id, such as -1 for a
    // plant without a pot of its own, ends the lookup at once; a missing manager, model or pot
    // collection also gives null, so callers must handle it.
    if (potID < 0 || !manager || !manager->UIModel || !manager->UIModel->Pots())
        return nullptr;
    auto pot = manager->UIModel->Pots()->GetItemFromCollectionByID(potID);
    if (!pot)
        return nullptr;
    // Reached only for a pot that was found, so an unknown id leaves no empty entry behind. The
    // entry is created on first use and rewritten on each later call.
    PlantPotItem& item = items_[potID];
    // The values are given by position and must stay in the order of PlantPotItem's fields: id,
    // start position, then the item, watering and thirsty pictures.
    item = {potID, pot->GetPlantStartPos(), pot->GetItemSpriteReference(),
            pot->GetPotWateringSpriteReference(), pot->GetPotThirstySpriteReference()};
    // The pointer leads into items_, so this object owns the entry and callers must not delete it.
    // Asking for the same id again, say 20005 twice, overwrites what an earlier pointer shows.
    return &item;
}
