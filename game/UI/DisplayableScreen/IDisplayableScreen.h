#pragma once
// UI::DisplayableScreen::IDisplayableScreen: a screen that the modal stack shows and hides. Its
// text fields are set by name (the screen's own components decide how they look).

#include "platform/Core/Event.h"

#include <string>

namespace Orvane::Tessary::UI::DisplayableScreen {

class IDisplayableScreen {
public:
    virtual ~IDisplayableScreen() = default;
    virtual Platform::Event<>& OnStartHideAndDestroy() = 0;
    virtual Platform::Event<>& OnFinishedHideAndDestroy() = 0;
    virtual void Show() = 0;
    // Fades the screen out and destroys it; a second call does nothing.
    virtual void HideAndDestroy() = 0;
    // Sets the text field of that name; text shown to the player is data, never markup.
    virtual void SetText(const std::string& field, const std::string& text) = 0;
};

} // namespace Orvane::Tessary::UI::DisplayableScreen
