#pragma once
// The progression experiment's screens and scene pieces, built in C++ with their values from
// assets/ui/Progression.json and their texts from assets/strings/en/Progression.json:
//   ProgressionTemplates       the shipped templates: "ProgressionJournal" (the journal, a modal
//                              screen), "JournalRewardRow" (one level's row), "XPToast" and
//                              "ProgressionLetterArrived" (the letters-only arrival screen)
//   AddCloseupProgression      the close-up's pieces: the group assigner, the watering link, the
//                              letters-only delivery and the toast factory (under `canvas`)
//   AddRoomProgression         the room's pieces: the assigner, the journal entry beside the menu and
//                              the Calathea dialogue
//   SlideWithAnimator          moves its rect between its hidden and shown places as the toast's
//                              animator plays "In" and "Out"

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <cstdint>
#include <string>

namespace Platform::Engine {
class GameObject;
class Scene;
namespace UI {
class RectTransform;
}
} // namespace Platform::Engine
namespace Platform::Media {
class Animator;
}

namespace Orvane::Tessary::Experiments::LinearProgression {

struct ProgressionTemplates {
    static constexpr const char* StringTable = "Progression";
    static constexpr const char* JournalEntrySource = "RoomMenu";

    Platform::Engine::Template journal;
    Platform::Engine::Template toast;
    Platform::Engine::Template letterArrived;

    // The row of one level.
    static Platform::Engine::Template RewardRow(uint32_t levelId);
    static const ProgressionTemplates& Shipped();
};

void AddCloseupProgression(Platform::Engine::Scene& scene, Platform::Engine::GameObject& canvas);
// The journal entry goes into `menu`, the Calathea's popups over `canvas`.
void AddRoomProgression(Platform::Engine::Scene& scene, Platform::Engine::GameObject& menu,
                        Platform::Engine::GameObject& canvas);

class SlideWithAnimator final : public Platform::Engine::Component {
public:
    float hiddenY = 0;
    float shownY = 0;
    // The animator's states: sliding in, resting shown, sliding out (any other rests hidden).
    std::string inState = "In";
    std::string shownState = "Shown";
    std::string outState = "Out";
    Platform::Engine::Ref<Platform::Media::Animator> animator;

protected:
    void Start() override;
    void Update() override;
};

} // namespace Orvane::Tessary::Experiments::LinearProgression
