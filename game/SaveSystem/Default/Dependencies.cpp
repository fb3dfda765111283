#include "game/SaveSystem/Default/Dependencies.h"

#include "platform/Engine/Application.h"

namespace Orvane::Tessary::SaveSystem::Default {

Platform::Event<bool>& EngineApplicationEvents::FocusChanged() {
    return application_.FocusChanged;
}

Platform::Event<>& EngineApplicationEvents::Quitting() {
    return application_.Quitting;
}

} // namespace Orvane::Tessary::SaveSystem::Default
