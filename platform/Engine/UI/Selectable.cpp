/*
 * Turns pointer events into the state of buttons, toggles and sliders. Input handlers check that
 * the control is interactable, then Toggle and Slider pass the change to their own Set, which
 * ignores an unchanged value, updates the visuals and raises the event last, so listeners see the
 * finished state. A toggle registers with its group while enabled, and the group turns the others
 * off when one turns on. Button keeps its normal sprite aside while the pressed one shows.
 */
#include "platform/Engine/UI/Selectable.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform::Engine::UI {

using Core::Vector2;

// ---------------------------------------------------------------- Selectable

void Selectable::Awake() {
    if (!GetComponent<RectTransform>())
        GetGameObject().AddComponent<RectTransform>();
    // A target chosen before Awake is kept; otherwise the control takes a graphic on its own
    // object.
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    // Worked out anew at each call, so a change in a canvas group above takes effect without
    // telling the control.
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

const Selectable* Selectable::OwnerOf(const Graphic& graphic) {
    // Climbs from the graphic because a control may target a graphic on a child object. The
    // nearest match wins, and selectables that target something else are passed over.
    for (const GameObject* o = &graphic.GetGameObject(); o; o = o->Parent())
        for (auto* s : o->GetComponents<Selectable>())
            if (s->targetGraphic.Get() == &graphic)
                return s;
    return nullptr;
}

// ---------------------------------------------------------------- Button

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable())
        OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnPointerDown(PointerEventData&) {
    auto* image = dynamic_cast<Image*>(targetGraphic.Get());
    // The held_ test matters for a second press: without it the pressed sprite would be saved as
    // the resting one and stay after release.
    if (held_ || transition != Transition::SpriteSwap || spriteState.pressedSprite.empty() || !image ||
        !IsInteractable())
        return;
    held_ = true;
    restSprite_ = image->spriteKey;
    restSize_ = image->spriteSize;
    image->SetSprite(spriteState.pressedSprite, restSize_);
}

void Button::OnPointerUp(PointerEventData&) {
    Release();
}

void Button::OnDisable() {
    // Disabling while held puts the sprite back here; held_ is then false, so a pointer-up
    // arriving later does nothing.
    Release();
}

void Button::Release() {
    if (!held_)
        return;
    held_ = false;
    // A picture set by someone else while it was held stays.
    if (auto* image = dynamic_cast<Image*>(targetGraphic.Get());
        image && image->spriteKey == spriteState.pressedSprite)
        image->SetSprite(restSprite_, restSize_);
}

// ---------------------------------------------------------------- Toggle

void Toggle::OnEnable() {
    // Being enabled is what makes a toggle a member, so a group set while it was disabled takes
    // effect here.
    if (auto* g = group_.Get())
        g->Register(*this);
    if (auto* g = graphic.Get())
        g->SetEnabled(isOn_);
}

