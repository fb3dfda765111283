/*
 * Ends the popup by destroying the game object that carries it.
 */
#include "game/Settings/LoadAccountAcknolwegePopUp.h"

#include "platform/Engine/GameObject.h"

void LoadAccountAcknolwegePopUp::OkButtonPressed() {
    GetGameObject().Destroy();
}
