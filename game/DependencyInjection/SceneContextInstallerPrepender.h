#pragma once
// SceneContextInstallerPrepender: puts shared installers in front of a scene context's own. Placed on
// (or under) the scene context's object, it runs before every other component of its scene; when it
// is created it replaces the context's installer list by InstallersToPrepend followed by the
// context's own installers, so the scene's bindings can rely on the shared ones.

#include "platform/Engine/Contexts.h"

#include <vector>

namespace Orvane::Tessary::DependencyInjection {

class SceneContextInstallerPrepender final : public Platform::Engine::Component {
public:
    static constexpr int Order = -10000;
    int ExecutionOrder() const override { return Order; }

    std::vector<Platform::Engine::Ref<Platform::Engine::ComponentInstaller>> InstallersToPrepend;

protected:
    void Awake() override;
};

} // namespace Orvane::Tessary::DependencyInjection
