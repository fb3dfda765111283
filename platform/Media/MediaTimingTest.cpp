// Timing of the media components on the test's own clock: each row builds a scene, then the frames
// advance by a fixed step (an exact binary fraction, so sums do not drift) and at each checkpoint
// the row's probe must read as written.

#include "platform/Audio/AudioSource.h"
#include "platform/Engine/Application.h"
#include "platform/Media/MediaCatalogue.h"
#include "platform/Media/PlayableDirector.h"
#include "platform/Media/Skeleton.h"
#include "platform/Media/VideoPlayer.h"
#include "platform/Render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Platform;
using Engine::Application;
using Engine::GameObject;

namespace {

constexpr double Step = 0.125;

struct Checkpoint {
    double time; // seconds after the scene was built
    std::string expected;
};

using Probe = std::function<std::string()>;

struct TimingCase {
    const char* name;
    float timeScale;
    // Builds the scene and returns what to read at each checkpoint.
    std::function<Probe(Application&)> build;
    std::vector<Checkpoint> checkpoints;
};

// A failing row prints its name.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Flag(const char* name, bool on) {
    return on ? name : std::string("!") + name;
}

// --- scenes ---

Probe OneShotParticles(Application& app) {
    auto& ps = app.CreateGameObject("sparkle").AddComponent<Render::ParticleSystem>();
    ps.SetPlayOnAwake(false);
    ps.SetLoop(false);
    ps.SetDuration(1.0);
    ps.SetStartLifetime(0.5);
    ps.Play();
    return [&ps] { return Flag("playing", ps.IsPlaying()) + " " + Flag("emitting", ps.IsEmitting()); };
}

Probe LoopingParticlesStopped(Application& app) {
    auto& root = app.CreateGameObject("effect");
    auto& ps = root.AddComponent<Render::ParticleSystem>();
    auto& child = root.CreateChild("glow").AddComponent<Render::ParticleSystem>();
    for (auto* p : {&ps, &child}) {
        p->SetPlayOnAwake(false);
        p->SetStartLifetime(0.5);
    }
    ps.Play(); // with children; the probe stops it at 2 s
    auto stopped = std::make_shared<bool>(false);
    return [&app, &ps, &child, stopped] {
        if (!*stopped && app.Time().time >= 2.0) {
            ps.Stop(); // with children, stop emitting: the particles live on for their lifetime
            *stopped = true;
        }
        return Flag("playing", ps.IsPlaying()) + " " + Flag("child", child.IsPlaying());
    };
}

// Playing on awake from the first frame; at 1 s stopped and cleared, so it ends at once.
Probe StopAndClear(Application& app) {
    auto& ps = app.CreateGameObject("smoke").AddComponent<Render::ParticleSystem>();
    ps.SetStartLifetime(3);
    return [&app, &ps] {
        if (app.Time().time >= 1.0 && ps.IsPlaying())
            ps.Stop(true, Render::ParticleStopBehavior::StopEmittingAndClear);
        return Flag("playing", ps.IsPlaying()) + " " + Flag("emitting", ps.IsEmitting());
    };
}

Probe NonLoopingSource(Application& app) {
    auto& src = app.CreateGameObject("sfx").AddComponent<Audio::AudioSource>();
    src.SetPlayOnAwake(false);
    src.SetClip(Audio::AudioClip::FromKey("Test/OneSecond"));
    src.Play();
    src.PlayOneShot(Audio::AudioClip::FromKey("Test/Short"));
    src.PlayOneShot(Audio::AudioClip::FromKey("Test/Short"));
    return [&src] {
        return Flag("playing", src.IsPlaying()) + " shots=" + std::to_string(src.ActiveOneShots());
    };
}

Probe PlayOnAwakeLoopingSource(Application& app) {
    auto& src = app.CreateGameObject("music").AddComponent<Audio::AudioSource>();
    src.SetClip(Audio::AudioClip::FromKey("Test/OneSecond"));
    src.SetLoop(true);
    return [&src] { return Flag("playing", src.IsPlaying()); };
}

struct SkeletonProbe {
    Media::SkeletonAnimation* skeleton;
    std::shared_ptr<std::vector<std::string>> events;
    std::vector<Subscription> subs;
};

