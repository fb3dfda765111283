/*
 * Decides whether a wall item lies wholly on the one collider it touches. An item with a box
 * collider is tested corner by corner against the other's real shape, while another item is
 * compared by bounds alone.
 */
#include "game/Decoration/ItemTypes/WallItemType.h"

#include "game/Util/BoundsExtensions.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"

#include <sstream>

namespace {

std::string WallRuleText(Platform::Core::Vector3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

} // namespace

bool WallItemType::CheckLegalState(Collider2D& otherCollider) {
    const Platform::Core::Bounds other = WorldBounds(otherCollider);
    const Platform::Core::Bounds own = OwnBounds();
    Platform::Core::Console::Log("composite collider " + otherCollider.GetGameObject().Name() +
                                 " bound is: " + WallRuleText(other.Max()) + ", " +
                                 WallRuleText(other.Min()));
    Platform::Core::Console::Log("Current collider points: " + WallRuleText(own.Max()) + ", " +
                                 WallRuleText(own.Min()));
    if (GetGameObject().GetComponent<Platform::Engine::BoxCollider2D>()) {
        if (!otherCollider.GetGameObject().CompareTag("Wall"))
            return false;
        // Bounds running from (1, 1) to (3, 2) give the corners (1, 2), (3, 1), (3, 2) and (1, 1).
        // Asking the shape rather than its bounds matters for a wall that is not a plain
        // rectangle, whose bounds also cover places outside it.
        const Platform::Core::Vector3 lo = own.Min(), hi = own.Max();
        for (Platform::Core::Vector2 corner :
             {Platform::Core::Vector2{lo.x, hi.y}, Platform::Core::Vector2{hi.x, lo.y},
              Platform::Core::Vector2{hi.x, hi.y}, Platform::Core::Vector2{lo.x, lo.y}})
            if (!otherCollider.OverlapPoint(corner))
                return false;
        return true;
    }
    return Orvane::Tessary::BoundsExtensions::Contains(other, own);
}
