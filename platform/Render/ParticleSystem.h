#pragma once
// ParticleSystem: an emitter's state, on scaled time (a time scale of 0 holds it).
//
// Playing starts emitting; emitting ends when a one-shot's duration has passed or on Stop; the
// system keeps playing while particles are alive, that is for `startLifetime` after the last
// emission. So a one-shot stops playing once duration + lifetime have passed. Stop, Play and Clear
// reach the particle systems below the object too unless told otherwise. Sorted like any renderer.
// The emission shape's scale says how wide the particles start (a sparkle along a whole shelf).

#include "platform/Core/Vector.h"
#include "platform/Render/Renderer.h"

namespace Platform::Render {

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Renderer {
public:
    ParticleSystem();

    double Duration() const { return duration_; }
    void SetDuration(double seconds) { duration_ = seconds; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    double StartLifetime() const { return lifetime_; }
    void SetStartLifetime(double seconds) { lifetime_ = seconds; }
    bool PlayOnAwake() const { return playOnAwake_; }
    // Also before the first frame: turned off, the pending start is dropped.
    void SetPlayOnAwake(bool play);

    // From the start; a system already emitting goes on as it is.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes the live particles (a system that no longer emits stops playing).
    void Clear(bool withChildren = true);

    // The emission shape's scale in the object's units (1, 1, 1 at first): a wider shape spreads the
    // emission sideways, one marker per whole unit of its x scale when drawn.
    Core::Vector3 ShapeScale() const { return shapeScale_; }
    void SetShapeScale(Core::Vector3 scale) { shapeScale_ = scale; }

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Seconds since Play, on scaled time.
    double Time() const { return time_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <typename F>
    void ForTree(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void ClearSelf();
    void Refresh();

    double duration_ = 5;
    bool loop_ = true;
    double lifetime_ = 5;
    bool playOnAwake_ = true;
    bool autoPlay_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    bool hasParticles_ = false;
    double time_ = 0;
    double lastEmission_ = 0; // time at which emitting ended
    Core::Vector3 shapeScale_{1, 1, 1};
};

} // namespace Platform::Render
