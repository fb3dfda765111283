/*
 * Exercises the game manager in two settings and checks what each leaves in memory, in the save
 * folder and in the process-wide recording clients. One fixture runs the program's whole start-up
 * over a temporary folder, so a later start in the same test reads what the earlier one saved. The
 * other builds a small project context by hand and holds its asset loads until the test finishes
 * them, which makes the order of the loads visible. Both point the save system at their own
 * folder, clear the process-wide state before and after, and destroy the application before
 * deleting the folder. The settings tests at the end need neither fixture.
 */
#include "game/Hub/GameManager.h"

#include "game/Analytics/AnalyticsInstaller.h"
#include "game/Bootstrap/StartUp.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/ISandJarModel.h"
#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/Kindness/SandJarModel.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/Plants/SpeciesCardRepository.h"
#include "game/Reset/Reset.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Telemetry/Installer.h"
#include "game/UI/ButtonEffects.h"
#include "game/Util/MetricsLog.h"
#include "platform/Analytics/AnalyticsTools.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Core/Clock.h"
#include "platform/Crash/CrashClient.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace Orvane::Tessary;
using Platform::Analytics::AmplitudeClient;
using Platform::Analytics::AppsFlyerClient;
using Platform::Analytics::EngineAnalytics;
using Platform::Analytics::Firebase;
namespace Engine = Platform::Engine;
namespace Assets = Platform::Assets;

namespace {

// These clients and records belong to the process, not to an application, so they outlive a test.
// Without the reset, one test's recorded calls and damage would count in the next. It runs only in
// the set-up and tear-down, so several starts inside one test add up.
void ClearProcessState() {
    Platform::Crash::Client::Global().Reset();
    AmplitudeClient::DefaultInstance().ClearRecording();
    AmplitudeClient::DefaultInstance().ResetSettings();
    AppsFlyerClient::DefaultInstance().ClearRecording();
    EngineAnalytics::Default().Reset();
    Firebase::Reset();
    SaveSystem::Classic::DamagedClassicFiles::Clear();
    MetricsLog::SetSink(nullptr);
    MetricsLog::SetSessionCounter(nullptr);
}

// Adds one for each recorded call with that name, since the comparison converts to 0 or 1. The
// count covers all starts since the last clear: 1 after three starts means two of them sent
// nothing.
size_t FirstOpens() {
    size_t n = 0;
    for (const auto& call : AppsFlyerClient::DefaultInstance().Calls())
        n += call.name == "af_first_open";
    return n;
}

// An empty folder named after the running test.
std::filesystem::path FreshFolder(const std::string& prefix) {
    // A parameterised test's name holds a '/': one folder, not a folder in a folder.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    // The process id keeps two test runs on one machine out of each other's folders.
    auto folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" + name);
    // A folder left by an earlier process with the same id would bring its saves along, and a
    // "first" session would then be counted as a later one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The program's start-up against a data folder of its own, one Application per start.
class GameManagerStart : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshFolder("tessary-gm-");
        ClearProcessState();
        UseFolder();
    }
    // The application goes first, while its folder and the provider still exist. Clearing the
    // clients after it also removes whatever its shutdown recorded.
    void TearDown() override {
        app_.reset();
        ClearProcessState();
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        std::filesystem::remove_all(folder_);
    }
    // The lambda holds its own copy of the path, so the provider does not depend on the fixture's
    // lifetime.
    void UseFolder() {
        auto folder = folder_;
        SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
    }

    // A new application over the folder, driven until the start-up settled: its next scene, a
    // screen waiting for the player, or a failure.
    Platform::Async::Task<void> Start() {
        // Destroyed before the next one is built: the assignment below would otherwise construct
        // the new application while the old one and its game manager were still alive.
        app_.reset();
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{folder_, 1});
        auto startUp = Bootstrap::StartUp::Run(*app_);
        Drive([&] { return StartUpState(startUp).kind != Bootstrap::StartUpState::Kind::Running; });
        // Set again after the start-up, so that the static loads a test makes itself read this
        // folder whatever provider the start-up left behind.
        UseFolder();
        return startUp;
    }
    Bootstrap::StartUpState StartUpState(const Platform::Async::Task<void>& startUp) {
        return Bootstrap::StartUp::Observe(*app_, startUp);
    }
    // Runs frames until the condition holds or 20000 have passed, which is about 333 seconds of
    // game time but only some 4 seconds of sleeping at the least. It gives up silently, so callers
    // must check the result themselves. The condition is tested before each frame; one that
    // already holds costs just the last tick.
    template <class Done>
    void Drive(Done done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            app_->Tick(1.0 / 60.0);
            // A tick advances game time without waiting, so the short sleep gives work outside the
            // frame loop some real time to finish.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        app_->Tick(1.0 / 60.0); // Start of what the last frame made
    }
    // A start that waits for the player on a screen also passes; only a failure, or one still
    // running when the frame limit is reached, does not. The assertions return from this helper
    // alone, so the test body goes on after a failed start.
    void StartWell() {
        auto startUp = Start();
        const auto state = StartUpState(startUp);
        ASSERT_NE(state.kind, Bootstrap::StartUpState::Kind::Failed) << state.detail;
        ASSERT_NE(state.kind, Bootstrap::StartUpState::Kind::Running);
    }
    // Reads the file again on each call, so it shows what was really saved rather than what the
    // live manager holds.
    GameStateNew SavedState() const { return SaveAndLoadData::LoadGameState(); }
    // A folder whose player accepted the privacy screen before any session was counted.
    void AcceptedPrivacyEarlier() {
        // Must run before the first start, which then finds the flag on disk. The session count
        // keeps its initial value, so that start still counts as session 1.
        GameStateNew state = SaveAndLoadData::SetGameStateInitialValues();
        state.PrivacyBeenDisplayed = true;
        state.Save();
    }

    std::filesystem::path folder_;
    std::unique_ptr<Engine::Application> app_;
};

} // namespace

