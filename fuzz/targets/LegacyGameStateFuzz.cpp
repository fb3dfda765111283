// legacy_game_state: the binary object stream of "GameState.dat". A stream either reads or raises
// BinaryFormatError; a record that reads upgrades to a game state that saves and reads back equal.
#include "fuzz/FuzzTarget.h"

#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/LegacyGameState.h"
#include "game/SaveSystem/Classic/LegacyGameStateReader.h"

#include <stdexcept>

using namespace Orvane::Tessary::SaveSystem::Classic;

TESSARY_FUZZ_TARGET(LegacyGameState) {
    constexpr const char* Name = "legacy_game_state";
    GameState old;
    try {
        old = LegacyGameStateReader::Read(std::span(data, size));
    } catch (const BinaryFormatError&) {
        return 0;
    } catch (const std::exception& e) {
        // The upgrade treats any failure as a damaged file, but the reader promises its own error.
        TessaryFuzz::Fail(Name, std::string("a stream failed with another error: ") + e.what());
    }
    GameStateNew state;
    state.CopyOldGameStateValues(old);
    const std::string text = ClassicJson::Serialize(state);
    GameStateNew again;
    try {
        ClassicJson::DeserializeText(text, again);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, "the upgraded record does not read back: " + text + ": " + e.what());
    }
    TessaryFuzz::Check(ClassicJson::Serialize(again) == text, Name,
                       "the upgraded record reads back different");
    return 0;
}
