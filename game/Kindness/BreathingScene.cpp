/*
 * Builds the whole breathing scene in one pass and connects its parts through shared event
 * channels instead of direct calls. The guide raises the start, phase and end channels, the skip
 * button is given the same end channel, and the top panel is given the explanation channel. One
 * listener, created last, turns those channels into texts, sounds, the end popup and the
 * explanation. Its responses hold Refs and test them before use, so a response whose object can no
 * longer be reached does nothing. Objects are created before whatever points at them, which fixes
 * much of the order below.
 */
#include "game/Kindness/BreathingScene.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/Kindness/ActivityWidgets.h"
#include "game/Kindness/BreathingContainer.h"
#include "game/Kindness/BreathingControls.h"
#include "game/Kindness/BreathingGuide.h"
#include "game/Kindness/BreathingSettings.h"
#include "game/Kindness/BreathingTimeCard.h"
#include "game/Kindness/BreathingTopPanel.h"
#include "game/Kindness/ClickResponse.h"
#include "game/Kindness/ReturnToKindnessActivitiesButton.h"
#include "game/Kindness/StartWateringPopup.h"
#include "game/PlayerState/IProvider.h"
#include "game/UI/Animation/CanvasGroupFader.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/SceneCanvases.h"
#include "game/Util/Log.h"
#include "game/ValueObjects/GameEvent.h"
#include "game/ValueObjects/GameEventListener.h"
#include "platform/DI/Container.h"
#include "platform/Device/ScreenSleep.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

namespace Orvane::Tessary::KindnessActivities::Breathing {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

constexpr Color Ink{0.2f, 0.24f, 0.3f, 1};
constexpr Color CardColour{0.98f, 0.97f, 0.93f, 1};
constexpr Color ButtonColour{0.45f, 0.67f, 0.55f, 1};
// Sizes the container, its drawn edges and the phase text together, so the dot's path and the
// visible square stay in step. With the guide's default of 4 seconds per phase the dot covers 640
// / 4 = 160 units a second.
constexpr float BoxSide = 640;

// The text goes on a stretched child, so its area follows the parent's size. The returned
// reference lets a caller hand the text on to be rewritten later, as is done for the card label
// and the phase text, which both start empty.
Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size) {
    Text& t = StretchedTextChild(parent, name, size, Ink);
    t.SetText(text);
    return t;
}

// Settles only the look the scene's buttons share. What a press does is left to the caller, who
// adds a component to the returned button's object or hands the button to another component.
Button& MakeButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size, const std::string& text) {
    auto made = MakeActivityButton(parent, name, anchor, position, size, ButtonColour);
    made.label.SetFontSize(52);
    made.label.SetText(text);
    return made.button;
}

// A settings file that raises BreathingSettingsError does not stop the scene from opening: the
// error is logged and default-constructed settings are used. Other exceptions pass through to the
// caller. With no project container, or none that resolves string tables, Load is given a null
// table pointer.
std::shared_ptr<const JustBreatheSettings> LoadSettings(Application& app) {
    std::shared_ptr<Platform::Localization::StringTables> strings;
    if (auto container = app.ProjectContainer())
        strings = container->TryResolve<Platform::Localization::StringTables>();
    try {
        return std::make_shared<const JustBreatheSettings>(
            JustBreatheSettings::Load(JustBreatheSettings::DefaultFile(), strings.get()));
    } catch (const BreathingSettingsError& e) {
        Log::Error(e.what());
        return std::make_shared<const JustBreatheSettings>();
    }
}

// A time card: its button chooses it; the object is named after its length so it can be told apart.
Template TimeCardTemplate() {
    // The card component is added before its ClickResponse because the response captures a Ref to
    // it. The label starts empty, since the template does not know which time option a card will
    // stand for.
    return Template("BreathingTimeCard", [](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetSizeDelta({700, 170});
        root.AddComponent<Image>().SetColor(CardColour);
        root.AddComponent<Button>();
        auto& card = root.AddComponent<BreathingTimeCard>();
        card.label = &Label(root, "BreathingTimeCardLabel", "", 60);
        root.AddComponent<ClickResponse>(SceneResponse{[ref = Ref<BreathingTimeCard>(&card)] {
            if (auto* c = ref.Get())
                c->OnBreathingCardSelected();
        }});
    });
}

} // namespace

