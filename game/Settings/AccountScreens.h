#pragma once
// Settings::AccountScreens: the account deletion's screens for the settings scene, built in code with
// their look from the "AccountDeletion" section of assets/ui/Popups.json and their texts from the
// "Account" string table: the information (continue, cancel), the confirmation (delete, cancel) and
// the success screen (its one button restarts the game). The "Deleting account" dialogue is the
// shared information dialogue. Each covers the whole screen with its backdrop.
//
// The older account popups, with their look and the recovery e-mail's title id ("titleId") from the
// "AccountPopups" section:
//   AccountPrompt     the home room's account prompt (SaveProgressButtons: make an account, not now)
//   Acknowledgement   LoadAccountAcknolwegePopUp: a title, a text and its OK button
//   EmailLogin        LoadEmailLoginDialogue: e-mail, password and repeated password (masked), the
//                     action, the switch between its two modes, forgot password and close

#include "platform/Engine/Template.h"

namespace Orvane::Tessary::UI {
class ScreenValues;
}

namespace Orvane::Tessary::Settings {

struct AccountScreens {
    Platform::Engine::Template DeleteInfo;
    Platform::Engine::Template DeleteConfirmation;
    Platform::Engine::Template DeleteSuccess;
    Platform::Engine::Template AccountPrompt;
    Platform::Engine::Template Acknowledgement;
    Platform::Engine::Template EmailLogin;

    static const AccountScreens& Shipped();
    static AccountScreens FromValues(const UI::ScreenValues& values);
};

} // namespace Orvane::Tessary::Settings
