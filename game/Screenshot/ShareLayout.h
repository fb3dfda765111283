#pragma once
// Screenshot::ShareLayout: a designed card that a capture can be framed in: its name, and the
// template of the object that carries its ShareLayoutCoordinator.

#include "platform/Engine/Template.h"

#include <string>

namespace Orvane::Tessary::Screenshot {

struct ShareLayout {
    std::string layoutName;
    Platform::Engine::Template layoutCoordinator;
};

} // namespace Orvane::Tessary::Screenshot
