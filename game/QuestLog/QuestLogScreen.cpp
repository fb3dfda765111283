/*
 * Builds the quest board's screen and runs it, along with the feature button that an experiment
 * switches on. The look is read from a JSON file, with defaults for what it does not give, and is
 * copied into templates for the screen, its sticky notes and their accessories. When the board
 * starts, its controller makes a note for each active quest, deals the notes out over the columns
 * and decorates them at random. Quest objectives receive their dependencies before the board asks
 * whether a quest is complete, so injection must come before Start.
 */
#include "game/QuestLog/QuestLogScreen.h"

#include "game/Dialogue/ISaveData.h"
#include "game/PlayerState/IExperiments.h"
#include "game/PlayerState/IProvider.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/ClassicLook.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/ScreenValues.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Core/Random.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Files/Files.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace Orvane::Tessary::QuestLog {

namespace {

using Platform::Core::Color;
using Platform::Engine::GameObject;
using Platform::Engine::Template;
using namespace Platform::Engine::UI;

// Without an image or a sprite nothing changes, so the part keeps what its template gave it.
// Otherwise the rect takes the sprite's size too, replacing the template's placeholder size.
void ShowSprite(Image* image, const std::optional<QuestSprite>& sprite) {
    if (!image || !sprite)
        return;
    image->SetSprite(sprite->key, sprite->size);
    if (auto* rect = image->GetGameObject().GetComponent<RectTransform>())
        rect->SetSizeDelta(sprite->size);
}

// The pointer leads into the given vector and is valid only while that vector is unchanged. An
// empty vector gives null, which callers take as "leave this decoration out".
template <class T>
const T* Pick(const std::vector<T>& from) {
    if (from.empty())
        return nullptr;
    return &from[static_cast<size_t>(Platform::Core::Random::Range(0, static_cast<int>(from.size())))];
}

// The board's look, from the "QuestLogScreen" section of assets/ui/QuestLog.json.
struct BoardLook {
    // These defaults stand when the look file cannot be read or parsed, and they are also passed
    // as fallbacks for its single values.
    Color board{0.55f, 0.42f, 0.3f, 1};
    Color text{0.2f, 0.2f, 0.2f, 1};
    float noteSize = 300;
    float textSize = 30;
    float titleSize = 64;
    // The largest tilt to either side: at 10, a note is turned by an angle between -10 and 10
    // degrees.
    float rotation = 10;
    // Empty lists are valid and simply mean that notes get no pin, paper, accessory or colour of
    // their own.
    std::vector<QuestSprite> pins, papers, accessories;
    std::vector<Color> colours;
};

// Lenient where the quest file's reader is strict: a malformed entry is passed over and the rest
// of the list still counts.
std::vector<QuestSprite> Sprites(const nlohmann::json& section, const char* key) {
    std::vector<QuestSprite> out;
    auto it = section.find(key);
    if (it == section.end() || !it->is_array())
        return out;
    for (const auto& entry : *it) {
        // Each presence test must come before the indexing it guards, because indexing a const
        // JSON object with an absent key is undefined.
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() ||
            !entry.contains("size") || !entry["size"].is_array() || entry["size"].size() != 2)
            continue;
        auto w = Platform::JsonInput::FloatNumber(entry["size"][0]);
        auto h = Platform::JsonInput::FloatNumber(entry["size"][1]);
        // Both sides must lie in 1 to 1024, so a size of [60, 2000] drops the whole entry instead
        // of being clamped.
        if (w && h && *w >= 1 && *w <= 1024 && *h >= 1 && *h <= 1024)
            out.push_back(QuestSprite{entry["key"].get<std::string>(), {*w, *h}});
    }
    return out;
}

