#pragma once
// SaveProgressButtons: the two buttons of the home room's account prompt. Making an account opens the
// settings scene through the room (SwitchToSettingsScene); declining opens the room's information for
// a player who says not now (DisplayNotNowInformationDialogue). Each does nothing while no home room
// screen exists (the one of the prompt's scene context, else the open room).

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <memory>

class IRoomSceneUIManager;

class SaveProgressButtons final : public Platform::Engine::Component {
public:
    void InjectDependencies(Platform::DI::Optional<IRoomSceneUIManager> roomScene);

    void MakeAccountButtonPressed();
    void NotNowButtonPressed();

private:
    IRoomSceneUIManager* Room() const;

    std::shared_ptr<IRoomSceneUIManager> roomScene_;
};
