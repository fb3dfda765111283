/*
 * Turns the load and save states into their enumerator names, as static text that the caller must
 * not free.
 */
#include "game/SaveSystem/ISaveSystem.h"

namespace Orvane::Tessary::SaveSystem {

const char* NameOf(ISaveSystem::LoadState state) {
    switch (state) {
    case ISaveSystem::LoadState::WaitingForLoad:
        return "WaitingForLoad";
    case ISaveSystem::LoadState::Loading:
        return "Loading";
    case ISaveSystem::LoadState::Ready:
        return "Ready";
    case ISaveSystem::LoadState::Failed:
        return "Failed";
    }
    // Reached only by a number outside the enumerators, such as 4 cast to LoadState. Without a
    // default label the compiler can warn when a new enumerator is left out.
    return "Unknown";
}

const char* NameOf(ISaveSystem::SaveState state) {
    switch (state) {
    case ISaveSystem::SaveState::Idle:
        return "Idle";
    case ISaveSystem::SaveState::WaitingForSave:
        return "WaitingForSave";
    case ISaveSystem::SaveState::Saving:
        return "Saving";
    case ISaveSystem::SaveState::Failed:
        return "Failed";
    case ISaveSystem::SaveState::ShutDown:
        return "ShutDown";
    }
    return "Unknown";
}

} // namespace Orvane::Tessary::SaveSystem
