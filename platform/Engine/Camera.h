#pragma once
// Camera: an orthographic camera looking along its object's forward axis (+z unrotated). Its view is
// 2 x OrthographicSize world units high and Aspect times as wide, centred on the camera.
//   screen space    pixels of the Screen, origin bottom-left, y up; z is the distance from the camera
//   viewport space  0..1 across the view, origin bottom-left
// Camera::Main() is the first enabled camera whose object is tagged "MainCamera".
// A camera given a target size draws into an off-screen image of that size instead of the screen:
// its aspect, its screen space and its camera-space canvases follow the target while it is set.

#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"

#include <cstdint>
#include <optional>

namespace Platform::Engine {

struct Ray {
    Core::Vector3 origin;
    Core::Vector3 direction; // unit length
    Core::Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float orthographicSize = 5;
    Core::Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu; // object layers drawn (and hit through this camera)
    float depth = 0;                    // cameras draw in increasing depth
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // The main camera of the running application, or null.
    static Camera* Main();
    static Camera* MainOf(class Application& app);

    float Aspect() const; // the target's (else the screen's) width over its height
    // The off-screen target's size in pixels; nullopt draws to the screen.
    std::optional<Core::Vector2> TargetSize() const { return targetSize_; }
    // Lays the camera-space canvases that this camera sees out again for the new size.
    void SetTargetSize(std::optional<Core::Vector2> size);
    // The pixel size of what the camera draws into: the target's, else the screen's.
    Core::Vector2 PixelSize() const;
    Core::Vector3 ScreenToWorldPoint(Core::Vector3 screen) const;
    Core::Vector3 WorldToScreenPoint(Core::Vector3 world) const;
    Core::Vector3 ScreenToViewportPoint(Core::Vector3 screen) const;
    Core::Vector3 ViewportToScreenPoint(Core::Vector3 viewport) const;
    Core::Vector3 ViewportToWorldPoint(Core::Vector3 viewport) const;
    Core::Vector3 WorldToViewportPoint(Core::Vector3 world) const;
    // From the near plane through the screen point, along the view.
    Ray ScreenPointToRay(Core::Vector2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<Core::Vector2> targetSize_;
};

// Sets a camera's target size for the length of a scope and puts the previous one back.
class CameraTargetScope {
public:
    CameraTargetScope(Camera& camera, Core::Vector2 size);
    ~CameraTargetScope();
    CameraTargetScope(const CameraTargetScope&) = delete;
    CameraTargetScope& operator=(const CameraTargetScope&) = delete;

private:
    Camera& camera_;
    std::optional<Core::Vector2> previous_;
};

} // namespace Platform::Engine
