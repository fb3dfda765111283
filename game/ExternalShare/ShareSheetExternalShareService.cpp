/*
 * Builds a share request from the texts and an optional image and passes it to the device's share
 * sheet. An image is first encoded and written to the cache folder, since the request carries
 * files by path. The sheet's answer comes back through a callback that raises OnShareFinished.
 */
#include "game/ExternalShare/ShareSheetExternalShareService.h"

#include "game/Telemetry/IBackend.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"
#include "platform/Device/ShareSheet.h"
#include "platform/Files/Files.h"
#include "platform/Render/Image.h"

namespace Orvane::Tessary::ExternalShare {

ShareSheetExternalShareService::ShareSheetExternalShareService(
    std::filesystem::path cacheFolder, std::shared_ptr<Platform::Device::IShareSheet> shareSheet,
    std::shared_ptr<Platform::Core::IClock> clock, std::shared_ptr<Telemetry::IBackend> telemetry)
    : cacheFolder_(std::move(cacheFolder)), shareSheet_(std::move(shareSheet)), clock_(std::move(clock)),
      telemetry_(std::move(telemetry)) {}

std::string ShareSheetExternalShareService::FileName() const {
    std::string name = FileNameFormat;
    // The 3 is the length of "{0}". The format must contain it, or find gives npos and replace
    // throws.
    name.replace(name.find("{0}"), 3, std::to_string(clock_->Now().ToBinary()));
    return name;
}

void ShareSheetExternalShareService::ShareNative(const std::string& message, const std::string& subject,
                                                 std::shared_ptr<const Platform::Render::Image> image) {
    Platform::Device::ShareRequest request;
    request.text = message;
    request.subject = subject;
    if (image) {
        try {
            telemetry_->AddBreadCrumb("Writing the shared image", std::string("ExternalShare"));
            auto bytes = Platform::Render::EncodePng(*image);
            std::filesystem::create_directories(cacheFolder_);
            auto path = cacheFolder_ / FileName();
            Platform::Files::WriteAllBytes(path, bytes);
            request.files.push_back(std::move(path));
        } catch (...) {
            // Encoding, folder and write errors all end here, and returning keeps the texts from
            // going out without their image.
            telemetry_->LogException(std::current_exception());
            onShareFinished_.Invoke(false);
            return;
        }
    }
    // The callback may outlive the service, so it holds no ownership and drops the outcome if the
    // service is gone. This needs the service to be owned by a shared_ptr; otherwise weak is empty
    // from the start.
    std::weak_ptr<ShareSheetExternalShareService> weak = weak_from_this();
    shareSheet_->Share(std::move(request), [weak](bool shared) {
        if (auto self = weak.lock())
            self->onShareFinished_.Invoke(shared);
    });
}

void ExternalShareServiceInstaller::InstallBindings(Platform::DI::Container& container) {
    // Only the folder is given by hand; the other constructor arguments are the types listed in
    // Dependencies.
    container.Bind<IExternalShareService>().To<ShareSheetExternalShareService>().WithArguments(cacheFolder_);
}

} // namespace Orvane::Tessary::ExternalShare
