#pragma once
// LegacyGameStateReader: reads the `GameState` record out of "GameState.dat", a binary object stream in
// the published MS-NRBF record format. Only the members the upgrade needs are taken; the rest of the
// stream is parsed and checked but ignored.
#include "game/SaveSystem/Classic/LegacyGameState.h"

#include <cstdint>
#include <span>
#include <stdexcept>

namespace Orvane::Tessary::SaveSystem::Classic {

class BinaryFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LegacyGameStateReader {
public:
    // Raises BinaryFormatError for a stream that is cut, malformed or holds no `GameState` record.
    static GameState Read(std::span<const uint8_t> bytes);
};

} // namespace Orvane::Tessary::SaveSystem::Classic
