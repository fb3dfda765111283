#pragma once
// Every development scene registered at once: what the program offers with the development tools, and
// what tests that walk all play scripts need.

namespace Platform::Engine {
class Application;
} // namespace Platform::Engine

namespace Orvane::Tessary::Dev {

void RegisterDevScenes(Platform::Engine::Application& app);

} // namespace Orvane::Tessary::Dev