// With no save at all, the start-up has to create the state and the account, count the session and
// save both, while everything that reports to the outside stays off.
TEST_F(GameManagerStart, AFreshDataFolderCountsTheFirstSessionAndRecordsTheInstallOnce) {
    StartWell();
    GameManager* manager = GameManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GameStateData->TotalNumberOfSessions, 1);
    EXPECT_FALSE(manager->GameStateData->JustBreatheUnlocked);
    EXPECT_EQ(SavedState().TotalNumberOfSessions, 1) << "saved in GameStateNew.dat";
    // Recorded, but it waits for the privacy screen like every other event.
    EXPECT_EQ(FirstOpens(), 0u);
    // A few more frames give a delayed send the chance to show itself; checking only once could
    // miss it.
    for (int i = 0; i < 5; ++i)
        app_->Tick(1.0 / 60.0);
    EXPECT_EQ(FirstOpens(), 0u) << "not before consent";

    // The privacy screen was never accepted: no analytics tool runs.
    EXPECT_FALSE(manager->AnalyticsToolsStarted());
    EXPECT_FALSE(EngineAnalytics::Default().IsRunning());
    // Comparing the whole list proves that switching off the automatic start was the only call
    // made.
    EXPECT_EQ(EngineAnalytics::Default().Calls(), (std::vector<std::string>{"InitializeOnStartup=false"}));
    EXPECT_FALSE(AmplitudeClient::DefaultInstance().IsInitialized());
    EXPECT_FALSE(Firebase::HasDefaultApp());

    const std::string customId = SaveAndLoadData::LoadGameAccountInfo().CustomID;
    EXPECT_EQ(customId.size(), 36u);
    // The account in memory and the one on disk must carry the same id; a difference would mean it
    // was made but not saved, or made twice.
    EXPECT_EQ(manager->Account().CustomID, customId);
    EXPECT_FALSE(manager->Account().AreSaveFilesCorrupted);
    EXPECT_EQ(manager->CurrentPlant->TypeOfPlant, PlantType::Monstera);
    // Compares pointers: the model and the manager share one state object, so a change made
    // through either is seen by both.
    EXPECT_EQ(manager->UIModel->SavedGameState(), manager->GameStateData);
    // The jar model comes from the packaged emotion texts: six categories and "Not sure".
    auto* jar = dynamic_cast<SandJarModel*>(manager->JarModel.get());
    ASSERT_NE(jar, nullptr) << "built from the packaged emotion texts";
    EXPECT_EQ(jar->Factory.EmotionCategories().size(), 7u);
    EXPECT_EQ(jar->Factory.EmotionCategories().back().CategoryWord->WordText, "Not sure");
}

// Counts 1, 2 and 3 in the saved state. The second start is still below UnlockJustBreatheAtSession
// (3) and leaves the activity locked; the third reaches it.
TEST_F(GameManagerStart, TheThirdStartUnlocksTheBreathingActivityAndSavesIt) {
    AcceptedPrivacyEarlier();
    StartWell();
    StartWell();
    EXPECT_FALSE(SavedState().JustBreatheUnlocked);
    StartWell();
    EXPECT_EQ(SavedState().TotalNumberOfSessions, 3);
    EXPECT_TRUE(SavedState().JustBreatheUnlocked);
    EXPECT_TRUE(GameManager::instance->GameStateData->JustBreatheUnlocked);
    // The recording is not cleared between the three starts, so this covers all of them: the
    // install went out once although every start had consent.
    EXPECT_EQ(FirstOpens(), 1u);
}

// The tutorial flag is written to the save, while the unlocked first stage lives only in that
// run's card repository. The second start therefore sees the stage locked again, which also shows
// that the upgrade was not handled twice.
TEST_F(GameManagerStart, AnUpgradedSaveSkipsTheFirstPlantTutorialOnce) {
    GameStateNew upgraded;
    upgraded.SetInitialValues();
    upgraded.SaveFileUpgraded = true;
    upgraded.Save();
    StartWell();
    EXPECT_TRUE(SavedState().OtherTutorialElementState.FirstPlantTutorialDisplayed);
    // Goes through the live instance on each call, because the second start replaces the manager
    // and its repository.
    auto firstStage = [] {
        auto* cards = dynamic_cast<PlantCardRepository*>(GameManager::instance->plantCardRepository.get());
        // This check does not stop the lambda, so a missing repository falls through to Locked.
        // The second use expects Locked too, but the test has failed here by then.
        EXPECT_NE(cards, nullptr);
        return cards
                   ? cards->FindCardByPlantType(PlantType::Monstera)->GetStageFromNumber(0).GetCardStageType()
                   : CardStageType::Locked;
    };
    EXPECT_EQ(firstStage(), CardStageType::Unlocked);

    StartWell();
    EXPECT_EQ(firstStage(), CardStageType::Locked) << "this run only, and done once";
}

