#pragma once
// FriendshipGardenNpcFriendExperimentController: the garden's character-friend experiment, an
// installer of the scene context bound as IWateringLesson and as itself. While enabled it holds the
// five dialogue commands of the watering lesson:
//   setExperimentGroup <variable>   the dialogue variable is true exactly in group 1 of
//                                   "E23_7_FriendableNPCs" (before the groups are known: an error line)
//   startWateringFtue               the dialogue's canvas above the garden's screens (3000)
//   endWateringFtue                 its sorting back, and the lesson's end recorded
//   showWaterUiPlot <spot>          selects that plot (a breadcrumb when there is none)
//   closeCurrentModal               closes the garden chain's current screen
// Leaving the garden mid-lesson gives the dialogue canvas its sorting back.

#include "game/Multiplayer/FriendshipGarden/FriendshipPlot.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Yarn/Registration.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Yarn {
class DialogueRunner;
}
namespace Platform::Engine::UI {
class Canvas;
}
namespace Orvane::Tessary {
namespace PlayerState {
class IExperiments;
}
namespace Telemetry {
class IBackend;
}
namespace Dialogue {
class IDialogueManager;
}
namespace Analytics {
class IService;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::FriendshipGarden {

class FriendshipGardenNpcFriendExperimentController final : public Platform::Engine::ComponentInstaller,
                                                            public IWateringLesson {
public:
    static constexpr int LessonSortingOrder = 3000;
    static constexpr const char* NotAssignedError =
        "Tried to show Watering FTUE but experiment wasn't assigned in time";

    std::string wateringFtueNode;
    // The dialogue's canvas; found under the project-wide object ("DialogueDisplay") when unset.
    Platform::Engine::Ref<Platform::Engine::UI::Canvas> dialogueCanvas;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<PlayerState::IExperiments> experiments,
                            std::shared_ptr<Telemetry::IBackend> telemetry,
                            std::shared_ptr<Dialogue::IDialogueManager> dialogueManager,
                            std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner,
                            std::shared_ptr<Analytics::IService> analytics,
                            std::shared_ptr<Controller> garden);

    void ShowWateringFtue() override;
    bool Assigned() const { return assigned_; }

    // The commands' bodies.
    void SetExperimentGroup(const std::string& variable);
    void StartWateringFtue();
    void EndWateringFtue();
    void ShowWaterUiPlot(int index);
    void CloseCurrentModal();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Engine::UI::Canvas* DialogueCanvas();

    std::shared_ptr<PlayerState::IExperiments> experiments_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Dialogue::IDialogueManager> dialogueManager_;
    std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner_;
    std::shared_ptr<Analytics::IService> analytics_;
    Platform::Engine::Ref<Controller> garden_;
    uint32_t group_ = 0;
    bool assigned_ = false;
    std::optional<int> originalCanvasSorting_;
    Platform::Subscription experimentsReady_;
    std::vector<Platform::Yarn::Registration> commands_;
};

} // namespace Orvane::Tessary::FriendshipGarden
