#pragma once
// RestoreStaging: how a restore from the backend replaces the local files without ever leaving a
// half-restored data folder.
//
// Every restored file is first written whole into "RestoreStaging/" inside the data folder. Only
// then is the commit list written there (one whole-file write): the names to move into place and
// the names to delete. From that moment the restore counts as done: the files are renamed into the
// data folder one by one, the absent ones deleted, and the staging folder removed. A process that
// stops before the list exists leaves the old files untouched (the next start deletes the staging
// folder); one that stops after it is finished by the next start, before anything is loaded.
//
//   RestoreStaging::FolderName      "RestoreStaging"
//   RestoreStaging::CommitListName  the list's name inside the staging folder
//   Prepare / PathFor               an empty staging folder, and where a staged file goes
//   WriteCommitList, Commit         the point of no return, and carrying the list out
//   Discard                         drops the staging folder (a restore given up before its list)
//   FinishOrDiscard                 at start: finishes a listed restore, drops an unlisted one

#include <filesystem>
#include <string>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Default::RestoreStaging {

inline constexpr const char* FolderName = "RestoreStaging";
inline constexpr const char* CommitListName = "RestoreCommit.json";

struct CommitList {
    std::vector<std::string> Move;   // staged files renamed over the data folder's
    std::vector<std::string> Delete; // data folder files that the restored state lacks
};

std::filesystem::path FolderIn(const std::filesystem::path& dataFolder);
// Finishes an earlier restore whose list was written, removes what an unlisted attempt left, and
// makes the folder anew. Throws Platform::Files::FileError.
void Prepare(const std::filesystem::path& dataFolder);
std::filesystem::path PathFor(const std::filesystem::path& dataFolder, const std::string& name);
// Every name must be a plain file name (std::invalid_argument otherwise). Throws FileError.
void WriteCommitList(const std::filesystem::path& dataFolder, const CommitList& list);
// Carries the written list out: moves, then deletes, then removes the staging folder. Safe to run
// again after a stop at any point. Throws FileError when a rename fails (the list stays, so the
// next start tries again).
void Commit(const std::filesystem::path& dataFolder);
// Never throws.
void Discard(const std::filesystem::path& dataFolder);

enum class Recovery { Nothing, Finished, Discarded };
// Never throws; a list that cannot be carried out is left for the next start and reported as
// Nothing.
Recovery FinishOrDiscard(const std::filesystem::path& dataFolder);

} // namespace Orvane::Tessary::SaveSystem::Default::RestoreStaging
