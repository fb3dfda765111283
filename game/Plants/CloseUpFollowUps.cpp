#include "game/Plants/CloseUpFollowUps.h"

#include "game/Dialogue/NPCDialogueTemplates.h"
#include "game/Plants/FollowUpPopups.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Plants/PostWateringFollowUps.h"
#include "game/Plants/VorAdiviFlight.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/SpriteRenderer.h"

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Orvane::Tessary::UI::ScreenValues;

namespace {

constexpr const char* Section = "DogTreatButton";

const ScreenValues& Values() {
    static const ScreenValues values = [] {
        try {
            return ScreenValues::Load(FollowUpPopupTemplates::DefaultFile());
        } catch (const Orvane::Tessary::UI::ScreenValuesError& e) {
            Log::Error(std::string("The Vor Adivi button keeps its own values: ") + e.what());
            return ScreenValues();
        }
    }();
    return values;
}

Text& Label(GameObject& parent, const char* name, float size, Platform::Core::Color color) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    Text& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetBold(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    return text;
}

// The Vor Adivi button in the top right corner with its balance, and the "+" counter beside it.
void AddDogTreatButton(GameObject& canvas, VorAdiviFlight& flight) {
    const ScreenValues& v = Values();
    auto number = [&](const char* key, double min, double max, double fallback) {
        return static_cast<float>(v.Number(Section, key, min, max, fallback));
    };
    const Platform::Core::Vector2 size{number("width", 20, 2000, 220), number("height", 20, 2000, 110)};
    const Platform::Core::Vector2 at{number("x", -4000, 4000, -150), number("y", -4000, 4000, -120)};

    GameObject& button = canvas.CreateChild("DogTreatButton");
    auto& rect = button.AddComponent<RectTransform>();
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    button.AddComponent<Image>().SetColor(v.ColorOf(Section, "color", {0.96f, 0.72f, 0.35f, 1}));
    button.AddComponent<Button>();
    flight.DogTreatButton = &rect;
    flight.DogTreatText = &Label(button, "DogTreatText", number("textSize", 8, 400, 48),
                                 v.ColorOf(Section, "textColor", {1, 1, 1, 1}));

    GameObject& counter = canvas.CreateChild("DogTreatCounter");
    auto& counterRect = counter.AddComponent<RectTransform>();
    counterRect.SetAnchors({1, 1}, {1, 1});
    counterRect.SetSizeDelta(size);
    counterRect.SetAnchoredPosition({at.x - size.x - 20, VorAdiviFlight::ButtonLoweredY});
    Text& counterText = Label(counter, "DogTreatCounterText", number("counterSize", 8, 400, 56),
                              v.ColorOf(Section, "counterColor", {1, 0.9f, 0.4f, 1}));
    flight.CounterText = &counterText;
    counterText.GetGameObject().SetActive(false);
}

Template DogTreatTemplate() {
    const ScreenValues& v = Values();
    const float scale = static_cast<float>(v.Number(Section, "treatSize", 0.01, 10, 0.35));
    const Platform::Core::Color color = v.ColorOf(Section, "treatColor", {0.78f, 0.5f, 0.25f, 1});
    return Template("DogTreat", [scale, color](GameObject& root) {
        auto& sprite = root.AddComponent<Platform::Render::SpriteRenderer>();
        sprite.SetSprite(Platform::Render::Sprite::FromKey("Sprites/DogTreat"));
        sprite.SetColor(color);
        sprite.SetSortingOrder(40);
        root.GetTransform().SetLocalScale({scale, scale, 1});
    });
}

} // namespace

void AddCloseUpFollowUps(PlantCloseUpUIManager& closeUp, GameObject& interfaceCanvas) {
    GameObject& object = closeUp.GetGameObject().CreateChild("FollowUps");
    auto& flight = object.AddComponent<VorAdiviFlight>();
    AddDogTreatButton(interfaceCanvas, flight);
    flight.DogTreat = DogTreatTemplate();
    flight.CloseUpObject = &closeUp.GetGameObject();

    auto& steps = object.AddComponent<PostWateringFollowUps>();
    steps.CloseUp = &closeUp;
    steps.UICanvas = &interfaceCanvas;
    steps.Treats = &flight;
    steps.StarPopup = FollowUpPopupTemplates::Shipped().StarPopup;
    steps.LetterPopup = FollowUpPopupTemplates::Shipped().LetterPopup;
    steps.DogDialoguePanel = DogDialogueTemplate();
    steps.PlantCardCollectionIcon = "Sprites/PlantCardCollectionIcon";
    closeUp.FollowUps = std::make_shared<FollowUpSteps>(steps);
}
