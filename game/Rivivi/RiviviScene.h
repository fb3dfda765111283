#pragma once
// The letters scene "Rivivi", receiving half: the mailbox (flag, sparkles while no category is chosen,
// its skeleton idle or waiting), the category screen (receiving selector, one option per category,
// Save and Clear) and the letter screen (turn, open, read). Entering records "RiviviEntered". Values
// in assets/scenes/Rivivi.json, texts in the string table "Rivivi".

#include "platform/Engine/Template.h"

namespace Platform::Engine {
class Application;
class GameObject;
} // namespace Platform::Engine

namespace Orvane::Tessary::Rivivi {

inline constexpr const char* SceneName = "Rivivi";

void RegisterRiviviScene(Platform::Engine::Application& app);
// The room's letters entry under `parent`: the mailbox picture (a tap loads "Rivivi") and its flag,
// shown while a letter waits.
void BuildRoomLettersEntry(Platform::Engine::GameObject& parent);

} // namespace Orvane::Tessary::Rivivi
