#pragma once
// The woodlands scene "Woodlands": the map under its clouds with a spot per clue, Fern's tent, the
// door to the woodlands' decoration room, the countdown to the expedition's end and the event screen's
// button; and the woodlands' screens (the pre-event, event-live and event-ended popups, the found-clue
// screen, the new-clue popup and the event screen with the community bar). Values in
// assets/scenes/Woodlands.json, texts in the string table "Woodlands".

#include "platform/Engine/Template.h"

#include <memory>

namespace Platform::Engine {
class Application;
class GameObject;
} // namespace Platform::Engine

namespace Orvane::Tessary::Woodlands {

class Installer;

inline constexpr const char* SceneName = "Woodlands";
inline constexpr const char* StringTable = "Woodlands";

struct WoodlandsScreens {
    Platform::Engine::Template preEventPopup, eventLivePopup, eventEndedPopup, foundClueScreen, newCluePopup,
        eventScreen, momentScreen, redeemPopup, specialGuestRewardScreen;
    static const WoodlandsScreens& Shipped();
};

void RegisterWoodlandsScene(Platform::Engine::Application& app);
// The room's way into the woodlands under `parent`: the "WoodlandsButton" (the access action), the
// clue receivers and the new-clue popup.
void BuildRoomWoodlandsEntry(Platform::Engine::GameObject& parent);

} // namespace Orvane::Tessary::Woodlands
