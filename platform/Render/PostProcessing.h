#pragma once
// Post-processing: state only. A volume names its profile; a camera says whether it applies
// post-processing (a capture switches it off and restores it).

#include "platform/Engine/Component.h"

#include <string>

namespace Platform::Render {

class PostProcessVolume : public Engine::Component {
public:
    const std::string& Profile() const { return profile_; }
    void SetProfile(std::string key) { profile_ = std::move(key); }
    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight; }
    bool IsGlobal() const { return global_; }
    void SetGlobal(bool global) { global_ = global; }

private:
    std::string profile_;
    float weight_ = 1;
    bool global_ = true;
};

// Sits beside a camera.
class CameraPostProcessing : public Engine::Component {
public:
    bool RenderPostProcessing() const { return enabled_; }
    void SetRenderPostProcessing(bool on) { enabled_ = on; }

private:
    bool enabled_ = true;
};

} // namespace Platform::Render
