#pragma once
// PlantDragAndDrop: a greenhouse plant that can be tapped, and dragged between slots while the
// greenhouse is being rearranged. The plant follows the pointer at its own distance from the main
// camera (its kinematic body moves there); a spotlight its trigger touches becomes the candidate, and
// is tinted green while its sprite holds the centre of the plant's sprite. Dropped on such a spotlight
// the plant asks to move to that spotlight's slot (its child index); elsewhere it goes back where the
// drag began. While dragged the pot and the plant's renderers draw on the sorting layer "UI"
// ("icon" children excepted), and on "Plant" again afterwards.

#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Rigidbody2D.h"
#include "platform/Engine/UI/EventSystem.h"

#include <functional>
#include <vector>

namespace Platform::Engine {
class Collider2D;
class GameObject;
} // namespace Platform::Engine
namespace Platform::Render {
class SpriteRenderer;
}

class PlantDragAndDrop final : public Platform::Engine::Component,
                               public Platform::Engine::UI::IBeginDragHandler,
                               public Platform::Engine::UI::IDragHandler,
                               public Platform::Engine::UI::IEndDragHandler,
                               public Platform::Engine::UI::IPointerClickHandler,
                               public Platform::Engine::ITriggerHandler2D {
public:
    static constexpr const char* DragSortingLayer = "UI";
    static constexpr const char* RestSortingLayer = "Plant";
    static constexpr const char* SpotlightName = "Spotlight";
    static constexpr Platform::Core::Color DropTint{0.24f, 1, 0.56f, 1};

    using DragBegan = std::function<void(Platform::Engine::GameObject&)>;
    using DragEnded = std::function<void(Platform::Engine::GameObject&, int targetIndex, bool move)>;
    using Clicked = std::function<void(Platform::Engine::GameObject&)>;

    bool RearrangeMode = false;
    Platform::Engine::Ref<Platform::Engine::Rigidbody2D> Body;

    void AddCallbackOnDragBegan(DragBegan callback) { dragBegan_.push_back(std::move(callback)); }
    void AddCallbackOnDragEnded(DragEnded callback) { dragEnded_.push_back(std::move(callback)); }
    void AddCallbackOnClick(Clicked callback) { clicked_.push_back(std::move(callback)); }

    void OnBeginDrag(Platform::Engine::UI::PointerEventData& e) override;
    void OnDrag(Platform::Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Platform::Engine::UI::PointerEventData& e) override;
    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;
    void OnClick();
    void OnTriggerEnter2D(Platform::Engine::Collider2D& other) override;
    void OnTriggerExit2D(Platform::Engine::Collider2D&) override {}

    bool IsDragging() const { return dragging_; }
    Platform::Engine::GameObject* Candidate() const { return candidate_.Get(); }

    // The world point under a screen point at this plant's distance from the main camera.
    Platform::Core::Vector3 PointerWorldPosition(Platform::Core::Vector2 screen) const;

private:
    Platform::Render::SpriteRenderer* Sprite() const;
    bool CandidateHoldsCentre() const;
    void Tint(Platform::Engine::GameObject* spotlight);
    void SetSortingLayer(const char* layer);

    bool dragging_ = false;
    Platform::Core::Vector3 dragStart_;
    Platform::Engine::Ref<Platform::Engine::GameObject> candidate_;
    Platform::Engine::Ref<Platform::Engine::GameObject> tinted_;
    std::vector<DragBegan> dragBegan_;
    std::vector<DragEnded> dragEnded_;
    std::vector<Clicked> clicked_;
};
