#include "platform/Audio/AudioMixer.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Media/MediaCatalogue.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

using namespace Platform;
using namespace Platform::Audio;

namespace {

struct DbCase {
    const char* name;
    float decibels;
    float sourceVolume;
    float effective;
};

// A failing row prints its name.
void PrintTo(const DbCase& c, std::ostream* os) {
    *os << c.name;
}

class MixerDecibelTest : public ::testing::TestWithParam<DbCase> {};

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Media::MediaCatalogue::SetDefaultForTesting(
            Media::MediaCatalogue::Parse(R"({"clips": {"Tap": 0.5, "Theme": 10}})"));
        dir_ = std::filesystem::temp_directory_path() / "tessary-audio-test";
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{dir_, 1});
        mixer_ = AudioMixer::Create("Main");
        mixer_->ExposeParameter("SFX Volume", 0);
        mixer_->ExposeParameter("Master Volume", 0);
        master_ = mixer_->AddGroup("Master", "Master Volume");
        sfx_ = mixer_->AddGroup("SFX", "SFX Volume", master_);
        AudioPlayLog::Clear();
    }
    void TearDown() override {
        app_.reset();
        std::filesystem::remove_all(dir_);
        Media::MediaCatalogue::SetDefaultForTesting(std::nullopt);
        AudioPlayLog::Clear();
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine::Application> app_;
    std::shared_ptr<AudioMixer> mixer_;
    std::shared_ptr<AudioMixerGroup> master_, sfx_;
};

} // namespace

