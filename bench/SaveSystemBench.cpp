// Speed of the background saver.
//
//   Snapshot/*   main-thread cost of copying a typical save object into its snapshot buffer, against the
//                baseline of serializing and encrypting it on the main thread (what the snapshot spares).
//   Save/*       end-to-end throughput of saves (snapshot, pool write of the encrypted data file and its
//                metadata as one pair, conclusion on the main thread), against the baseline of writing
//                the same bytes as single plain files.

#include "bench/NullTelemetry.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/AesRandomIVCipher.h"
#include "game/SaveSystem/Default/Interface.h"
#include "game/SaveSystem/Default/Loader.h"
#include "game/SaveSystem/Default/Saver.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "game/SaveSystem/LocalFileJsonData.h"
#include "game/SaveSystem/Storage/Serialization.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Clock.h"
#include "platform/Files/Files.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Orvane::Tessary;
using namespace Orvane::Tessary::SaveSystem;

namespace {

// A typical save object: a few hundred seen dialogue nodes, some counters, a map of flags.
class TypicalData final : public LocalFileJsonData<TypicalData> {
public:
    explicit TypicalData(std::string key = "Typical") : key_(std::move(key)) {}
    std::string FileKey() const override { return key_; }
    int Version() const override { return 1; }

    void Fill(int round) {
        seenNodes_.clear();
        for (int i = 0; i < 300; ++i)
            seenNodes_.push_back("Storyline_" + std::to_string(i % 12) + "_Node_" + std::to_string(i));
        for (int i = 0; i < 40; ++i)
            flags_["flag" + std::to_string(i)] = (i + round) % 3 == 0;
        counter_ = round;
    }
    void Touch(int round) { Set(counter_, round); }

    using LocalFileJsonData<TypicalData>::CloneTo;
    void CloneTo(TypicalData& destination) const override {
        destination.seenNodes_ = seenNodes_;
        destination.flags_ = flags_;
        destination.counter_ = counter_;
    }
    std::shared_ptr<ISaveSystemData> NewOfSameClass() const override {
        return std::make_shared<TypicalData>(key_);
    }
    nlohmann::ordered_json ToJson() const override {
        return {{"seenNodes", seenNodes_}, {"flags", flags_}, {"counter", counter_}};
    }
    void FillFromJson(const nlohmann::json& json) override {
        seenNodes_ = json.value("seenNodes", seenNodes_);
        counter_ = json.value("counter", counter_);
    }

private:
    std::string key_;
    std::vector<std::string> seenNodes_;
    std::map<std::string, bool> flags_;
    int counter_ = 0;
};

using Bench::NullTelemetry;

std::filesystem::path BenchFolder() {
    auto folder =
        std::filesystem::temp_directory_path() / ("tessary-save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Constants::Init(folder);
    return folder;
}

void BM_Snapshot_CloneIntoBuffer(benchmark::State& state) {
    TypicalData object;
    object.Fill(1);
    auto buffer = object.NewOfSameClass();
    for (auto _ : state) {
        object.CloneTo(*buffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Snapshot_CloneIntoBuffer);

void BM_Snapshot_Baseline_SerializeAndEncryptOnMainThread(benchmark::State& state) {
    TypicalData object;
    object.Fill(1);
    Default::AesRandomIVCipher cipher;
    for (auto _ : state) {
        Encryption::EncryptionContext context{std::string("aesRandomIV"), std::nullopt};
        auto bytes = cipher.Encrypt(Storage::SerializeForSave(object), context);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Snapshot_Baseline_SerializeAndEncryptOnMainThread);

// Saves of `objects` dirty objects at a time, each through the whole saver.
void BM_Save_EndToEnd(benchmark::State& state) {
    auto folder = BenchFolder();
    const int count = static_cast<int>(state.range(0));
    Platform::Async::Scheduler scheduler(4);
    std::vector<std::shared_ptr<TypicalData>> typed;
    std::vector<std::shared_ptr<ISaveSystemData>> objects;
    for (int i = 0; i < count; ++i) {
        typed.push_back(std::make_shared<TypicalData>("Typical" + std::to_string(i)));
        typed.back()->Fill(i);
        objects.push_back(typed.back());
    }
    auto telemetry = std::make_shared<NullTelemetry>();
    auto factory = std::make_shared<Encryption::DefaultFactory>();
    auto loader = std::make_shared<Default::Loader>(factory);
    auto source = [objects] { return objects; };
    auto saver = std::make_shared<Default::Saver>(telemetry, factory, nullptr, source);
    for (auto& o : typed)
        o->InjectDependencies(loader, saver);
    auto system = std::make_shared<Default::Interface>(saver, nullptr, loader, nullptr, source, telemetry);
    saver->Initialize(system);
    auto load = system->Bootstrap();
    while (!load.IsCompleted()) {
        scheduler.Tick(0, 0);
        saver->Tick();
    }

    int round = 0;
    for (auto _ : state) {
        ++round;
        for (auto& o : typed)
            o->Touch(round);
        saver->ForceBeginSave();
        while (saver->LocalSaveState() == ISaveSystem::SaveState::Saving) {
            scheduler.Tick(0, 0);
            saver->Tick();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Save_EndToEnd)->Arg(1)->Arg(6)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_Save_Baseline_PlainSingleFileWrites(benchmark::State& state) {
    auto folder = BenchFolder();
    const int count = static_cast<int>(state.range(0));
    TypicalData object;
    object.Fill(1);
    auto bytes = Storage::SerializeForSave(object);
    for (auto _ : state)
        for (int i = 0; i < count; ++i)
            Platform::Files::WriteAllBytes(folder / ("Plain" + std::to_string(i) + ".json"), bytes);
    state.SetItemsProcessed(state.iterations() * count);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Save_Baseline_PlainSingleFileWrites)
    ->Arg(1)
    ->Arg(6)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
