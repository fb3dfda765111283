#pragma once
// Letters::IProgressionLetters: what the letter delivery needs of the progression controller, which
// awards letters of its own writer: the letter waiting (-1 when none), the event raised when one is
// awarded, and handing that letter to the presenter (it reports its own failures and then drops the
// letter). Injected as Optional: unbound, no progression letter ever waits.

#include "platform/Core/Event.h"

class ReceiveLetterUIManager;

namespace Orvane::Tessary::Letters {

class IProgressionLetters {
public:
    virtual ~IProgressionLetters() = default;
    virtual int ActiveLetter() const = 0;
    virtual Platform::Event<>& RewardedLetter() = 0;
    virtual void ShowLetter(ReceiveLetterUIManager& letterUi) = 0;
};

} // namespace Orvane::Tessary::Letters
