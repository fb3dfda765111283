#pragma once
// The woodlands' tools for developers and testers (development builds only).
//   Clues::Tester               drives the clue manager and writes each result to the developer channel
//   DEBUG_EventProgressDisplay  a label for the community progress; its object is destroyed in release
//                               builds (it carries DestroyInRelease) and it has no behaviour

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

namespace Platform::Engine::UI {
class Text;
}
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}
namespace Orvane::Tessary::Woodlands {
class ISaveData;
class IEventProgressSource;
} // namespace Orvane::Tessary::Woodlands

namespace Orvane::Tessary::Woodlands::Clues {

class Manager;

class Tester final : public Platform::Engine::Component {
public:
    // A player moment's and a special guest's pathword of the offline title.
    std::string regularPathword = "Sunrise", specialPathword = "Lantern";

    void InjectDependencies(std::shared_ptr<Manager> manager, std::shared_ptr<ISaveData> saveData,
                            std::shared_ptr<Navigation::ISceneTransition> transition);
    void GetActiveClueInfo();
    void ReceiveClue();
    void ClearFoundClues();
    void ResetReceivedTimestamp();
    void ForceReceiveClue();
    void SolveClue();
    void GetSolvedClueStatus();
    void OpenRedeemPathwordSceneRegular();
    void OpenRedeemPathwordSceneSpecial();

private:
    void OpenRedeem(const std::string& pathword);
    std::string ActiveId() const;

    std::shared_ptr<Manager> manager_;
    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<Navigation::ISceneTransition> transition_;
};

} // namespace Orvane::Tessary::Woodlands::Clues

namespace Orvane::Tessary::Woodlands {

class DEBUG_EventProgressDisplay final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> text;
    void InjectDependencies(std::shared_ptr<IEventProgressSource> source) { source_ = std::move(source); }

protected:
    void Awake() override;

private:
    std::shared_ptr<IEventProgressSource> source_;
};

} // namespace Orvane::Tessary::Woodlands
