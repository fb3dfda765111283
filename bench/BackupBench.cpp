// Main-thread cost of building the backup's upload list, which runs at every room-scene start.
//
//   UploadList/Build      a typical save: the fifteen classic files (JSON records re-printed in the
//                         classic layout, three text files) and six save objects, five of them synced
//   UploadList/Baseline   the same run's floor: only decrypting the fifteen classic files

#include "bench/NullTelemetry.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/PlayFabSyncer.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"
#include "game/SaveSystem/LocalFileJsonData.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Orvane::Tessary;
using namespace Orvane::Tessary::SaveSystem;

namespace {

// A synced save object of typical size: a few hundred seen names and a handful of counters.
class TypicalSynced final : public LocalFileJsonData<TypicalSynced>, public Storage::ISyncedData {
public:
    explicit TypicalSynced(std::string key = "Typical") : key_(std::move(key)) {
        for (int i = 0; i < 300; ++i)
            seen_.push_back("Storyline_" + std::to_string(i % 12) + "_Node_" + std::to_string(i));
    }
    std::string FileKey() const override { return key_; }
    int Version() const override { return 1; }
    using LocalFileJsonData<TypicalSynced>::CloneTo;
    void CloneTo(TypicalSynced& destination) const override { destination.seen_ = seen_; }
    std::shared_ptr<ISaveSystemData> NewOfSameClass() const override {
        return std::make_shared<TypicalSynced>(key_);
    }
    nlohmann::ordered_json ToJson() const override { return {{"seen", seen_}, {"count", 12}}; }
    void FillFromJson(const nlohmann::json&) override {}

private:
    std::string key_;
    std::vector<std::string> seen_;
};

using Bench::NullTelemetry;

// A classic record of typical size: a hundred members of mixed kinds.
std::string TypicalRecord(const std::string& name) {
    std::string text = "{\"Name\":\"" + name + "\"";
    for (int i = 0; i < 100; ++i)
        text += ",\"Member" + std::to_string(i) + "\":" +
                (i % 3 == 0   ? "true"
                 : i % 3 == 1 ? std::to_string(i * 37)
                              : "\"text " + std::to_string(i) + "\"");
    return text + "}";
}

struct TypicalSave {
    TypicalSave() {
        folder =
            std::filesystem::temp_directory_path() / ("tessary-backup-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Constants::Init(folder);
        auto f = folder;
        SaveAndLoadData::SetDataFolderProvider([f] { return f; });
        for (const auto& file : Classic::Loader::InUseClassicSaveFiles())
            SaveAndLoadData::SaveAndEncryptFileString(
                folder / file.Name, file.IsJson ? TypicalRecord(file.Name) : std::string(400, 'x'));
        objects.push_back(std::make_shared<Default::SyncerLocalStateV1>());
        for (const char* key : {"Woodlands", "StoryBeatData", "DialogueData", "Rivivi-New", "NonceService"})
            objects.push_back(std::make_shared<TypicalSynced>(key));
        auto list = objects;
        syncer = std::make_shared<Default::PlayFabSyncer>(
            std::make_shared<Platform::Backend::LocalTitle>(), std::make_shared<NullTelemetry>(), nullptr,
            nullptr, [list] { return list; }, Default::PlayFabSyncer::Services{});
    }
    ~TypicalSave() {
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::vector<std::shared_ptr<ISaveSystemData>> objects;
    std::shared_ptr<Default::PlayFabSyncer> syncer;
};

void BM_UploadList_Build(benchmark::State& state) {
    TypicalSave save;
    size_t keys = 0;
    for (auto _ : state) {
        auto list = save.syncer->BuildUploadList();
        keys = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_UploadList_Build)->Unit(benchmark::kMicrosecond);

void BM_UploadList_Baseline_DecryptClassicFilesOnly(benchmark::State& state) {
    TypicalSave save;
    for (auto _ : state) {
        for (const auto& file : Classic::Loader::InUseClassicSaveFiles()) {
            auto text = Classic::ClassicCipher::DecryptFileText(save.folder / file.Name);
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(BM_UploadList_Baseline_DecryptClassicFilesOnly)->Unit(benchmark::kMicrosecond);

} // namespace
