#include "game/SaveSystem/Default/RestoreStaging.h"

#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <system_error>

namespace Orvane::Tessary::SaveSystem::Default::RestoreStaging {

namespace Files = Platform::Files;

namespace {

void RequirePlainNames(const std::vector<std::string>& names) {
    for (const auto& name : names)
        if (!Files::IsPlainFileName(name) || name == CommitListName)
            throw std::invalid_argument("A restore's file name must be a plain file name");
}

// The list as written, or none when it is missing or not one we wrote.
std::optional<CommitList> ReadCommitList(const std::filesystem::path& dataFolder) {
    // Only a folder of the data folder's own is ever carried out: a link at its name (to another
    // folder) is not, so a list there cannot move files in from outside.
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(FolderIn(dataFolder), error)))
        return std::nullopt;
    auto text = Files::ReadAllText(FolderIn(dataFolder) / CommitListName);
    if (!text)
        return std::nullopt;
    try {
        auto json = Platform::JsonInput::Parse(*text);
        CommitList list;
        for (const auto& name : json.at("Move"))
            list.Move.push_back(name.get<std::string>());
        for (const auto& name : json.at("Delete"))
            list.Delete.push_back(name.get<std::string>());
        RequirePlainNames(list.Move);
        RequirePlainNames(list.Delete);
        return list;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::filesystem::path FolderIn(const std::filesystem::path& dataFolder) {
    return dataFolder / FolderName;
}

void Prepare(const std::filesystem::path& dataFolder) {
    // An earlier restore that decided but could not finish is finished first, never dropped: the
    // data folder may hold part of it already.
    if (ReadCommitList(dataFolder))
        Commit(dataFolder);
    Discard(dataFolder);
    std::error_code error;
    std::filesystem::create_directories(FolderIn(dataFolder), error);
    if (error)
        throw Files::FileError("Could not make the restore's staging folder: " + error.message());
}

std::filesystem::path PathFor(const std::filesystem::path& dataFolder, const std::string& name) {
    RequirePlainNames({name});
    return FolderIn(dataFolder) / name;
}

void WriteCommitList(const std::filesystem::path& dataFolder, const CommitList& list) {
    RequirePlainNames(list.Move);
    RequirePlainNames(list.Delete);
    nlohmann::ordered_json json = {{"Move", list.Move}, {"Delete", list.Delete}};
    Files::WriteAllText(FolderIn(dataFolder) / CommitListName, json.dump());
}

void Commit(const std::filesystem::path& dataFolder) {
    auto list = ReadCommitList(dataFolder);
    if (!list)
        throw Files::FileError("The restore's commit list cannot be read");
    const auto staging = FolderIn(dataFolder);
    // A staged file that is gone was moved by an earlier run of this list.
    for (const auto& name : list->Move)
        if (Files::Exists(staging / name))
            Files::Replace(staging / name, dataFolder / name);
    for (const auto& name : list->Delete)
        Files::Delete(dataFolder / name);
    Discard(dataFolder);
}

void Discard(const std::filesystem::path& dataFolder) {
    std::error_code error;
    std::filesystem::remove_all(FolderIn(dataFolder), error);
}

Recovery FinishOrDiscard(const std::filesystem::path& dataFolder) {
    std::error_code error;
    if (!std::filesystem::exists(FolderIn(dataFolder), error))
        return Recovery::Nothing;
    if (!ReadCommitList(dataFolder)) {
        Discard(dataFolder);
        return Recovery::Discarded;
    }
    try {
        Commit(dataFolder);
        return Recovery::Finished;
    } catch (const std::exception&) {
        return Recovery::Nothing;
    }
}

} // namespace Orvane::Tessary::SaveSystem::Default::RestoreStaging
