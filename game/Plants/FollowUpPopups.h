#pragma once
// The popups the close-up opens after a watering, one at a time, over a grey background.
//   FollowUpPopup          the popup's parts: the grey background (first child), the dialogue (second
//                          child; it grows in), the goal text (the dialogue's third child) and its button
//   FollowUpPopupTemplates the card-stage (star) popup and the story-letter popup, built in code with
//                          their look from assets/ui/FollowUps.json and their texts from the "FollowUps"
//                          string table

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <filesystem>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::UI {
class ScreenValues;
}

class FollowUpPopup final : public Platform::Engine::Component {
public:
    static constexpr const char* CompletedPrefix = "<b>Completed: </b>";

    Platform::Engine::Ref<Platform::Engine::GameObject> GreyBackground;
    Platform::Engine::Ref<Platform::Engine::GameObject> Dialogue;
    Platform::Engine::Ref<Platform::Engine::UI::Text> GoalText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> Button;
};

struct FollowUpPopupTemplates {
    static constexpr const char* StringTable = "FollowUps";

    Platform::Engine::Template StarPopup;
    Platform::Engine::Template LetterPopup;

    // With the values of the shipped FollowUps.json (read once per process).
    static const FollowUpPopupTemplates& Shipped();
    static std::filesystem::path DefaultFile();
    static FollowUpPopupTemplates FromValues(const Orvane::Tessary::UI::ScreenValues& values);
};
