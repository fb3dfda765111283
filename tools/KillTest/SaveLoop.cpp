// tessary_save_loop DATA_DIR LOG: saves every kill-test stream through the game's own save code, over
// and over, until it is killed. Each round takes the next counter (one more than the log's highest
// start, so a restarted loop never goes back), writes the classic records one after the other, then
// changes both save objects and lets the background saver write them on its pool thread. Every save
// is logged when it starts and when it has completed.

#include "tools/KillTest/Streams.h"

#include "game/Dialogue/SaveDataV1.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Default/Interface.h"
#include "game/SaveSystem/Default/Loader.h"
#include "game/SaveSystem/Default/Saver.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "game/Telemetry/RecordingBackend.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <chrono>
#include <iostream>
#include <thread>

using namespace Orvane::Tessary;
using KillTest::SaveLog;
using SaveState = SaveSystem::ISaveSystem::SaveState;

namespace {

// The save layer wired as the project-wide container wires it, over the two save objects.
struct SaveLayer {
    explicit SaveLayer(const std::filesystem::path& folder) {
        objects = {syncer, dialogue};
        auto source = [this] { return objects; };
        saver = std::make_shared<SaveSystem::Default::Saver>(
            telemetry, factory, [this] { return scheduler.UnscaledTime(); }, source);
        for (auto& o : objects)
            if (auto* stored = dynamic_cast<SaveSystem::IntermediateVersions::LocalFileJsonData*>(o.get()))
                stored->InjectDependencies(loader, saver);
        auto classic = std::make_shared<SaveSystem::Classic::Loader>([folder] { return folder; }, nullptr);
        system = std::make_shared<SaveSystem::Default::Interface>(saver, nullptr, loader, classic, source,
                                                                  telemetry);
        saver->Initialize(system);
    }
    void Frame() {
        scheduler.Tick(0.0, 0.0);
        saver->Tick();
    }
    // Frames until the saver is neither saving nor waiting to save.
    void Settle() {
        while (saver->LocalSaveState() == SaveState::Saving ||
               saver->LocalSaveState() == SaveState::WaitingForSave) {
            if (saver->LocalSaveState() == SaveState::WaitingForSave)
                saver->SaveASAP();
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    Platform::Async::Scheduler scheduler{1};
    std::shared_ptr<Telemetry::RecordingBackend> telemetry = std::make_shared<Telemetry::RecordingBackend>();
    std::shared_ptr<SaveSystem::Encryption::DefaultFactory> factory =
        std::make_shared<SaveSystem::Encryption::DefaultFactory>();
    std::shared_ptr<SaveSystem::Default::Loader> loader =
        std::make_shared<SaveSystem::Default::Loader>(factory);
    std::shared_ptr<SaveSystem::Default::SyncerLocalStateV1> syncer =
        std::make_shared<SaveSystem::Default::SyncerLocalStateV1>();
    std::shared_ptr<Dialogue::SaveDataV1> dialogue = std::make_shared<Dialogue::SaveDataV1>();
    std::vector<std::shared_ptr<SaveSystem::ISaveSystemData>> objects;
    std::shared_ptr<SaveSystem::Default::Saver> saver;
    std::shared_ptr<SaveSystem::Default::Interface> system;
};

int Run(const std::filesystem::path& folder, const std::filesystem::path& logPath) {
    std::filesystem::create_directories(folder);
    KillTest::UseDataFolder(folder);
    // What the game's start does: temporaries of writes killed before their rename go.
    Platform::Files::RemoveStaleTemporaries(folder);

    int64_t n = 0;
    for (const auto& [stream, log] : SaveLog::Read(logPath))
        n = std::max(n, log.lastStarted.value_or(0));
    SaveLog log(logPath);

    // The classic records as the start-up loads them.
    GameStateNew state = SaveAndLoadData::LoadGameState();
    GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
    // The plant's services as the game manager gives them: the device clock and its own save file.
    const LSystemPlant::Services services{std::make_shared<Platform::Core::SystemClock>(),
                                          std::make_shared<ClassicPlantSaveFile>()};
    std::unique_ptr<LSystemPlant> plant = ClassicPlantSaveFile::LoadLSystemPlant();
    if (plant)
        plant->SetServices(services);
    else
        plant = std::make_unique<LSystemPlant>(PlantType::Monstera, nullptr, nullptr, std::nullopt, nullptr,
                                               services);
    const PlantSpecies species = PlantSpeciesData::Load(plant->TypeOfPlant);
    plant->SetPlantConfigAndRuleData(species.Config, species.Rules);

    SaveLayer layer(folder);
    auto load = layer.system->Bootstrap();
    while (layer.system->LocalLoadState() == SaveSystem::ISaveSystem::LoadState::Loading)
        layer.Frame();
    if (layer.system->LocalLoadState() != SaveSystem::ISaveSystem::LoadState::Ready) {
        std::cerr << "tessary_save_loop: the save system's load failed\n";
        return 1;
    }
    layer.Settle();

    for (;;) {
        ++n;
        const std::string counter = std::to_string(n);
        log.Started("GameStateNew", n);
        state.SetGameStateValue("DogTreatAmount", static_cast<int32_t>(n));
        log.Done("GameStateNew", n);

        log.Started("AccountInfo", n);
        account.SetAccountInfoValue("LinkedAccount", KillTest::AccountPrefix + counter);
        log.Done("AccountInfo", n);

        // The plant grows now and then, so its file changes size as a played plant's does.
        if (n % 8 == 0 && plant->GetCurrentNumberOfGrowthCount() < 12)
            plant->ForceGrowPlant();
        plant->Name = counter;
        log.Started("PlantSave", n);
        services.saveFile->SaveLSystemPlant(*plant);
        log.Done("PlantSave", n);

        log.Started("SandJar", n);
        SaveAndLoadData::SaveSandJar(counter + "|calm|joy|||||");
        log.Done("SandJar", n);

        log.Started("EmotionalTexts", n);
        log.Started("EmotionalDetail", n);
        SaveAndLoadData::SaveEmotionalFiles(counter + "|Happy", counter + "|Calm");
        log.Done("EmotionalTexts", n);
        log.Done("EmotionalDetail", n);

        // Both save objects change, then the saver writes them off the main thread.
        log.Started("SyncerState", n);
        log.Started("DialogueData", n);
        auto error = std::make_shared<SaveSystem::UpSyncError>();
        error->ErrorCode = counter;
        error->ErrorMessage = "kill test";
        layer.syncer->SetLastUpSyncError(error);
        layer.dialogue->UpdateVariable(KillTest::CounterVariable, static_cast<float>(n));
        layer.dialogue->MarkNodeSeen("KillTest." + std::to_string(n % 50));
        layer.saver->SaveASAP();
        layer.Settle();
        if (layer.saver->LocalSaveState() != SaveState::Idle) {
            std::cerr << "tessary_save_loop: the background save ended "
                      << static_cast<int>(layer.saver->LocalSaveState()) << "\n";
            return 1;
        }
        log.Done("SyncerState", n);
        log.Done("DialogueData", n);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tessary_save_loop DATA_DIR LOG\n";
        return 2;
    }
    Platform::Core::Console::SetQuiet(true);
    try {
        return Run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "tessary_save_loop: " << e.what() << "\n";
        return 1;
    }
}
