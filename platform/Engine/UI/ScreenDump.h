#pragma once
// ScreenDump: the screen as text, one line per visible item in draw order (what the renderer draws,
// from the same draw list), then one line per playing medium (sounds, films, timelines).
//
//   interface:  PATH KIND rect=X,Y,W,H [text="..."] [value=...] [interactable=true|false] alpha=A
//   world:      PATH Sprite key="..." sorting=LAYER/ORDER bounds=X,Y,W,H
//               PATH Line points=N sorting=LAYER/ORDER bounds=...
//               PATH Skeleton key="..." animation="..." skin="..." sorting=LAYER/ORDER
//               PATH Particles playing sorting=LAYER/ORDER
//   media:      PATH AudioSource clip="..." time=T   PATH VideoPlayer clip="..." time=T
//               PATH PlayableDirector time=T
// PATH is the object's place in the hierarchy (/Canvas/Panel/Button). Rectangles are in screen pixels
// (origin bottom-left), bounds in world units. Texts are shown as far as their characters are visible,
// without markup, quotes and line breaks escaped; value is a slider's value, a toggle's on/off or an input
// field's text.

#include <string>

namespace Platform::Engine {
class Application;
class GameObject;
} // namespace Platform::Engine

namespace Platform::Engine::UI {

std::string ScreenDump(Application& app);
// The running application's.
std::string ScreenDump();

// "/Root/Panel/Button".
std::string HierarchyPath(const GameObject& object);

} // namespace Platform::Engine::UI