std::vector<Color> Colours(const nlohmann::json& section, const char* key) {
    std::vector<Color> out;
    auto it = section.find(key);
    if (it == section.end() || !it->is_array())
        return out;
    for (const auto& entry : *it) {
        if (!entry.is_array() || entry.size() < 3 || entry.size() > 4)
            continue;
        // Starting from ones makes the fourth channel optional: [1, 0.9, 0.5] becomes an opaque
        // colour.
        float c[4] = {1, 1, 1, 1};
        bool ok = true;
        for (size_t i = 0; i < entry.size(); ++i) {
            auto v = Platform::JsonInput::FloatNumber(entry[i]);
            // Once a channel is missing its number or lies outside 0 to 1, ok stays false for the
            // rest of the entry and the colour is not added.
            ok = ok && v && *v >= 0 && *v <= 1;
            c[i] = ok ? *v : 0;
        }
        if (ok)
            out.push_back({c[0], c[1], c[2], c[3]});
    }
    return out;
}

// A file that cannot be read or parsed costs a console error, not the screen: the caller gets the
// default look.
BoardLook LoadLook() {
    BoardLook look;
    const auto file = std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" / "QuestLog.json";
    const auto text = Platform::Files::ReadAllText(file);
    if (!text) {
        Platform::Core::Console::Error("Quest log: cannot read " + file.string());
        return look;
    }
    UI::ScreenValues values;
    nlohmann::json json;
    // The text is parsed twice, once for single values with fallbacks and once as raw JSON for the
    // lists. Both happen before look is touched, so a parse failure returns the defaults whole,
    // not a mixture.
    try {
        values = UI::ScreenValues::Parse(*text);
        json = Platform::JsonInput::Parse(*text);
    } catch (const std::exception& e) {
        Platform::Core::Console::Error("Quest log: " + file.string() + ": " + e.what());
        return look;
    }
    const char* s = "QuestLogScreen";
    look.board = values.ColorOf(s, "boardColor", look.board);
    look.text = values.ColorOf(s, "textColor", look.text);
    // Each number comes with its lower limit, its upper limit and the current default.
    look.noteSize = static_cast<float>(values.Number(s, "noteSize", 100, 600, look.noteSize));
    look.textSize = static_cast<float>(values.Number(s, "textSize", 10, 80, look.textSize));
    look.titleSize = static_cast<float>(values.Number(s, "titleSize", 10, 120, look.titleSize));
    look.rotation = static_cast<float>(values.Number(s, "noteSpawnRotationAngle", 0, 15, look.rotation));
    if (auto section = json.find(s); section != json.end() && section->is_object()) {
        look.pins = Sprites(*section, "pinVarieties");
        look.papers = Sprites(*section, "backgroundVarieties");
        look.accessories = Sprites(*section, "accessories");
        look.colours = Colours(*section, "stickyNoteColors");
    }
    return look;
}

// The pictures made here do not take part in raycasts, so a tap on one is not caught by it.
Image& Child(GameObject& parent, const std::string& name, Color color, Platform::Core::Vector2 size) {
    GameObject& child = parent.CreateChild(name);
    auto& rect = child.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    auto& image = child.AddComponent<Image>();
    image.SetColor(color);
    image.raycastTarget = false;
    return image;
}

