/*
 * Both handlers ask Room() anew at a press, so neither keeps a room pointer between presses, and a
 * null answer ends in a console warning.
 */
#include "game/Settings/SaveProgressButtons.h"

#include "game/UI/IRoomSceneUIManager.h"
#include "platform/Core/Console.h"

void SaveProgressButtons::InjectDependencies(Platform::DI::Optional<IRoomSceneUIManager> roomScene) {
    roomScene_ = roomScene;
}

IRoomSceneUIManager* SaveProgressButtons::Room() const {
    // An injected room wins over the open one; Current() may give null, which both callers check.
    if (roomScene_)
        return roomScene_.get();
    return IRoomSceneUIManager::Current();
}

void SaveProgressButtons::MakeAccountButtonPressed() {
    if (auto* room = Room())
        room->SwitchToSettingsScene();
    else
        Platform::Core::Console::Warning(
            "SaveProgressButtons: no home room screen to open the settings from");
}

void SaveProgressButtons::NotNowButtonPressed() {
    if (auto* room = Room())
        room->DisplayNotNowInformationDialogue();
    else
        Platform::Core::Console::Warning(
            "SaveProgressButtons: no home room screen to show the information on");
}
