// restore_commit: "RestoreStaging/RestoreCommit.json", the list a restore writes before it moves its
// staged files into place, as the next start reads and carries it out. The first byte says which
// files are staged and which links are planted (a staged file, a data file or the staging folder
// itself pointing outside the data folder); the rest is the list. Whatever the list says, nothing
// outside the data folder is created, changed or removed; a list carried out or dropped leaves no
// staging folder, and a second start has nothing left to do.
#include "fuzz/FuzzTarget.h"

#include "game/SaveSystem/Default/RestoreStaging.h"
#include "platform/Files/Files.h"

#include <map>

namespace {
constexpr const char* Name = "restore_commit";
namespace Staging = Orvane::Tessary::SaveSystem::Default::RestoreStaging;
namespace fs = std::filesystem;

// Every entry under `root` except the data folder, with what it is and holds.
std::map<std::string, std::string> Outside(const fs::path& root, const fs::path& dataFolder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec)
            break;
        if (it->path() == dataFolder) {
            it.disable_recursion_pending();
            continue;
        }
        const auto name = fs::relative(it->path(), root).string();
        if (it->is_symlink())
            out[name] = "link " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            out[name] = Platform::Files::ReadAllText(it->path()).value_or("?");
        else
            out[name] = "folder";
    }
    return out;
}
} // namespace

TESSARY_FUZZ_TARGET(RestoreCommit) {
    static const TessaryFuzz::ScratchFolder root(Name);
    root.Reset();
    const fs::path dataFolder = root.Path() / "data";
    const fs::path staging = Staging::FolderIn(dataFolder);
    fs::create_directories(dataFolder);
    fs::create_directories(root.Path() / "elsewhere");
    root.Write("outside.txt", "the player's other file");
    root.Write("elsewhere/GameStateNew.dat", "a file of another folder");
    root.Write("data/GameStateNew.dat", "old game state");
    root.Write("data/PlantSave.dat", "old plant");

    TessaryFuzz::Input in(data, size);
    const uint8_t selector = in.Byte();
    if (selector & 0x80) {
        // The staging folder is a link to a folder outside the data folder, which holds the list.
        fs::create_directory_symlink(root.Path() / "elsewhere", staging);
        root.Write("elsewhere/" + std::string(Staging::CommitListName), in.RestText());
    } else {
        fs::create_directories(staging);
        root.Write("data/" + std::string(Staging::FolderName) + "/" + Staging::CommitListName, in.RestText());
        const char* staged[] = {"GameStateNew.dat", "PlantSave.dat", "AccountInfo.dat", "SandJar.dat"};
        for (int i = 0; i < 4; ++i)
            if (selector & (1 << i))
                root.Write("data/" + std::string(Staging::FolderName) + "/" + staged[i], "restored");
        if (selector & 0x10)
            fs::create_symlink(root.Path() / "outside.txt", staging / "Inventory.dat");
    }
    if (selector & 0x20)
        fs::create_symlink(root.Path() / "outside.txt", dataFolder / "PetCollection.dat");
    if (selector & 0x40)
        fs::create_directory_symlink(root.Path() / "elsewhere", dataFolder / "Linked");

    const auto before = Outside(root.Path(), dataFolder);
    const auto recovery = Staging::FinishOrDiscard(dataFolder);
    TessaryFuzz::Check(Outside(root.Path(), dataFolder) == before, Name,
                       "carrying out a restore's list touched a file outside the data folder");
    std::error_code ec;
    if (recovery != Staging::Recovery::Nothing)
        TessaryFuzz::Check(!fs::exists(fs::symlink_status(staging, ec)), Name,
                           "a list carried out or dropped left its staging folder");
    const auto second = Staging::FinishOrDiscard(dataFolder);
    TessaryFuzz::Check(Outside(root.Path(), dataFolder) == before, Name,
                       "a second start touched a file outside the data folder");
    if (recovery != Staging::Recovery::Nothing)
        TessaryFuzz::Check(second == Staging::Recovery::Nothing, Name,
                           "a second start found more of a restore to do");
    return 0;
}
