#pragma once
// UI::Modal: the modal stack as the save system reaches it.
//
//   ScreenTemplate    a screen template, by its name
//   IManager          pushes a copy of a template on top of the stack and shows it
//   IScreenTemplates  the shared templates the save error screens use

#include "game/UI/DisplayableScreen/IDisplayableScreen.h"

#include <memory>
#include <string>

namespace Orvane::Tessary::UI::Modal {

struct ScreenTemplate {
    std::string Name;
};

class IManager {
public:
    virtual ~IManager() = default;
    // A copy of the template on top of the stack, already shown.
    virtual std::shared_ptr<DisplayableScreen::IDisplayableScreen>
    PushModal(const ScreenTemplate& screen) = 0;
};

class IScreenTemplates {
public:
    virtual ~IScreenTemplates() = default;
    // Shown while the local load has failed; it carries the corrupt-file dialogue.
    virtual ScreenTemplate InitialLoadingErrorDisplay() const = 0;
    // Shown while local saving has failed.
    virtual ScreenTemplate SaveErrorDisplay() const = 0;
};

} // namespace Orvane::Tessary::UI::Modal
