#pragma once
// ExternalShare::ShareSheetExternalShareService: IExternalShareService over the device's share
// sheet. An image is written as PNG into the app's temporary cache folder as
// "TY_{0}_sharedImage.png" ({0}: the device clock's local date and time in its packed 64-bit form,
// a negative number) and attached. A file that cannot be written is reported to telemetry, nothing
// is shared and OnShareFinished says false.
// ExternalShareServiceInstaller: binds it as IExternalShareService, single and made on first use.

#include "game/ExternalShare/IExternalShareService.h"
#include "platform/DI/Interfaces.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Platform::Core {
class IClock;
}
namespace Platform::Device {
class IShareSheet;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}

namespace Orvane::Tessary::ExternalShare {

class ShareSheetExternalShareService final
    : public IExternalShareService,
      public std::enable_shared_from_this<ShareSheetExternalShareService> {
public:
    static constexpr const char* FileNameFormat = "TY_{0}_sharedImage.png";

    using Dependencies =
        Platform::DI::Deps<Platform::Device::IShareSheet, Platform::Core::IClock, Telemetry::IBackend>;
    ShareSheetExternalShareService(std::filesystem::path cacheFolder,
                                   std::shared_ptr<Platform::Device::IShareSheet> shareSheet,
                                   std::shared_ptr<Platform::Core::IClock> clock,
                                   std::shared_ptr<Telemetry::IBackend> telemetry);

    void ShareNative(const std::string& message, const std::string& subject,
                     std::shared_ptr<const Platform::Render::Image> image) override;
    Platform::Event<bool>& OnShareFinished() override { return onShareFinished_; }

    // The file name an image shared now gets.
    std::string FileName() const;

private:
    std::filesystem::path cacheFolder_;
    std::shared_ptr<Platform::Device::IShareSheet> shareSheet_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    Platform::Event<bool> onShareFinished_;
};

class ExternalShareServiceInstaller final : public Platform::DI::Installer {
public:
    // `cacheFolder`: the app's temporary cache folder.
    explicit ExternalShareServiceInstaller(std::filesystem::path cacheFolder)
        : cacheFolder_(std::move(cacheFolder)) {}
    void InstallBindings(Platform::DI::Container& container) override;

private:
    std::filesystem::path cacheFolder_;
};

} // namespace Orvane::Tessary::ExternalShare
