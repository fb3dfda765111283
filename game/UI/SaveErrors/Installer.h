#pragma once
// UI::SaveErrors::Installer: the save system's error screens in the project-wide context. Binds the
// ErrorModalController (created as soon as the container starts) over the bound ISaveSystem; the modal
// stack, its screen templates, the classic dialogues, the account manager and the account record are
// looked up when a screen is shown. Installed right after the save system's own installer.

#include "platform/DI/Interfaces.h"

namespace Orvane::Tessary::UI::SaveErrors {

class Installer final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::UI::SaveErrors
