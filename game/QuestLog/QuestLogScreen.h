#pragma once
// The quest board.
//   QuestStickyNote        one note: the quest's text, type icon, pin, paper, colour and completed mark
//   QuestLogController     builds the board when the screen starts: a note per quest of the active
//                          series, spread over the columns in turn, each tilted and dressed at random
//   QuestLogFeatureButton  the button that leads to the board: hidden, not tappable and silent until the
//                          player's group of "E23_2_NewQuestLog" is known and is not 0
//   QuestLogScreen         the template "QuestLogScreen" (three columns, the note and accessory
//                          templates; values in assets/ui/QuestLog.json)

#include "game/QuestLog/QuestLogManager.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Core/Color.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::DI {
class Container;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::PlayerState {
class IExperiments;
}
namespace Orvane::Tessary::UI {
class ButtonEffects;
}

namespace Orvane::Tessary::QuestLog {

class QuestStickyNote final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Image> typeIcon, pin, background, gratitudeIcon,
        completedIcon;
    Platform::Engine::Ref<Platform::Engine::UI::Text> questDescription;

    // A colour of (0, 0, 0, 0) keeps the template's; a sprite not given leaves its element as it is.
    void Initialize(bool complete, const std::string& text, Platform::Core::Color colour,
                    const std::optional<QuestSprite>& typeIconSprite,
                    const std::optional<QuestSprite>& pinSprite,
                    const std::optional<QuestSprite>& backgroundSprite,
                    const std::optional<QuestSprite>& gratitudeIconSprite);
};

class QuestLogController final : public Platform::Engine::Component {
public:
    Platform::Engine::Template stickyNoteTemplate;
    Platform::Engine::Template accessoryTemplate; // its root carries an Image
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> noteColumns;
    float noteSpawnRotationAngle = 10; // degrees, 0..15
    std::vector<QuestSprite> pinVarieties, backgroundVarieties, accessories;
    std::vector<Platform::Core::Color> stickyNoteColors;

    void InjectDependencies(std::shared_ptr<IQuestLogManager<Quest>> manager,
                            std::shared_ptr<Platform::DI::Container> container);

protected:
    void Start() override;

private:
    std::vector<std::shared_ptr<Quest>> quests_;
};

class QuestLogFeatureButton final : public Platform::Engine::Component {
public:
    static constexpr const char* ExperimentVariable = "E23_2_NewQuestLog";
    Platform::Engine::Ref<Platform::Engine::Component> sceneLoadButton; // the tap area
    Platform::Engine::Ref<Platform::Engine::GameObject> spriteRenderer; // the button's picture
    Platform::Engine::Ref<UI::ButtonEffects> buttonEffects;
    bool subscribed = false;

    void InjectDependencies(std::shared_ptr<PlayerState::IExperiments> experiments);

protected:
    void Start() override;
    void OnDisable() override;

private:
    void SetEnabled(bool enabled);
    void Check();

    std::shared_ptr<PlayerState::IExperiments> experiments_;
    Platform::Subscription ready_;
};

UI::Modal::ScreenTemplate<UI::DisplayableScreen::DisplayableScreenRoot> QuestLogScreen();

} // namespace Orvane::Tessary::QuestLog
