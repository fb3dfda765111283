#pragma once
// Skeletal animation state.
//
//   SkeletonData       one skeleton's animations (name -> duration in seconds) and skins, by key
//   SkeletonCatalogue  the table "skeletons/skeletons.json" under the assets; keys are never paths
//   TrackEntry         one animation on a track: loop, entry delay, time, time scale
//   AnimationState     tracks; SetAnimation, AddAnimation, ClearTracks, GetCurrent; Start, Complete
//                      (at the end of every loop) and End events
//   SkeletonInstance   everything a skeleton component holds (data, colour, skin, starting animation,
//                      animation state), shared by the world and the interface component
//   SkeletonAnimation  the world skeleton (a renderer, sorted like sprites)
//   SkeletonGraphic    the interface skeleton
//
// Time: a skeleton advances on scaled time x the state's time scale x the entry's time scale, so an
// entry at time scale 0 stays frozen at its start. A component takes a per-frame call only while one
// of its tracks still has time to run.

#include "platform/Core/Color.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Render/Renderer.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Media {

struct SkeletonData {
    std::string key;
    std::map<std::string, double, std::less<>> animations;
    std::vector<std::string> skins;

    std::optional<double> AnimationDuration(std::string_view name) const;
    bool HasSkin(std::string_view name) const;
};

class SkeletonCatalogue {
public:
    // Throws CatalogueError naming the fault.
    static SkeletonCatalogue Parse(std::string_view json);
    static SkeletonCatalogue Load(const std::filesystem::path& file);
    // Read from the assets on first use; a damaged file is reported once and reads as empty.
    static const SkeletonCatalogue& Default();
    static void SetDefaultForTesting(std::optional<SkeletonCatalogue> catalogue);

    // Null for a key the table does not list.
    std::shared_ptr<const SkeletonData> Find(std::string_view key) const;

private:
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> skeletons_;
};

struct TrackEntry {
    int trackIndex = 0;
    std::string animation;
    double duration = 0;
    bool loop = false;
    // Seconds (of the entry's own time) before its time starts running.
    double delay = 0;
    // Seconds since the delay ended.
    double trackTime = 0;
    float timeScale = 1;
    int completedLoops = 0;

    // Where in the animation it is: the track time within the current loop.
    double AnimationTime() const;
};

class AnimationState {
public:
    using Entry = std::shared_ptr<TrackEntry>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr) : data_(std::move(data)) {}

    // Replaces what plays on the track (End for it, Start for the new one). Throws std::invalid_argument
    // for an animation the skeleton does not have (or when there is no skeleton data).
    Entry SetAnimation(int track, const std::string& name, bool loop);
    // Queues after the last entry of the track: it starts `delay` seconds after that entry completes
    // (its current loop, for a looping one). On an empty track it starts at once, after `delay`.
    Entry AddAnimation(int track, const std::string& name, bool loop, float delay);
    // Ends every track (End for each current entry); queued entries are dropped.
    void ClearTracks();
    void ClearTrack(int track);
    // Null when nothing plays on the track.
    Entry GetCurrent(int track) const;
    // New skeleton data: every track is emptied without events; listeners stay.
    void Reset(std::shared_ptr<const SkeletonData> data);

    void Update(double deltaSeconds);

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    const std::shared_ptr<const SkeletonData>& Data() const { return data_; }
    // True while some track has time left to run (a loop, a queue, or an unfinished entry).
    bool NeedsTime() const;

    Event<const TrackEntry&> Start;
    Event<const TrackEntry&> Complete;
    Event<const TrackEntry&> End;

    // Called after anything changes what plays (the owning component's per-frame call follows it).
    std::function<void()> onChange;

private:
    struct Track {
        Entry current;
        std::vector<Entry> queue;
    };
    Entry Make(int track, const std::string& name, bool loop) const;
    Track& TrackAt(int track);
    void Advance(int track, double delta, int depth);
    void Changed() const {
        if (onChange)
            onChange();
    }

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
};

// The state both skeleton components hold.
class SkeletonInstance {
public:
    const std::string& DataKey() const { return dataKey_; }
    const std::shared_ptr<const SkeletonData>& Data() const { return data_; }
    // Takes the skeleton of `key` from the skeleton catalogue (an unknown key: an error on the console
    // and no data). Takes effect at the next Initialize.
    void SetSkeletonData(const std::string& key);
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    // Builds the skeleton from its data: skin "default" (when the data has one) or none, the starting
    // animation on track 0. Without overwrite an initialised skeleton is left as it is.
    void Initialize(bool overwrite);
    bool IsValid() const { return initialized_ && data_; }

    Core::Color Color() const { return color_; }
    void SetColor(Core::Color c) { color_ = c; }
    // "" when it shows no skin.
    const std::string& SkinName() const { return skin_; }
    // False, and the skin stays, when the data has no skin of that name.
    bool SetSkin(const std::string& name);

    const std::string& StartingAnimation() const { return startingAnimation_; }
    bool StartingLoop() const { return startingLoop_; }
    void SetStartingAnimation(std::string name, bool loop) {
        startingAnimation_ = std::move(name);
        startingLoop_ = loop;
    }

    Media::AnimationState& AnimationState() { return state_; }
    const Media::AnimationState& AnimationState() const { return state_; }
    float TimeScale() const { return state_.TimeScale(); }
    void SetTimeScale(float scale) { state_.SetTimeScale(scale); }

    void Update(double scaledDelta) { state_.Update(scaledDelta); }

    // Called when the animation state changes what plays (and after Initialize).
    void SetOnChange(std::function<void()> f);

private:
    std::string dataKey_;
    std::shared_ptr<const SkeletonData> data_;
    bool initialized_ = false;
    Core::Color color_ = Core::Color::White();
    std::string skin_;
    std::string startingAnimation_;
    bool startingLoop_ = false;
    Media::AnimationState state_;
    std::function<void()> onChange_;
};

namespace Detail {
// This frame's scaled delta time of the component's application.
double ScaledDelta(const Engine::Component& component);
} // namespace Detail

// A skeleton component on top of `Base` (a renderer in the world; the interface's base for the
// graphic). It owns a SkeletonInstance, initialises it when awoken and advances it on scaled time
// while something on its tracks still runs.
template <typename Base>
class SkeletonComponent : public Base {
public:
    SkeletonComponent() {
        skeleton_.SetOnChange([this] { Refresh(); });
    }
    SkeletonInstance& Skeleton() { return skeleton_; }
    const SkeletonInstance& Skeleton() const { return skeleton_; }
    AnimationState& State() { return skeleton_.AnimationState(); }

protected:
    void Awake() override {
        if (skeleton_.Data())
            skeleton_.Initialize(false);
        Refresh();
    }
    void Update() override { skeleton_.Update(Detail::ScaledDelta(*this)); }

private:
    void Refresh() {
        this->SetFrameCalls(skeleton_.AnimationState().NeedsTime() ? Engine::FrameCall::Update
                                                                   : Engine::FrameCall::None);
    }
    SkeletonInstance skeleton_;
};

// The world skeleton, sorted like sprites.
class SkeletonAnimation : public SkeletonComponent<Render::Renderer> {};

// The interface skeleton.
class SkeletonGraphic : public SkeletonComponent<Engine::Component> {};

} // namespace Platform::Media
