#pragma once
// Dialogue::DialogueScripts: the dialogue scripts the game ships (assets/dialogue), compiled once
// when first asked for and shared afterwards.

#include "platform/Yarn/Program.h"

#include <filesystem>
#include <memory>

namespace Orvane::Tessary::Dialogue {

class DialogueScripts {
public:
    static std::filesystem::path ShippedFolder();
    // Compiles on the first call; a script error (Platform::Yarn::CompileError) is thrown to the caller
    // and the next call tries again.
    static std::shared_ptr<const Platform::Yarn::Program> Shipped();
};

} // namespace Orvane::Tessary::Dialogue
