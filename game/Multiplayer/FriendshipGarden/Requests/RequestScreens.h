#pragma once
// The garden scene's friend screens, built from the garden's look:
//   FindFriendScreen     the empty plot's screen: a code field and the send button
//   PendingScreen        the pending request's screen: its code and the cancel button
//   AcceptScreen         planting mode's popup: pick a bed, then plant
//   AddRemoveButton      the remove button of the friend details, with its confirmation screens
//   BuildRequestsCorner  the requests button (mailbox icon and badge dot), the requests panel with its
//                        reject and report popups, and the invite button with the player's code
// Every name and code on them is other players' data, shown as plain text.

#include "game/Multiplayer/FriendshipGarden/Requests/FriendRequests.h"
#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"

namespace Platform::Engine {
class GameObject;
class SceneContext;
namespace UI {
class Button;
}
} // namespace Platform::Engine

namespace Orvane::Tessary::FriendshipGarden::RequestScreens {

struct Look {
    Platform::Core::Color ink, panel, button;
    float textSize = 40, titleSize = 56, nameSize = 34;
};

GardenScreen FindFriendScreen(const Look& look);
GardenScreen PendingScreen(const Look& look);
GardenScreen AcceptScreen(const Look& look);
void AddRemoveButton(Platform::Engine::GameObject& panel, const Look& look, Platform::Core::Vector2 at);
// Answers the requests button.
Platform::Engine::UI::Button& BuildRequestsCorner(Platform::Engine::GameObject& actions,
                                                  Platform::Engine::GameObject& canvas,
                                                  Platform::Engine::SceneContext& context, const Look& look);

} // namespace Orvane::Tessary::FriendshipGarden::RequestScreens