// Local references and pointers taken here refer to objects owned by the scene, so anything kept
// for later, such as a response, must hold a Ref and not capture the local itself.
void BuildBreathingScene(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    UI::SceneCanvases canvases = UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();

    auto settingsValue = LoadSettings(scene.App());
    // LoadSettings returns a const object, so the card template goes into a mutable copy. The
    // audio control, top panel and card controller all share this copy; handing one of them the
    // original would leave it without the template.
    auto settings = std::make_shared<JustBreatheSettings>(*settingsValue);
    settings->timeCardTemplate = TimeCardTemplate();

    // The guide's channels and the explanation's.
    auto start = std::make_shared<GameEvent>();
    auto inhale = std::make_shared<GameEvent>();
    auto holdAfterInhale = std::make_shared<GameEvent>();
    auto exhale = std::make_shared<GameEvent>();
    auto holdAfterExhale = std::make_shared<GameEvent>();
    // The guide raises this when the length has been traced and the skip button when the user
    // leaves early, so both ways out get the same response.
    auto end = std::make_shared<GameEvent>();
    auto explanation = std::make_shared<GameEvent>();

    GameObject& background = canvas.CreateChild("BreathingBackground");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor({0.86f, 0.92f, 0.93f, 1});

    auto& audio = scene.CreateGameObject("BreathingAudioControl").AddComponent<BreathingAudioControl>();
    audio.settings = settings;

    // The header, its explanation (shown from the fourth opening on) and the fade when a card is chosen.
    GameObject& top = canvas.CreateChild("BreathingTopPanel");
    PlaceChild(top, {0.5f, 1}, {0, -560}, {960, 520});
    // The group sits on the panel's root, so a single fade takes the header and the explanation
    // away together.
    top.AddComponent<CanvasGroup>();
    auto& fader = top.AddComponent<CanvasGroupFader>();
    GameObject& header = top.CreateChild("BreathingHeader");
    PlaceChild(header, {0.5f, 1}, {0, -90}, {960, 180});
    Text& headerText = AddCentredText(header, 80, Ink);
    headerText.SetBold(true);
    GameObject& explanationObject = top.CreateChild("BreathingExplanation");
    PlaceChild(explanationObject, {0.5f, 1}, {0, -330}, {900, 260});
    Label(explanationObject, "BreathingExplanationText", settings->ExplanationText, 44);
    // Stays hidden unless the explanation channel is raised; the response registered at the end of
    // this function activates it.
    explanationObject.SetActive(false);
    auto& topPanel = top.AddComponent<BreathingTopPanel>();
    topPanel.settings = settings;
    topPanel.headerText = &headerText;
    topPanel.fader = &fader;
    topPanel.startPauseAndBreathe = explanation;

    // The time cards.
    GameObject& cards = canvas.CreateChild("BreathingTimeCards");
    PlaceChild(cards, {0.5f, 0.5f}, {0, -200}, {700, 700});
    auto& cardsGroup = cards.AddComponent<CanvasGroup>();
    auto& layout = cards.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 50;
    layout.childControlWidth = true;
    layout.childForceExpandWidth = true;
    // Cards keep their own height of 170 while their width follows the column. Three cards and two
    // gaps take 3 × 170 + 2 × 50 = 610, which fits the column's 700; a fourth would need 830.
    layout.childControlHeight = false;
    auto& controller = cards.AddComponent<BreathingTimeCardController>();
    controller.settings = settings;
    controller.canvasGroup = &cardsGroup;

    // The rectangle, the dot on it, the phase text inside it and the skip button under it.
    GameObject& box = canvas.CreateChild("BreathingContainer");
    auto& boxRect = PlaceChild(box, {0.5f, 0.5f}, {0, 100}, {BoxSide, BoxSide});
    // The guide relies on this: the dot is anchored at the container's centre, so with another
    // pivot the traced corners would no longer match the drawn square.
    boxRect.SetPivot({0.5f, 0.5f});
    auto& boxGroup = box.AddComponent<CanvasGroup>();
    // Starts transparent while the time cards are showing. The skip button is a child of this box,
    // so the same group governs it as well as the square, the dot and the phase text.
    boxGroup.alpha = 0;
    auto& container = box.AddComponent<BreathingContainer>();
    container.canvasGroup = &boxGroup;
    const float edge = 12;
    struct Edge {
        const char* name;
        Vector2 position, size;
    } edges[] = {{"BreathingEdgeTop", {0, BoxSide / 2}, {BoxSide, edge}},
                 {"BreathingEdgeRight", {BoxSide / 2, 0}, {edge, BoxSide}},
                 {"BreathingEdgeBottom", {0, -BoxSide / 2}, {BoxSide, edge}},
                 {"BreathingEdgeLeft", {-BoxSide / 2, 0}, {edge, BoxSide}}};
    // Each bar is placed at the midpoint of its side, measured from the box's centre: the top one
    // at y = 320, the right one at x = 320. The dot travels between the corners at ±320, so it
    // follows the bars.
    for (const Edge& e : edges) {
        GameObject& line = box.CreateChild(e.name);
        PlaceChild(line, {0.5f, 0.5f}, e.position, e.size);
        auto& image = line.AddComponent<Image>();
        image.SetColor({1, 1, 1, 0.9f});
        // The bars are decoration; as raycast targets they could catch taps meant for controls
        // they overlap.
        image.raycastTarget = false;
    }
    GameObject& phase = box.CreateChild("BreathingPhase");
    // 640 - 80 leaves a text area 560 wide, clear of the edges.
    PlaceChild(phase, {0.5f, 0.5f}, {0, 0}, {BoxSide - 80, 200});
    Text& phaseText = Label(phase, "BreathingPhaseText", "", 72);
    GameObject& dot = box.CreateChild("BreathingDot");
    // The centre is only a provisional place: the guide puts the dot on the top-left corner before
    // the exercise starts.
    PlaceChild(dot, {0.5f, 0.5f}, {0, 0}, {70, 70});
    auto& dotImage = dot.AddComponent<Image>();
    dotImage.SetColor({0.95f, 0.55f, 0.45f, 1});
    dotImage.raycastTarget = false;
    auto& guide = dot.AddComponent<BreathingGuide>();
    // durationPerTrace is left at its default of 4, so a cycle of four phases takes 16 seconds.
    // The length is checked only at the start of a cycle, so a 60-second card passes the check at
    // 48 and ends at 64.
    guide.container = &boxRect;
    guide.startOfExercise = start;
    guide.inhale = inhale;
    guide.holdAfterInhale = holdAfterInhale;
    guide.exhale = exhale;
    guide.holdAfterExhale = holdAfterExhale;
    guide.endOfExercise = end;
    Button& skip =
        MakeButton(box, "BreathingSkipButton", {0.5f, 0}, {0, -200}, {360, 130}, settings->SkipText);
    auto& skipButton = skip.GetGameObject().AddComponent<BreathingSkipButton>();
    skipButton.endOfExercise = end;
    skip.GetGameObject().AddComponent<ClickResponse>(
        SceneResponse{[ref = Ref<BreathingSkipButton>(&skipButton)] {
            if (auto* s = ref.Get())
                s->SkipExercise();
        }});

    // The end popup, below the screen and inactive (neither drawn nor taking taps) until the end
    // raises it; its button hands back to watering.
    GameObject& popupObject = canvas.CreateChild("BreathingEndPopup");
    auto& popupRect = PlaceChild(popupObject, {0.5f, 0}, {0, -900}, {960, 640});
    // With the pivot on the popup's lower edge, y is that edge's height above the canvas's bottom.
    // At -900 the 640-high popup reaches up to -260, so all of it is out of view.
    popupRect.SetPivot({0.5f, 0});
    popupObject.AddComponent<Image>().SetColor(CardColour);
    GameObject& popupText = popupObject.CreateChild("BreathingEndPopupText");
    PlaceChild(popupText, {0.5f, 1}, {0, -170}, {860, 260});
    Label(popupText, "BreathingEndPopupLabel", settings->EndPopupText, 56);
    Button& watering = MakeButton(popupObject, "BreathingWateringButton", {0.5f, 0}, {0, 150}, {560, 150},
                                  settings->WateringText);
    auto& popup = popupObject.AddComponent<StartWateringPopup>();
    popup.WateringButton = &watering;
    popup.InterfaceCanvas = &canvas;
    popupObject.SetActive(false);

    // Back to the kindness activities.
    Button& back =
        MakeButton(canvas, "BreathingBackButton", {0, 1}, {150, -130}, {220, 120}, settings->BackText);
    back.GetGameObject().AddComponent<ReturnToKindnessActivitiesButton>().InterfaceCanvas = &canvas;

    // The channels' responses: the phase texts and sounds, the end.
    Ref<Text> phaseRef(&phaseText);
    Ref<BreathingAudioControl> audioRef(&audio);
    Ref<BreathingGuide> guideRef(&guide);
    Ref<GameObject> explanationRef(&explanationObject);
    // The text is copied into the response, so a later change to the settings does not alter what
    // a phase shows.
    auto showPhase = [phaseRef](std::string text) {
        return [phaseRef, text] {
            if (auto* t = phaseRef.Get())
                t->SetText(text);
        };
    };
    // Takes a member function pointer and looks the audio control up when the channel is raised,
    // not when the response is built.
    auto withAudio = [audioRef](void (BreathingAudioControl::*call)()) {
        return [audioRef, call] {
            if (auto* a = audioRef.Get())
                (a->*call)();
        };
    };
    std::vector<EventResponsePair> responses;
    responses.push_back({start, SceneResponse{withAudio(&BreathingAudioControl::PlayStartExerciseAudioClip),
                                              withAudio(&BreathingAudioControl::PlayAmbientMusic)}});
    responses.push_back({inhale, SceneResponse{showPhase(settings->InhaleText),
                                               withAudio(&BreathingAudioControl::PlayInhaleBeginAudioClip)}});
    // The two holds show the same words and have no sound, but keep separate channels because the
    // guide raises one per phase.
    responses.push_back({holdAfterInhale, SceneResponse{showPhase(settings->HoldText)}});
    responses.push_back({exhale, SceneResponse{showPhase(settings->ExhaleText),
                                               withAudio(&BreathingAudioControl::PlayExhaleBeginAudioClip)}});
    responses.push_back({holdAfterExhale, SceneResponse{showPhase(settings->HoldText)}});
    // Cancelling the trace matters after a skip, when it is still running: left alone it would go
    // on raising phase channels, then record a normal finish and raise the end a second time.
    SceneResponse onEnd{[guideRef] {
                            if (auto* g = guideRef.Get())
                                g->CancelTraceAnimation();
                        },
                        withAudio(&BreathingAudioControl::PlayEndExerciseAudioClip),
                        withAudio(&BreathingAudioControl::StopAmbientMusic),
                        [popupRef = Ref<StartWateringPopup>(&popup)] {
                            if (auto* p = popupRef.Get()) {
                                // Activated before the animation starts, so the popup is drawn and
                                // can take taps as it rises.
                                p->GetGameObject().SetActive(true);
                                p->AnimateIntoView();
                            }
                        },
                        // An ended exercise cannot be skipped (and recorded) again.
                        [skipRef = Ref<GameObject>(&skip.GetGameObject())] {
                            if (auto* o = skipRef.Get())
                                o->SetActive(false);
                        }};
    responses.push_back({end, onEnd});
    responses.push_back({explanation, SceneResponse{[explanationRef] {
                             if (auto* o = explanationRef.Get())
                                 o->SetActive(true);
                         }}});
    // The vector is moved into the listener and must not be used after this.
    scene.CreateGameObject("BreathingResponses").AddComponent<GameEventListener>(std::move(responses));
}

// Stores the builder under the scene's name; nothing is built by this call.
void RegisterBreathingScenes(Application& app) {
    app.Scenes().Register(BreathingSceneName, &BuildBreathingScene);
}

} // namespace Orvane::Tessary::KindnessActivities::Breathing
