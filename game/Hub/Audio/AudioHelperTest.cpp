/*
 * Runs the audio service in a real application, with stored volumes chosen by each test and a few
 * nearly empty scenes. Start builds the application and the service, so it comes first in every
 * test; after that, time passes only through hand-run frames. Results are read from the mixer's
 * levels, the music source's clip and own volume, and a log of plays shared by the process. The
 * later tests add scene components that route a source to a mixer group or change the music.
 */
#include "game/Hub/Audio/AudioHelper.h"

#include "game/Hub/Audio/AudioMixerInstaller.h"
#include "game/Hub/Audio/MainAudioMixer.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Audio/AudioMixer.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"

#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace Audio = Platform::Audio;
namespace Engine = Platform::Engine;
using Orvane::Tessary::PlayerState::IProvider;

namespace {

// One sixtieth is not exact in binary, hence the margin in Run and the tolerances on volumes in
// the middle of a fade.
constexpr double Frame = 1.0 / 60.0;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The stored volumes, as the game manager gives them.
class StoredVolumes final : public IProvider {
public:
    // Hands out the state itself, so a later change by a test would be seen at the next read.
    GameStateNew& GameState() override { return state; }
    GameStateNew state;
};

// The project-wide context with the audio service and its scene data as the game ships them, over
// stored volumes the test chooses; scenes by name for the close-up rule.
class AudioHelperTest : public ::testing::Test {
protected:
    // The log is static, so it is cleared on both sides of a test to keep one test's plays out of
    // the next.
    void SetUp() override { Audio::AudioPlayLog::Clear(); }
    void TearDown() override {
        // The application goes first, before the hooks are cleared and its folder is removed.
        app_.reset();
        Engine::SceneContext::ClearStaticHooks();
        Audio::AudioPlayLog::Clear();
        std::filesystem::remove_all(folder_);
    }

    // The context built and one frame run, so the service has started.
    void Start(float musicVolume = 1, float soundVolume = 0.5f) {
        // Set before the context is built, because the service reads them in its first frame.
        volumes_->state.MusicVolume = musicVolume;
        volumes_->state.SoundVolume = soundVolume;
        // One process runs one test at a time: its id keeps parallel runs apart.
        folder_ = std::filesystem::temp_directory_path() / ("tessary-audio-" + std::to_string(::getpid()));
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{folder_, 1});
        auto volumes = volumes_;
        auto* self = this;
        app_->SetProjectContextBuilder([volumes, self](Engine::ProjectContext& context) {
            // Binds the provider that the service is injected with; without it the service would
            // play at its defaults and ignore the test's volumes.
            context.PlainInstallers.push_back(std::make_shared<VolumeBindings>(volumes));
            // Only borrowed: the service belongs to the context's object and goes with the
            // application.
            self->helper_ = &AddAudioHelper(context);
        });
        for (const char* scene : {"PlantCloseup", "RoomScene", "Quiet"})
            app_->Scenes().Register(scene, [](Engine::Scene& s) { s.CreateGameObject("content"); });
        app_->EnsureProjectContext();
        // The service's own Start runs in this frame and sends the stored volumes to the mixer.
        Run(Frame);
    }

    class VolumeBindings final : public Platform::DI::Installer {
    public:
        explicit VolumeBindings(std::shared_ptr<StoredVolumes> volumes) : volumes_(std::move(volumes)) {}
        void InstallBindings(Platform::DI::Container& c) override {
            c.Bind<IProvider>().FromInstance(volumes_);
        }

    private:
        std::shared_ptr<StoredVolumes> volumes_;
    };

    // Frames of 1/60 s until `seconds` have passed.
    void Run(double seconds) {
        // The margin absorbs the rounding of the summed frames: 0.25 s is 15 ticks and not 16.
        for (double t = 0; t < seconds - 1e-9; t += Frame)
            app_->Tick(Frame);
    }
    // Loads a scene within five frames. It sends no SceneEntered; a test that wants the event
    // sends it itself. A failed assertion here leaves only this helper, not the calling test.
    void Enter(const std::string& scene) {
        auto op = app_->Scenes().LoadSceneAsync(scene);
        for (int i = 0; i < 5 && !op.IsDone(); ++i)
            app_->Tick(Frame);
        ASSERT_TRUE(op.IsDone());
    }
    float Level(const char* parameter) const {
        // A start value far from the levels tested, so a failed read cannot pass for one.
        float decibels = 1234;
        EXPECT_TRUE(helper_->MainAudioMixer->GetFloat(parameter, decibels));
        return decibels;
    }
    float MusicLevel() const { return Level(AudioHelper::MixerVariableMusicVolume); }
    // Needs a started service that has found its source, since the pointer is used unchecked.
    Audio::AudioSource& Music() const { return *helper_->MusicPlayer(); }
    size_t PlaysOf(const std::string& clip, bool oneShot) const {
        size_t n = 0;
        // Adds 1 for each matching entry; the flag separates starts of a source from one-shots.
        for (const auto& play : Audio::AudioPlayLog::Entries())
            n += play.clip == clip && play.oneShot == oneShot;
        return n;
    }