// The look is captured by value because the builder may run after the caller's copy is gone.
Template StickyNote(const BoardLook& look) {
    return Template("QuestStickyNote", [look](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetSizeDelta({look.noteSize, look.noteSize});
        // The columns stack their children by layout, and this height is what the note asks for
        // there.
        root.AddComponent<LayoutElement>().preferredHeight = look.noteSize;
        auto& note = root.AddComponent<QuestStickyNote>();
        Image& paper = Child(root, "Background", Color::White(), {look.noteSize, look.noteSize});
        // Stretching ties the paper to the note's own rect, overriding the fixed size it was
        // created with.
        paper.GetGameObject().GetComponent<RectTransform>()->Stretch();
        paper.shadowSize = 10;
        note.background = &paper;
        Image& pin = Child(root, "Pin", Color::White(), {60, 60});
        // Offsets are shares of the note size, so the parts keep their places when it changes. At
        // 300 the pin sits 135 above its anchor point, and the type icon 90 to the left and 84 up.
        pin.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, look.noteSize * 0.45f});
        note.pin = &pin;
        Image& icon = Child(root, "TypeIcon", Color::White(), {80, 80});
        icon.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(
            {-look.noteSize * 0.3f, look.noteSize * 0.28f});
        note.typeIcon = &icon;
        // Alpha 0 makes this icon draw nothing, and the board passes no sprite for it.
        Image& gratitude = Child(root, "GratitudeIcon", {1, 1, 1, 0}, {60, 60});
        gratitude.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(
            {look.noteSize * 0.3f, look.noteSize * 0.28f});
        note.gratitudeIcon = &gratitude;
        Image& done = Child(root, "CompletedIcon", Color::White(), {90, 90});
        done.SetSprite("Sprites/CardStar", {90, 90});
        done.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(
            {look.noteSize * 0.32f, -look.noteSize * 0.32f});
        // Hidden until Initialize switches it according to the quest's completion.
        done.GetGameObject().SetActive(false);
        note.completedIcon = &done;
        GameObject& label = root.CreateChild("QuestDescription");
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.Stretch();
        // The margins keep the text clear of the pin and icons. On a note of 300 they leave an
        // area 252 wide and 130 high.
        labelRect.SetOffsetMin({24, 60});
        labelRect.SetOffsetMax({-24, -110});
        auto& text = label.AddComponent<Text>();
        text.raycastTarget = false;
        // With rich text off, markup characters in a quest's text appear as written.
        text.SetRichText(false);
        text.SetWrap(true);
        text.SetFontSize(look.textSize);
        text.SetColor(look.text);
        text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        note.questDescription = &text;
    });
}

Template Accessory() {
    return Template("QuestAccessory", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({80, 80});
        root.AddComponent<LayoutElement>().preferredHeight = 80;
        root.AddComponent<Image>().raycastTarget = false;
        // The picture keeps its proportions if the column's layout gives it a rect of another
        // shape.
        root.GetComponent<Image>()->preserveAspect = true;
    });
}

} // namespace

// Every part is optional: an unset reference is skipped and the others are still filled in.
void QuestStickyNote::Initialize(bool complete, const std::string& text, Color colour,
                                 const std::optional<QuestSprite>& typeIconSprite,
                                 const std::optional<QuestSprite>& pinSprite,
                                 const std::optional<QuestSprite>& backgroundSprite,
                                 const std::optional<QuestSprite>& gratitudeIconSprite) {
    if (auto* done = completedIcon.Get())
        done->GetGameObject().SetActive(complete);
    if (auto* label = questDescription.Get())
        label->SetText(text);
    // An all-zero colour means "none given" and leaves the paper as it is. Opaque black is (0, 0,
    // 0, 1), whose squared length is 1, so it is still applied.
    const float squared =
        colour.r * colour.r + colour.g * colour.g + colour.b * colour.b + colour.a * colour.a;
    if (auto* paper = background.Get(); paper && squared >= 1e-10f)
        paper->SetColor(colour);
    ShowSprite(typeIcon.Get(), typeIconSprite);
    ShowSprite(pin.Get(), pinSprite);
    ShowSprite(background.Get(), backgroundSprite);
    ShowSprite(gratitudeIcon.Get(), gratitudeIconSprite);
}

// Must run before Start, which asks each quest whether it is complete. The quests are fetched
// once, so a series that becomes active later does not reach a board already open.
void QuestLogController::InjectDependencies(std::shared_ptr<IQuestLogManager<Quest>> manager,
                                            std::shared_ptr<Platform::DI::Container> container) {
    quests_ = manager->GetAllActiveSeriesQuests();
    // The objectives read the player's state: they get it before the board asks them.
    for (const auto& quest : quests_)
        for (const auto& objective : quest->objectives)
            if (objective)
                container->Inject(*objective);
}

