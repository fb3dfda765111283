/*
 * Keeps an emitter's clock and its start and stop state. Play, Stop and Clear share one walk,
 * which applies a private step to this system alone or to those found through its object. Where a
 * step changes the state it ends in Refresh, which asks for frame updates only while the system
 * plays or waits for its automatic start. Update makes that start, moves the clock, and ends first
 * the emission and then the playing.
 */
#include "platform/Render/ParticleSystem.h"

#include "platform/Engine/Application.h"

#include <utility>

namespace Platform::Render {

ParticleSystem::ParticleSystem() = default;

template <typename F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
        f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.ClearSelf(); });
}

void ParticleSystem::PlaySelf() {
    autoPlay_ = false;
    if (emitting_)
        return;
    playing_ = emitting_ = true;
    hasParticles_ = true;
    time_ = 0;
    lastEmission_ = 0;
    Refresh();
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    // A start still pending would otherwise set the system going again at the next Update.
    autoPlay_ = false;
    if (emitting_) {
        emitting_ = false;
        lastEmission_ = time_;
    }
    // Emitting is already off here, so ClearSelf also ends the playing at once instead of waiting
    // out the lifetime.
    if (behavior == ParticleStopBehavior::StopEmittingAndClear)
        ClearSelf();
    Refresh();
}

void ParticleSystem::ClearSelf() {
    hasParticles_ = false;
    if (!emitting_)
        playing_ = false;
    Refresh();
}

void ParticleSystem::OnEnable() {
    // Started at the first frame after it is enabled, once the scene has set its values.
    autoPlay_ = playOnAwake_;
    Refresh();
}

void ParticleSystem::OnDisable() {
    autoPlay_ = false;
    playing_ = emitting_ = hasParticles_ = false;
    time_ = 0;
    Refresh();
}

void ParticleSystem::Update() {
    if (std::exchange(autoPlay_, false)) {
        PlaySelf();
        return;
    }
    if (!playing_)
        return;
    time_ += App().Time().deltaTime;
    if (emitting_ && !loop_ && time_ >= duration_) {
        emitting_ = false;
        // The planned end, not time_, so a long frame does not stretch the tail: with duration 5
        // and lifetime 5, a step landing on 5.3 still ends the playing at 10.
        lastEmission_ = duration_;
    }
    if (!emitting_ && time_ >= lastEmission_ + lifetime_) {
        hasParticles_ = false;
        playing_ = false;
    }
    Refresh();
}

void ParticleSystem::Refresh() {
    SetFrameCalls(playing_ || autoPlay_ ? Engine::FrameCall::Update : Engine::FrameCall::None);
}

void ParticleSystem::SetPlayOnAwake(bool play) {
    playOnAwake_ = play;
    if (!play && autoPlay_) {
        autoPlay_ = false;
        Refresh();
    }
}

} // namespace Platform::Render
