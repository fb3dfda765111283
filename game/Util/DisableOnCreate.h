#pragma once
// DisableOnCreate: hides its own object as soon as it is created, so an object left visible while
// designing a scene starts hidden and is shown only by code.

#include "platform/Engine/Component.h"
#include "platform/Engine/GameObject.h"

namespace Orvane::Tessary {

class DisableOnCreate : public Platform::Engine::Component {
protected:
    void Awake() override { GetGameObject().SetActive(false); }
};

} // namespace Orvane::Tessary
