#pragma once
// ClassicRecordReaders: a classic record read from its plain text by the same reader the start-up uses
// for its file, so that a backup is known to load before it replaces anything.
//
//   "GameStateNew.dat", "AccountInfo.dat", "EventData.dat", "ExperimentData.json"   their records
//   "PlantSave.dat"            the current plant's record reader
//   "PlantCollection.dat"      the greenhouse list reader
//   "PlantCardCondition.dat"   the card condition list reader
//   "DialogueSaveData.dat"     the reader of its migration
//   the plain-text files       decoded as their files are (any decoded text loads)
//   the other JSON files       JSON within the nesting bound (no reader in this build looks further)
#include <string_view>

namespace Orvane::Tessary::SaveSystem::Classic::ClassicRecordReaders {

// Raises std::runtime_error (or the reader's own error) when the text would not load from the named
// classic file. Messages never quote the text.
void ReadAsAtStartUp(std::string_view fileName, std::string_view text);

} // namespace Orvane::Tessary::SaveSystem::Classic::ClassicRecordReaders