TEST_F(GameManagerStart, TheShippedCardsUnlockStagesAsTheCurrentPlantGrowsAndTheGreenhouseIsLoaded) {
    StartWell();
    auto* manager = GameManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(dynamic_cast<PlantCardUnlockController*>(manager->PlantUnlockController.get()), nullptr);
    // Compares the pointers of the shared objects: the observer list holds the manager's own
    // controller, not another one of the same kind.
    EXPECT_EQ(manager->LSystemModel->GrowthObservers().front(), manager->PlantUnlockController)
        << "the first observer";
    EXPECT_NE(dynamic_cast<LSystemPlantCollection*>(manager->UIModel->PlantCollection().get()), nullptr);
    ASSERT_NE(manager->CurrentPlant->PlantConfig(), nullptr) << "the species data comes from the card";
    // The Monstera card's first goal is two waterings.
    for (int watering = 0; watering < 2; ++watering) {
        // Set by hand so that each round finds a thirsty plant without moving a clock; a growth
        // leaves the plant content.
        manager->CurrentPlant->Status = PlantStatus::Thirsty;
        ASSERT_TRUE(manager->LSystemModel->GrowPlant());
    }
    // Read from the file, and the test never saves: the growth alone must have travelled from the
    // plant through the controller into the saved state.
    const auto records = SavedState().PlantUnlockdAndClaimIDs;
    // Both halves are needed before front(): the records may be absent, and front() on an empty
    // list is undefined.
    ASSERT_TRUE(records && !records->empty());
    // Stage 0 is met; rare leaves (stage 3) come by the plant's random draws and may be met too.
    const auto& unclaimed = records->front().UnclaimedStageIDs;
    // Looks for stage 0 instead of comparing the whole list, since the random draws may add
    // further stages.
    EXPECT_NE(std::find(unclaimed.begin(), unclaimed.end(), 0), unclaimed.end());
}

TEST_F(GameManagerStart, PrivacyAcceptedEarlierStartsTheToolsWithoutTheCustomIdUntilALoginNamesThePlayer) {
    GameStateNew accepted;
    accepted.SetInitialValues();
    accepted.PrivacyBeenDisplayed = true;
    accepted.Save();
    StartWell();
    GameManager* manager = GameManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    auto& amplitude = AmplitudeClient::DefaultInstance();
    EXPECT_TRUE(manager->AnalyticsToolsStarted());
    EXPECT_TRUE(EngineAnalytics::Default().IsRunning());
    EXPECT_TRUE(Firebase::HasDefaultApp());
    ASSERT_TRUE(amplitude.IsInitialized());
    // The debugMode setting is left at its default, false, which selects the production key.
    EXPECT_EQ(amplitude.ApiKey(), manager->Analytics.ProductionApiKey);
    EXPECT_TRUE(amplitude.LoggingEnabled());
    EXPECT_TRUE(amplitude.TracksSessionEvents());
    EXPECT_EQ(amplitude.ServerUrl(), manager->Analytics.ServerUrl);
    const std::string customId = manager->Account().CustomID;
    // The start-up logs in by itself now; the user id is only ever the backend's player id.
    EXPECT_NE(amplitude.UserId(), std::optional<std::string>(customId));

    auto accounts = app_->ProjectContainer()->Resolve<AccountManager::IManager>();
    auto login = accounts->Login(true);
    // The login completes over several frames. Should the frame limit run out first, the assertion
    // below reports it.
    Drive([&] { return login.IsCompleted(); });
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    ASSERT_TRUE(manager->PlayerId());
    // Guards the secret: if the backend's id equalled the custom id, the two checks that follow
    // would pass while the secret was being handed to both clients.
    EXPECT_NE(*manager->PlayerId(), customId);
    EXPECT_EQ(amplitude.UserId(), manager->PlayerId());
    // The crash client gets the same id as the analytics client, so reports from both can be
    // matched to one player.
    EXPECT_EQ(Platform::Crash::Client::Global().CurrentScope().user.id, *manager->PlayerId());
}

// One classic file to spoil, with the effect expected on the account. Every row fails the start-up
// check; the rows differ only in the two flags.
struct DamagedFile {
    const char* name;
    const char* file;
    // True only for the account file: the id is stored there, so damage loses it and a new one is
    // made.
    bool newCustomId;
    // Whether the account record is marked as corrupted. The event data row is the exception: its
    // damage fails the check but leaves the mark unset.
    bool flagged;
};

// A failing row prints its name.
void PrintTo(const DamagedFile& c, std::ostream* os) {
    *os << c.name;
}

class GameManagerDamaged : public GameManagerStart, public ::testing::WithParamInterface<DamagedFile> {};

