#include "game/SaveSystem/Default/Loader.h"

#include "game/SaveSystem/ISaveSystemData.h"
#include "game/SaveSystem/Storage/FilePair.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "game/SaveSystem/Storage/Serialization.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::SaveSystem::Default {

namespace {
Storage::IStoreInLocalFile& FilePairOf(IVersioned& object) {
    auto* store = dynamic_cast<Storage::IStoreInLocalFile*>(&object);
    if (!store)
        throw std::invalid_argument("Unknown load type!");
    return *store;
}

// Anything at a save object's file name that is not a plain file (a folder, a fifo, a dangling link, a
// link out of the data folder) is damage: never read through, never taken for "no data".
void RefuseWhatIsNotAPlainFile(const std::filesystem::path& path) {
    if (Platform::Files::Inspect(path) == Platform::Files::Entry::NotAPlainFile)
        throw Platform::Files::FileError(path.filename().string() + " is not a plain file");
}
} // namespace

Loader::Loader(std::shared_ptr<Encryption::ICipherFactory> cipherFactory)
    : cipherFactory_(std::move(cipherFactory)) {}

void Loader::LoadWithClassicContext(ILoader& loader, Storage::ILocalData& object) {
    auto* versioned = dynamic_cast<IVersioned*>(&object);
    if (!versioned)
        throw std::invalid_argument("Unknown load type!");
    loader.Load(*versioned, Storage::Metadata::ForClassicDataExists().EncryptionContext);
}

Storage::Metadata Loader::GetMetadata(IVersioned& object) {
    auto& store = FilePairOf(object);
    auto [dataPath, metadataPath] = store.GetFilePaths();
    Storage::FilePair::Recover(dataPath, metadataPath);
    RefuseWhatIsNotAPlainFile(metadataPath);
    RefuseWhatIsNotAPlainFile(dataPath);
    if (auto text = Platform::Files::ReadAllText(metadataPath))
        return Storage::Metadata::FromJsonText(*text);
    // Metadata that is there but cannot be read, or data without its metadata, is damage: taking it
    // for "no data" would write a fresh object over the player's data.
    std::error_code ec;
    if (std::filesystem::symlink_status(metadataPath, ec).type() != std::filesystem::file_type::not_found)
        throw Platform::Files::FileError("cannot read " + metadataPath.filename().string());
    if (std::filesystem::symlink_status(dataPath, ec).type() != std::filesystem::file_type::not_found)
        throw Platform::Files::FileError(dataPath.filename().string() + " is there without its metadata " +
                                         metadataPath.filename().string());
    if (auto* classic = dynamic_cast<IMigratesFromClassicData*>(&object);
        classic && classic->DoesClassicDataExist())
        return Storage::Metadata::ForClassicDataExists();
    return Storage::Metadata::ForNoDataExists();
}

void Loader::Load(IVersioned& object, const std::optional<Encryption::EncryptionContext>& context) {
    auto& store = FilePairOf(object);
    auto dataPath = store.GetDataFilePath();
    RefuseWhatIsNotAPlainFile(dataPath);
    std::string text;
    if (!context || !context->Version) {
        auto plain = Platform::Files::ReadAllText(dataPath);
        if (!plain)
            throw Platform::Files::FileError("cannot read " + dataPath.string());
        text = std::move(*plain);
    } else {
        text = cipherFactory_->CipherForVersion(*context->Version)->DecryptFile(dataPath, *context);
    }
    Storage::PopulateFromText(object, text);
}

} // namespace Orvane::Tessary::SaveSystem::Default
