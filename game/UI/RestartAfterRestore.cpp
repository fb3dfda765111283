#include "game/UI/RestartAfterRestore.h"

#include "game/Reset/Reset.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/EventSystem.h"

#include <utility>

namespace Orvane::Tessary {

namespace {
struct State {
    std::function<void()> restart;
    Platform::SubscriptionBag triggers;
    bool armed = false;
};
State& Shared() {
    static State s;
    return s;
}
} // namespace

void RestartAfterRestore::Arm(Platform::Engine::Application* app, std::function<void()> restart) {
    auto& s = Shared();
    s.triggers.Clear();
    s.restart = restart ? std::move(restart) : [] { Reset::ResetStateAndLoadBootstrapScene(); };
    s.armed = true;
    if (!app)
        return;
    if (auto* backButtons = BackButtonManager::Instance())
        backButtons->SetIsActive(false);
    s.triggers += Platform::Engine::UI::EventSystem::Of(*app).BackPressed.Add([] { Run(); });
    s.triggers += app->Scenes().SceneUnloaded.Add([](const std::string&) { Run(); });
}

bool RestartAfterRestore::Armed() {
    return Shared().armed;
}

void RestartAfterRestore::Run() {
    auto& s = Shared();
    // Once it ran (or in a new context) a second trigger does nothing.
    if (!s.armed)
        return;
    auto restart = std::exchange(s.restart, nullptr);
    Disarm();
    if (restart)
        restart();
}

void RestartAfterRestore::Disarm() {
    auto& s = Shared();
    s.triggers.Clear();
    s.restart = nullptr;
    s.armed = false;
}

} // namespace Orvane::Tessary