// Needs two starts. The first writes healthy files and an account id to compare with; the second
// meets the spoiled file.
TEST_P(GameManagerDamaged, FailsTheStartUpCheckAndMarksTheAccountAsTheFileSays) {
    StartWell();
    // A copy, because the application and its account record are destroyed on the next line.
    const GameAccount before = SaveAndLoadData::LoadGameAccountInfo();
    app_.reset();
    // The record of damaged files outlives the application, so it is emptied to let only the
    // second start's findings count.
    SaveSystem::Classic::DamagedClassicFiles::Clear();
    Platform::Files::WriteAllText(folder_ / GetParam().file, "not a classic file");

    auto startUp = Start();
    const auto state = StartUpState(startUp);
    ASSERT_EQ(state.kind, Bootstrap::StartUpState::Kind::Failed) << "the save system's start-up check fails";
    EXPECT_NE(state.detail.find("Failed"), std::string::npos);
    // The manager exists although the start-up failed, so its account can still be read: the
    // check's failure does not undo the manager's own steps.
    const GameAccount& account = GameManager::instance->Account();
    EXPECT_EQ(account.AreSaveFilesCorrupted, GetParam().flagged);
    // Compares two yes-or-no answers, so one line covers both the rows that keep the id and the
    // one that replaces it.
    EXPECT_EQ(account.CustomID != before.CustomID, GetParam().newCustomId);
    EXPECT_EQ(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted, GetParam().flagged) << "as saved";
}

