#pragma once
// The clues' pieces of the scenes.
//   ClueObject               a clue spot of the woodlands map: tappable exactly while its clue is the
//                            active, unsolved one (refreshed at start and on every received or solved
//                            clue), faint otherwise; a tap opens the found-clue screen
//   ClueReceiver             at start hands out a clue when the player may receive one and a slot is open
//   ClueReceiverRoom         the room's: while enabled, every received clue pushes the new-clue popup
//   ClueReceiverEventScreen  the event screen's: the active clue's text and its solved mark
//   ReceivedCluePopup        the new-clue popup's buttons: analytics and the event screen
//   ReceivedPathwordPopup    inside the found-clue screen: asks the expedition for the pathword, solves
//                            the clue and shows the pathword (or the error); its redeem button opens
//                            the woodlands with the pathword

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Localization/StringTables.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Text;
class LocalizedText;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::UI::Modal {
class IManager;
class IScreenTemplates;
} // namespace Orvane::Tessary::UI::Modal
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}
namespace Orvane::Tessary::Network::ZuzidOzavirodor {
class IManager;
}

namespace Orvane::Tessary::Woodlands {
class ISaveData;
}

namespace Orvane::Tessary::Woodlands::Clues {

class Manager;
struct ClueData;

class ClueObject final : public Platform::Engine::Component {
public:
    std::string clueId;
    // The component that makes the spot tappable.
    Platform::Engine::Ref<Platform::Engine::Component> trigger;

    void InjectDependencies(std::shared_ptr<Manager> manager);
    const std::string& ClueId() const { return clueId; }
    void Refresh();
    void Tap();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Manager> manager_;
    Platform::SubscriptionBag subscriptions_;
    Platform::Subscription tap_;
};

class ClueReceiver final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<Manager> manager) { manager_ = std::move(manager); }

protected:
    void Start() override;

private:
    std::shared_ptr<Manager> manager_;
};

class ClueReceiverRoom final : public Platform::Engine::Component {
public:
    Platform::Engine::Template cluePopup;

    void InjectDependencies(std::shared_ptr<Manager> manager, std::shared_ptr<UI::Modal::IManager> modals);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Manager> manager_;
    std::shared_ptr<UI::Modal::IManager> modals_;
    Platform::Subscription received_;
};

class ClueReceiverEventScreen final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::LocalizedText> clueDescription;
    Platform::Engine::Ref<Platform::Engine::GameObject> clueSolvedIcon;
    std::string analyticsParameter = "EventScreen";

    void InjectDependencies(std::shared_ptr<Manager> manager) { manager_ = std::move(manager); }
    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Manager> manager_;
    Platform::Subscription received_;
};

class ReceivedCluePopup final : public Platform::Engine::Component {
public:
    Platform::Engine::Template eventPopup;

    void InjectDependencies(std::shared_ptr<Manager> manager, std::shared_ptr<UI::Modal::IManager> modals);
    void SendAnalytics(const std::string& source);
    void OpenEventScreen();

private:
    std::shared_ptr<Manager> manager_;
    std::shared_ptr<UI::Modal::IManager> modals_;
};

class ReceivedPathwordPopup final : public Platform::Engine::Component {
public:
    std::string pathwordRedeemSceneName = "Woodlands";
    Platform::Engine::Ref<Platform::Engine::UI::Text> pathwordTextmesh;
    Platform::Localization::LocalizedString pathwordErrorString;
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> successElements, failureElements;

    void InjectDependencies(std::shared_ptr<Manager> manager,
                            std::shared_ptr<Network::ZuzidOzavirodor::IManager> client,
                            std::shared_ptr<ISaveData> saveData, std::shared_ptr<UI::Modal::IManager> modals,
                            std::shared_ptr<UI::Modal::IScreenTemplates> templates,
                            std::shared_ptr<Navigation::ISceneTransition> transition,
                            Platform::DI::Optional<Platform::Localization::StringTables> strings);
    const std::string& Pathword() const { return pathword_; }
    void SubmitPathword();
    // The reply's steps on the screen: the success elements and the pathword, or the failure elements
    // and the error text.
    void SetPathwordForDisplay(const std::string& pathword);
    void SetPathwordFailed(const std::shared_ptr<Platform::Localization::StringTables>& strings);
    // "Success elements has an invalid entry!", "Failure elements has an invalid entry!".
    std::vector<std::string> Validate() const;

protected:
    void Start() override;

private:
    void ShowElements(bool success);

    std::shared_ptr<Manager> manager_;
    std::shared_ptr<Network::ZuzidOzavirodor::IManager> client_;
    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<UI::Modal::IManager> modals_;
    std::shared_ptr<UI::Modal::IScreenTemplates> templates_;
    std::shared_ptr<Navigation::ISceneTransition> transition_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    std::string pathword_;
};

} // namespace Orvane::Tessary::Woodlands::Clues