TEST_P(MixerDecibelTest, EffectiveVolumeIsSourceVolumeTimesTheGroupsGain) {
    const DbCase& c = GetParam();
    Engine::Application app(
        Engine::ApplicationOptions{std::filesystem::temp_directory_path() / "tessary-db", 1});
    auto mixer = AudioMixer::Create("Main");
    mixer->ExposeParameter("Music Volume");
    auto music = mixer->AddGroup("Music", "Music Volume");
    ASSERT_TRUE(mixer->SetFloat("Music Volume", c.decibels));
    float read = 1234;
    ASSERT_TRUE(mixer->GetFloat("Music Volume", read));
    EXPECT_FLOAT_EQ(read, c.decibels);

    auto& source = app.CreateGameObject("music").AddComponent<AudioSource>();
    source.SetOutputGroup(music);
    source.SetVolume(c.sourceVolume);
    EXPECT_NEAR(source.EffectiveVolume(), c.effective, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MixerDecibelTest,
    ::testing::Values(DbCase{"ZeroDecibelsIsFullGain", 0, 1, 1}, DbCase{"MinusSixIsHalf", -6.0206f, 1, 0.5f},
                      DbCase{"MinusEightyIsSilentEnough", -80, 1, 0.0001f},
                      DbCase{"CloseUpLevelTimesHalfSource", 20 * std::log10(0.6f), 0.5f, 0.3f},
                      DbCase{"PlusSixDoubles", 6.0206f, 0.25f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, UnknownParameterIsRefusedAndChangesNothing) {
    EXPECT_FALSE(mixer_->SetFloat("Music Volume", -10));
    float value = 7;
    EXPECT_FALSE(mixer_->GetFloat("Music Volume", value));
    EXPECT_FLOAT_EQ(value, 7) << "the out value is left alone";
    EXPECT_EQ(mixer_->FindGroup("Music"), nullptr);
    EXPECT_EQ(mixer_->FindGroup("SFX"), sfx_);
}

TEST_F(AudioSourceTest, GroupGainMultipliesThroughParentsAndMuteSilences) {
    auto& source = app_->CreateGameObject("clips").AddComponent<AudioSource>();
    source.SetOutputGroup(sfx_);
    source.SetVolume(0.8f);
    mixer_->SetFloat("SFX Volume", -6.0206f);
    mixer_->SetFloat("Master Volume", -6.0206f);
    EXPECT_NEAR(source.EffectiveVolume(), 0.2f, 1e-4f);
    source.SetMute(true);
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0);
}

TEST_F(AudioSourceTest, EveryPlayIsLoggedWithClipSourceGroupVolumeAndFrame) {
    auto& source = app_->CreateGameObject("AudioClipPlayer").AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetOutputGroup(sfx_);
    source.SetVolume(0.5f);
    source.SetClip(AudioClip::FromKey("Theme"));
    app_->Tick(0.1);
    app_->Tick(0.1);
    source.Play();
    source.PlayOneShot(AudioClip::FromKey("Tap"), 0.5f);
    app_->Tick(0.1);
    source.PlayOneShot(AudioClip::FromKey("Tap"));

    const auto& log = AudioPlayLog::Entries();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].clip, "Theme");
    EXPECT_EQ(log[0].source, "AudioClipPlayer");
    EXPECT_EQ(log[0].group, "SFX");
    EXPECT_FLOAT_EQ(log[0].volume, 0.5f);
    EXPECT_FALSE(log[0].oneShot);
    EXPECT_EQ(log[1].clip, "Tap");
    EXPECT_FLOAT_EQ(log[1].volume, 0.25f) << "one-shots scale the volume";
    EXPECT_TRUE(log[1].oneShot);
    EXPECT_EQ(log[1].frame, log[0].frame);
    EXPECT_EQ(log[2].frame, log[0].frame + 1);
    EXPECT_TRUE(source.IsPlaying()) << "one-shots never stop the clip";
    EXPECT_EQ(source.Clip()->key, "Theme");
    EXPECT_FALSE(log[0].loop);
    EXPECT_FALSE(log[0].stoppedAt);

    // A looping play, then its stop: the record says both.
    source.SetLoop(true);
    source.Play();
    app_->Tick(0.1);
    source.Stop();
    source.Stop(); // stopped already: nothing more to mark
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[3].loop);
    ASSERT_TRUE(log[3].stoppedAt);
    EXPECT_EQ(*log[3].stoppedAt, log[3].frame + 1);
    EXPECT_FALSE(log[0].stoppedAt) << "the earlier play ended by the new one, not by a stop";
    source.SetLoop(false);

    source.GetGameObject().SetActive(false);
    Core::Console::StartRecording();
    source.PlayOneShot(AudioClip::FromKey("Tap"));
    source.Play();
    EXPECT_EQ(Core::Console::StopRecording().size(), 2u);
    EXPECT_EQ(log.size(), 4u) << "an inactive source plays nothing, so nothing is logged";
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndAnUnlistedClipStopsAtOnce) {
    auto& source = app_->CreateGameObject("music").AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(AudioClip::FromKey("Theme"));
    source.Play();
    app_->Tick(1);
    source.Pause();
    app_->Tick(20);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 1);
    source.UnPause();
    app_->Tick(1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 2);

    Core::Console::StartRecording();
    AudioClip missing = AudioClip::FromKey("Audio/NotThere");
    AudioClip::FromKey("Audio/NotThere");
    auto lines = Core::Console::StopRecording();
    ASSERT_EQ(lines.size(), 1u) << "reported once";
    EXPECT_NE(lines[0].text.find("\"Audio/NotThere\""), std::string::npos) << lines[0].text;
    EXPECT_DOUBLE_EQ(missing.length, 0);
    source.SetClip(missing);
    source.Play();
    app_->Tick(0.1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AMixerFromTheCatalogueHasItsParametersAndGroupsAndAnUnlistedOneNone) {
    Media::MediaCatalogue::SetDefaultForTesting(Media::MediaCatalogue::Parse(
        R"({"mixers": {"Main": {"parameters": {"Music Volume": -6, "Master": 0},
                                "groups": {"Music": "Music Volume", "Fx": ""}}}})"));
    auto mixer = AudioMixer::FromKey("Main");
    EXPECT_EQ(mixer->Name(), "Main");
    float level = 0;
    ASSERT_TRUE(mixer->GetFloat("Music Volume", level));
    EXPECT_FLOAT_EQ(level, -6);
    EXPECT_TRUE(mixer->GetFloat("Master", level));
    auto music = mixer->FindGroup("Music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->VolumeParameter(), "Music Volume");
    EXPECT_NEAR(music->Gain(), DecibelsToGain(-6), 1e-6f);
    ASSERT_TRUE(mixer->FindGroup("Fx"));
    EXPECT_FLOAT_EQ(mixer->FindGroup("Fx")->Gain(), 1);
    EXPECT_NE(AudioMixer::FromKey("Main"), mixer) << "each call makes a new mixer";

    Core::Console::StartRecording();
    auto missing = AudioMixer::FromKey("Audio/NoMixer");
    AudioMixer::FromKey("Audio/NoMixer");
    auto lines = Core::Console::StopRecording();
    ASSERT_EQ(lines.size(), 1u) << "reported once";
    EXPECT_NE(lines[0].text.find("\"Audio/NoMixer\""), std::string::npos) << lines[0].text;
    EXPECT_FALSE(missing->FindGroup("Music"));
    EXPECT_FALSE(missing->SetFloat("Music Volume", 0));
}