std::shared_ptr<SkeletonProbe> MakeSkeleton(Application& app) {
    auto probe = std::make_shared<SkeletonProbe>();
    auto& s = app.CreateGameObject("leaf").AddComponent<Media::SkeletonAnimation>();
    s.Skeleton().SetSkeletonData("Test/Leaf");
    s.Skeleton().Initialize(false);
    probe->skeleton = &s;
    probe->events = std::make_shared<std::vector<std::string>>();
    auto events = probe->events;
    probe->subs.push_back(
        s.State().Start.Add([events](auto& e) { events->push_back("start " + e.animation); }));
    probe->subs.push_back(
        s.State().Complete.Add([events](auto& e) { events->push_back("complete " + e.animation); }));
    probe->subs.push_back(s.State().End.Add([events](auto& e) { events->push_back("end " + e.animation); }));
    return probe;
}

// Events since the last read, then the current entry of track 0 and its time.
Probe ReadSkeleton(std::shared_ptr<SkeletonProbe> probe) {
    return [probe] {
        std::ostringstream out;
        for (auto& e : *probe->events)
            out << e << "; ";
        probe->events->clear();
        auto current = probe->skeleton->State().GetCurrent(0);
        if (current)
            out << current->animation << "@" << current->AnimationTime();
        else
            out << "none";
        return out.str();
    };
}

Probe LoopCompletes(Application& app) {
    auto probe = MakeSkeleton(app);
    probe->skeleton->State().SetAnimation(0, "idle", true); // 0.5 s
    probe->events->clear();
    return ReadSkeleton(probe);
}

Probe AddAnimationDelay(Application& app) {
    auto probe = MakeSkeleton(app);
    probe->skeleton->State().SetAnimation(0, "entry", false);     // 1 s
    probe->skeleton->State().AddAnimation(0, "idle", true, 0.5f); // then idle, 0.5 s later
    probe->events->clear();
    return ReadSkeleton(probe);
}

Probe TrackTimeScaleZero(Application& app) {
    auto probe = MakeSkeleton(app);
    auto entry = probe->skeleton->State().SetAnimation(0, "entry", false);
    entry->timeScale = 0;
    probe->events->clear();
    auto restored = std::make_shared<bool>(false);
    auto read = ReadSkeleton(probe);
    return [&app, entry, restored, read] {
        if (!*restored && app.Time().time >= 1.0) {
            entry->timeScale = 1;
            *restored = true;
        }
        return read();
    };
}

Probe DirectorWithMarkers(Application& app) {
    auto& dir = app.CreateGameObject("intro").AddComponent<Media::PlayableDirector>();
    auto& shown = app.CreateGameObject("title");
    auto& hidden = app.CreateGameObject("transition");
    shown.SetActive(false);
    dir.SetDuration(1.0);
    dir.AddMarker(0, hidden, false);
    dir.AddMarker(0.5, shown, true);
    dir.AddMarker(1.0, hidden, true);
    auto stopped = std::make_shared<int>(0);
    auto sub = std::make_shared<Subscription>(dir.Stopped.Add([stopped](auto&) { ++*stopped; }));
    dir.Play();
    return [&dir, &shown, &hidden, stopped, sub] {
        std::ostringstream out;
        out << Flag("playing", dir.IsPlaying()) << " t=" << dir.Time() << " "
            << Flag("title", shown.ActiveSelf()) << " " << Flag("transition", hidden.ActiveSelf())
            << " stopped=" << *stopped;
        return out.str();
    };
}

Probe Video(Application& app, bool loop) {
    auto& video = app.CreateGameObject("film").AddComponent<Media::VideoPlayer>();
    video.SetPlayOnAwake(false);
    video.SetClip("Test/Film"); // 1 s
    video.SetLooping(loop);
    auto reached = std::make_shared<int>(0);
    auto sub = std::make_shared<Subscription>(video.LoopPointReached.Add([reached](auto&) { ++*reached; }));
    video.Play();
    return [&video, reached, sub] {
        return Flag("playing", video.IsPlaying()) + " reached=" + std::to_string(*reached);
    };
}

// Everything at once under time scale 0: the scaled ones hold, audio and video go on.
Probe EverythingAtTimeScaleZero(Application& app) {
    auto particles = OneShotParticles(app);
    auto skeleton = LoopCompletes(app);
    auto& dir = app.CreateGameObject("timeline").AddComponent<Media::PlayableDirector>();
    dir.SetDuration(1.0);
    dir.Play();
    auto audio = NonLoopingSource(app);
    auto video = Video(app, false);
    return [=, &dir] {
        return particles() + " | " + skeleton() + " | director t=" + std::to_string(dir.Time()).substr(0, 4) +
               " | " + audio() + " | " + video();
    };
}

