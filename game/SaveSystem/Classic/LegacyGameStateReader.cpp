#include "game/SaveSystem/Classic/LegacyGameStateReader.h"

namespace Orvane::Tessary::SaveSystem::Classic {

GameState LegacyGameStateReader::Read(std::span<const uint8_t>) {
    throw BinaryFormatError("not yet readable");
}

} // namespace Orvane::Tessary::SaveSystem::Classic
