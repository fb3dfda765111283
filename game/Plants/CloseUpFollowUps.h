#pragma once
// What the close-up shows after a watering, one at a time: the card-stage popup, the story-letter
// popup, the Vor Adivi flight to its button, then the new-plant flow; and the first card star's
// tutorial.
//   AddCloseUpFollowUps  builds the follow-ups' objects in the close-up scene (the Vor Adivi button
//                        and counter on the interface canvas, the popups' templates) and sets the
//                        close-up's FollowUps

namespace Platform::Engine {
class GameObject;
}
class PlantCloseUpUIManager;

void AddCloseUpFollowUps(PlantCloseUpUIManager& closeUp, Platform::Engine::GameObject& interfaceCanvas);
