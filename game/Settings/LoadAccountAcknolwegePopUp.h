#pragma once
// LoadAccountAcknolwegePopUp: a plain acknowledgement popup. When shown, it scales in while its black
// panel fades in (the popup entrance of the message dialogues); its OK button destroys it.

#include "game/UI/MessageDialogues.h"

class LoadAccountAcknolwegePopUp final : public MessageDialogueBase {
public:
    void OkButtonPressed();
};
