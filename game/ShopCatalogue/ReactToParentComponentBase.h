#pragma once
// ReactToParentComponentBase<T>: a component that follows the nearest T on its object or above it
// (the shop's elements, the purchase popup, a tab header).
//   enabling     finds the element when none was set, Subscribe, IndependentSetup, then ReactiveSetup,
//                except for an invalid element or, while isFirstSetup holds (it always does), a
//                component that skips its first setup
//   starting     a component that skips its first setup runs ReactiveSetup now (when valid); later it
//                runs it on each of the element's refreshes, never on enabling
//   disabling    Unsubscribe

#include "platform/Engine/Component.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"

namespace Orvane::Tessary {

template <class T>
class ReactToParentComponentBase : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<T> element;

protected:
    virtual bool IsValid() const { return true; }
    virtual bool SkipFirstOnEnableSetup() const { return false; }
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    virtual void IndependentSetup() {}
    virtual void ReactiveSetup() = 0;

    T* Element() const { return element.Get(); }

    void OnEnable() override {
        if (!element)
            element = GetGameObject().template GetComponentInParent<T>(true);
        Subscribe();
        IndependentSetup();
        if ((SkipFirstOnEnableSetup() && isFirstSetup) || !IsValid())
            return;
        ReactiveSetup();
    }
    void Start() override {
        if (SkipFirstOnEnableSetup() && IsValid())
            ReactiveSetup();
    }
    void OnDisable() override { Unsubscribe(); }

    // Never cleared: a component that skips its first setup never sets up on enabling.
    bool isFirstSetup = true;
};

} // namespace Orvane::Tessary
