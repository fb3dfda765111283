// save_object: a versioned save object's metadata and data files as the loader reads them, through
// their cipher. The first byte picks the object and the form of the rest:
//   raw           a 16-bit length, that many bytes of metadata text, then the data file's bytes
//   below cipher  the data file's text, encrypted as the next byte says (the random-vector cipher,
//                 the classic cipher or none) under metadata of the data version the byte after says
// Any failure must be an error the load reports; an object that loads saves as the saver writes it
// and loads again equal.
#include "fuzz/FuzzTarget.h"

#include "game/Dialogue/SaveDataV1.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/AesRandomIVCipher.h"
#include "game/SaveSystem/Default/Loader.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "game/SaveSystem/Storage/FilePair.h"
#include "game/SaveSystem/Storage/Metadata.h"
#include "game/SaveSystem/Storage/Serialization.h"

#include <stdexcept>

namespace {

namespace SaveSystem = Orvane::Tessary::SaveSystem;
constexpr const char* Name = "save_object";

std::shared_ptr<SaveSystem::IntermediateVersions::LocalFileJsonData> MakeObject(uint8_t which) {
    if (which % 2 == 0)
        return std::make_shared<SaveSystem::Default::SyncerLocalStateV1>();
    return std::make_shared<Orvane::Tessary::Dialogue::SaveDataV1>();
}

std::string Dump(const SaveSystem::IntermediateVersions::LocalFileJsonData& object) {
    return object.ToJson().dump();
}

} // namespace

TESSARY_FUZZ_TARGET(SaveObject) {
    static const TessaryFuzz::ScratchFolder folder("save-object");
    SaveSystem::Constants::Init(folder.Path()); // every input: other code of a test run may move it
    folder.Reset();

    static auto factory = std::make_shared<SaveSystem::Encryption::DefaultFactory>();
    SaveSystem::Default::Loader loader(factory);

    TessaryFuzz::Input in(data, size);
    const uint8_t selector = in.Byte();
    auto object = MakeObject(selector);
    auto [dataPath, metadataPath] = object->GetFilePaths();

    if ((selector & 2) == 0) {
        const uint16_t metadataLength = in.Short();
        auto rest = in.Rest();
        const size_t cut = std::min<size_t>(metadataLength, rest.size());
        folder.Write(metadataPath.filename().string(), rest.subspan(0, cut));
        folder.Write(dataPath.filename().string(), rest.subspan(cut));
    } else {
        const uint8_t cipher = in.Byte() % 3;
        const int version = static_cast<int>(in.Byte() % 4) - 1; // -1 .. 2, mostly beside the real 1
        SaveSystem::Storage::Metadata metadata{version == 0 ? 1 : version, std::nullopt};
        const auto text = in.RestBytes();
        SaveSystem::Encryption::Bytes bytes = text;
        if (cipher == 0 && !text.empty()) {
            metadata.EncryptionContext =
                SaveSystem::Encryption::EncryptionContext{"aesRandomIV", std::nullopt};
            bytes = factory->LatestCipher()->Encrypt(text, *metadata.EncryptionContext);
        } else if (cipher == 1 && !text.empty()) {
            metadata.EncryptionContext = SaveSystem::Encryption::EncryptionContext{"classic", std::nullopt};
            bytes = SaveSystem::Classic::ClassicCipher::EncryptBytes(text);
        }
        folder.Write(dataPath.filename().string(), bytes);
        folder.Write(metadataPath.filename().string(), metadata.ToJsonText());
    }

    SaveSystem::Storage::Metadata metadata;
    try {
        metadata = loader.GetMetadata(*object);
        if (metadata.DataVersion != object->Version())
            return 0; // the facade migrates or refuses other versions
        loader.Load(*object, metadata.EncryptionContext);
    } catch (const std::exception&) {
        return 0; // a load failure, as the facade reports it
    }

    // Saved as the saver writes a snapshot, then read back.
    const std::string loaded = Dump(*object);
    SaveSystem::Storage::Metadata written{
        object->Version(), SaveSystem::Encryption::EncryptionContext{"aesRandomIV", std::nullopt}};
    std::vector<uint8_t> bytes;
    try {
        bytes = factory->LatestCipher()->Encrypt(SaveSystem::Storage::SerializeForSave(*object),
                                                 *written.EncryptionContext);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("an object that loaded cannot be saved: ") + e.what());
    }
    SaveSystem::Storage::FilePair::Write(dataPath, bytes, metadataPath, written.ToJsonText());
    auto again = MakeObject(selector);
    try {
        auto readBack = loader.GetMetadata(*again);
        TessaryFuzz::Check(readBack.DataVersion == again->Version(), Name,
                           "saved metadata reads another version");
        loader.Load(*again, readBack.EncryptionContext);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("a saved object does not load: ") + e.what());
    }
    TessaryFuzz::Check(Dump(*again) == loaded, Name,
                       "a saved object loads different: " + loaded + " / " + Dump(*again));
    return 0;
}