void QuestLogController::Start() {
    // Without columns there is nowhere to put a note, and the modulo at the end of the loop would
    // divide by zero.
    if (noteColumns.empty() || !stickyNoteTemplate.IsValid())
        return;
    size_t column = 0;
    for (const auto& quest : quests_) {
        GameObject* parent = noteColumns[column].Get();
        if (parent) {
            GameObject& note = App().Instantiate(stickyNoteTemplate, &parent->GetTransform());
            // Each note draws its own angle, so neighbours on the board lean differently.
            const float angle =
                Platform::Core::Random::Range(-noteSpawnRotationAngle, noteSpawnRotationAngle);
            note.GetTransform().SetLocalEulerAngles({0, 0, angle});
            // Pin, paper and colour are drawn independently for each note, so combinations vary
            // and repeats are possible.
            const QuestSprite* pin = Pick(pinVarieties);
            const QuestSprite* paper = Pick(backgroundVarieties);
            const Color* colour = Pick(stickyNoteColors);
            // Completion is read once, when the note is made. The note's text is the quest's
            // title, and a board without colours gives white paper.
            if (auto* sticky = note.GetComponent<QuestStickyNote>())
                sticky->Initialize(quest->Complete(), quest->questTitle, colour ? *colour : Color::White(),
                                   quest->questTypeIcon, pin ? std::optional(*pin) : std::nullopt,
                                   paper ? std::optional(*paper) : std::nullopt, std::nullopt);
            // The accessory becomes a separate child of the same column, so it takes up space in
            // the stack beside the notes instead of lying on one.
            if (const QuestSprite* accessory = Pick(accessories); accessory && accessoryTemplate.IsValid()) {
                GameObject& extra = App().Instantiate(accessoryTemplate, &parent->GetTransform());
                ShowSprite(extra.GetComponent<Image>(), *accessory);
            }
        }
        // Deals the quests out in turn: with three columns, quests 0, 1, 2 and 3 go to columns 0,
        // 1, 2 and 0. The column advances even when its reference is empty.
        column = (column + 1) % noteColumns.size();
    }
}

void QuestLogFeatureButton::InjectDependencies(std::shared_ptr<PlayerState::IExperiments> experiments) {
    experiments_ = std::move(experiments);
}

// Switches picture, tap and effects together, so a disabled button is neither seen nor tapped and
// uses the silent profile. Parts that are not set are skipped.
void QuestLogFeatureButton::SetEnabled(bool enabled) {
    if (auto* picture = spriteRenderer.Get())
        picture->SetActive(enabled);
    if (auto* tap = sceneLoadButton.Get())
        tap->SetEnabled(enabled);
    if (auto* effects = buttonEffects.Get())
        effects->Profile =
            enabled ? UI::ButtonEffects::EffectProfile::Regular : UI::ButtonEffects::EffectProfile::Silent;
}

void QuestLogFeatureButton::Start() {
    // Off comes first, so the button stays hidden without experiments, while they are still
    // loading, and when the player is in group 0.
    SetEnabled(false);
    if (!experiments_)
        return;
    if (experiments_->Ready()) {
        Check();
        return;
    }
    // The callback holds a reference it can test instead of a bare this, since the button may be
    // gone by the time the experiments are ready.
    Platform::Engine::Ref<QuestLogFeatureButton> self = this;
    ready_ = experiments_->OnExperimentsReady([self] {
        if (auto* button = self.Get())
            button->Check();
    });
    subscribed = true;
}

// Group 0 leaves the button off and any subscription in place. Any other group enables it and ends
// the subscription, since there is nothing more to wait for.
void QuestLogFeatureButton::Check() {
    if (experiments_->GroupForVariable(ExperimentVariable) == 0)
        return;
    SetEnabled(true);
    if (subscribed) {
        ready_.Reset();
        subscribed = false;
    }
}

// Ends a wait still in progress, so readiness reported later does not switch on a disabled button.
// The flag makes a second call do nothing.
void QuestLogFeatureButton::OnDisable() {
    if (subscribed) {
        ready_.Reset();
        subscribed = false;
    }
}

