#include "game/Plants/LoadKindnessSelectionScreen.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Kindness/KindnessHost.h"
#include "game/Kindness/KindnessLook.h"
#include "game/Kindness/KindnessPanels.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Core::Color;

std::function<void(PlantCloseUpUIManager&)> KindnessCloseUpCalls::StartGratitudeFlow =
    [](PlantCloseUpUIManager& closeUp) { closeUp.StartGratitudeFlow(); };
std::function<void(PlantCloseUpUIManager&)> KindnessCloseUpCalls::CloseKindnessActivityScreen =
    [](PlantCloseUpUIManager& closeUp) { closeUp.CloseKindnessActivityScreen(); };

namespace {

void CallCloseUp(const std::function<void(PlantCloseUpUIManager&)>& call, const char* what) {
    auto* closeUp = PlantCloseUpUIManager::instance.Get();
    if (!closeUp)
        return;
    if (!call) {
        Log::Error(std::string("The close-up cannot ") + what + " yet");
        return;
    }
    call(*closeUp);
}

} // namespace

void LoadKindnessSelectionScreen::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    host_ = ResolveKindnessHost(*container);
    factory_ = std::move(factory);
}

void LoadKindnessSelectionScreen::Awake() {
    for (const Card& card : Cards) {
        auto* button = card.Button.Get();
        if (!button)
            continue;
        taps_.push_back(button->OnClick.Add([this, scene = card.SceneName] {
            if (scene.empty())
                GratitudeCardPressed();
            else
                CardSelected(scene);
        }));
    }
    if (auto* back = BackButton.Get())
        taps_.push_back(back->OnClick.Add([this] { BackButtonPressed(); }));

    if (auto* panel = CreateBlackPanel()) {
        if (auto* graphic = panel->GetComponent<EngineUI::Graphic>()) {
            graphic->SetAlpha(1);
            Engine::Ref<Engine::GameObject> panelRef(panel);
            EngineUI::FadeGraphic(App().Tweens(), *graphic, 0, FadeSeconds)
                .SetEase(Platform::Tween::Ease::OutCirc)
                .SetLink([panelRef] { return static_cast<bool>(panelRef); })
                .OnComplete([panelRef] {
                    if (auto* p = panelRef.Get())
                        p->Destroy();
                });
        }
    }
    const bool breathing = host_ && host_->GameState().JustBreatheUnlocked;
    if (auto* card = BreathingCardButton.Get(); card && !breathing)
        card->SetActive(false);
}

Engine::GameObject* LoadKindnessSelectionScreen::CreateBlackPanel() {
    return Kindness::CreateBlackPanel(factory_.get(), BlackPanel, &GetGameObject());
}

void LoadKindnessSelectionScreen::GratitudeCardPressed() {
    if (host_)
        host_->NotifyObservers(GameEventType::CardFlipped);
    CallCloseUp(KindnessCloseUpCalls::StartGratitudeFlow, "start the gratitude activity");
    GetGameObject().Destroy();
}

void LoadKindnessSelectionScreen::CardSelected(const std::string& sceneName) {
    if (host_)
        host_->NotifyObservers(GameEventType::CardFlipped);
    auto* helper = AnimationHelper::instance.Get();
    auto* panel = CreateBlackPanel();
    if (!helper || !panel) {
        Log::Error("The kindness chooser cannot fade out to " + sceneName);
        return;
    }
    helper->SceneFadeout(*panel, sceneName);
}

void LoadKindnessSelectionScreen::BackButtonPressed() {
    auto* panel = CreateBlackPanel();
    auto* graphic = panel ? panel->GetComponent<EngineUI::Graphic>() : nullptr;
    if (!graphic) {
        CallCloseUp(KindnessCloseUpCalls::CloseKindnessActivityScreen, "close the kindness chooser");
        return;
    }
    graphic->SetAlpha(0);
    EngineUI::FadeGraphic(App().Tweens(), *graphic, 1, FadeSeconds)
        .SetEase(Platform::Tween::Ease::OutCirc)
        .SetLink([self = Engine::Ref<LoadKindnessSelectionScreen>(this)] { return static_cast<bool>(self); })
        .OnComplete([] {
            CallCloseUp(KindnessCloseUpCalls::CloseKindnessActivityScreen, "close the kindness chooser");
        });
}

// ---------------------------------------------------------------- the template

namespace {

struct ChooserLook {
    Color background{0.97f, 0.94f, 0.88f, 1};
    Color title{0.25f, 0.3f, 0.42f, 1};
    Color text{0.26f, 0.26f, 0.3f, 1};
    Color gratitude{0.99f, 0.86f, 0.66f, 1};
    Color naming{0.8f, 0.9f, 0.82f, 1};
    Color breathing{0.78f, 0.86f, 0.97f, 1};
    Color back{0.42f, 0.55f, 0.8f, 1};
    float titleSize = 64;
    float cardTitleSize = 54;
    float cardTextSize = 38;
    float cardHeight = 420;