const TimingCase Cases[] = {
    {"OneShotParticlesStopAfterDurationPlusLifetime",
     1,
     OneShotParticles,
     {{0.5, "playing emitting"},
      {1.0, "playing !emitting"},
      {1.375, "playing !emitting"},
      {1.5, "!playing !emitting"}}},
    {"StoppedParticlesLiveOutTheirLifetimeWithChildren",
     1,
     LoopingParticlesStopped,
     {{1.875, "playing child"}, {2.0, "playing child"}, {2.375, "playing child"}, {2.5, "!playing !child"}}},
    {"PlayOnAwakeParticlesStopAndClearEndAtOnce",
     1,
     StopAndClear,
     {{0.0, "!playing !emitting"}, {0.125, "playing emitting"}, {1.0, "!playing !emitting"}}},
    {"NonLoopingSourceStopsAfterItsLengthAndOneShotsOverlap",
     1,
     NonLoopingSource,
     {{0.125, "playing shots=2"},
      {0.25, "playing shots=0"},
      {0.875, "playing shots=0"},
      {1.0, "!playing shots=0"}}},
    {"LoopingSourcePlaysOnAwakeAndKeepsPlaying",
     1,
     PlayOnAwakeLoopingSource,
     {{0.125, "playing"}, {3.0, "playing"}}},
    {"CompleteFiresAtTheEndOfEveryLoop",
     1,
     LoopCompletes,
     {{0.375, "idle@0.375"}, {0.5, "complete idle; idle@0"}, {1.25, "complete idle; idle@0.25"}}},
    {"AddAnimationStartsItsDelayAfterTheEntryCompletes",
     1,
     AddAnimationDelay,
     {{0.875, "entry@0.875"},
      {1.0, "complete entry; end entry; start idle; idle@0"},
      {1.375, "idle@0"},
      {1.75, "idle@0.25"},
      {2.0, "complete idle; idle@0"}}},
    {"TrackTimeScaleZeroFreezesTheEntryAtItsStart",
     1,
     TrackTimeScaleZero,
     {{0.5, "entry@0"}, {1.0, "entry@0"}, {1.5, "entry@0.5"}, {2.0, "complete entry; entry@1"}}},
    {"DirectorAppliesMarkersAndStopsAtItsEnd",
     1,
     DirectorWithMarkers,
     {{0.0, "playing t=0 !title !transition stopped=0"},
      {0.375, "playing t=0.375 !title !transition stopped=0"},
      {0.5, "playing t=0.5 title !transition stopped=0"},
      {1.0, "!playing t=0 title transition stopped=1"},
      {2.0, "!playing t=0 title transition stopped=1"}}},
    {"VideoRaisesLoopPointReachedAndStops",
     1,
     [](Application& app) { return Video(app, false); },
     {{0.875, "playing reached=0"}, {1.0, "!playing reached=1"}, {3.0, "!playing reached=1"}}},
    {"LoopingVideoRaisesLoopPointReachedEveryTime",
     1,
     [](Application& app) { return Video(app, true); },
     {{1.0, "playing reached=1"}, {2.0, "playing reached=2"}}},
    {"TimeScaleZeroHoldsTheScaledOnesOnly",
     0,
     EverythingAtTimeScaleZero,
     {{5.0, "playing emitting | idle@0 | director t=0.00 | !playing shots=0 | !playing reached=1"}}},
};

class MediaTimingTest : public ::testing::TestWithParam<TimingCase> {
protected:
    void SetUp() override {
        Media::MediaCatalogue::SetDefaultForTesting(Media::MediaCatalogue::Parse(R"({
            "clips": {"Test/OneSecond": 1.0, "Test/Short": 0.25},
            "videos": {"Test/Film": 1.0}
        })"));
        Media::SkeletonCatalogue::SetDefaultForTesting(Media::SkeletonCatalogue::Parse(R"({
            "Test/Leaf": {"animations": {"idle": 0.5, "entry": 1.0}, "skins": ["default", "rare"]}
        })"));
        dir_ = std::filesystem::temp_directory_path() / "tessary-media-timing";
        app_ = std::make_unique<Application>(Engine::ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        app_.reset();
        std::filesystem::remove_all(dir_);
        Media::MediaCatalogue::SetDefaultForTesting(std::nullopt);
        Media::SkeletonCatalogue::SetDefaultForTesting(std::nullopt);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Application> app_;
};

} // namespace

TEST_P(MediaTimingTest, ReadsAsWrittenAtEachCheckpoint) {
    const TimingCase& c = GetParam();
    app_->SetTimeScale(c.timeScale);
    Probe probe = c.build(*app_);
    double now = 0;
    for (const Checkpoint& cp : c.checkpoints) {
        while (now + Step / 2 < cp.time) {
            app_->Tick(Step);
            now += Step;
        }
        EXPECT_EQ(probe(), cp.expected) << "at " << cp.time << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MediaTimingTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });
