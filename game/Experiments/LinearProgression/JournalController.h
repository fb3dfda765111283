#pragma once
// JournalController: the journal screen's head, showing the XP of the current level when it starts:
// the bar and the XP gathered and still needed, with the icon of the level's reward (the plant at
// level 5, else a letter); from level 6, the end of the ladder, only the completed face. The screen's
// installer: it binds itself, single, as itself.
//   JournalRewardState   one row of the journal: a level's XP mark and its reward, locked, waiting to be
//                        claimed, or completed; its claim button collects the reward

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine::UI {
class Slider;
class Text;
} // namespace Platform::Engine::UI

namespace Orvane::Tessary::PlayerState {
class IProgression;
}

namespace Orvane::Tessary::Experiments::LinearProgression {

class LinearProgressionController;

class JournalController final : public Platform::Engine::ComponentInstaller {
public:
    // The plant level and the end of the shipped ladder, as the journal reads them.
    static constexpr uint32_t PlantLevel = 5;
    static constexpr uint32_t FinalLevel = 6;

    Platform::Engine::Ref<Platform::Engine::GameObject> xpActive;
    Platform::Engine::Ref<Platform::Engine::GameObject> xpCompleted;
    Platform::Engine::Ref<Platform::Engine::GameObject> xpRewardLetter;
    Platform::Engine::Ref<Platform::Engine::GameObject> xpRewardPlant;
    Platform::Engine::Ref<Platform::Engine::UI::Slider> xpSlider;
    Platform::Engine::Ref<Platform::Engine::UI::Text> xpNextText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> xpCurrentText;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression);

protected:
    void Start() override;

private:
    std::shared_ptr<PlayerState::IProgression> progression_;
};

class JournalRewardState final : public Platform::Engine::Component {
public:
    enum class State : int32_t { Locked = 0, Unclaimed = 1, Completed = 2 };

    uint32_t levelId = 0;
    Platform::Engine::Ref<Platform::Engine::GameObject> lockedObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> unclaimedObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> completedObject;
    std::string xpPrefix;
    std::vector<Platform::Engine::Ref<Platform::Engine::UI::Text>> xpDisplays;

    void InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression,
                            Platform::DI::Optional<LinearProgressionController> controller);
    // The row's claim button: a letter goes to the writer's letters and the row changes at the end of
    // the frame; the plant loads the home room for its dialogue.
    void RequestReward();
    State CurrentState() const { return state_; }

protected:
    void Awake() override;
    void EndOfFrame() override;

private:
    void UpdateState();

    std::shared_ptr<PlayerState::IProgression> progression_;
    std::shared_ptr<LinearProgressionController> controller_;
    bool inTable_ = false;
    State state_ = State::Locked;
};

} // namespace Orvane::Tessary::Experiments::LinearProgression
