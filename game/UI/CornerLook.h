#pragma once
// UI::CornerLook: how round the game's boxes are, in reference pixels, from the "Corners" section of
// assets/ui/Screens.json (each value with its built-in default). Dialog and popup panels take theirs
// from their own look sections; buttons with a plain background are pills by default.

namespace Orvane::Tessary::UI {

class ScreenValues;

struct CornerLook {
    float panel = 24;    // a panel inside a screen
    float dialogue = 28; // a character's dialogue box
    float card = 18;     // a plant card's picture
    float cardShadow = 22;

    static CornerLook From(const ScreenValues& values);
    // From the shipped values, read once.
    static const CornerLook& Shipped();
};

} // namespace Orvane::Tessary::UI
