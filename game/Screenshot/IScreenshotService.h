#pragma once
// Screenshot::IScreenshotService: renders a scene object, or a region of the screen, into an image
// at the end of the frame, optionally alone on a transparent background and framed in a share layout.
//
//   CaptureData  the request record, filled by the caller
//   Capture      a context of any type, the record, and a callback that gets both back on the main
//                thread at the end of the frame in which the capture was asked for

#include "platform/Core/Vector.h"
#include "platform/Engine/Ref.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Engine {
class GameObject;
}
namespace Platform::Render {
class Image;
}

namespace Orvane::Tessary::Screenshot {

class IScreenshotService {
public:
    struct CaptureData {
        // The object to capture; empty captures the screen.
        Platform::Engine::Ref<Platform::Engine::GameObject> TargetCapture;
        // Pixels. An object capture's rectangle moves by it (y counted down from the top); a screen
        // capture's lower-left corner is at it (y counted up from the bottom).
        Platform::Core::Vector2 TargetCaptureOffset{0, 0};
        // Pixels: the size of an object capture.
        Platform::Core::Vector2 TargetCaptureSize{0, 0};
        // Pixels: the size of a screen capture and of a layout capture; unset, the screen's size.
        std::optional<Platform::Core::Vector2> OutputSize;
        // Draws only the target.
        bool TransparentBackground = true;
        // The share layout to frame the capture in; "" for none.
        std::string Layout;
        // The skin applied to the layout.
        std::string Skin;
    };

    using Image = std::shared_ptr<const Platform::Render::Image>;
    using Callback = std::function<void(std::any& context, const Image& image)>;

    virtual ~IScreenshotService() = default;

    // Throws std::invalid_argument when a size the capture would use is below one pixel or above
    // the largest image. The callback does not run when the capture fails (the failure is reported).
    virtual void Capture(std::any context, CaptureData data, Callback callback) = 0;

    // The same with a typed context.
    template <typename T>
    void Capture(T context, CaptureData data, std::function<void(T& context, const Image& image)> callback) {
        Capture(std::any(std::move(context)), std::move(data),
                [callback = std::move(callback)](std::any& c, const Image& image) {
                    callback(std::any_cast<T&>(c), image);
                });
    }
};

} // namespace Orvane::Tessary::Screenshot
