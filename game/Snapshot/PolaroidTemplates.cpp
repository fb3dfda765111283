/*
 * Builds the polaroid screen in code and reads the visitor data it needs. JSON is checked and
 * turned into a PolaroidContent, which PolaroidScreenTemplate captures in a template; each
 * instantiation then runs BuildPolaroid on a fresh root. That function creates world-space sprites
 * under one game elements object and buttons on a canvas beside it, then links them to the
 * PolaroidUIManager on the root, which drives them from then on. The helpers at the top keep
 * sprites, labels and buttons uniform.
 */
#include "game/Snapshot/PolaroidTemplates.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/ExternalShare/IExternalShareService.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/PlayerState/IProvider.h"
#include "game/Screenshot/IScreenshotService.h"
#include "game/Screenshot/ScreenshotShareHelper.h"
#include "game/Snapshot/DisplayVisitors.h"
#include "game/Snapshot/PolaroidUIManager.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Files/Files.h"
#include "platform/Render/Image.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Render::SpriteRenderer;

namespace {

// Sprites and canvas share this layer, so among the sprites only the orders below decide what
// covers what: frame, then picture, then film, then visitors on top.
const char* const Layer = PolaroidUIManager::CanvasSortingLayer;
constexpr int BackdropOrder = -20, FrameOrder = -10, PictureOrder = -9, FilmOrder = -8, VisitorOrder = -7;
// Where the picture sits in the frame, from its centre (world units).
constexpr Vector2 PictureCentre{0, 0.364f};
constexpr float SpotScale = 0.6f;
const Color Ink{0.25f, 0.22f, 0.2f, 1};
const Color ButtonColour{0.36f, 0.62f, 0.45f, 1};
// The frame's own white, so the message button reads as part of the frame.
const Color FramePaper{252 / 255.0f, 250 / 255.0f, 245 / 255.0f, 1};

// An empty key leaves the renderer without a sprite, to be given one later: the backdrop gets its
// own straight away, the pot picture when PolaroidUIManager::SetPotImage runs.
SpriteRenderer& SpriteOn(Engine::GameObject& o, const std::string& key, int order) {
    auto& sprite = o.AddComponent<SpriteRenderer>();
    if (!key.empty())
        sprite.SetSprite(Platform::Render::Sprite::FromKey(key));
    sprite.SetSortingLayerName(Layer);
    sprite.SetSortingOrder(order);
    return sprite;
}

// Both anchors sit at the parent's middle, so the position is an offset from there and the size
// delta is the full size. With a centred pivot, y -361 and height 210 cover -466 to -256.
EngineUI::RectTransform& Place(Engine::GameObject& o, Vector2 position, Vector2 size) {
    auto& rt = o.AddComponent<EngineUI::RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// Makes a text that fills its parent and ignores raycasts, so that a tap on the words reaches the
// button underneath. A null key adds no LocalizedText; such a label is filled by code, as the two
// message labels are in PolaroidUIManager::ShowMessage.
EngineUI::Text& Label(Engine::GameObject& parent, const std::string& name, float size, const char* key) {
    Engine::GameObject& o = parent.CreateChild(name);
    o.AddComponent<EngineUI::RectTransform>().Stretch();
    auto& text = o.AddComponent<EngineUI::Text>();
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(Ink);
    text.SetWrap(true);
    text.SetAlignment(EngineUI::Text::HorizontalAlignment::Center, EngineUI::Text::VerticalAlignment::Middle);
    if (key)
        o.AddComponent<EngineUI::LocalizedText>().SetReference(PolaroidLayout::StringTable, key);
    return text;
}

// The Image gives the button its visible area. The click handler is not attached here but in
// PolaroidUIManager::Start.
Engine::GameObject& ButtonObject(Engine::GameObject& parent, const std::string& name, Vector2 position,
                                 Vector2 size, Color colour) {
    Engine::GameObject& o = parent.CreateChild(name);
    Place(o, position, size);
    o.AddComponent<EngineUI::Image>().SetColor(colour);
    o.AddComponent<EngineUI::Button>();
    return o;
}

// Builds the panel that PolaroidUIManager::Start instantiates under the canvas for the opening
// flash. It stretches over the whole canvas, so it must not take raycasts, or it would block the
// buttons while it is there.
void BuildWhitePanel(Engine::GameObject& root) {
    root.SetName("PolaroidWhitePanel");
    root.AddComponent<EngineUI::RectTransform>().Stretch();
    auto& image = root.AddComponent<EngineUI::Image>();
    image.SetColor({1, 1, 1, 0.6f});
    image.raycastTarget = false;
}

// Creates the whole tree on an empty root. References to the parts are kept in locals and handed
// to the manager at the end, once everything exists.
void BuildPolaroid(Engine::GameObject& root, const PolaroidContent& content) {
    root.SetName(PolaroidLayout::ScreenName);
    auto& manager = root.AddComponent<PolaroidUIManager>();

    // The room fades behind a dimmed backdrop.
    Engine::GameObject& backdrop = root.CreateChild("PolaroidBackdrop");
    // The image is only 10 by 10 pixels of one translucent colour; scaled by 250 it covers as much
    // as a 2500 by 2500 image would.
    backdrop.GetTransform().SetLocalScale({250, 250, 1});
    SpriteOn(backdrop, "", BackdropOrder)
        .SetSprite(Platform::Render::Sprite::FromImage(std::make_shared<const Platform::Render::Image>(
            10, 10, Platform::Render::Rgba8{20, 18, 24, 150})));

    Engine::GameObject& elements = root.CreateChild(PolaroidLayout::GameElementsName);
    // The frame, picture, film and visitors hang under this one object so that they can be
    // animated and captured together. Its 0.5 lift adds to every child: the picture's centre at
    // 0.364 ends up at 0.864 above the root.
    elements.GetTransform().SetLocalPosition({0, 0.5f, 0});
    auto& frame =
        SpriteOn(elements.CreateChild("PolaroidFrame"), "Sprites/Snapshot/PolaroidFrame", FrameOrder);
    Engine::GameObject& picture = elements.CreateChild("PotImage");
    picture.GetTransform().SetLocalPosition({PictureCentre.x, PictureCentre.y, 0});
    auto& pot = SpriteOn(picture, "", PictureOrder);
    Engine::GameObject& film = elements.CreateChild("DevelopingFilm");
    // Same centre as the picture and one order higher, so the film hides the picture until
    // SetPotImage fades it out.
    film.GetTransform().SetLocalPosition({PictureCentre.x, PictureCentre.y, 0});
    auto& filmSprite = SpriteOn(film, "Sprites/Snapshot/DevelopingFilm", FilmOrder);

    Engine::GameObject& visitorsObject = elements.CreateChild(PolaroidLayout::VisitorsName);
    auto& visitors = visitorsObject.AddComponent<DisplayVisitors>();
    visitors.Locations = content.Configurations.Locations;
    visitors.Sprites = content.Configurations.Sprites;
    visitors.PolaroidFrame = &frame;
    // Each spot becomes a child named after its JSON key. Positions count from the frame's centre,
    // so a spot at [1, -2] lies at (1, -1.5) from the root once the 0.5 lift is added.
    for (const auto& [name, at] : content.Spots) {
        Engine::GameObject& spot = visitorsObject.CreateChild(name);
        spot.GetTransform().SetLocalPosition({at.x, at.y, 0});
        spot.GetTransform().SetLocalScale({SpotScale, SpotScale, 1});
        SpriteOn(spot, "", VisitorOrder);
        // Spots start hidden and without a sprite, so a spot that gets no visitor shows nothing.
        spot.SetActive(false);
    }

    Engine::GameObject& canvasObject = root.CreateChild("PolaroidCanvas");
    auto& canvas = canvasObject.AddComponent<EngineUI::Canvas>();
    canvas.renderMode = EngineUI::RenderMode::ScreenSpaceCamera;
    canvas.SetSortingLayerName(Layer);
    auto& scaler = canvasObject.AddComponent<EngineUI::CanvasScaler>();
    scaler.uiScaleMode = EngineUI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 2340};
    scaler.matchWidthOrHeight = 0.5f;

    Engine::GameObject& message =
        ButtonObject(canvasObject, PolaroidLayout::MessageButtonName, {0, -361}, {860, 210}, FramePaper);
    // The order in which the message button's children are created matters: ShowMessage finds the
    // text as child 0 and the author as child 1, by index and not by name. Both start inactive and
    // are switched on only when they have words to show.
    Label(message, "PolaroidMessageText", 40, nullptr).GetGameObject().SetActive(false);
    auto& author = Label(message, "PolaroidMessageAuthor", 34, nullptr);
    // On a stretched rect the size delta is added to the parent's size, so a negative one makes a
    // margin: 860 by 210 becomes 800 by 190.
    author.Rect().SetSizeDelta({-60, -20});
    author.SetAlignment(EngineUI::Text::HorizontalAlignment::Right, EngineUI::Text::VerticalAlignment::Lower);
    author.GetGameObject().SetActive(false);
    Engine::GameObject& envelope = message.CreateChild("PolaroidEnvelope");
    Place(envelope, {0, 0}, {160, 110});
    auto& envelopeImage = envelope.AddComponent<EngineUI::Image>();
    envelopeImage.SetSprite("Sprites/Snapshot/Envelope", {160, 110});
    envelopeImage.raycastTarget = false;

    Engine::GameObject& share =
        ButtonObject(canvasObject, PolaroidLayout::ShareButtonName, {0, -610}, {420, 130}, ButtonColour);
    Label(share, "PolaroidShareLabel", 48, "SnapshotShare").SetColor(Color::White());
    auto& helper = share.AddComponent<Orvane::Tessary::ScreenshotService::ScreenshotShareHelper>();
    // Only the game elements are captured. The backdrop and the canvas are their siblings, so
    // neither the dimming nor the buttons get into the shared picture.
    helper.targetCapture = &elements;
    helper.targetSize = PolaroidLayout::SharePictureSize;
    helper.transparentBackground = true;
    helper.shareHeader = {PolaroidLayout::StringTable, "SnapshotShareHeader"};
    helper.shareMessage = {{PolaroidLayout::StringTable, "SnapshotShareMessage"}};
    // Hidden until PolaroidUIManager::MessageButtonClicked shows it.
    share.SetActive(false);

    Engine::GameObject& close =
        ButtonObject(canvasObject, PolaroidLayout::CloseButtonName, {0, 860}, {300, 110}, {1, 1, 1, 0.9f});
    Label(close, "PolaroidCloseLabel", 44, "SnapshotClose");

    // The manager skips a reference that is empty instead of failing, so a part left out of this
    // list simply stops responding, without an error.
    manager.PotImage = &pot;
    manager.DevelopingFilmOverlay = &filmSprite;
    manager.GameElements = &elements;
    manager.MessageButton = message.GetComponent<EngineUI::Button>();
    manager.EnvelopeIcon = &envelope;
    manager.CloseButton = &close;
    manager.ShareButton = &share;
    manager.WhitePanelTemplate = Engine::Template("PolaroidWhitePanel", &BuildWhitePanel);
    manager.UICanvas = &canvas;
}

// Reads one coordinate. The type is checked first because get<double> would otherwise throw the
// JSON library's own error, which does not name the spot.
float SpotValue(const nlohmann::json& value, const std::string& name) {
    if (!value.is_number())
        throw std::runtime_error("Spots." + name + ": [x, y] must be numbers");
    const double v = value.get<double>();
    // The limit itself is allowed: 3 and -3 pass, 3.01 throws. The finite check is separate
    // because a NaN compares false with everything and would slip past the range test.
    if (!std::isfinite(v) || std::abs(v) > PolaroidContent::MaxSpotOffset)
        throw std::runtime_error("Spots." + name + ": " + std::to_string(v) + " is outside the polaroid");
    return static_cast<float>(v);
}

} // namespace

