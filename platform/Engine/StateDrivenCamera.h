#pragma once
// StateDrivenCamera: a group of virtual cameras, its children, of which the state its Animator plays
// picks the live one. Each instruction maps an animator state name to one child camera; when the
// animator's state changes, that child is raised over the group's others (LivePriority against
// RestPriority), so the brain blends to it. A state without an instruction keeps the view as it is and
// is logged once per name.

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Media {
class Animator;
}

namespace Platform::Engine {

class VirtualCamera;

class StateDrivenCamera : public Component {
public:
    static constexpr int RestPriority = 10;
    static constexpr int LivePriority = 20;

    // Null: the animator on the same object.
    Ref<Media::Animator> animatedTarget;

    // The child that `state` makes live (replacing an earlier instruction for the state).
    void AddInstruction(const std::string& state, VirtualCamera& camera);
    // The child camera a state makes live (null when none is given for it).
    VirtualCamera* CameraForState(const std::string& state) const;
    // The child raised last (null before any known state played).
    VirtualCamera* LiveChild() const { return live_.Get(); }
    // Follows the animator now (also done each frame).
    void Refresh();

protected:
    void Awake() override;
    void Update() override;

private:
    Media::Animator* Target() const;
    void MakeLive(VirtualCamera& camera);

    std::vector<std::pair<std::string, Ref<VirtualCamera>>> instructions_;
    std::set<std::string> unknownLogged_;
    std::string followed_;
    Ref<VirtualCamera> live_;
};

} // namespace Platform::Engine
