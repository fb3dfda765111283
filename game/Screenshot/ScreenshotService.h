#pragma once
// Screenshot::ScreenshotService: the scene's capture service, an installer component of its scene
// context that binds itself as IScreenshotService.
//
// A capture waits for the end of the frame, then renders the main camera once into an off-screen
// image of baseResolution (whatever the screen's size), with post-processing off, and reads the
// requested rectangle out of it. An object under a canvas is drawn from a temporary camera-space
// copy of that canvas ("Temp Screenshot Canvas"); with a transparent background only the object's
// tree is drawn, on the "HiddenScreenshot" layer. Everything the capture moves or changes (the
// object's parent, sibling index and rectangle, the layers, the camera's mask, the post-processing
// flag) is put back on every way out, a failing render included, and the temporary objects are
// destroyed. A rectangle reaching past the render is cut (the rest stays transparent) with one
// warning. A failed capture, or one whose target was destroyed first, is reported to telemetry and
// its callback does not run.

#include "game/Screenshot/IScreenshotService.h"
#include "game/Screenshot/ShareLayout.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Contexts.h"

#include <memory>
#include <vector>

namespace Orvane::Tessary::Screenshot {

class ScreenshotService final : public Platform::Engine::ComponentInstaller, public IScreenshotService {
public:
    static constexpr const char* TransparentCaptureLayer = "HiddenScreenshot";
    static constexpr const char* TemporaryCanvasName = "Temp Screenshot Canvas";

    struct Resolution {
        int width = 1440;
        int height = 2960;
    };

    std::vector<ShareLayout> availableLayouts;
    Resolution baseResolution;

    void InjectDependencies(std::shared_ptr<Telemetry::IBackend> telemetry);
    void InstallBindings(Platform::DI::Container& container) override;

    using IScreenshotService::Capture;
    void Capture(std::any context, CaptureData data, Callback callback) override;

    // Captures asked for and not yet taken.
    size_t PendingCount() const { return pending_.size(); }

private:
    struct Request {
        std::any context;
        CaptureData data;
        Callback callback;
        bool hadTarget = false;
        Platform::Core::Vector2 outputSize;
    };

    const ShareLayout* FindLayout(const std::string& name) const;
    void RunPending();
    // The image, or null when the target went before the frame ended.
    Image Take(const Request& request);

    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::vector<Request> pending_;
    Platform::Subscription endOfFrame_;
    bool waiting_ = false;
};

// Binds nothing: it carries the layouts of a context whose captures go through another service.
class ScreenshotServiceInstaller final : public Platform::Engine::ComponentInstaller {
public:
    std::vector<ShareLayout> availableLayouts;
    void InstallBindings(Platform::DI::Container&) override {}
};

} // namespace Orvane::Tessary::Screenshot
