#pragma once
// GreenhousePlantDragAndDrop: on the grown plant brought back from the greenhouse, waiting below the
// room. A drag makes a bench item of it (a copy that takes the plant's drawing along) and drags that;
// an illegal drop gives the drawing back to the waiting plant, a confirmed one closes the greenhouse
// panel.

#include "game/Buildings/DecorationItemInfo.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/EventSystem.h"

#include <functional>

class DecorationItem;

class GreenhousePlantDragAndDrop final : public Platform::Engine::Component,
                                         public Platform::Engine::UI::IBeginDragHandler,
                                         public Platform::Engine::UI::IDragHandler,
                                         public Platform::Engine::UI::IEndDragHandler {
public:
    // The copy follows the pointer this far above it.
    static constexpr float _YOffsetForSprite = 0.6f;
    static constexpr const char* DragLayer = "BenchItemFront";
    static constexpr const char* RestLayer = "GreenhousePlantBenchItem";

    DecorationItemPtr ItemInfo;
    std::function<void()> BeforeDragCallback;
    std::function<void()> IllegalPlacementCallback;
    Platform::Engine::Template GreenhousePlantBenchItemTemplate;

    void OnBeginDrag(bool firstTimeDrag, Platform::Core::Vector2 pointer);
    void OnDrag(Platform::Core::Vector2 pointer);
    void OnEndDrag();
    void ReEnablePlantMenuItem();

    bool IsBeingDragged() const { return isBeingDragged_; }
    Platform::Engine::GameObject* DraggedObject() const { return copiedObject_.Get(); }
    Platform::Engine::GameObject* PlantDisplay() const { return lSystemPlant_.Get(); }

    void OnBeginDrag(Platform::Engine::UI::PointerEventData& data) override {
        OnBeginDrag(true, data.position);
    }
    void OnDrag(Platform::Engine::UI::PointerEventData& data) override { OnDrag(data.position); }
    void OnEndDrag(Platform::Engine::UI::PointerEventData&) override { OnEndDrag(); }

private:
    Platform::Engine::GameObject* CopyPlantObjectForDecoration();
    void SetOwnAlpha(float alpha);

    Platform::Engine::Ref<Platform::Engine::GameObject> copiedObject_;
    Platform::Engine::Ref<DecorationItem> copiedItem_;
    Platform::Engine::Ref<Platform::Engine::GameObject> lSystemPlant_;
    bool isBeingDragged_ = false;
};
