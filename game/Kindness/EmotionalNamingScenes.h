#pragma once
// The naming screen, the jar view and the two scenes built from them.
//   EmotionalNamingScreenTemplate  the naming screen's interface with its controller; the scene
//                                  creates it under its root canvas, the tutorial on its own
//   SandJarViewTemplate            the jar in the world (outside, patterns, succulent, sparkles) with
//                                  its view and information view
//   RegisterKindnessScenes         "EmotionalNaming" and "CommunityJar"

#include "platform/Engine/Template.h"

namespace Platform::Engine {
class Application;
}

Platform::Engine::Template EmotionalNamingScreenTemplate();
Platform::Engine::Template SandJarViewTemplate();
void RegisterKindnessScenes(Platform::Engine::Application& app);