INSTANTIATE_TEST_SUITE_P(
    GameManager, GameManagerDamaged,
    ::testing::Values(DamagedFile{"GameState", "GameStateNew.dat", false, true},
                      DamagedFile{"Account", "AccountInfo.dat", true, true},
                      DamagedFile{"EventData", "EventData.dat", false, false},
                      DamagedFile{"EmotionalTexts", "EmotionalWordTexts.dat", false, true},
                      DamagedFile{"PlantCardConditions", "PlantCardCondition.dat", false, true},
                      DamagedFile{"PlantCollection", "PlantCollection.dat", false, true}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

// The sand jar and the emotional-naming texts are read again after the account record: their damage
// must still reach the record, in memory and in "AccountInfo.dat", or the next start forgets it.
TEST_F(GameManagerStart, DamageFoundAfterTheAccountIsLoadedMarksTheAccount) {
    // Each case names a file and the read that has to discover its damage. The lambdas capture
    // nothing, which is what lets them convert to plain function pointers.
    struct Case {
        const char* name;
        const char* file;
        void (*read)();
    };
    const Case cases[] = {
        {"sand jar", "SandJar.dat", [] { (void)SaveAndLoadData::LoadSandJarInfo(false); }},
        {"emotional texts", "EmotionalWordDetail.dat",
         [] {
             // The texts are thrown away; only the side effect of reading the cut file matters.
             std::string categories, details;
             SaveAndLoadData::LoadEmotionalFiles(categories, details);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveSystem::Classic::DamagedClassicFiles::Clear();
        // Each case begins with a healthy start, so the account is loaded and unmarked before any
        // damage exists.
        StartWell();
        ASSERT_FALSE(GameManager::instance->Account().AreSaveFilesCorrupted);
        // A properly encrypted text with its last five bytes cut off, which stands for an
        // interrupted write, unlike the plain text used in the table above.
        Platform::Files::Bytes cut = SaveSystem::Classic::ClassicCipher::EncryptText("a|b|c|||||");
        cut.resize(cut.size() - 5);
        Platform::Files::WriteAllBytes(folder_ / c.file, cut);
        // The read happens while the manager is alive, so the damage has to reach an account
        // record that was loaded earlier.
        c.read();
        EXPECT_TRUE(GameManager::instance->Account().AreSaveFilesCorrupted);
        EXPECT_TRUE(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted);
        // The cut file would otherwise spoil the next case's start.
        Platform::Files::Delete(folder_ / c.file);
        // The saved record is marked by now. Without deleting it, the next case would load the
        // mark and fail its first assertion.
        Platform::Files::Delete(folder_ / "AccountInfo.dat");
    }
}

TEST_F(GameManagerStart, AFullRestartMakesANewGameManagerAndCountsASession) {
    AcceptedPrivacyEarlier();
    StartWell();
    // A Ref reads empty once its object is destroyed, so it can be tested after the restart, where
    // a raw pointer would dangle.
    Engine::Ref<GameManager> first = GameManager::instance;
    ASSERT_TRUE(first);
    Reset::ResetStateAndLoadBootstrapScene(*app_);
    // Focus changes and the old manager's asset loads land after it went.
    app_->SetFocus(false);
    // Between the two managers the instance is empty. Waiting for one that is both present and
    // different from the first covers that gap as well as the frames before the old one goes.
    Drive([&] { return GameManager::instance && GameManager::instance.Get() != first.Get(); });
    app_->SetFocus(true);
    EXPECT_FALSE(first) << "the old manager is gone";
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->GameStateData->TotalNumberOfSessions, 2);
    EXPECT_EQ(SavedState().TotalNumberOfSessions, 2);
    EXPECT_EQ(FirstOpens(), 1u) << "NewInstall is not recorded again";
}

TEST_F(GameManagerStart, ItsOneObserverIsTheAudioServiceOfItsObjectAndATapPlaysOneTapSound) {
    StartWell();
    ASSERT_TRUE(GameManager::instance);
    AudioHelper* audio = GameManager::instance->GetAudioHelper();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(app_->ProjectContainer()->Resolve<AudioHelper>().get(), audio);
    ASSERT_EQ(GameManager::instance->Observers.size(), 1u);

    // The log is process-wide and start-up may already have played something, so it is emptied
    // right before the notification.
    Platform::Audio::AudioPlayLog::Clear();
    GameManager::instance->NotifyObservers(GameEventType::ButtonClicked);
    const auto& plays = Platform::Audio::AudioPlayLog::Entries();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, audio->ButtonPressSound.key);
    EXPECT_TRUE(plays[0].oneShot);
    // ClearProcessState does not touch the play log, so the test empties it for the next one.
    Platform::Audio::AudioPlayLog::Clear();
}

// The whole road of a tap's sound: the button's click effects, the game manager's observers, the
// audio service and its effects source.
TEST_F(GameManagerStart, ARegularButtonsTapPlaysOneTapSoundAndASilentOneNone) {
    StartWell();
    using Orvane::Tessary::UI::ButtonEffects;
    app_->Scenes().Register("TwoButtons", [](Engine::Scene& scene) {
        auto& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<Engine::UI::Canvas>();
        canvas.AddComponent<Engine::UI::RectTransform>();
        auto button = [&canvas](const char* name, float left, ButtonEffects::EffectProfile profile) {
            auto& b = canvas.CreateChild(name);
            // Anchors are fractions of the canvas: left 0 spans 0 to 0.5 and left 0.5 spans 0.5 to
            // 1, both at full height, so the two buttons share the canvas without overlapping.
            b.AddComponent<Engine::UI::RectTransform>().SetAnchors({left, 0}, {left + 0.5f, 1});
            b.AddComponent<Engine::UI::Image>();
            b.AddComponent<Engine::UI::Button>();
            b.AddComponent<ButtonEffects>().Profile = profile;
        };
        button("Regular", 0, ButtonEffects::EffectProfile::Regular);
        button("Silent", 0.5f, ButtonEffects::EffectProfile::Silent);
    });
    auto load = app_->Scenes().LoadSceneAsync("TwoButtons");
    // The extra frame at the end of Drive matters here: it runs Start on the buttons before the
    // first tap.
    Drive([&] { return load.IsDone(); });
    const std::string tapSound = GameManager::instance->GetAudioHelper()->ButtonPressSound.key;
    // Counts only one-shot plays of the tap clip, so music or other sounds in the log cannot
    // disturb the result.
    auto tapSounds = [&] {
        return std::count_if(Platform::Audio::AudioPlayLog::Entries().begin(),
                             Platform::Audio::AudioPlayLog::Entries().end(),
                             [&](const auto& play) { return play.clip == tapSound && play.oneShot; });
    };

    Platform::Audio::AudioPlayLog::Clear();
    // The tap at x 270 has to land on the left, regular button and the one at 810 on the right,
    // silent one. The log is not cleared between taps, so the expected counts run 1, 2 and 2.
    Engine::UI::Gestures::Tap(*app_, {270, 1170});
    EXPECT_EQ(tapSounds(), 1);
    Engine::UI::Gestures::Tap(*app_, {270, 1170});
    EXPECT_EQ(tapSounds(), 2);
    Engine::UI::Gestures::Tap(*app_, {810, 1170});
    EXPECT_EQ(tapSounds(), 2) << "a silent button plays nothing";
    Platform::Audio::AudioPlayLog::Clear();
}

TEST_F(GameManagerStart, AFullRestartEndsTheOldAudioServicesCrossfadeAndStartsTheThemeAgain) {
    StartWell();
    AudioHelper* first = GameManager::instance->GetAudioHelper();
    ASSERT_NE(first, nullptr);
    first->CrossfadeMusicTo(Platform::Audio::AudioClip{"Audio/Other", 10}, 0.5f);
    // One frame is a thirtieth of the half-second fade, so the restart comes while it is still
    // under way.
    app_->Tick(1.0 / 60.0);
    Engine::Ref<GameManager> oldManager = GameManager::instance;
    Reset::ResetStateAndLoadBootstrapScene(*app_);
    Drive([&] { return GameManager::instance && GameManager::instance.Get() != oldManager.Get(); });
    // 90 frames are 1.5 seconds, three times the length of the fade. An old fade that survived the
    // restart would have changed the clip or the volume by then.
    for (int i = 0; i < 90; ++i)
        app_->Tick(1.0 / 60.0);

    AudioHelper* audio = GameManager::instance->GetAudioHelper();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->IsCrossfading());
    ASSERT_NE(audio->MusicPlayer(), nullptr);
    EXPECT_TRUE(audio->MusicPlayer()->IsPlaying());
    EXPECT_EQ(audio->MusicPlayer()->Clip(), audio->MainGameTheme);
    EXPECT_FLOAT_EQ(audio->MusicPlayer()->Volume(), 1);
    Platform::Audio::AudioPlayLog::Clear();
}

TEST_F(GameManagerStart, AFullRestartStartsTheAnalyticsToolsAgainSafely) {
    GameStateNew accepted;
    accepted.SetInitialValues();
    accepted.PrivacyBeenDisplayed = true;
    accepted.Save();
    StartWell();
    Engine::Ref<GameManager> first = GameManager::instance;
    // A marker that no login produces. If it is still there after the restart, the second start
    // did not replace the client's settings.
    AmplitudeClient::DefaultInstance().SetUserId(std::string("EARLIER"));
    Reset::ResetStateAndLoadBootstrapScene(*app_);
    Drive([&] { return GameManager::instance && GameManager::instance.Get() != first.Get(); });
    ASSERT_TRUE(GameManager::instance);
    EXPECT_TRUE(GameManager::instance->AnalyticsToolsStarted());
    // One call per start. The second has to cope with an app that already exists, because the
    // restart stays in the same process.
    EXPECT_EQ(Firebase::CreateCalls(), 2);
    EXPECT_TRUE(Firebase::HasDefaultApp()) << "made once, found the second time";
    EXPECT_TRUE(AmplitudeClient::DefaultInstance().IsInitialized());
    EXPECT_NE(AmplitudeClient::DefaultInstance().UserId(), std::optional<std::string>("EARLIER"))
        << "the new start's settings replace the old";
    MetricsLog::Event("AfterRestart");
    auto events = AmplitudeClient::DefaultInstance().Events();
    ASSERT_FALSE(events.empty());
    // The restart is session 2. A 1 here would mean the counter still read the destroyed manager.
    EXPECT_EQ(*events.back().properties.Find("TotalNumberofSessions"), Platform::Analytics::Value(int32_t{2}))
        << "MetricsLog reads the live game manager";
}

namespace {

// The audio helper's place on the game manager's object.
class CountingObserver final : public Engine::Component, public IGameEventObserver {
public:
    void OnNotifyGameEvent(GameEventType type) override { events.push_back(type); }
    std::vector<GameEventType> events;
};

// Keeps the three strings exactly as the factory passed them, so a test can see which text arrived
// in which position.
class RecordingJar final : public ISandJarModel {
public:
    RecordingJar(std::string c, std::string d, std::string j)
        : categories(std::move(c)), details(std::move(d)), jar(std::move(j)) {}
    std::string categories, details, jar;
};

// A small project context: telemetry, analytics, a held asset loader with a catalogue of the two
// emotion texts, a sand-jar factory, an observer and the game manager.
class GameManagerAlone : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshFolder("tessary-gm-alone-");
        ClearProcessState();
        auto folder = folder_;
        SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{folder_, 1});
        held_ = std::make_shared<Assets::HeldProvider>();
        auto held = held_;
        auto* self = this;
        // The settings are assigned right after the manager is added. That is early enough,
        // because it reads them when it wakes, which happens after the container is built.
        app_->SetProjectContextBuilder([held, self](Engine::ProjectContext& context) {
            context.PlainInstallers.push_back(std::make_shared<Telemetry::Installer>());
            context.PlainInstallers.push_back(std::make_shared<Analytics::AnalyticsInstaller>());
            context.PlainInstallers.push_back(std::make_shared<TestBindings>(held, *self));
            // Added to the same object and ahead of the manager, so it is in place when the
            // manager wakes and gathers its observers.
            self->observer_ = &context.GetGameObject().AddComponent<CountingObserver>();
            auto& manager = context.AddInstaller<GameManager>();
            manager.plantCardRepository = std::make_shared<SpeciesCardRepository>();
            manager.PlantServices.clock = self->clock_;
        });
        app_->EnsureProjectContext();
        // Taken from the static instance, which the manager set while waking. As a Ref it reads
        // empty after the manager's destruction.
        manager_ = GameManager::instance;
    }
    void TearDown() override {
        app_.reset();
        ClearProcessState();
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        std::filesystem::remove_all(folder_);
    }
    void Frame() { app_->Tick(1.0 / 60.0); }

    // Binds what the manager takes from the container in these tests. It holds a plain reference
    // to the fixture, which works because the tear-down destroys the application, and this
    // installer with it, first.
    class TestBindings final : public Platform::DI::Installer {
    public:
        TestBindings(std::shared_ptr<Assets::HeldProvider> held, GameManagerAlone& test)
            : held_(held), test_(test) {}
        void InstallBindings(Platform::DI::Container& c) override {
            Assets::Catalogue catalogue(
                folder(), {{GameManager::EmotionalCategoriesKey, "c.txt", Assets::AssetKind::Text},
                           {GameManager::EmotionalWordDetailKey, "d.txt", Assets::AssetKind::Text}});
            // Kept in the fixture too, so the load and release counts can be read after the
            // manager is gone.
            test_.loader_ = std::make_shared<Assets::Loader>(catalogue, held_,
                                                             &Engine::Application::Current().Scheduler());
            c.Bind<Assets::Loader>().FromInstance(test_.loader_);
            using JarFactory = GameManager::SandJarModelFactory;
            c.Bind<JarFactory>().FromInstance(std::make_shared<JarFactory>(
                c.shared_from_this(), [](Platform::DI::Container&, std::string a, std::string b,
                                         std::string j) { return std::make_shared<RecordingJar>(a, b, j); }));
        }
        std::filesystem::path folder() const { return test_.folder_; }

    private:
        std::shared_ptr<Assets::HeldProvider> held_;
        GameManagerAlone& test_;
    };

    std::filesystem::path folder_;
    std::unique_ptr<Engine::Application> app_;
    std::shared_ptr<Assets::HeldProvider> held_;
    std::shared_ptr<Assets::Loader> loader_;
    CountingObserver* observer_ = nullptr;
    Engine::Ref<GameManager> manager_;
    // Shared with the current plant through PlantServices, so a test can move the plant's time by
    // hours without waiting.
    std::shared_ptr<Platform::Core::ManualClock> clock_ = std::make_shared<Platform::Core::ManualClock>();
};

} // namespace