    std::filesystem::path folder_;
    std::shared_ptr<StoredVolumes> volumes_ = std::make_shared<StoredVolumes>();
    std::unique_ptr<Engine::Application> app_;
    AudioHelper* helper_ = nullptr;
    const Audio::AudioClip other_{"Audio/Other", 30};
    const Audio::AudioClip third_{"Audio/Third", 30};
};

// One stored value is used for both volumes. The two expected levels differ only where the
// defaults step in, 1 for music and 0.5 for sounds.
struct VolumeRow {
    const char* name;
    float stored;
    float musicDecibels;
    float soundDecibels;
};

// Makes the test framework print the row's name instead of its raw bytes.
void PrintTo(const VolumeRow& row, std::ostream* os) {
    *os << row.name;
}

class AudioHelperVolumes : public AudioHelperTest, public ::testing::WithParamInterface<VolumeRow> {};

} // namespace

// Both stored volumes reach the mixer when the service starts, and the music's again on SceneEntered;
// a stored value that is no number plays at its default, never as NaN decibels.
TEST_P(AudioHelperVolumes, StoredVolumesBecomeMixerLevels) {
    const VolumeRow& row = GetParam();
    Start(row.stored, row.stored);
    EXPECT_NEAR(MusicLevel(), row.musicDecibels, 0.01f);
    EXPECT_NEAR(Level(AudioHelper::MixerVariableSFXVolume), row.soundDecibels, 0.01f);

    // No volume converts to 7 dB, since the highest level is 0, so finding the row's level
    // afterwards proves it was written again.
    helper_->MainAudioMixer->SetFloat(AudioHelper::MixerVariableMusicVolume, 7);
    helper_->OnNotifyGameEvent(GameEventType::SceneEntered);
    EXPECT_NEAR(MusicLevel(), row.musicDecibels, 0.01f);
}

