#include "platform/Media/Skeleton.h"

#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Media/TableJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform::Media {
namespace {

constexpr char CatalogueFile[] = "skeletons/skeletons.json";
constexpr double MaxDuration = 60 * 60;
// Entries that complete within one update can hand over to the next at most this often (a queue of
// zero-length animations must not spin).
constexpr int MaxHandOvers = 64;

Detail::DefaultTable<SkeletonCatalogue> defaultCatalogue(CatalogueFile);

} // namespace

// --- SkeletonData and catalogue ---

std::optional<double> SkeletonData::AnimationDuration(std::string_view name) const {
    auto it = animations.find(name);
    if (it == animations.end())
        return std::nullopt;
    return it->second;
}

bool SkeletonData::HasSkin(std::string_view name) const {
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

SkeletonCatalogue SkeletonCatalogue::Parse(std::string_view text) {
    using Detail::NumberIn;
    using Detail::ObjectAt;
    const std::string what = "skeleton catalogue";
    // Deep enough for the picture and per-skin looks the renderer reads from the same table.
    nlohmann::json root = Detail::ParseTable(text, 6, what);
    SkeletonCatalogue c;
    for (auto& [key, value] : ObjectAt(root, what).items()) {
        std::string where = "skeleton \"" + key + "\"";
        ObjectAt(value, where);
        auto data = std::make_shared<SkeletonData>();
        data->key = key;
        if (value.contains("animations"))
            for (auto& [name, duration] : ObjectAt(value["animations"], where + " animations").items())
                data->animations[name] =
                    NumberIn(duration, 0, MaxDuration, where + " animation \"" + name + "\"");
        if (value.contains("skins")) {
            const auto& skins = value["skins"];
            if (!skins.is_array())
                throw CatalogueError(where + " skins is not a list");
            for (auto& skin : skins) {
                if (!skin.is_string())
                    throw CatalogueError(where + " has a skin that is not a name");
                data->skins.push_back(skin.get<std::string>());
            }
        }
        c.skeletons_[key] = std::move(data);
    }
    return c;
}

SkeletonCatalogue SkeletonCatalogue::Load(const std::filesystem::path& file) {
    return Detail::LoadTable<SkeletonCatalogue>(file, "skeleton catalogue");
}

const SkeletonCatalogue& SkeletonCatalogue::Default() {
    return defaultCatalogue.Get();
}

void SkeletonCatalogue::SetDefaultForTesting(std::optional<SkeletonCatalogue> catalogue) {
    defaultCatalogue.Set(std::move(catalogue));
}

std::shared_ptr<const SkeletonData> SkeletonCatalogue::Find(std::string_view key) const {
    auto it = skeletons_.find(key);
    return it == skeletons_.end() ? nullptr : it->second;
}

// --- TrackEntry and AnimationState ---

double TrackEntry::AnimationTime() const {
    if (duration <= 0)
        return 0;
    if (!loop)
        return std::min(trackTime, duration);
    return std::fmod(trackTime, duration);
}

AnimationState::Entry AnimationState::Make(int track, const std::string& name, bool loop) const {
    if (track < 0 || track > 64)
        throw std::invalid_argument("track index out of range: " + std::to_string(track));
    std::optional<double> duration = data_ ? data_->AnimationDuration(name) : std::nullopt;
    if (!duration)
        throw std::invalid_argument("Animation not found: " + name);
    auto e = std::make_shared<TrackEntry>();
    e->trackIndex = track;
    e->animation = name;
    e->duration = *duration;
    e->loop = loop;
    return e;
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    if (static_cast<size_t>(track) >= tracks_.size())
        tracks_.resize(track + 1);
    return tracks_[track];
}

AnimationState::Entry AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    Entry e = Make(track, name, loop);
    Track& t = TrackAt(track);
    Entry old = std::exchange(t.current, e);
    t.queue.clear();
    if (old)
        End.Invoke(*old);
    Start.Invoke(*e);
    Changed();
    return e;
}

AnimationState::Entry AnimationState::AddAnimation(int track, const std::string& name, bool loop,
                                                   float delay) {
    Entry e = Make(track, name, loop);
    e->delay = std::max(0.0f, delay);
    Track& t = TrackAt(track);
    if (!t.current) {
        t.current = e;
        Start.Invoke(*e);
    } else {
        t.queue.push_back(e);
    }
    Changed();
    return e;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size())
        return;
    Track& t = tracks_[track];
    t.queue.clear();
    if (Entry old = std::exchange(t.current, nullptr))
        End.Invoke(*old);
    Changed();
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        t.queue.clear();
        if (Entry old = std::exchange(t.current, nullptr))
            End.Invoke(*old);
    }
    Changed();
}

