#pragma once
// The first-time tutorial's scenes, built from code:
//   "IntroVideo"     the introduction: the film (VideoPlayer "Video/IntroVideo") or the timeline (a few
//                    captions, its end marker switching the transition on) over the hint "Tap the
//                    screen to skip"; a tap shows the skip button
//   "TutorialScene"  the step machine's scene (TutorialUIManager) with the templates of its steps: the
//                    room (pot with the tutorial plant, can, play pot), the bottom dialogue panel and
//                    the watering object (the close-up's watering around the tutorial plant)
//   RegisterTutorialScenes  registers both
//   TutorialPlantAsset      the catalogue key of the tutorial plant
//   IntroVideoSceneName     the name the introduction is registered under (the start-up's other way)

namespace Platform::Engine {
class Application;
class Scene;
} // namespace Platform::Engine

namespace Tutorial {

inline constexpr const char* IntroVideoSceneName = "IntroVideo";
inline constexpr const char* TutorialPlantAsset = "tutorial_plant";
inline constexpr double IntroTimelineSeconds = 6;
inline constexpr const char* IntroSkipHint = "Tap the screen to skip";

void BuildIntroVideoScene(Platform::Engine::Scene& scene);
void BuildTutorialScene(Platform::Engine::Scene& scene);

} // namespace Tutorial

void RegisterTutorialScenes(Platform::Engine::Application& app);
