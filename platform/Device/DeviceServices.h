#pragma once
// DeviceServices: the device's clipboard, browser and share sheet for one application, as the front end
// provides them: the recording stand-ins headless, SDL's in a window. The project-wide context binds them.

#include "platform/Device/Clipboard.h"
#include "platform/Device/ShareSheet.h"
#include "platform/Device/UrlOpener.h"

#include <memory>

namespace Platform::Engine {
class Application;
}

namespace Platform::Device {

struct DeviceServices {
    std::shared_ptr<IClipboard> clipboard = std::make_shared<RecordingClipboard>();
    std::shared_ptr<IUrlOpener> urlOpener = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<IShareSheet> shareSheet = std::make_shared<RecordingShareSheet>();

    static DeviceServices& Of(Engine::Application& app);
};

} // namespace Platform::Device
