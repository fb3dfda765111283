#pragma once
// Controls the player works.
//   Selectable   the base: its own interactable flag; IsInteractable() also needs every canvas
//                group above to allow interaction. Its target graphic is drawn with DisabledTint
//                while it is not interactable (at draw time only).
//   Button       OnClick on a tap while active and interactable; Press() is the same from code. With
//                the sprite swap, its target image shows the pressed sprite while a pointer holds it
//                (the other states have none) and its own sprite again at release
//   Toggle       isOn with OnValueChanged, SetIsOnWithoutNotify, a checkmark graphic shown while on,
//                and an optional ToggleGroup
//   ToggleGroup  at most one toggle on (exactly one unless allowSwitchOff)
//   Slider       a value in [minValue, maxValue] (whole numbers optionally) set by pressing and
//                dragging along it; OnValueChanged only when the value changes; OnReleased at pointer up

#include "platform/Core/Color.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"

#include <string>
#include <vector>

namespace Platform::Engine::UI {

class Graphic;
class RectTransform;
class ToggleGroup;

class Selectable : public Component {
public:
    static constexpr Core::Color DisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    Ref<Graphic> targetGraphic;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Its own flag, enabled and active, and every canvas group above allowing interaction.
    bool IsInteractable() const;

    // The selectable on or above the graphic's object whose target graphic it is (null for none).
    static const Selectable* OwnerOf(const Graphic& graphic);

    // Called by the event system when it becomes or stops being the selected object.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

protected:
    void Awake() override;

private:
    bool interactable_ = true;
};

class Button : public Selectable,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler {
public:
    enum class Transition { None, SpriteSwap };
    struct SpriteState {
        std::string pressedSprite; // a sprite key; empty: the image keeps its own while held
    };

    Event<> OnClick;
    Transition transition = Transition::None;
    SpriteState spriteState;

    // Raises OnClick when active and interactable, as a tap would.
    void Press();
    // Whether the pressed sprite shows now.
    bool IsShowingPressedSprite() const { return held_; }
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    void Release();
    bool held_ = false;
    std::string restSprite_;
    Core::Vector2 restSize_{};
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic; // the checkmark, enabled exactly while on
    Event<bool> OnValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // --- used by Toggle ---
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    // A toggle of the group turned on: the others turn off.
    void NotifyToggleOn(Toggle& t, bool notify);

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;   // stretched from the start to the value
    Ref<RectTransform> handleRect; // anchored at the value
    Event<float> OnValueChanged;
    Event<float> OnReleased;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return whole_; }
    void SetRange(float min, float max); // keeps the value inside, notifying a change
    void SetWholeNumbers(bool whole);
    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Core::Vector2 screen);
    void UpdateVisuals();
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    bool pressed_ = false;
};

} // namespace Platform::Engine::UI
