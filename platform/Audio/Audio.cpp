#include "platform/Audio/AudioClip.h"
#include "platform/Audio/AudioMixer.h"
#include "platform/Audio/AudioSource.h"

#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Media/MediaCatalogue.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <utility>

namespace Platform::Audio {
namespace {

std::vector<PlayRecord> playLog;

} // namespace

// --- AudioClip ---

AudioClip AudioClip::FromKey(const std::string& key) {
    if (auto length = Media::MediaCatalogue::Default().ClipLength(key))
        return {key, *length};
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(key).second)
        Core::Console::Warning("Audio clip \"" + key + "\" is not in the media catalogue; it has length 0.");
    return {key, 0};
}

// --- AudioMixer ---

float DecibelsToGain(float decibels) {
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::Gain() const {
    float gain = 1;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) {
        float db = 0;
        if (!g->parameter_.empty() && g->mixer_->GetFloat(g->parameter_, db))
            gain *= DecibelsToGain(db);
    }
    return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

std::shared_ptr<AudioMixer> AudioMixer::FromKey(const std::string& key) {
    auto mixer = Create(key);
    auto info = Media::MediaCatalogue::Default().Mixer(key);
    if (!info) {
        static std::mutex mutex;
        static std::set<std::string> reported;
        std::lock_guard lock(mutex);
        if (reported.insert(key).second)
            Core::Console::Warning("Audio mixer \"" + key +
                                   "\" is not in the media catalogue; it has no groups.");
        return mixer;
    }
    for (const auto& [name, decibels] : info->parameters)
        mixer->ExposeParameter(name, decibels);
    for (const auto& [name, parameter] : info->groups)
        mixer->AddGroup(name, parameter);
    return mixer;
}

void AudioMixer::ExposeParameter(const std::string& name, float decibels) {
    parameters_[name] = decibels;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name,
                                                      const std::string& volumeParameter,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
    auto group = std::make_unique<AudioMixerGroup>();
    group->mixer_ = this;
    group->parent_ = parent.get();
    group->name_ = name;
    group->parameter_ = volumeParameter;
    AudioMixerGroup* raw = group.get();
    groups_.push_back(std::move(group));
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), raw);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) {
    for (auto& g : groups_)
        if (g->name_ == name)
            return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end())
        return false;
    it->second = decibels;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end())
        return false;
    decibels = it->second;
    return true;
}

// --- AudioPlayLog ---

void AudioPlayLog::Record(PlayRecord record) {
    playLog.push_back(std::move(record));
}

void AudioPlayLog::RecordStop(const std::string& clip, const std::string& source, uint64_t frame) {
    for (auto it = playLog.rbegin(); it != playLog.rend(); ++it)
        if (!it->oneShot && !it->stoppedAt && it->clip == clip && it->source == source) {
            it->stoppedAt = frame;
            return;
        }
}

const std::vector<PlayRecord>& AudioPlayLog::Entries() {
    return playLog;
}

void AudioPlayLog::Clear() {
    playLog.clear();
}

// --- AudioSource ---

AudioSource::AudioSource() = default;

void AudioSource::SetClip(std::optional<AudioClip> clip) {
    if (clip == clip_)
        return;
    clip_ = std::move(clip);
    playing_ = paused_ = false;
    time_ = 0;
    Refresh();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::EffectiveVolume() const {
    if (mute_)
        return 0;
    return volume_ * (group_ ? group_->Gain() : 1.0f);
}

void AudioSource::Log(const AudioClip& clip, float volume, bool oneShot) const {
    AudioPlayLog::Record({clip.key, GetGameObject().Name(), group_ ? group_->Name() : "", volume,
                          App().Time().frameCount, oneShot, !oneShot && loop_, std::nullopt});
}

bool AudioSource::CanPlay() const {
    if (IsActiveAndEnabled())
        return true;
    Core::Console::Warning("Audio source on \"" + GetGameObject().Name() + "\" is disabled; nothing plays.");
    return false;
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay())
        return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    Log(*clip_, EffectiveVolume(), false);
    Refresh();
}

void AudioSource::Stop() {
    if (playing_ && clip_)
        AudioPlayLog::RecordStop(clip_->key, GetGameObject().Name(), App().Time().frameCount);
    playing_ = paused_ = false;
    time_ = 0;
    oneShots_.clear();
    Refresh();
}

void AudioSource::Pause() {
    if (playing_)
        paused_ = true;
    Refresh();
}

void AudioSource::UnPause() {
    paused_ = false;
    Refresh();
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!CanPlay())
        return;
    Log(clip, EffectiveVolume() * volumeScale, true);
    if (clip.length > 0)
        oneShots_.push_back({clip, clip.length});
    Refresh();
}

void AudioSource::OnEnable() {
    // Played at the first frame after it is enabled, once the scene has set its clip.
    autoPlay_ = playOnAwake_;
    Refresh();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent, as its object leaving the scene would.
    autoPlay_ = false;
    playing_ = paused_ = false;
    time_ = 0;
    oneShots_.clear();
    Refresh();
}

void AudioSource::Update() {
    double dt = App().Time().unscaledDeltaTime;
    bool justStarted = false;
    if (std::exchange(autoPlay_, false) && clip_ && !playing_) {
        Play();
        justStarted = true;
    }
    if (playing_ && !paused_ && clip_ && !justStarted) {
        time_ += dt;
        if (time_ >= clip_->length) {
            if (loop_ && clip_->length > 0)
                time_ = std::fmod(time_, clip_->length);
            else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (auto& shot : oneShots_)
        shot.remaining -= dt;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0; });
    Refresh();
}

void AudioSource::Refresh() {
    bool busy = (playing_ && !paused_) || !oneShots_.empty() || autoPlay_;
    SetFrameCalls(busy ? Engine::FrameCall::Update : Engine::FrameCall::None);
}

void AudioSource::SetPlayOnAwake(bool play) {
    playOnAwake_ = play;
    if (!play && autoPlay_) {
        autoPlay_ = false;
        Refresh();
    }
}

} // namespace Platform::Audio
