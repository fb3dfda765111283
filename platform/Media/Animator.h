#pragma once
// Animator: named parameters (bool, int, float, trigger) and the state it plays.
//   IAnimationEventListener   a component on the animator's object that hears the states' events
//
// Setting a parameter makes it when it does not exist yet; reading an unknown one gives the type's
// zero. A trigger stays set until the end of the frame in which it was set (or until reset), so
// everything that runs in that frame sees it; the animator takes its end-of-frame call only then.
//
// With a controller (`SetController`, a key of the media catalogue's "animators" table) the animator
// plays states: each has a length and events at times, delivered to the listeners on its object in
// the frame its clock passes them; a state that ends goes on to its `next` state. A bool parameter
// that matches a transition from the current state starts the transition's state on the next frame.
// A jump trigger moves at once (on the next frame) to the end of the state the parameters point it to
// when it is fired: only the events
// at that state's end fire, then it rests in the state's `next`. An unknown key is reported once.

#include "platform/Engine/Component.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Platform::Media {

struct AnimatorInfo;

class IAnimationEventListener {
public:
    virtual ~IAnimationEventListener() = default;
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

class Animator : public Engine::Component {
public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { params_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { params_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return params_.contains(name); }

    // Plays the state from its start.
    void Play(const std::string& state);
    const std::string& CurrentState() const { return state_; }
    // How many times Play was called (a replay of the same state counts).
    int PlayCount() const { return plays_; }

    // Plays the states of the catalogue's animator `key` from its start state ("" plays none).
    void SetController(const std::string& key);
    // Seconds into the current state, and its length (0 without a controller's state).
    double StateTime() const { return time_; }
    double StateLength() const;

protected:
    void Update() override;
    void EndOfFrame() override;

private:
    struct Trigger {
        bool set = false;
    };
    using Value = std::variant<bool, int, float, Trigger>;
    void Enter(const std::string& state);
    void Fire(double upTo);
    bool FollowParameters();
    void Advance(double seconds);
    void UpdateFrameCalls();

    std::map<std::string, Value> params_;
    std::string state_;
    int plays_ = 0;
    const AnimatorInfo* controller_ = nullptr;
    double time_ = 0;
    size_t nextEvent_ = 0;           // the first event of the state not yet fired
    std::vector<std::string> jumps_; // the targets of the jumps fired since the last update
    bool parametersChanged_ = false;
};

} // namespace Platform::Media