TEST_F(GameManagerAlone, NotifyObserversReachesTheObserverOnItsObjectOncePerCall) {
    ASSERT_TRUE(manager_);
    manager_->NotifyObservers(GameEventType::SceneEntered);
    EXPECT_EQ(observer_->events, (std::vector<GameEventType>{GameEventType::SceneEntered}));
    manager_->NotifyObservers(GameEventType::ButtonClicked);
    EXPECT_EQ(observer_->events.size(), 2u);
}

TEST_F(GameManagerAlone, ASecondLiveGameManagerDestroysItsOwnObjectAndLeavesTheStateAlone) {
    auto& child = app_->ProjectContextObject()->CreateChild("Second");
    // Adding the component wakes it at once, so the checks below already see how it stepped aside.
    // The Ref allows the later check that it is gone.
    Engine::Ref<GameManager> second(&child.AddComponent<GameManager>());
    EXPECT_EQ(GameManager::instance.Get(), manager_.Get());
    // Destruction is only marked here and carried out by the next frame, hence the Frame() before
    // the second Ref is checked.
    EXPECT_TRUE(child.IsDestroyPending());
    EXPECT_EQ(SaveAndLoadData::LoadGameState().TotalNumberOfSessions, 1) << "no second session counted";
    Frame();
    EXPECT_FALSE(second);
    EXPECT_TRUE(manager_);
    EXPECT_EQ(GameManager::instance.Get(), manager_.Get());
}

