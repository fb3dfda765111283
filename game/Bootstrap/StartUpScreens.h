#pragma once
// The start-up scene and its two first-start screens, built in code.
//   LetterFromDevsTemplate   "LetterFromDevs": Vuzu, the envelope on its backdrop, the letter and
//                            the enter button, wired to LetterFromDevsController's handlers
//   PrivacyPolicyTemplate    "PrivacyPolicy": the policy with its accept and decline buttons and
//                            the consent pop-up, wired to PrivacyPolicyController's handlers
//   BuildBootstrapScene      "Bootstrap": its context, the loading bar and the Runner

#include "platform/Engine/Template.h"

namespace Platform::Engine {
class GameObject;
class Scene;
} // namespace Platform::Engine

namespace Orvane::Tessary::Bootstrap {

Platform::Engine::Template LetterFromDevsTemplate();
Platform::Engine::Template PrivacyPolicyTemplate();
void BuildBootstrapScene(Platform::Engine::Scene& scene);

} // namespace Orvane::Tessary::Bootstrap
