#pragma once
// Quaternion: a rotation. Euler angles are in degrees; Euler(x, y, z) turns about z first, then x,
// then y (so a 2D rotation is Euler(0, 0, angle)).

#include "platform/Core/Vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Core {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 a = axis.Normalized();
        float h = degrees * std::numbers::pi_v<float> / 360.0f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
    }
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    Vector3 EulerAngles() const {
        // Rotation matrix entries of R = Ry * Rx * Rz.
        float m12 = 2 * (y * z - w * x); // -sin(x)
        float sx = std::clamp(-m12, -1.0f, 1.0f);
        float ax, ay, az;
        if (std::abs(sx) < 0.99999f) {
            ax = std::asin(sx);
            ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
            az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
        } else {
            // Gimbal lock: put all of the turn about the vertical into y.
            ax = std::copysign(std::numbers::pi_v<float> / 2, sx);
            ay = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
            az = 0;
        }
        auto deg = [](float r) {
            float d = r * 180.0f / std::numbers::pi_v<float>;
            d = std::fmod(d, 360.0f);
            if (d < 0)
                d += 360.0f;
            if (d >= 360.0f)
                d -= 360.0f;
            return d;
        };
        return {deg(ax), deg(ay), deg(az)};
    }

    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const {
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; } // unit quaternions
    constexpr bool operator==(const Quaternion&) const = default;

    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b) {
        double d = std::abs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
        return static_cast<float>(2.0 * std::acos(std::min(d, 1.0)) * 180.0 / std::numbers::pi);
    }
};

} // namespace Platform::Core