TEST_F(GameManagerAlone, ThePackagedEmotionTextsLoadOneAfterTheOtherAndMakeTheJar) {
    // The set-up alone has started the first load, and the detail text is not requested alongside
    // it.
    EXPECT_EQ(held_->Waiting(), (std::vector<std::string>{GameManager::EmotionalCategoriesKey}));
    Frame();
    ASSERT_TRUE(held_->Finish(GameManager::EmotionalCategoriesKey, "Joy|Calm"));
    // Finishing a held load does not reach the manager by itself; the next frame delivers it, and
    // only then is the second text requested.
    Frame();
    EXPECT_EQ(held_->Waiting(), (std::vector<std::string>{GameManager::EmotionalWordDetailKey}))
        << "then the detail";
    EXPECT_EQ(manager_->JarModel, nullptr);
    ASSERT_TRUE(held_->Finish(GameManager::EmotionalWordDetailKey, "joy:warm"));
    Frame();
    auto* jar = dynamic_cast<RecordingJar*>(manager_->JarModel.get());
    ASSERT_NE(jar, nullptr);
    EXPECT_EQ(jar->categories, "Joy|Calm");
    EXPECT_EQ(jar->details, "joy:warm");
    // The folder holds no jar file, so the third argument is the empty jar.
    EXPECT_EQ(jar->jar, SaveAndLoadData::EmptySandJar);
    EXPECT_EQ(loader_->LoadCount(), 2u);
    EXPECT_EQ(loader_->ReleaseCount(), 2u) << "each load released once";
}

TEST_F(GameManagerAlone, AFailedPackagedTextLeavesTheJarEmptyAndIsReleased) {
    ASSERT_TRUE(held_->Fail(GameManager::EmotionalCategoriesKey, "no such text"));
    Frame();
    EXPECT_TRUE(held_->Waiting().empty()) << "the detail is not asked for";
    EXPECT_EQ(manager_->JarModel, nullptr);
    // Compares the two counts with each other, so it holds however many loads were started: none
    // may stay unreleased, failed ones included.
    EXPECT_EQ(loader_->ReleaseCount(), loader_->LoadCount());
}

TEST_F(GameManagerAlone, NothingReachesAGameManagerDestroyedWhileItsLoadWaits) {
    app_->ProjectContextObject()->Destroy();
    Frame();
    EXPECT_FALSE(manager_);
    EXPECT_FALSE(GameManager::instance);
    // True means the request was still waiting, so this result really arrives after its receiver
    // was destroyed.
    EXPECT_TRUE(held_->Finish(GameManager::EmotionalCategoriesKey, "late"));
    // Focus changes in both directions would reach the old manager if it had left a subscription
    // behind.
    app_->SetFocus(false);
    app_->SetFocus(true);
    Frame();
    EXPECT_EQ(loader_->ReleaseCount(), loader_->LoadCount()) << "released when the manager went";
}

