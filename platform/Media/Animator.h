#pragma once
// Animator: named parameters (bool, int, float, trigger) and the state it plays.
//
// Setting a parameter makes it when it does not exist yet; reading an unknown one gives the type's
// zero. A trigger stays set until the end of the frame in which it was set (or until reset), so
// everything that runs in that frame sees it; the animator takes its end-of-frame call only then.

#include "platform/Engine/Component.h"

#include <map>
#include <string>
#include <variant>

namespace Platform::Media {

class Animator : public Engine::Component {
public:
    void SetBool(const std::string& name, bool value) { params_[name] = value; }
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

protected:
    void EndOfFrame() override;

private:
    struct Trigger {
        bool set = false;
    };
    using Value = std::variant<bool, int, float, Trigger>;
    std::map<std::string, Value> params_;
    std::string state_;
    int plays_ = 0;
};

} // namespace Platform::Media
