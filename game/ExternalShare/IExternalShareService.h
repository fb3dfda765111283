#pragma once
// ExternalShare::IExternalShareService: hands a text, a subject and an image to the phone's share
// sheet. OnShareFinished says, on a later frame, whether the platform reported the content shared.

#include "platform/Core/Event.h"

#include <memory>
#include <string>

namespace Platform::Render {
class Image;
}

namespace Orvane::Tessary::ExternalShare {

class IExternalShareService {
public:
    virtual ~IExternalShareService() = default;
    // An empty message or subject is left out; without an image only the texts are shared.
    virtual void ShareNative(const std::string& message, const std::string& subject,
                             std::shared_ptr<const Platform::Render::Image> image) = 0;
    virtual Platform::Event<bool>& OnShareFinished() = 0;
};

} // namespace Orvane::Tessary::ExternalShare