TEST_F(GameManagerAlone, RegainingFocusRunsTheThirstCheckOfTheCurrentPlant) {
    // The first growth makes the plant content and fixes the moment from which its thirst is
    // measured.
    ASSERT_TRUE(manager_->CurrentPlant->GrowPlant());
    ASSERT_EQ(manager_->CurrentPlant->Status, PlantStatus::Content);
    // 25 hours is beyond the time a content plant stays so, but nothing changes until the check
    // runs on regaining focus.
    clock_->Advance(Platform::Core::TimeSpan::FromHours(25));
    app_->SetFocus(false);
    EXPECT_EQ(manager_->CurrentPlant->Status, PlantStatus::Content) << "losing focus does nothing";
    app_->SetFocus(true);
    EXPECT_EQ(manager_->CurrentPlant->Status, PlantStatus::Thirsty);
    EXPECT_TRUE(manager_->GameStateData->SnapFilled) << "through the game manager's game state";
}

TEST_F(GameManagerAlone, ResetLSystemPlantReplaysTheGrowthObserversOntoTheNewSavedPlant) {
    auto* model = manager_->LSystemModel.get();
    ASSERT_NE(model, nullptr);
    std::vector<int> order;
    // Each observer appends its id to one shared list, which records both the order of the calls
    // and any repeated or lost one.
    struct Observer final : IPlantGrowthObserver {
        Observer(std::vector<int>& o, int i) : order(o), id(i) {}
        void OnNotifyGrowth(LSystemPlant&) override { order.push_back(id); }
        std::vector<int>& order;
        int id;
    };
    for (int id : {1, 2, 3})
        model->AddGrowthObservers(std::make_shared<Observer>(order, id));
    manager_->ResetLSystemPlant(PlantType::Pilea);
    // The manager and the display model must hold the same plant after the swap; otherwise one
    // would go on with the old one.
    EXPECT_EQ(manager_->CurrentPlant.get(), model->CurrentPlant());
    EXPECT_EQ(manager_->CurrentPlant->TypeOfPlant, PlantType::Pilea);
    // Read before the new plant has grown, so the replacement itself must have written the file.
    EXPECT_EQ(SaveAndLoadData::LoadLSystemPlantJson().value()["TypeOfPlant"], "Pilea");
    ASSERT_TRUE(manager_->CurrentPlant->GrowPlant());
    // The observers were added once, before the reset. An empty list would mean they stayed with
    // the old plant, and 1, 2, 3, 1, 2, 3 that they were attached twice.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// The analytics keys are the deployment's settings, read from the shipped file; a file that would start
// the client with a wrong key or an address in the clear is refused, naming what is wrong.
TEST(AnalyticsSettings, TheShippedFileGivesBothKeysAndAnHttpsServer) {
    // An unreadable file gives empty settings instead of an error, so the length checks are what
    // prove that the file was read.
    const auto& shipped = GameManager::AnalyticsSettings::Shipped();
    EXPECT_EQ(shipped.DebugApiKey.size(), 32u);
    EXPECT_EQ(shipped.ProductionApiKey.size(), 32u);
    EXPECT_NE(shipped.DebugApiKey, shipped.ProductionApiKey);
    EXPECT_TRUE(shipped.ServerUrl.starts_with("https://"));
}

// Each row changes one thing in a text that otherwise reads. The short key has four characters;
// the upper-case one has the right length, so only its letters refuse it. The deep row is
// well-formed JSON, an object around five nested arrays, refused for its depth alone. Every
// refusal must name its cause, not merely throw.
TEST(AnalyticsSettings, RefusesWhatWouldStartTheClientWrong) {
    const std::string debug = "\"debugApiKey\": \"0123456789abcdef0123456789abcdef\"";
    const std::string production = "\"productionApiKey\": \"fedcba9876543210fedcba9876543210\"";
    const std::string server = "\"serverUrl\": \"https://analytics.example/2/httpapi\"";
    struct Case {
        const char* name;
        std::string text;
        const char* names; // a part of the error, empty when it reads
    } cases[] = {
        {"Reads", "{" + debug + "," + production + "," + server + "}", ""},
        {"NotJson", "{", "cannot be read"},
        {"NotAnObject", "[1]", "not an object"},
        {"KeyMissing", "{" + debug + "," + server + "}", "\"productionApiKey\" is missing"},
        {"KeyNotText", "{\"debugApiKey\": 5," + production + "," + server + "}",
         "\"debugApiKey\" is missing"},
        {"KeyShort", "{\"debugApiKey\": \"0123\"," + production + "," + server + "}",
         "\"debugApiKey\" is not 32"},
        {"KeyUpperCase",
         "{\"debugApiKey\": \"0123456789ABCDEF0123456789ABCDEF\"," + production + "," + server + "}",
         "\"debugApiKey\" is not 32"},
        {"ServerInTheClear",
         "{" + debug + "," + production + ",\"serverUrl\": \"http://analytics.example/\"}",
         "not an https address"},
        {"TooDeep", "{\"a\": [[[[[1]]]]]}", "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row that reads is checked field by field, which also shows that no two values were
        // swapped.
        if (std::string(c.names).empty()) {
            const auto s = GameManager::AnalyticsSettings::Parse(c.text);
            EXPECT_EQ(s.DebugApiKey, "0123456789abcdef0123456789abcdef");
            EXPECT_EQ(s.ProductionApiKey, "fedcba9876543210fedcba9876543210");
            EXPECT_EQ(s.ServerUrl, "https://analytics.example/2/httpapi");
            continue;
        }
        try {
            GameManager::AnalyticsSettings::Parse(c.text);
            // Reached only when a text that must be refused was accepted. An exception of another
            // type is not caught below and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
}
