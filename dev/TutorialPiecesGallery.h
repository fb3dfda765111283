#pragma once
// The development scene "TutorialPiecesGallery": the tutorial's pieces one button each, over a plain
// room, with a status line that counts how often the tutorial was asked to move on. Built only with
// TESSARY_DEV_TOOLS.
//
//   NewCardButton   the Monstera's new-card image (its tap opens the unlock confirmation)
//   RewardButton    the reward dialogue with the Vuzu plushie
//   NamingButton    the naming screen (its OK names the current plant)
//   PegsButton, PolaroidButton, MessageButton, AccountButton   the short tutorials' panels

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

namespace Platform::Engine {
class GameObject;
class SceneManager;
namespace UI {
class Text;
}
} // namespace Platform::Engine

namespace Orvane::Tessary::Dev {

inline constexpr const char* TutorialPiecesGallerySceneName = "TutorialPiecesGallery";

class TutorialPiecesGallery final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> canvas;
    Platform::Engine::Ref<Platform::Engine::UI::Text> status;

    void ShowNewCard();
    void ShowReward();
    void ShowNaming();
    void ShowPanel(int which);
    int Advances() const { return advances_; }

private:
    void Advanced();

    int advances_ = 0;
};

void RegisterTutorialPiecesGallery(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