void Toggle::OnDisable() {
    if (auto* g = group_.Get())
        g->Unregister(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.Get() == group)
        return;
    if (auto* old = group_.Get())
        old->Unregister(*this);
    // Stored even when the toggle is disabled; in that case OnEnable does the registering.
    group_ = group;
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        // A toggle that arrives switched on takes over: the members already on are turned off,
        // with events.
        if (isOn_)
            group->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = group_.Get();
    bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    // If A is the only toggle on, A.Set(false) finds no other, turns the request back to true and
    // leaves at the comparison below, with no event.
    if (!on && grouped && !group->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : group->ActiveToggles())
            otherOn = otherOn || t != this;
        if (!otherOn)
            on = true; // the last toggle on stays on
    }
    if (on == isOn_)
        return;
    // Set before the group is told and the event raised, so listeners that ask already get the new
    // state.
    isOn_ = on;
    if (auto* g = graphic.Get())
        g->SetEnabled(on);
    // The others go off first: when B replaces A, A reports false before B reports true.
    if (on && grouped)
        group->NotifyToggleOn(*this, notify);
    if (notify)
        OnValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable())
        SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::Register(Toggle& t) {
    // Both OnEnable and SetGroup register, so a toggle already in the list is not added twice.
    for (auto& r : toggles_)
        if (r.Get() == &t)
            return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    // Also sweeps out references that have become empty.
    std::erase_if(toggles_, [&t](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // Works on a copy, since a listener may enable, disable or regroup toggles and so change
    // toggles_ during the loop.
    auto toggles = toggles_;
    for (auto& r : toggles)
        if (Toggle* t = r.Get(); t && t != &on && t->IsOn()) {
            // Written directly instead of through Set, so the rule about the last toggle on is not
            // consulted and no further group notification follows.
            t->isOn_ = false;
            if (auto* g = t->graphic.Get())
                g->SetEnabled(false);
            if (notify)
                t->OnValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

// Covers registered toggles only, so one that is on but disabled does not count. The pointers are
// plain ones for immediate use.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->IsOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allow = allowSwitchOff;
    // Lifted for the loop, or Set would refuse to turn off the last toggle. The previous setting
    // returns only after the listeners have run.
    allowSwitchOff = true;
    auto toggles = toggles_;
    for (auto& r : toggles)
        if (Toggle* t = r.Get())
            t->Set(false, notify);
    allowSwitchOff = allow;
}

// ---------------------------------------------------------------- Slider

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    Set(value_, true);
    // Needed even if the value stays: going from 0..10 to 0..5 with value 4, Set returns early,
    // yet the fill must grow from 0.4 to 0.8.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    // Passing the current value through Set rounds it, so 2.6 becomes 3 with an event; switching
    // the option off leaves the value alone.
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // An empty range gives 0 instead of dividing by zero. A reversed range works too: from 10 to
    // 0, value 4 gives -6 / -10 = 0.6.
    return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    // The ends are sorted because std::clamp requires the lower bound first, while min_ may be the
    // larger one.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_)
        v = std::round(v);
    // Keeps a drag quiet while it stays within the same whole number.
    if (v == value_)
        return;
    value_ = v;
    UpdateVisuals();
    if (notify)
        OnValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (auto* fill = fillRect.Get()) {
        Vector2 min{0, 0}, max{1, 1};
        float& lo = vertical ? min.y : min.x;
        float& hi = vertical ? max.y : max.x;
        if (reversed)
            lo = 1 - n;
        else
            hi = n;
        fill->SetAnchors(min, max);
    }
    if (auto* handle = handleRect.Get()) {
        Vector2 min{0, 0}, max{1, 1};
        float at = reversed ? 1 - n : n;
        (vertical ? min.y : min.x) = at;
        (vertical ? max.y : max.x) = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    auto* rt = GetComponent<RectTransform>();
    if (!canvas || !rt)
        return;
    Core::Vector3 local =
        GetTransform().InverseTransformPoint(canvas->RootCanvas().ScreenToCanvasWorld(screen));
    Core::Rect r = rt->LocalRect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    float extent = vertical ? r.height : r.width;
    if (extent <= 0)
        return;
    // Subtracting the rectangle's edge allows for the pivot: with a width of 200, an edge at -100
    // and the pointer at -50, n is 50 / 200 = 0.25, or 0.75 when reversed. Past the ends,
    // SetNormalizedValue clamps it.
    float n = vertical ? (local.y - r.y) / extent : (local.x - r.x) / extent;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom)
        n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable())
        return;
    // Set only for an accepted press, so drags and the release of a refused one are ignored. The
    // value jumps to the pointer at once.
    pressed_ = true;
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked again on each drag, so a slider that stops being interactable midway keeps its
    // value.
    if (pressed_ && IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnPointerUp(PointerEventData&) {
    if (!pressed_)
        return;
    pressed_ = false;
    // Raised for every accepted press, even if the value did not change or the slider is no longer
    // interactable.
    OnReleased.Invoke(value_);
}

} // namespace Platform::Engine::UI
