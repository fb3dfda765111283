#pragma once
// What the saver needs of the application, as a small interface; EngineApplicationEvents adapts
// the engine's application to it.
//
// - IApplicationEvents: the application's focus changes and quit request.

#include "platform/Core/Event.h"

namespace Platform::Engine {
class Application;
}

namespace Orvane::Tessary::SaveSystem::Default {

class IApplicationEvents {
public:
    virtual ~IApplicationEvents() = default;
    virtual Platform::Event<bool>& FocusChanged() = 0; // true when the app has focus
    virtual Platform::Event<>& Quitting() = 0;
};

// The engine's application as IApplicationEvents. The application must outlive this adapter.
class EngineApplicationEvents final : public IApplicationEvents {
public:
    explicit EngineApplicationEvents(Platform::Engine::Application& application)
        : application_(application) {}
    Platform::Event<bool>& FocusChanged() override;
    Platform::Event<>& Quitting() override;

private:
    Platform::Engine::Application& application_;
};

} // namespace Orvane::Tessary::SaveSystem::Default
