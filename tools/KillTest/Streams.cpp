#include "tools/KillTest/Streams.h"

#include "game/Dialogue/SaveDataV1.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/Loader.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "platform/Files/Files.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace Orvane::Tessary::KillTest {

namespace {

int64_t Number(const std::string& text, const std::string& what) {
    size_t used = 0;
    int64_t n = std::stoll(text, &used);
    if (used != text.size())
        throw std::runtime_error(what + " holds \"" + text + "\", not a counter");
    return n;
}

// A save object read as the save system's start-up load reads it: metadata, then data with its context.
template <class Object>
std::optional<Object> LoadObject() {
    auto object = std::make_optional<Object>();
    SaveSystem::Default::Loader loader(std::make_shared<SaveSystem::Encryption::DefaultFactory>());
    auto metadata = loader.GetMetadata(*object);
    if (metadata.DataVersion == SaveSystem::Storage::Metadata::NoDataExistsVersion)
        return std::nullopt;
    if (metadata.DataVersion != object->Version())
        throw std::runtime_error("metadata names data version " + std::to_string(metadata.DataVersion));
    loader.Load(*object, metadata.EncryptionContext);
    return object;
}

} // namespace

SaveLog::SaveLog(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd_ < 0)
        throw std::runtime_error("cannot open the save log " + path.string());
}

SaveLog::~SaveLog() {
    if (fd_ >= 0)
        ::close(fd_);
}

void SaveLog::Line(const std::string& text) {
    const std::string line = text + "\n";
    if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("cannot write the save log");
}

void SaveLog::Started(const std::string& stream, int64_t n) {
    Line("start " + stream + " " + std::to_string(n));
}

void SaveLog::Done(const std::string& stream, int64_t n) {
    Line("done " + stream + " " + std::to_string(n));
}

std::map<std::string, StreamLog> SaveLog::Read(const std::filesystem::path& path) {
    std::map<std::string, StreamLog> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof())
            break; // no newline: a line cut short
        std::istringstream words(line);
        std::string what, stream;
        int64_t n = 0;
        if (!(words >> what >> stream >> n))
            continue;
        auto& log = out[stream];
        if (what == "start")
            log.lastStarted = std::max(n, log.lastStarted.value_or(n));
        else if (what == "done")
            log.lastDone = std::max(n, log.lastDone.value_or(n));
    }
    return out;
}

void UseDataFolder(const std::filesystem::path& folder) {
    SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
    SaveSystem::Constants::Init(folder);
}

std::optional<int64_t> ReadCounter(const std::string& stream, const std::filesystem::path& folder) {
    auto exists = [&](const char* name) { return Platform::Files::Exists(folder / name); };
    if (stream == "GameStateNew") {
        if (!exists(GameStateNew::FileName))
            return std::nullopt;
        GameStateNew state;
        SaveAndLoadData::ReadJsonFileInto(folder / GameStateNew::FileName, state);
        return state.DogTreatAmount;
    }
    if (stream == "AccountInfo") {
        if (!exists(GameAccount::FileName))
            return std::nullopt;
        GameAccount account;
        SaveAndLoadData::ReadJsonFileInto(folder / GameAccount::FileName, account);
        if (account.LinkedAccount.rfind(AccountPrefix, 0) != 0)
            return std::nullopt; // not written by the loop yet
        return Number(account.LinkedAccount.substr(std::string(AccountPrefix).size()), "AccountInfo.dat");
    }
    if (stream == "PlantSave") {
        auto plant = ClassicPlantSaveFile::LoadLSystemPlant();
        if (!plant)
            return std::nullopt;
        return Number(plant->Name, "PlantSave.dat");
    }
    if (stream == "SandJar" || stream == "EmotionalTexts" || stream == "EmotionalDetail") {
        const char* name = stream == "SandJar"          ? SaveAndLoadData::SandJarFileName
                           : stream == "EmotionalTexts" ? SaveAndLoadData::EmotionalCategoriesFileName
                                                        : SaveAndLoadData::EmotionalDetailFileName;
        if (!exists(name))
            return std::nullopt;
        std::string text = SaveAndLoadData::ReadTextFileAndReturnString(folder / name);
        return Number(text.substr(0, text.find('|')), name);
    }
    if (stream == "SyncerState") {
        auto object = LoadObject<SaveSystem::Default::SyncerLocalStateV1>();
        if (!object || !object->LastUpSyncError() || !object->LastUpSyncError()->ErrorCode)
            return std::nullopt;
        return Number(*object->LastUpSyncError()->ErrorCode, "SyncerState.json");
    }
    if (stream == "DialogueData") {
        auto object = LoadObject<Dialogue::SaveDataV1>();
        if (!object)
            return std::nullopt;
        auto it = object->Variables().find(CounterVariable);
        if (it == object->Variables().end())
            return std::nullopt;
        if (!it->second.is_number())
            throw std::runtime_error("DialogueData.json: the counter is not a number");
        return static_cast<int64_t>(it->second.get<double>());
    }
    throw std::invalid_argument("unknown stream " + stream);
}

} // namespace Orvane::Tessary::KillTest
