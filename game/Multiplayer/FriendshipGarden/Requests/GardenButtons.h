#pragma once
// The garden's small buttons and texts.
//   CopyFriendCodeButton        a tap puts the player's friend code on the clipboard, raises
//                               copyToClipboard and records SocialCopiedFriendCode once per showing
//   SetFriendCodeToText         "Friend Code: " and the code, when first loaded
//   FriendshipGardenBackButton  leaves to the house when the room is unlocked, else to the room
//   LetterFromDevButton         in the reduced first-time flow: selects the first plot without a
//                               friend and ends that flow

#include "game/UI/ClickListener.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Localization/StringTables.h"

#include <memory>
#include <string>

class GameEvent;
class GameManager;

namespace Platform::Device {
class IClipboard;
}
namespace Platform::Engine::UI {
class Text;
class LocalizedText;
} // namespace Platform::Engine::UI
namespace Orvane::Tessary {
namespace Social {
class IManager;
}
namespace Analytics {
class IService;
}
namespace Navigation {
class ISceneTransition;
}
namespace PlayerState {
class IExperiments;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::FriendshipGarden {

class Controller;

class CopyFriendCodeButton final : public UI::ClickListener {
public:
    GameEvent* copyToClipboard = nullptr;

    void InjectDependencies(std::shared_ptr<Social::IManager> social,
                            std::shared_ptr<Analytics::IService> analytics,
                            std::shared_ptr<Platform::Device::IClipboard> clipboard);

protected:
    void OnEnable() override;
    void OnClick() override;

private:
    std::shared_ptr<Social::IManager> social_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Platform::Device::IClipboard> clipboard_;
    bool copiedOnceProtection_ = true;
};

class SetFriendCodeToText final : public Platform::Engine::Component {
public:
    static constexpr const char* Prefix = "Friend Code: ";
    Platform::Engine::Ref<Platform::Engine::UI::Text> text;

    void InjectDependencies(std::shared_ptr<Social::IManager> social);

protected:
    void Start() override;

private:
    std::shared_ptr<Social::IManager> social_;
};

class FriendshipGardenBackButton final : public UI::ClickListener {
public:
    std::string houseSceneName = "HouseExterior";
    std::string roomSceneName = "RoomScene";

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                            std::shared_ptr<Navigation::ISceneTransition> transition);

protected:
    void OnClick() override;

private:
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Navigation::ISceneTransition> transition_;
};

class LetterFromDevButton final : public UI::ClickListener {
public:
    Platform::Localization::LocalizedString experimentButtonText;
    Platform::Engine::Ref<Platform::Engine::UI::LocalizedText> buttonText;

    void InjectDependencies(std::shared_ptr<PlayerState::IExperiments> experiments,
                            std::shared_ptr<Controller> garden);
    bool InExperiment() const;

protected:
    void Start() override;
    void OnClick() override;

private:
    std::shared_ptr<PlayerState::IExperiments> experiments_;
    Platform::Engine::Ref<Controller> garden_;
};

} // namespace Orvane::Tessary::FriendshipGarden
