#pragma once
// PlayerState::Installer: the installer component of the player's state services. Its one setting,
// `sender`, is the character who sends the progression letters (handed to the progression controller
// as a constructor argument). The bindings, in order, as their classes land:
//   1. DefaultInventory to PlayerState::IInventory             single, lazy
//   2. PlayFabExperiments to PlayerState::IExperiments and the per-frame tick   single, non-lazy
//   3. DefaultProgression to PlayerState::IProgression         single, lazy
//   4. LinearProgressionController to itself and Letters::IProgressionLetters, with `sender`
//                                                              single, lazy
// The controller's folder builds on this one, so its binding comes in through `bindLetterController`,
// which the composition sets; the installer runs it with `sender` in its place in the order.

#include "platform/Engine/Contexts.h"

#include <memory>

class NPCSO; // the character data asset (rooms and collections)

namespace Orvane::Tessary::PlayerState {

class Installer final : public Platform::Engine::ComponentInstaller {
public:
    // The shipped writer of the progression letters (the composition reads it).
    static constexpr const char* SenderKey = "Data/Characters/Quilliam";

    std::shared_ptr<const NPCSO> sender;
    // Binds the progression letters' controller with the sender; none binds nothing.
    using LetterControllerBinding = void (*)(Platform::DI::Container&, std::shared_ptr<const NPCSO> sender);
    LetterControllerBinding bindLetterController = nullptr;

    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::PlayerState
