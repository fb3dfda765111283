#pragma once
// The sparkles on the surfaces a dragged item may use.
//   SurfaceSparklesTemplate          the effect every placement rule copies: "SurfaceSparkles", a
//                                    glow, then (its second child) particles along the surface
//   CreateAllowableSurfaceSparkles   one copy for each box collider of each surface, through the
//                                    item's rule; the particles as wide as the collider and drawn
//                                    in the surface's sorting layer and order

#include "platform/Engine/Template.h"

#include <vector>

class IDecorationItemType;
namespace Platform::Engine {
class GameObject;
}

Platform::Engine::Template SurfaceSparklesTemplate();

std::vector<Platform::Engine::GameObject*>
CreateAllowableSurfaceSparkles(const std::vector<Platform::Engine::GameObject*>& surfaces,
                               IDecorationItemType& typeOfItem);