// The look file is read when the template is made, not each time a screen is built from it, so
// later edits to the file do not show until this function is called again.
UI::Modal::ScreenTemplate<UI::DisplayableScreen::DisplayableScreenRoot> QuestLogScreen() {
    const BoardLook look = LoadLook();
    return UI::Modal::ScreenTemplate<UI::DisplayableScreen::DisplayableScreenRoot>(
        Template("QuestLogScreen", [look](GameObject& root) {
            UI::DisplayableScreen::MakeScreenRoot(root);
            UI::ClassicParts::FullScreenImage(root, "Board", look.board);
            GameObject& title = root.CreateChild("QuestLogTitle");
            auto& titleRect = title.AddComponent<RectTransform>();
            // The title spans the top edge and is 160 high, starting 120 down, so it ends at 280.
            // The columns begin at 320, which leaves a gap of 40.
            titleRect.SetAnchors({0, 1}, {1, 1});
            titleRect.SetPivot({0.5f, 1});
            titleRect.SetSizeDelta({0, 160});
            titleRect.SetAnchoredPosition({0, -120});
            auto& titleText = title.AddComponent<Text>();
            titleText.SetFontSize(look.titleSize);
            titleText.SetBold(true);
            titleText.SetColor(Color::White());
            titleText.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
            // The title gets its words from this table entry, so no text is set on the component
            // itself.
            title.AddComponent<Platform::Engine::UI::LocalizedText>().SetReference("Story", "QuestLogTitle");

            GameObject& row = root.CreateChild("QuestColumns");
            auto& rowRect = row.AddComponent<RectTransform>();
            rowRect.Stretch();
            // The lower margin of 260 leaves room for the close button, which starts 100 above the
            // bottom edge.
            rowRect.SetOffsetMin({40, 260});
            rowRect.SetOffsetMax({-40, -320});
            auto& controller = root.AddComponent<QuestLogController>();
            // The controller's templates and lists are filled while the screen is being built,
            // because its Start returns at once if the note template or the columns are not there.
            controller.stickyNoteTemplate = StickyNote(look);
            controller.accessoryTemplate = Accessory();
            controller.noteSpawnRotationAngle = look.rotation;
            controller.pinVarieties = look.pins;
            controller.backgroundVarieties = look.papers;
            controller.accessories = look.accessories;
            controller.stickyNoteColors = look.colours;
            for (int i = 0; i < 3; ++i) {
                GameObject& column = row.CreateChild("QuestColumn" + std::to_string(i));
                auto& columnRect = column.AddComponent<RectTransform>();
                // Column 1 spans from one third to two thirds of the row. Dividing by 3.0f
                // matters, as integer division would give 0 for the left edge of every column.
                columnRect.SetAnchors({i / 3.0f, 0}, {(i + 1) / 3.0f, 1});
                // Makes the column 20 narrower than its third, which keeps neighbouring stacks of
                // notes apart.
                columnRect.SetSizeDelta({-20, 0});
                auto& layout = column.AddComponent<VerticalLayoutGroup>();
                layout.spacing = 24;
                layout.childAlignment = TextAnchor::UpperCenter;
                // Added from left to right, which is the order in which the controller deals out
                // the quests.
                controller.noteColumns.push_back(&column);
            }

            UI::ClassicLook buttonLook;
            GameObject& close = root.CreateChild("QuestLogClose");
            auto& closeRect = close.AddComponent<RectTransform>();
            closeRect.SetAnchors({0.5f, 0}, {0.5f, 0});
            closeRect.SetPivot({0.5f, 0});
            closeRect.SetSizeDelta({480, buttonLook.buttonHeight});
            closeRect.SetAnchoredPosition({0, 100});
            close.AddComponent<Image>().SetColor(buttonLook.button);
            close.AddComponent<Button>();
            close.AddComponent<UI::DisplayableScreen::HideScreen>();
            GameObject& label = close.CreateChild("QuestLogCloseLabel");
            label.AddComponent<RectTransform>().Stretch();
            auto& labelText = label.AddComponent<Text>();
            // The label covers the whole button, so it must leave raycasts to the image beneath it
            // for taps to reach the button.
            labelText.raycastTarget = false;
            labelText.SetFontSize(buttonLook.textSize);
            labelText.SetBold(true);
            labelText.SetColor(buttonLook.buttonText);
            labelText.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
            label.AddComponent<Platform::Engine::UI::LocalizedText>().SetReference("Story", "QuestLogClose");
        }));
}

} // namespace Orvane::Tessary::QuestLog
