// character_file: the characters' classic file ("NPC.dat") as the start-up reads it over the shipped
// characters. The first byte picks whether the rest is the file's bytes as stored (raw) or the text
// below the classic cipher. A damaged file is reported and set aside byte for byte, never written
// over; a file that reads saves and reads back to the same text, and no readable copy is written.
#include "fuzz/ClassicFolderFuzz.h"
#include "fuzz/FuzzTarget.h"

#include "game/Item/ItemReaders.h"
#include "game/Item/NPCCollection.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Files/Files.h"

#include <stdexcept>

namespace {
using namespace Orvane::Tessary::SaveSystem::Classic;
constexpr const char* Name = "character_file";

// The shipped characters, read through a loader with a scheduler of its own (the target runs with none).
std::shared_ptr<const NPCCollectionSO> ShippedCharacters() {
    static const std::shared_ptr<const NPCCollectionSO> characters = [] {
        Platform::Async::Scheduler scheduler{1};
        Platform::Assets::Loader loader(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &scheduler);
        Orvane::Tessary::Item::RegisterReaders(loader);
        return loader.ReadDataNow<NPCCollectionSO>("Data/Items/Characters");
    }();
    return characters;
}

std::shared_ptr<NPCCollection> Loaded() {
    auto characters = std::make_shared<NPCCollection>(ShippedCharacters());
    characters->Load();
    return characters;
}

} // namespace

TESSARY_FUZZ_TARGET(CharacterFile) {
    static const TessaryFuzz::ScratchFolder folder(Name);
    const TessaryFuzz::ClassicFolderScope scope(folder);

    TessaryFuzz::Input in(data, size);
    const uint8_t selector = in.Byte();
    const auto path = folder.File(NPCCollection::FileName);
    if (!TessaryFuzz::StoreInput(folder, NPCCollection::FileName, selector & 1, in.Rest()))
        return 0;
    const auto stored = TessaryFuzz::StoredBytes(path);
    bool accepted = true;
    try {
        Loaded()->Save();
        accepted = !DamagedClassicFiles::Any();
        if (accepted) {
            const std::string text = ClassicCipher::DecryptFileText(path);
            Loaded()->Save();
            TessaryFuzz::Check(!DamagedClassicFiles::Any(), Name,
                               "a file it saved itself is reported damaged");
            TessaryFuzz::Check(ClassicCipher::DecryptFileText(path) == text, Name,
                               "a record read back differs from the one saved: " + text);
            TessaryFuzz::Check(!Platform::Files::Exists(folder.File(NPCCollection::OlderReadableCopyName)),
                               Name, "a readable copy of the characters was written");
        }
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("reading a damaged file threw: ") + e.what());
    }
    if (!accepted)
        TessaryFuzz::CheckSetAside(Name, path, stored);
    return 0;
}
