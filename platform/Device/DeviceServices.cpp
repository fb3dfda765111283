#include "platform/Device/DeviceServices.h"

#include "platform/Engine/AppState.h"

namespace Platform::Device {

DeviceServices& DeviceServices::Of(Engine::Application& app) {
    return Engine::AppState<DeviceServices>(app);
}

} // namespace Platform::Device
