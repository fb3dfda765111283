// classic_file: the classic files as the start-up reads them. The first byte picks the file and whether
// the rest is the file's bytes as stored (raw) or the text below the classic cipher. Every loader must
// go on with defaults for a damaged file and report it to the start-up check; a file a loader accepted
// must save and load again to the same record.
#include "fuzz/FuzzTarget.h"

#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"

#include <stdexcept>

namespace {

using namespace Orvane::Tessary::SaveSystem::Classic;
constexpr const char* Name = "classic_file";

enum class Kind {
    GameState,
    Account,
    Plant,
    SandJar,
    EmotionalTexts,
    EmotionalDetail,
    LegacyGameState,
    Other
};
struct File {
    const char* name;
    Kind kind;
};
constexpr File Files[] = {
    {"GameStateNew.dat", Kind::GameState},
    {"AccountInfo.dat", Kind::Account},
    {"PlantSave.dat", Kind::Plant},
    {"SandJar.dat", Kind::SandJar},
    {"EmotionalWordTexts.dat", Kind::EmotionalTexts},
    {"EmotionalWordDetail.dat", Kind::EmotionalDetail},
    {"GameState.dat", Kind::LegacyGameState},
    {"Inventory.dat", Kind::Other},
    {"ExperimentData.json", Kind::Other},
};

// A text that begins with a byte-order mark loses it on reading, as the classic files always have.
bool StartsWithByteOrderMark(const std::string& text) {
    return text.rfind("\xEF\xBB\xBF", 0) == 0;
}

template <class Record, class Load>
void SavesAndLoadsAgain(const Record& loaded, Load load) {
    const std::string text = ClassicJson::Serialize(loaded);
    loaded.Save();
    DamagedClassicFiles::Clear();
    const Record again = load();
    TessaryFuzz::Check(!DamagedClassicFiles::Any(), Name, "a record it saved itself is reported damaged");
    TessaryFuzz::Check(ClassicJson::Serialize(again) == text, Name,
                       "the record read back differs from the one saved: " + text + " / " +
                           ClassicJson::Serialize(again));
}

} // namespace

TESSARY_FUZZ_TARGET(ClassicFile) {
    static const TessaryFuzz::ScratchFolder folder("classic-file");
    folder.Reset();
    SaveAndLoadData::SetDataFolderProvider([] { return folder.Path(); });
    DamagedClassicFiles::Clear();

    TessaryFuzz::Input in(data, size);
    const uint8_t selector = in.Byte();
    const File& file = Files[(selector >> 1) % std::size(Files)];
    // The legacy file is not encrypted: its bytes are always raw.
    const bool belowCipher = (selector & 1) && file.kind != Kind::LegacyGameState;
    if (belowCipher) {
        if (in.Rest().empty())
            return 0;
        ClassicCipher::EncryptBytesToFile(folder.File(file.name), in.Rest());
    } else {
        folder.Write(file.name, in.Rest());
    }

    bool accepted = true;
    switch (file.kind) {
    case Kind::GameState:
    case Kind::LegacyGameState: {
        GameStateNew state = SaveAndLoadData::LoadGameState();
        accepted = !DamagedClassicFiles::Any();
        if (accepted)
            SavesAndLoadsAgain(state, [] { return SaveAndLoadData::LoadGameState(); });
        break;
    }
    case Kind::Account: {
        GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
        accepted = !DamagedClassicFiles::Any();
        TessaryFuzz::Check(accepted || account.AreSaveFilesCorrupted, Name,
                           "a damaged account record is not marked corrupted");
        if (accepted)
            SavesAndLoadsAgain(account, [] { return SaveAndLoadData::LoadGameAccountInfo(); });
        break;
    }
    case Kind::Plant: {
        // The plant's reader raises its failures to its owner instead of reporting them; the start-up
        // check only knows whether the file decrypts to JSON.
        std::unique_ptr<LSystemPlant> plant;
        try {
            plant = ClassicPlantSaveFile::LoadLSystemPlant();
        } catch (const std::exception&) {
        }
        if (plant) {
            const auto saved = LSystemPlantJson::ToJson(*plant);
            ClassicPlantSaveFile().SaveLSystemPlant(*plant);
            const auto again = ClassicPlantSaveFile::LoadLSystemPlant();
            TessaryFuzz::Check(again && LSystemPlantJson::ToJson(*again) == saved, Name,
                               "the plant read back differs from the one saved");
        }
        break;
    }
    case Kind::SandJar: {
        const std::string text = SaveAndLoadData::LoadSandJarInfo(false);
        accepted = !DamagedClassicFiles::Any();
        TessaryFuzz::Check(!text.empty(), Name, "the sand jar reads as empty text");
        if (accepted && !StartsWithByteOrderMark(text)) {
            SaveAndLoadData::SaveSandJar(text);
            TessaryFuzz::Check(SaveAndLoadData::LoadSandJarInfo(false) == text, Name,
                               "the sand jar read back differs from the one saved");
        }
        break;
    }
    case Kind::EmotionalTexts:
    case Kind::EmotionalDetail: {
        std::string categories, detail;
        SaveAndLoadData::LoadEmotionalFiles(categories, detail);
        accepted = !DamagedClassicFiles::Any();
        if (!accepted)
            TessaryFuzz::Check(categories.empty() && detail.empty(), Name,
                               "a damaged emotional-naming file left text behind");
        break;
    }
    case Kind::Other:
        break;
    }

    // The account record takes the mark of damage met before it (as the start-up loads it after the
    // game state); what a loader found damaged, the start-up check must then report (it also refuses
    // more: any file that does not decrypt or parse).
    if (file.kind != Kind::Account)
        SaveAndLoadData::LoadGameAccountInfo();
    Loader check([] { return folder.Path(); }, nullptr);
    const bool damaged = check.CheckClassicFilesForCorruption();
    TessaryFuzz::Check(accepted || damaged, Name,
                       "a loader met damage that the start-up check does not report");
    SaveAndLoadData::SetDataFolderProvider(nullptr);
    return 0;
}
