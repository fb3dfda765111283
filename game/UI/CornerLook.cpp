#include "game/UI/CornerLook.h"

#include "game/UI/ScreenValues.h"

namespace Orvane::Tessary::UI {

CornerLook CornerLook::From(const ScreenValues& v) {
    CornerLook l;
    auto radius = [&](const char* key, float fallback) {
        return static_cast<float>(v.Number("Corners", key, 0, 1000, fallback));
    };
    l.panel = radius("panel", l.panel);
    l.dialogue = radius("dialogue", l.dialogue);
    l.card = radius("card", l.card);
    l.cardShadow = radius("cardShadow", l.cardShadow);
    return l;
}

const CornerLook& CornerLook::Shipped() {
    static const CornerLook shipped = From(ScreenValues::Shipped());
    return shipped;
}

} // namespace Orvane::Tessary::UI
