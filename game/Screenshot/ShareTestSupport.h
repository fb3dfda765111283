#pragma once
// Shared by the tests of the share components: an installer from a function, and stand-ins for the
// capture and share services that keep what they are asked.

#include "game/ExternalShare/IExternalShareService.h"
#include "game/Screenshot/IScreenshotService.h"
#include "platform/DI/Container.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Screenshot::Testing {

class FunctionInstaller final : public Platform::DI::Installer {
public:
    explicit FunctionInstaller(std::function<void(Platform::DI::Container&)> install)
        : install_(std::move(install)) {}
    void InstallBindings(Platform::DI::Container& container) override { install_(container); }

private:
    std::function<void(Platform::DI::Container&)> install_;
};

class FakeScreenshotService final : public IScreenshotService {
public:
    struct Request {
        std::any context;
        CaptureData data;
        Callback callback;
    };
    using IScreenshotService::Capture;
    void Capture(std::any context, CaptureData data, Callback callback) override {
        requests.push_back({std::move(context), std::move(data), std::move(callback)});
    }
    // Hands `image` to the callback of request `index`.
    void Deliver(size_t index, Image image) {
        requests.at(index).callback(requests.at(index).context, image);
    }

    std::vector<Request> requests;
};

class FakeExternalShareService final : public ExternalShare::IExternalShareService {
public:
    struct Shared {
        std::string message, subject;
        std::shared_ptr<const Platform::Render::Image> image;
    };
    void ShareNative(const std::string& message, const std::string& subject,
                     std::shared_ptr<const Platform::Render::Image> image) override {
        shared.push_back({message, subject, std::move(image)});
    }
    Platform::Event<bool>& OnShareFinished() override { return finished_; }

    std::vector<Shared> shared;

private:
    Platform::Event<bool> finished_;
};

} // namespace Orvane::Tessary::Screenshot::Testing