// Reads the visitor configurations first, then the spots. One bad entry rejects the whole file, so
// a caller never gets half-filled content.
PolaroidContent PolaroidContent::FromJson(const nlohmann::json& json) {
    PolaroidContent content;
    content.Configurations = SnapConfigurations::FromJson(json);
    // The order of the two tests matters: indexing a const JSON object with a key it lacks is
    // undefined behaviour.
    if (!json.contains("Spots") || !json["Spots"].is_object())
        throw std::runtime_error("\"Spots\" must be an object of [x, y] positions");
    const auto& spots = json["Spots"];
    if (spots.size() > SnapConfigurations::MaxEntries)
        throw std::runtime_error("\"Spots\" holds too many entries");
    // nlohmann::json keeps object keys sorted and unique, so spots arrive in name order rather
    // than file order.
    for (const auto& [name, at] : spots.items()) {
        if (!at.is_array() || at.size() != 2)
            throw std::runtime_error("Spots." + name + ": must be [x, y]");
        content.Spots.emplace_back(name, Vector2{SpotValue(at[0], name), SpotValue(at[1], name)});
    }
    return content;
}

PolaroidContent PolaroidContent::Load(const std::filesystem::path& file) {
    const auto text = Platform::Files::ReadAllText(file);
    if (!text)
        throw std::runtime_error("cannot read " + file.string());
    return FromJson(Platform::JsonInput::Parse(*text));
}

std::filesystem::path PolaroidContent::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "data" / "snapshot" / "SnapConfiguration.json";
}

// The lambda holds its own copy of the content, so the template may outlive the argument, as it
// does for the local in ShippedPolaroidScreenTemplate.
Engine::Template PolaroidScreenTemplate(const PolaroidContent& content) {
    return Engine::Template(PolaroidLayout::ScreenName,
                            [content](Engine::GameObject& root) { BuildPolaroid(root, content); });
}

const Engine::Template& ShippedPolaroidScreenTemplate() {
    // The static is initialised once, on first use, and the outcome is kept: a file that failed to
    // load is not tried again until the program restarts.
    static const Engine::Template shipped = [] {
        PolaroidContent content;
        try {
            // Assigned only if Load returns, so after an exception the content is still the empty
            // default and the template has no spots.
            content = PolaroidContent::Load(PolaroidContent::DefaultFile());
        } catch (const std::exception& e) {
            Platform::Core::Console::Error(std::string("The polaroid's spots cannot be read: ") + e.what());
        }
        return PolaroidScreenTemplate(content);
    }();
    return shipped;
}
