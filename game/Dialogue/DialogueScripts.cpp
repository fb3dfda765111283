#include "game/Dialogue/DialogueScripts.h"

#include "platform/Yarn/ScriptFolder.h"

namespace Orvane::Tessary::Dialogue {

std::filesystem::path DialogueScripts::ShippedFolder() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "dialogue";
}

std::shared_ptr<const Platform::Yarn::Program> DialogueScripts::Shipped() {
    static std::shared_ptr<const Platform::Yarn::Program> program;
    if (!program)
        program = Platform::Yarn::CompileScriptFolder(ShippedFolder());
    return program;
}

} // namespace Orvane::Tessary::Dialogue
