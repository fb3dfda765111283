#pragma once
// The small components of the naming and community screens; each reaches the naming controller
// (`EmotionalNamingUIManager::instance`) or the jar view (`SandJarDisplayManager::instance`).
//   CategoryButton               a category: its name, its sand picture (loaded by catalogue key,
//                                hidden until loaded and when the load fails) and an arrow when it has
//                                related words
//   WordButtonPressed            a related word: chooses the word on its label
//   LoadRelatedWordChoices       the related-word panel: slides up by its height (0.4 s), one word
//                                button per related word, back to the categories (slides down, 0.3 s)
//   LoadEnterCustomWordDialogue  the player's own word: confirm only with text; a refusal shows
//                                "<b>Cannot add word:</b> " and its reason, and the dialogue stays
//   StartNewJarButton            the full-jar panel: a new jar, or close
//   ResetPlayerJarButton         the small button that opens the full-jar panel
//   JarPressed                   the room's jar: opens the naming screen as a jar viewer
//   LoadDisplayJarBottomPanel    the jar viewer's panel: the community jars, or back to the room
//   LoadCommunityJar             the controller of "CommunityJar"

#include "game/UI/ClickListener.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/EventSystem.h"

#include <memory>
#include <string>
#include <vector>

class IKindnessHost;
class GameEvent;
namespace Platform::Engine::UI {
class Button;
class Image;
class InputField;
class Text;
} // namespace Platform::Engine::UI
namespace Platform::Localization {
class StringTables;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class CategoryButton final : public Orvane::Tessary::UI::ClickListener {
public:
    static constexpr const char* SandSpritePrefix =
        "Sprites/Kindness Activities/Emotional Naming/emotions-sand_";

    Platform::Engine::Ref<Platform::Engine::UI::Text> Label;
    Platform::Engine::Ref<Platform::Engine::UI::Image> SandImage;
    Platform::Engine::Ref<Platform::Engine::GameObject> Arrow;

    void InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader);
    void Setup(const std::string& categoryName, bool arrow);
    void ButtonPressed();
    const std::string& CategoryName() const { return name_; }

protected:
    void OnClick() override { ButtonPressed(); }
    void OnDestroy() override;

private:
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Assets::Handle sand_;
    std::string name_;
};

class WordButtonPressed final : public Orvane::Tessary::UI::ClickListener {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> Label;
    void ButtonPressed();

protected:
    void OnClick() override { ButtonPressed(); }
};

class LoadRelatedWordChoices final : public Platform::Engine::Component {
public:
    static constexpr double SlideUpSeconds = 0.4;
    static constexpr double SlideDownSeconds = 0.3;

    Platform::Engine::Ref<Platform::Engine::UI::Text> TitleText;
    Platform::Engine::Ref<Platform::Engine::GameObject> WordList;
    Platform::Engine::Template WordButtonTemplate;
    Platform::Engine::Ref<Platform::Engine::UI::Button> CategoriesButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> EnterWordButton;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void FillWordList();
    void RefillWordList();
    void CategoryButtonPressed();
    void EnterWordButtonPressed();
    std::vector<std::string> WordsShown() const;

protected:
    void Awake() override;

private:
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::vector<Platform::Subscription> taps_;
};

class LoadEnterCustomWordDialogue final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanel;
    Platform::Engine::Ref<Platform::Engine::UI::Text> DescriptionText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> ErrorText;
    Platform::Engine::Ref<Platform::Engine::UI::InputField> Input;
    Platform::Engine::Ref<Platform::Engine::UI::Button> ConfirmButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> CloseButton;

    void InjectDependencies(Platform::DI::Optional<Platform::Localization::StringTables> strings);

    void WordChanged(const std::string& text);
    void ConfirmButtonPressed();
    void CloseButtonPressed();

protected:
    void Awake() override;
    void Start() override;

private:
    std::string Text(const std::string& key, const std::string& fallback) const;

    std::shared_ptr<Platform::Localization::StringTables> strings_;
    std::vector<Platform::Subscription> taps_;
};

class StartNewJarButton final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Button> NewJarButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> CloseButton;
    // The event channel of a full jar, raised when the panel shows.
    static GameEvent& JarFull();

    void NewJarButtonPressed();
    void CloseButtonPressed();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::vector<Platform::Subscription> taps_;
};

class ResetPlayerJarButton final : public Orvane::Tessary::UI::ClickListener {
public:
    void ResetButtonPressed();

protected:
    void OnClick() override { ResetButtonPressed(); }
};

class JarPressed final : public Platform::Engine::Component,
                         public Platform::Engine::UI::IPointerClickHandler {
public:
    void
    InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                       std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);
    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;
    void Pressed();

private:
    std::shared_ptr<IKindnessHost> host_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
};

class LoadDisplayJarBottomPanel final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Button> CommunityJarButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> RoomButton;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);
    void CommunityJarButtonPressed();
    void RoomButtonPressed();

protected:
    void Awake() override;

private:
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::vector<Platform::Subscription> taps_;
};

class LoadCommunityJar final : public Platform::Engine::Component {
public:
    static constexpr const char* SceneName = "CommunityJar";

    Platform::Engine::Ref<Platform::Engine::GameObject> InterfaceCanvas;
    Platform::Engine::Ref<Platform::Engine::UI::Button> PreviousButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> CloseButton;

    void
    InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                       std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);
    void CloseButtonPressed();

protected:
    void Awake() override;
    void Start() override;

private:
    std::shared_ptr<IKindnessHost> host_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Subscription closeTap_;
};
