#pragma once
// The pot popups of the pot selection screen and the shop.
//   LoadPotRewardPopup         a pot awarded (or free to claim): its picture and "<b>name</b>" over
//                              its description; OK flies the pot to the inventory icon when there is
//                              one, then runs CloseCallback and goes
//   LoadFeaturedPotGiftPopUp   what buying the featured pot gives: the pot's picture and a close button
// Both show with the popup entrance: the black panel dims while the dialogue grows into place.

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <string>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine

// A sprite key's picture on an image, its aspect kept; false (and the image as it was) for an empty
// key or one without a picture.
bool ShowPotPicture(Platform::Engine::UI::Image& image, const std::string& spriteKey);

class LoadPotRewardPopup final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> Dialogue;
    Platform::Engine::Ref<Platform::Engine::UI::Image> PotImage;
    Platform::Engine::Ref<Platform::Engine::UI::Text> Description;
    Platform::Engine::Ref<Platform::Engine::UI::Button> OKButton;
    // Optional: the inventory button the pot flies to.
    Platform::Engine::Ref<Platform::Engine::GameObject> InventoryIcon;
    Platform::Engine::Ref<Platform::Engine::UI::Image> RewardIcon;
    std::function<void()> CloseCallback;

    void DisplayPotImage(const std::string& spriteKey);
    void DisplayDescription(const std::string& name, const std::string& description);
    void OkayButtonPressed();
    bool Closing() const { return closing_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void FlyToInventory();
    void Close();

    Platform::Subscription tap_;
    bool closing_ = false;
};

class LoadFeaturedPotGiftPopUp final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueBackground;
    Platform::Engine::Ref<Platform::Engine::UI::Image> FeaturedPotImage;
    Platform::Engine::Ref<Platform::Engine::UI::Button> CloseButton;

    void DisplayPotImage(const std::string& spriteKey);
    void CloseButtonPressed();

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::Subscription tap_;
};
