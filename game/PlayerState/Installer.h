#pragma once
// PlayerState::Installer: the installer component of the player's state services. Its one setting,
// `sender`, is the character who sends the progression letters (handed to the progression controller
// as a constructor argument). The bindings, in order, as their classes land:
//   1. DefaultInventory to PlayerState::IInventory             single, lazy
//   2. PlayFabExperiments to PlayerState::IExperiments and the per-frame tick   single, non-lazy
//   3. DefaultProgression to PlayerState::IProgression         single, lazy
//   4. LinearProgressionController to itself, with `sender`    single, lazy

#include "platform/Engine/Contexts.h"

#include <memory>

class NPCSO; // the character data asset (rooms and collections)

namespace Orvane::Tessary::PlayerState {

class Installer final : public Platform::Engine::ComponentInstaller {
public:
    // The shipped writer of the progression letters (the composition reads it).
    static constexpr const char* SenderKey = "Data/Characters/Quilliam";

    std::shared_ptr<const NPCSO> sender;

    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::PlayerState
