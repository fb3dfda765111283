#pragma once
// The development scene "StoryGallery": Fern's expedition played beat by beat. The story button (shown
// when the player is entitled to the storyline, interactable while beats remain), a button that plays
// the next beat through the play-next action, and a button that entitles the player to the storyline
// (the story button then decides its visibility again), and the quest-log button, which opens the quest
// board. Built only with TESSARY_DEV_TOOLS.

#include "platform/Engine/Component.h"

#include <memory>

namespace Platform::Engine {
class SceneManager;
class GameObject;
} // namespace Platform::Engine
namespace Orvane::Tessary::StoryBeats {
class ISaveData;
class IManager;
} // namespace Orvane::Tessary::StoryBeats
namespace Orvane::Tessary::UI::Modal {
class IManager;
}

namespace Orvane::Tessary::Dev {

inline constexpr const char* StoryGallerySceneName = "StoryGallery";

class StoryGallery final : public Platform::Engine::Component {
public:
    Platform::Engine::GameObject* storyButtonHolder = nullptr; // carries the story button's component

    void InjectDependencies(std::shared_ptr<StoryBeats::ISaveData> save,
                            std::shared_ptr<StoryBeats::IManager> manager,
                            std::shared_ptr<UI::Modal::IManager> modals);
    void Entitle();
    void OpenQuestLog();
    void PlayFromStoryButton();

private:
    std::shared_ptr<StoryBeats::ISaveData> save_;
    std::shared_ptr<StoryBeats::IManager> manager_;
    std::weak_ptr<UI::Modal::IManager> modals_;
};

void RegisterStoryGallery(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
