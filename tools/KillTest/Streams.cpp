/*
 * Turns the bytes that a killed save loop leaves behind into something comparable: a log of what
 * was started and completed, and a counter read out of each stream's file. SaveLog appends the
 * lines while the programs run, and Read folds them into one StreamLog per stream. ReadCounter
 * picks a loader by stream name and reduces the content to a Reading, while a file that fails to
 * load surfaces as an exception. UseDataFolder has to run before ReadCounter, because the plant
 * and the two save objects are loaded without a folder argument.
 */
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

Reading Counter(int64_t n) {
    return {Reading::Kind::Counter, n};
}
constexpr Reading Missing{Reading::Kind::Missing, 0};
constexpr Reading Foreign{Reading::Kind::Foreign, 0};

// The loop writes its counters as plain decimal numbers from 1 on; any other text is not its own.
Reading FromText(const std::string& text) {
    // At most 18 digits keeps stoll from overflowing, since 999999999999999999 fits in int64_t. A
    // leading zero is refused too, so "42" is counter 42 while "0" and "042" are Foreign.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos ||
        text[0] == '0')
        return Foreign;
    return Counter(std::stoll(text));
}

// A save object read as the save system's start-up load reads it: metadata, then data with its context.
template <class Object>
std::optional<Object> LoadObject() {
    auto object = std::make_optional<Object>();
    SaveSystem::Default::Loader loader(std::make_shared<SaveSystem::Encryption::DefaultFactory>());
    // The metadata has to come first: it tells whether data exists at all and supplies the
    // encryption context that Load needs.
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
    // O_APPEND puts each line at the end even though the loop and the kill test open the same log
    // in turn. Lines go straight to write with no buffer in the process, so a line already written
    // survives SIGKILL.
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

void SaveLog::ProgramStarted(int64_t n) {
    Line("program all " + std::to_string(n));
}

std::map<std::string, StreamLog> SaveLog::Read(const std::filesystem::path& path) {
    std::map<std::string, StreamLog> out;
    // A log that does not exist yet gives an empty map, which lets the first loop start its
    // counter at 1.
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
        if (what == "program") {
            // Marks the streams seen so far; the word "all" only fills the stream column and never
            // becomes a map entry.
            for (auto& [name, log] : out)
                log.programSinceDone = true;
            continue;
        }
        auto& log = out[stream];
        if (what == "start")
            log.lastStarted = std::max(n, log.lastStarted.value_or(n));
        else if (what == "done") {
            log.lastDone = std::max(n, log.lastDone.value_or(n));
            // Only a completed save clears the flag. After a mere start the file may still hold
            // what the program wrote.
            log.programSinceDone = false;
        }
    }
    return out;
}

void UseDataFolder(const std::filesystem::path& folder) {
    // The lambda keeps its own copy of the path because the provider is called after this function
    // has returned.
    SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
    SaveSystem::Constants::Init(folder);
}

Reading ReadCounter(const std::string& stream, const std::filesystem::path& folder) {
    auto exists = [&](const char* name) { return Platform::Files::Exists(folder / name); };
    if (stream == "GameStateNew") {
        if (!exists(GameStateNew::FileName))
            return Missing;
        GameStateNew state;
        SaveAndLoadData::ReadJsonFileInto(folder / GameStateNew::FileName, state);
        // Zero or less cannot come from the loop, whose counters begin at 1.
        return state.DogTreatAmount > 0 ? Counter(state.DogTreatAmount) : Foreign;
    }
    if (stream == "AccountInfo") {
        if (!exists(GameAccount::FileName))
            return Missing;
        GameAccount account;
        SaveAndLoadData::ReadJsonFileInto(folder / GameAccount::FileName, account);
        if (account.LinkedAccount.rfind(AccountPrefix, 0) != 0)
            return Foreign;
        return FromText(account.LinkedAccount.substr(std::string(AccountPrefix).size()));
    }
    if (stream == "PlantSave") {
        auto plant = ClassicPlantSaveFile::LoadLSystemPlant();
        if (!plant)
            return Missing;
        return FromText(plant->Name);
    }
    if (stream == "SandJar" || stream == "EmotionalTexts" || stream == "EmotionalDetail") {
        const char* name = stream == "SandJar"          ? SaveAndLoadData::SandJarFileName
                           : stream == "EmotionalTexts" ? SaveAndLoadData::EmotionalCategoriesFileName
                                                        : SaveAndLoadData::EmotionalDetailFileName;
        if (!exists(name))
            return Missing;
        std::string text = SaveAndLoadData::ReadTextFileAndReturnString(folder / name);
        // The counter is the first field: "42|calm|joy|||||" gives "42". Without a bar, find
        // returns npos and the whole text is judged.
        return FromText(text.substr(0, text.find('|')));
    }
    if (stream == "SyncerState") {
        auto object = LoadObject<SaveSystem::Default::SyncerLocalStateV1>();
        if (!object)
            return Missing;
        if (!object->LastUpSyncError() || !object->LastUpSyncError()->ErrorCode)
            return Foreign;
        return FromText(*object->LastUpSyncError()->ErrorCode);
    }
    if (stream == "DialogueData") {
        auto object = LoadObject<Dialogue::SaveDataV1>();
        if (!object)
            return Missing;
        auto it = object->Variables().find(CounterVariable);
        if (it == object->Variables().end())
            return Foreign;
        if (!it->second.is_number())
            throw std::runtime_error("DialogueData.json: the counter is not a number");
        const double value = it->second.get<double>();
        // Written as a negated range so that NaN fails as well; the upper bound keeps the cast to
        // int64_t defined.
        if (!(value >= 1 && value < 1e15))
            throw std::runtime_error("DialogueData.json: the counter is out of range");
        return Counter(static_cast<int64_t>(value));
    }
    // A name added to Streams() needs a branch here, or each check reports that stream as not
    // loading.
    throw std::invalid_argument("unknown stream " + stream);
}

} // namespace Orvane::Tessary::KillTest