    static ChooserLook Read() {
        const auto& v = Kindness::Look();
        ChooserLook l;
        const char* s = "KindnessChooser";
        l.background = v.ColorOf(s, "backgroundColor", l.background);
        l.title = v.ColorOf(s, "titleColor", l.title);
        l.text = v.ColorOf(s, "textColor", l.text);
        l.gratitude = v.ColorOf(s, "gratitudeCardColor", l.gratitude);
        l.naming = v.ColorOf(s, "namingCardColor", l.naming);
        l.breathing = v.ColorOf(s, "breathingCardColor", l.breathing);
        l.back = v.ColorOf(s, "backButtonColor", l.back);
        l.titleSize = static_cast<float>(v.Number(s, "titleSize", 8, 400, l.titleSize));
        l.cardTitleSize = static_cast<float>(v.Number(s, "cardTitleSize", 8, 400, l.cardTitleSize));
        l.cardTextSize = static_cast<float>(v.Number(s, "cardTextSize", 8, 400, l.cardTextSize));
        l.cardHeight = static_cast<float>(v.Number(s, "cardHeight", 100, 1500, l.cardHeight));
        return l;
    }
};

EngineUI::Text& Label(Engine::GameObject& parent, const std::string& name, float size, Color colour,
                      const char* key) {
    Engine::GameObject& o = parent.CreateChild(name);
    o.AddComponent<EngineUI::RectTransform>();
    auto& text = o.AddComponent<EngineUI::Text>();
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(colour);
    text.SetWrap(true);
    text.SetAlignment(EngineUI::Text::HorizontalAlignment::Center, EngineUI::Text::VerticalAlignment::Middle);
    o.AddComponent<EngineUI::LocalizedText>().SetReference(Kindness::StringTable, key);
    return text;
}

Engine::GameObject& CardButton(Engine::GameObject& column, const ChooserLook& look, const std::string& name,
                               Color colour, const char* titleKey, const char* textKey) {
    Engine::GameObject& card = column.CreateChild(name);
    card.AddComponent<EngineUI::RectTransform>();
    card.AddComponent<EngineUI::LayoutElement>().preferredHeight = look.cardHeight;
    card.AddComponent<EngineUI::Image>().SetColor(colour);
    card.AddComponent<EngineUI::Button>();
    auto& title = Label(card, name + "Title", look.cardTitleSize, look.title, titleKey);
    title.SetBold(true);
    auto* titleRect = title.GetGameObject().GetComponent<EngineUI::RectTransform>();
    titleRect->SetAnchors({0, 1}, {1, 1});
    titleRect->SetPivot({0.5f, 1});
    titleRect->SetAnchoredPosition({0, -50});
    titleRect->SetSizeDelta({-96, 100});
    auto& text = Label(card, name + "Description", look.cardTextSize, look.text, textKey);
    auto* textRect = text.GetGameObject().GetComponent<EngineUI::RectTransform>();
    textRect->SetAnchors({0, 0}, {1, 0});
    textRect->SetPivot({0.5f, 0});
    textRect->SetAnchoredPosition({0, 50});
    textRect->SetSizeDelta({-96, 180});
    return card;
}

} // namespace

Platform::Engine::Template KindnessSelectionScreenTemplate() {
    return Platform::Engine::Template("KindnessSelectionScreen", [](Platform::Engine::GameObject& root) {
        const ChooserLook look = ChooserLook::Read();
        root.AddComponent<EngineUI::RectTransform>().Stretch();
        root.AddComponent<EngineUI::Image>().SetColor(look.background);
        auto& chooser = root.AddComponent<LoadKindnessSelectionScreen>();

        Engine::GameObject& column = root.CreateChild("Cards");
        auto& rect = column.AddComponent<EngineUI::RectTransform>();
        rect.Stretch();
        auto& layout = column.AddComponent<EngineUI::VerticalLayoutGroup>();
        layout.padding = {80, 80, 300, 200};
        layout.spacing = 60;
        layout.childControlWidth = true;
        layout.childControlHeight = true;
        layout.childForceExpandWidth = true;
        Engine::GameObject& title = column.CreateChild("Title");
        title.AddComponent<EngineUI::RectTransform>();
        title.AddComponent<EngineUI::LayoutElement>().preferredHeight = 220;
        auto& titleText = title.AddComponent<EngineUI::Text>();
        titleText.raycastTarget = false;
        titleText.SetFontSize(look.titleSize);
        titleText.SetBold(true);
        titleText.SetColor(look.title);
        titleText.SetWrap(true);
        titleText.SetAlignment(EngineUI::Text::HorizontalAlignment::Center,
                               EngineUI::Text::VerticalAlignment::Middle);
        title.AddComponent<EngineUI::LocalizedText>().SetReference(Kindness::StringTable,
                                                                   "KindnessChooserTitle");

        Engine::GameObject& gratitude = CardButton(column, look, "GratitudeCard", look.gratitude,
                                                   "GratitudeCardTitle", "GratitudeCardDescription");
        Engine::GameObject& naming = CardButton(column, look, "EmotionalNamingCard", look.naming,
                                                "EmotionalNamingCardTitle", "EmotionalNamingCardDescription");
        Engine::GameObject& breathing = CardButton(column, look, "BreathingCard", look.breathing,
                                                   "BreathingCardTitle", "BreathingCardDescription");
        chooser.Cards = {
            {gratitude.GetComponent<EngineUI::Button>(), ""},
            {naming.GetComponent<EngineUI::Button>(), LoadKindnessSelectionScreen::EmotionalNamingScene},
            {breathing.GetComponent<EngineUI::Button>(), LoadKindnessSelectionScreen::BreathingScene},
        };
        chooser.BreathingCardButton = &breathing;

        Engine::GameObject& back = root.CreateChild("BackButton");
        auto& backRect = back.AddComponent<EngineUI::RectTransform>();
        backRect.SetAnchors({0, 1}, {0, 1});
        backRect.SetAnchoredPosition({170, -140});
        backRect.SetSizeDelta({260, 120});
        back.AddComponent<EngineUI::Image>().SetColor(look.back);
        chooser.BackButton = &back.AddComponent<EngineUI::Button>();
        auto& backLabel =
            Label(back, "BackButtonLabel", look.cardTextSize, Color::White(), "KindnessChooserBack");
        backLabel.GetGameObject().GetComponent<EngineUI::RectTransform>()->Stretch();
        backLabel.SetBold(true);
    });
}
