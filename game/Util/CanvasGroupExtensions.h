#pragma once
// CanvasGroupExtensions: showing a group of interface elements and hiding it from sight and touch.

#include "platform/Engine/UI/Canvas.h"

namespace Orvane::Tessary {

class CanvasGroupExtensions {
public:
    using CanvasGroup = Platform::Engine::UI::CanvasGroup;

    // Alpha 1, interactive, catches pointer input.
    static void TurnOn(CanvasGroup& group) { Set(group, true); }
    // Alpha 0, not interactive, lets pointer input through.
    static void TurnOff(CanvasGroup& group) { Set(group, false); }

private:
    static void Set(CanvasGroup& group, bool on) {
        group.alpha = on ? 1.0f : 0.0f;
        group.interactable = on;
        group.blocksRaycasts = on;
    }
};

} // namespace Orvane::Tessary
