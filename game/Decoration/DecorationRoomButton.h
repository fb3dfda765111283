#pragma once
// DecorationRoomButton: the room scene's button to the house, as the decoration-room tutorial opens
// it. Enabled the first time it finds its button and image and hides its hand pointer. Unlock shows
// the button, grants the first room (UnlockDefaultRoom), punches the scale towards 1.3 over 0.5 s and
// then makes the button interactable, fades its image from clear white to opaque in 0.25 s and shows
// the hand pointer.

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <cstdint>
#include <memory>

class GameManager;
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
} // namespace UI
} // namespace Platform::Engine

class DecorationRoomButton final : public Platform::Engine::Component {
public:
    static constexpr int32_t DefaultRoomID = 40001;
    static constexpr float PunchScale = 1.3f;
    static constexpr double PunchSeconds = 0.5;
    static constexpr double FadeSeconds = 0.25;

    Platform::Engine::Ref<Platform::Engine::GameObject> HandPointer;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager);

    void Unlock();
    // "RoomUnlocked" set and stored; room 40001 unlocked in the house.
    void UnlockDefaultRoom();

protected:
    void OnEnable() override;

private:
    void AfterPunch();

    std::shared_ptr<GameManager> gameManager_;
    Platform::Engine::Ref<Platform::Engine::UI::Button> button_;
    Platform::Engine::Ref<Platform::Engine::UI::Image> image_;
    bool found_ = false;
};
