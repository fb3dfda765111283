#pragma once
// The scene "RoomScene": the home room. The world shows the windowsill with the current plant, the
// snapshot peg (empty or filled), the sand jar and the two postcards; the interface canvas holds the
// menu bar (house, greenhouse, cards, items, letters, settings, shop) and the Vor Adivi counter as its
// first two children, and every popup after them. RoomSceneUIManager runs it, with the backup
// trigger, the support reply check and the back key's quit beside it. Texts from the string table "Room".

namespace Platform::Engine {
class Application;
}

void RegisterRoomScene(Platform::Engine::Application& app);
