#pragma once
// The woodlands scene's pieces.
//   Controller               the first visit: the woodlands-only or the expedition introduction (the
//                            expedition's hands out the first clue), a busy mark while it runs, the
//                            tutorial flags at its end; then the visit is dated
//   FernsTentController      Fern's first words at her tent, once
//   EventModalController     on the event screen: how its progress bar animates (dramatic when a
//                            moment opened it)
//   CountdownClock           the time left in the expedition: "02d 05h" (each minute), "05h 07m" (each
//                            30 s), "07m 09s" (each 100 ms); after the end it hides for good
//   SelfDestructIfEventEnded destroys its object once the expedition has ended
//
// A refused first-visit or tent node holds nothing: refused while another dialogue runs, the next
// enable tries again; refused because the node is seen (its script ran), the flags are set as its end
// would set them.

#include "game/Woodlands/CommunityProgress/ProgressController.h" // IAnimationModeSource
#include "platform/Core/DateTime.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform::Core {
class IClock;
class TimeSpan;
} // namespace Platform::Core
namespace Platform::Engine::UI {
class Text;
}
namespace Orvane::Tessary::BusyService {
class IManager;
}
namespace Orvane::Tessary::Config {
class IContainer;
}
namespace Orvane::Tessary::Dialogue {
class IDialogueManager;
}
namespace Orvane::Tessary::Analytics {
class IService;
}

namespace Orvane::Tessary::Woodlands {

class ISaveData;
namespace Clues {
class Manager;
}

class Controller final : public Platform::Engine::Component {
public:
    std::string woodlandsOnlyFtueNode = "Woodlands_FirstVisit";
    std::string zuzidOzavirodorFtueNode = "Woodlands_ExpeditionIntro";

    void InjectDependencies(std::shared_ptr<BusyService::IManager> busy,
                            std::shared_ptr<Config::IContainer> config,
                            std::shared_ptr<Dialogue::IDialogueManager> dialogue,
                            std::shared_ptr<Clues::Manager> clues,
                            Platform::DI::Optional<Analytics::IService> analytics,
                            std::shared_ptr<ISaveData> saveData,
                            Platform::DI::Optional<Platform::Core::IClock> clock);
    const std::optional<std::string>& FtueKey() const { return ftueKey_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FirstVisit();
    void Completed();
    // The flags the end of `node` sets.
    void MarkVisited(const std::string& node);

    std::shared_ptr<BusyService::IManager> busy_;
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Dialogue::IDialogueManager> dialogue_;
    std::shared_ptr<Clues::Manager> clues_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::optional<std::string> ftueKey_;
    Platform::Subscription completion_;
};

class FernsTentController final : public Platform::Engine::Component {
public:
    std::string firstVisitNode = "FernsTent_FirstVisit";
    Platform::Engine::Ref<Platform::Engine::GameObject> fernInScene;

    void InjectDependencies(std::shared_ptr<Dialogue::IDialogueManager> dialogue,
                            std::shared_ptr<ISaveData> saveData);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Completed();

    std::shared_ptr<Dialogue::IDialogueManager> dialogue_;
    std::shared_ptr<ISaveData> saveData_;
    Platform::Subscription completion_;
};

class EventModalController final : public Platform::Engine::Component,
                                   public CommunityProgress::IAnimationModeSource {
public:
    AnimationMode AnimMode() const override { return animMode_; }
    void OpenFromMoment() { animMode_ = AnimationMode::Dramatic; }

private:
    AnimationMode animMode_ = AnimationMode::Default;
};

class CountdownClock final : public Platform::Engine::Component {
public:
    CountdownClock() { SetFrameCalls(Platform::Engine::FrameCall::Update); }
    Platform::Engine::Ref<Platform::Engine::UI::Text> textField;
    Platform::Engine::Ref<Platform::Engine::GameObject> timer;

    void InjectDependencies(std::shared_ptr<Config::IContainer> config,
                            Platform::DI::Optional<Platform::Core::IClock> clock);
    // "dd'd 'hh'h'", "hh'h 'mm'm'" or "mm'm 'ss's'" by the span left, and the wait before the next.
    static std::string Format(const Platform::Core::TimeSpan& left, Platform::Core::TimeSpan* refreshAfter);
    void Refresh();

protected:
    void Update() override { Refresh(); }

private:
    std::shared_ptr<Platform::Core::IClock> clock_;
    Platform::Core::DateTime endTime_, nextUpdate_;
};

class SelfDestructIfEventEnded final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<Config::IContainer> config,
                            Platform::DI::Optional<Platform::Core::IClock> clock);

protected:
    void OnEnable() override;

private:
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Platform::Core::IClock> clock_;
};

} // namespace Orvane::Tessary::Woodlands