// Covers both ends of the clamp and the fallback: 0.00005 lies under the floor of 0.0001 and gives
// -80 dB like silence, 1.5 counts as 1, and NaN and infinity give 0 dB for music and 20 x
// log10(0.5) = -6.0206 dB for sounds.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioHelperVolumes,
    ::testing::Values(VolumeRow{"Full", 1, 0, 0}, VolumeRow{"Half", 0.5f, -6.0206f, -6.0206f},
                      VolumeRow{"Silent", 0, -80, -80}, VolumeRow{"BelowTheFloor", 0.00005f, -80, -80},
                      VolumeRow{"AboveFull", 1.5f, 0, 0}, VolumeRow{"NotANumber", NaN, 0, -6.0206f},
                      VolumeRow{"Infinite", std::numeric_limits<float>::infinity(), 0, -6.0206f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioHelperTest, TheCloseUpPlaysTheMusicAtSixTenthsUntilAnotherSceneIsEntered) {
    Start(1);
    Enter("PlantCloseup");
    EXPECT_NEAR(MusicLevel(), 0, 0.01f) << "the level changes on SceneEntered only";
    helper_->OnNotifyGameEvent(GameEventType::SceneEntered);
    // A stored 1 times 0.6 gives 20 x log10(0.6) = -4.437 dB.
    EXPECT_NEAR(MusicLevel(), -4.437f, 0.01f);

    Enter("Quiet");
    EXPECT_NEAR(MusicLevel(), -4.437f, 0.01f) << "a scene that sends nothing leaves the level";
    Enter("RoomScene");
    helper_->OnNotifyGameEvent(GameEventType::SceneEntered);
    // Back at exactly 0 dB, so the factor was applied to the stored volume and not to the last
    // level.
    EXPECT_NEAR(MusicLevel(), 0, 0.01f);
}

TEST_F(AudioHelperTest, ChangingTheMusicVolumeStartsAStoppedSourceAndTheSoundVolumeOnlySetsItsLevel) {
    Start();
    ASSERT_TRUE(Music().IsPlaying()) << "the theme starts with its scene settings";
    // Stopped by hand, so that a start can only come from the volume calls that follow.
    Music().Stop();
    helper_->ChangeSoundVolume(0);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(Level(AudioHelper::MixerVariableSFXVolume), -80);

    helper_->ChangeMusicVolume(0.5f);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_NEAR(MusicLevel(), -6.02f, 0.01f);
    // One play is the theme's own start, the other the restart by ChangeMusicVolume.
    EXPECT_EQ(PlaysOf("Audio/MainGameTheme", false), 2u);

    // NaN becomes the default of 1, so the music goes to 0 dB rather than to silence.
    helper_->ChangeMusicVolume(NaN);
    EXPECT_FLOAT_EQ(MusicLevel(), 0);
    EXPECT_EQ(PlaysOf("Audio/MainGameTheme", false), 2u) << "a playing source is not restarted";
}

struct SoundRow {
    const char* name;
    GameEventType event;
    const char* clip;
};

void PrintTo(const SoundRow& row, std::ostream* os) {
    *os << row.name;
}

class AudioHelperSounds : public AudioHelperTest, public ::testing::WithParamInterface<SoundRow> {};

TEST_P(AudioHelperSounds, AGameEventPlaysItsClipOnceOnTheEffectsSourceOverTheMusic) {
    Start();
    // Drops the theme's own start, so only the effects are counted below.
    Audio::AudioPlayLog::Clear();
    helper_->OnNotifyGameEvent(GetParam().event);
    // Sent twice without a frame between, so the first one-shot is still sounding when the second
    // begins.
    helper_->OnNotifyGameEvent(GetParam().event);

    const auto& plays = Audio::AudioPlayLog::Entries();
    ASSERT_EQ(plays.size(), 2u);
    for (const auto& play : plays) {
        EXPECT_EQ(play.clip, GetParam().clip);
        EXPECT_TRUE(play.oneShot);
        EXPECT_EQ(play.source, "AudioClipPlayer");
        EXPECT_EQ(play.group, MainAudioMixer::SFXGroup);
        // The stored 0.5 went to the mixer as -6.02 dB, which is a factor of 0.5 again.
        EXPECT_NEAR(play.volume, 0.5f, 0.001f) << "the stored sound volume, through the mixer";
    }
    EXPECT_EQ(helper_->AudioClipPlayer->ActiveOneShots(), 2u) << "overlapping one-shots both sound";
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(Music().Clip()->key, "Audio/MainGameTheme");
}

INSTANTIATE_TEST_SUITE_P(
    Events, AudioHelperSounds,
    ::testing::Values(SoundRow{"ButtonClicked", GameEventType::ButtonClicked, "Audio/ButtonPress"},
                      SoundRow{"CardFlipped", GameEventType::CardFlipped, "Audio/CardFlip"},
                      SoundRow{"PaperShuffled", GameEventType::PaperShuffled, "Audio/PaperShuffle"}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one fade step by step. The call itself takes the first step of 1/60 s, so every later
// figure is one frame further on than the time run.
TEST_F(AudioHelperTest, ACrossfadeGoesDownToSilenceSwapsAndComesBackUpOnTheSourcesOwnVolume) {
    Start(0.5f);
    // A value far from 1, so the check after the call shows the jump to full.
    Music().SetVolume(0.3f);
    helper_->CrossfadeMusicTo(other_, 0.5f);
    EXPECT_GT(Music().Volume(), 0.9f) << "a fade starts from full, whatever the source was at";

    // 15 more steps bring the counter to 16/60 = 0.267 s and the volume to 1 - 0.533 = 0.47,
    // inside the tolerance.
    Run(0.25);
    EXPECT_EQ(Music().Clip()->key, "Audio/MainGameTheme");
    EXPECT_NEAR(Music().Volume(), 0.5f, 0.05f);
    EXPECT_NEAR(MusicLevel(), -6.02f, 0.01f) << "the player's level stays on top of the fade";

    // Now at 28/60 = 0.467 s, just short of the swap, with the volume near 0.07.
    Run(0.2);
    EXPECT_EQ(Music().Clip()->key, "Audio/MainGameTheme");
    EXPECT_LT(Music().Volume(), 0.15f);
    // Reaches step 34. The way down takes about 31 steps, so the new clip has only begun to rise,
    // to about 0.1.
    Run(0.1);
    EXPECT_EQ(Music().Clip()->key, "Audio/Other") << "swapped near 0.5 s";
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_LT(Music().Volume(), 0.15f);

    Run(0.2);
    EXPECT_NEAR(Music().Volume(), 0.5f, 0.1f);
    EXPECT_TRUE(helper_->IsCrossfading());
    // Enough steps for the way up to reach 1 and for the extra one that clears the fade.
    Run(0.3);
    EXPECT_FLOAT_EQ(Music().Volume(), 1) << "full near 1 s";
    EXPECT_FALSE(helper_->IsCrossfading());
    // The swap starts the new clip once; the rest of the fade only changes the volume.
    EXPECT_EQ(PlaysOf("Audio/Other", false), 1u);
}

TEST_F(AudioHelperTest, ASecondCrossfadeJumpsBackToFullAndFadesDownAgainBeforeItsClip) {
    Start();
    helper_->CrossfadeMusicTo(other_, 0.5f);
    Run(0.25);
    ASSERT_LT(Music().Volume(), 0.6f);

    helper_->CrossfadeMusicTo(third_, 0.5f);
    EXPECT_GT(Music().Volume(), 0.9f);
    Run(0.25);
    // At this moment the first fade would have been past its swap, had it gone on.
    EXPECT_EQ(Music().Clip()->key, "Audio/MainGameTheme") << "the first fade's swap never comes";
    EXPECT_NEAR(Music().Volume(), 0.5f, 0.05f);
    // Another second covers what is left of the way down, the swap and the whole way up.
    Run(1);
    EXPECT_EQ(Music().Clip()->key, "Audio/Third");
    EXPECT_FLOAT_EQ(Music().Volume(), 1);
    EXPECT_EQ(PlaysOf("Audio/Other", false), 0u);
}

TEST_F(AudioHelperTest, CrossfadingToTheClipThatPlaysChangesNothing) {
    Start();
    // Not 1, because a fade would first set the source to full and so give itself away.
    Music().SetVolume(0.8f);
    const auto playsBefore = Audio::AudioPlayLog::Entries().size();
    helper_->CrossfadeMusicIfNecessary(helper_->MainGameTheme, 0.5f);
    Run(0.25);
    EXPECT_FALSE(helper_->IsCrossfading());
    EXPECT_FLOAT_EQ(Music().Volume(), 0.8f);
    // An unchanged log shows that the clip was not restarted either.
    EXPECT_EQ(Audio::AudioPlayLog::Entries().size(), playsBefore);

    helper_->CrossfadeMusicIfNecessary(other_, 0.5f);
    EXPECT_TRUE(helper_->IsCrossfading());
}

TEST_F(AudioHelperTest, AStoppedOrDestroyedServiceLeavesTheFadeWhereItWas) {
    Start();
    helper_->CrossfadeMusicTo(other_, 0.5f);
    Run(0.25);
    helper_->ResetCrossfade();
    const float held = Music().Volume();
    // Twice the fade's length, so a fade still running would have swapped and come back up.
    Run(1);
    EXPECT_FLOAT_EQ(Music().Volume(), held);
    EXPECT_EQ(Music().Clip()->key, "Audio/MainGameTheme");

    helper_->CrossfadeMusicTo(other_, 0.5f);
    Run(0.25);
    // Fetched beforehand, because Music() goes through the service that is about to be destroyed.
    // The source is a separate component and stays.
    Audio::AudioSource& music = Music();
    helper_->Destroy();
    // One frame for the destruction to take effect before the volume is noted.
    Run(Frame);
    const float atDestroy = music.Volume();
    Run(1);
    EXPECT_FLOAT_EQ(music.Volume(), atDestroy);
    EXPECT_EQ(music.Clip()->key, "Audio/MainGameTheme");
}

TEST_F(AudioHelperTest, ResetMusicSwapsAtOnceAndItsCrossfadeTakesHalfASecondEachWay) {
    Start();
    // No frame runs before the checks, so the swap must be complete when the call returns.
    helper_->InstantSwapMusicTo(other_);
    EXPECT_EQ(Music().Clip()->key, "Audio/Other");
    EXPECT_TRUE(Music().IsPlaying());
    helper_->ResetMusic();
    EXPECT_EQ(Music().Clip()->key, "Audio/MainGameTheme");

    helper_->InstantSwapMusicTo(other_);
    helper_->ResetMusicCrossfade();
    // With the step taken by the call, 0.45 s stays short of the half second down and the further
    // 0.1 s passes it.
    Run(0.45);
    EXPECT_EQ(Music().Clip()->key, "Audio/Other");
    Run(0.1);
    EXPECT_EQ(Music().Clip()->key, "Audio/MainGameTheme");
}

// --- the small components, in a scene with the mixer installer ---

namespace {

struct GroupRow {
    const char* name;
    SetMixerGroupForAudioSource::MixerType type;
    const char* group;
};

void PrintTo(const GroupRow& row, std::ostream* os) {
    *os << row.name;
}

class RoutedSceneTest : public AudioHelperTest {
protected:
    // A scene whose context installs the main mixer's groups, and one source routed by type.
    Engine::SceneOperation LoadRouted(SetMixerGroupForAudioSource::MixerType type) {
        // The scene builder captures this shared pointer and so keeps the mixer alive for as long
        // as the builder is registered.
        auto mixer = helper_->MainAudioMixer;
        app_->Scenes().Register("Routed", [mixer, type, this](Engine::Scene& s) {
            auto& installer = s.CreateGameObject("SceneContext")
                                  .AddComponent<Engine::SceneContext>()
                                  .AddInstaller<AudioMixerInstaller>();
            installer.musicMixer = mixer->FindGroup(MainAudioMixer::MusicGroup);
            installer.sfxMixer = mixer->FindGroup(MainAudioMixer::SFXGroup);
            auto& object = s.CreateGameObject("Routed source");
            // Filled in when the builder runs during the load; null until then.
            routed_ = &object.AddComponent<Audio::AudioSource>();
            object.AddComponent<SetMixerGroupForAudioSource>().mixerType = type;
        });
        auto op = app_->Scenes().LoadSceneAsync("Routed");
        // Unlike Enter, this asserts nothing and returns the operation, so a test can look into a
        // load that failed.
        for (int i = 0; i < 5 && !op.IsDone(); ++i)
            app_->Tick(Frame);
        return op;
    }
    Audio::AudioSource* routed_ = nullptr;
};

class MixerGroupScene : public RoutedSceneTest, public ::testing::WithParamInterface<GroupRow> {};

} // namespace

TEST_P(MixerGroupScene, RoutesTheSourceOnItsObjectToTheGroupOfItsType) {
    Start();
    auto op = LoadRouted(GetParam().type);
    ASSERT_TRUE(op.IsDone());
    // A load that failed is done as well, so success is checked separately.
    ASSERT_TRUE(op.Task().IsCompletedSuccessfully());
    app_->Tick(Frame);
    // Checked first, since the name is read through the group on the next line.
    ASSERT_TRUE(routed_->OutputGroup());
    EXPECT_EQ(routed_->OutputGroup()->Name(), GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(
    Types, MixerGroupScene,
    ::testing::Values(GroupRow{"Music", SetMixerGroupForAudioSource::MixerType::Music, "Music"},
                      GroupRow{"SFX", SetMixerGroupForAudioSource::MixerType::SFX, "SFX"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutedSceneTest, AnotherMixerTypeFailsAtInjection) {
    Start();
    // The cast makes a value that is neither of the two types tested above.
    auto op = LoadRouted(static_cast<SetMixerGroupForAudioSource::MixerType>(2));
    ASSERT_TRUE(op.IsDone());
    ASSERT_TRUE(op.Task().IsFaulted());
    // The task keeps the exception instead of throwing it, so it is thrown again here to check its
    // type.
    EXPECT_THROW(std::rethrow_exception(op.Task().Exception()), std::logic_error);
}

TEST_F(AudioHelperTest, AScenesMusicCrossfadesInUnlessItPlaysAndATapBringsTheThemeBack) {
    Start();
    const Audio::AudioClip theme = helper_->MainGameTheme;
    // Set through a captured reference when "Garden" is built, so it must not be used before that
    // scene is entered.
    ResetMusicOnClick* reset = nullptr;
    app_->Scenes().Register("Garden", [this, &reset](Engine::Scene& s) {
        s.CreateGameObject("music").AddComponent<ChangeMusicOnStart>().music = other_;
        reset = &s.CreateGameObject("reset").AddComponent<ResetMusicOnClick>();
    });
    app_->Scenes().Register("Home", [theme](Engine::Scene& s) {
        s.CreateGameObject("music").AddComponent<ChangeMusicOnStart>().music = theme;
    });

    Enter("Home");
    // One more frame, so the new scene's component has had its start before the check.
    Run(Frame);
    EXPECT_FALSE(helper_->IsCrossfading()) << "the theme already plays";

    Enter("Garden");
    Run(Frame);
    EXPECT_TRUE(helper_->IsCrossfading());
    // Half a second down and half a second up, with a tenth to spare for the extra steps.
    Run(1.1);
    EXPECT_EQ(Music().Clip()->key, "Audio/Other");

    Platform::Engine::UI::PointerEventData tap;
    // Called directly in place of a real tap, and followed by the same full fade back to the
    // theme.
    reset->OnPointerClick(tap);
    Run(1.1);
    EXPECT_EQ(Music().Clip()->key, "Audio/MainGameTheme");
}
