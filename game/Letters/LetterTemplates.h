#pragma once
// The letters' pieces, built in code:
//   EnvelopePanelTemplate     the closed envelope over a grey background (children 0 and 1)
//   LetterPanelTemplate       one character's letter panel (an NPCLetterDisplayManager)
//   RegisterLetterTemplates   the shipped characters' letter panels ("Prefabs/Letters/<Name>LetterPanel")
//   AddLetterDelivery         the room's letter prop, presenter and flying envelope, under the room's
//                             letter-prop parent

namespace Platform::Engine {
class Application;
class GameObject;
class Template;
namespace UI {
class RectTransform;
}
} // namespace Platform::Engine

namespace Orvane::Tessary::Letters {

Platform::Engine::Template EnvelopePanelTemplate();
Platform::Engine::Template LetterPanelTemplate();
void RegisterLetterTemplates(Platform::Engine::Application& app);
void AddLetterDelivery(Platform::Engine::GameObject& letterPropParent, Platform::Engine::GameObject& uiCanvas,
                       Platform::Engine::UI::RectTransform& collectionIcon);

} // namespace Orvane::Tessary::Letters