AnimationState::Entry AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size())
        return nullptr;
    return tracks_[track].current;
}

void AnimationState::Reset(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    tracks_.clear();
    Changed();
}

bool AnimationState::NeedsTime() const {
    for (auto& t : tracks_) {
        if (!t.current)
            continue;
        const TrackEntry& e = *t.current;
        if (e.loop || !t.queue.empty() || e.delay > 0 || e.trackTime < e.duration ||
            (e.duration <= 0 && e.completedLoops == 0))
            return true;
    }
    return false;
}

void AnimationState::Update(double delta) {
    if (delta <= 0)
        return;
    for (size_t i = 0; i < tracks_.size(); ++i)
        Advance(static_cast<int>(i), delta * timeScale_, 0);
    Changed();
}

// Advances the current entry of a track by `delta` seconds of state time; the entry's own time scale
// applies on top. Time left after a hand-over goes on into the next entry.
void AnimationState::Advance(int track, double delta, int depth) {
    Entry e = tracks_[track].current;
    if (!e || delta <= 0)
        return;
    double d = delta * e->timeScale;
    if (d <= 0)
        return;
    if (e->delay > 0) {
        double used = std::min(e->delay, d);
        e->delay -= used;
        d -= used;
        if (d <= 0 && e->duration > 0)
            return;
    }
    double before = e->trackTime;
    e->trackTime += d;
    // Completions: once for a one-way entry, at the end of every loop for a looping one.
    int completions = 0;
    if (e->duration <= 0) {
        completions = e->completedLoops == 0 ? 1 : (e->loop ? 1 : 0);
    } else if (e->loop) {
        completions = static_cast<int>(std::floor(e->trackTime / e->duration)) -
                      static_cast<int>(std::floor(before / e->duration));
    } else if (before < e->duration && e->trackTime >= e->duration) {
        completions = 1;
    }
    for (int c = 0; c < completions; ++c) {
        ++e->completedLoops;
        Complete.Invoke(*e);
        if (tracks_[track].current != e)
            return; // a handler set something else on the track
    }
    Track& t = tracks_[track];
    bool done = e->duration <= 0 || e->trackTime >= e->duration;
    if (t.queue.empty() || !done || (completions == 0 && e->loop))
        return;
    // Hand over to the next entry with the time past the completion.
    double completedAt = e->loop && e->duration > 0 ? std::floor(e->trackTime / e->duration) * e->duration
                                                    : std::max(0.0, e->duration);
    double leftover = (e->trackTime - completedAt) / std::max(1e-9f, e->timeScale);
    Entry next = t.queue.front();
    t.queue.erase(t.queue.begin());
    t.current = next;
    End.Invoke(*e);
    Start.Invoke(*next);
    if (tracks_[track].current == next && depth < MaxHandOvers)
        Advance(track, leftover, depth + 1);
}

// --- SkeletonInstance ---

void SkeletonInstance::SetSkeletonData(const std::string& key) {
    dataKey_ = key;
    data_ = SkeletonCatalogue::Default().Find(key);
    if (!data_)
        Core::Console::Error("Skeleton data \"" + key + "\" is not in the skeleton catalogue.");
}

void SkeletonInstance::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    dataKey_ = data ? data->key : "";
    data_ = std::move(data);
}

void SkeletonInstance::Initialize(bool overwrite) {
    if (initialized_ && !overwrite)
        return;
    state_.Reset(data_);
    skin_ = data_ && data_->HasSkin("default") ? "default" : "";
    initialized_ = true;
    if (data_ && !startingAnimation_.empty() && data_->AnimationDuration(startingAnimation_))
        state_.SetAnimation(0, startingAnimation_, startingLoop_);
    if (onChange_)
        onChange_();
}

bool SkeletonInstance::SetSkin(const std::string& name) {
    if (!data_ || !data_->HasSkin(name))
        return false;
    skin_ = name;
    return true;
}

void SkeletonInstance::SetOnChange(std::function<void()> f) {
    onChange_ = f;
    state_.onChange = std::move(f);
}

double Detail::ScaledDelta(const Engine::Component& component) {
    return component.App().Time().deltaTime;
}

} // namespace Platform::Media
