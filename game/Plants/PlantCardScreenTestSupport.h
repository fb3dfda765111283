#pragma once
// Test support for the card screens: the card pictures and star of the test cards, laid out for
// 260 x 377 (cover i at (10 i, 20 i), 50 x 70; a hidden frame), a scene holding one card view, and
// helpers that read the pictures back.

#include "game/Dialogue/INPCDialogueManager.h"
#include "game/Plants/PlantCardDisplayView.h"
#include "game/Plants/PlantCardTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace PlantCardTestSupport {

namespace EngineUI = Platform::Engine::UI;
using Platform::Engine::GameObject;

// Binds one instance as a context's T (the card screens' fakes of later services).
template <typename T>
class InstanceInstaller final : public Platform::DI::Installer {
public:
    explicit InstanceInstaller(std::shared_ptr<T> instance) : instance_(std::move(instance)) {}
    void InstallBindings(Platform::DI::Container& c) override { c.Bind<T>().FromInstance(instance_); }

private:
    std::shared_ptr<T> instance_;
};

// A character dialogue that records what the card screens ask of it; the test ends its parts.
class FakeNPCDialogue final : public Platform::Engine::Component, public INPCDialogueManager {
public:
    struct Step {
        int step, end;
        bool animate, destroy;
        bool operator==(const Step&) const = default;
    };
    void SetDialogueData(const NPCDialogueSO& d) override { data = d; }
    void DisplayStartDialogue(const std::string& text, std::function<void()> end) override {
        startText = text;
        startEnd = std::move(end);
    }
    void DisplayDialogueStep(int step, int end, std::function<void()> done, bool animate, bool destroy,
                             std::optional<Platform::Render::Sprite>) override {
        steps.push_back({step, end, animate, destroy});
        stepsEnd = std::move(done);
    }
    void ShowNPCAndHeader() override { ++characterShown; }
    NPCDialogueSO data;
    std::string startText;
    std::function<void()> startEnd, stepsEnd;
    std::vector<Step> steps;
    int characterShown = 0;
};

inline void BuildCardPicture(GameObject& root, int covers) {
    root.AddComponent<EngineUI::RectTransform>().SetSizeDelta({260, 377});
    root.AddComponent<EngineUI::Image>();
    GameObject& holder = root.CreateChild("Covers");
    holder.AddComponent<EngineUI::RectTransform>();
    for (int i = 0; i < covers; ++i) {
        GameObject& cover = holder.CreateChild("Cover " + std::to_string(i));
        auto& rect = cover.AddComponent<EngineUI::RectTransform>();
        rect.SetSizeDelta({50, 70});
        rect.SetAnchoredPosition({10.0f * i, 20.0f * i});
        cover.AddComponent<EngineUI::Image>();
    }
    GameObject& frame = root.CreateChild("Frame");
    frame.AddComponent<EngineUI::RectTransform>();
    frame.AddComponent<EngineUI::Image>();
    frame.SetActive(false);
}

inline void RegisterCardTemplates(Platform::Engine::TemplateRegistry& templates) {
    templates.Register("card0", [](GameObject& root) { BuildCardPicture(root, 5); });
    templates.Register("card1", [](GameObject& root) { BuildCardPicture(root, 1); });
}

inline Platform::Engine::Template StarTemplate() {
    return Platform::Engine::Template("Star", [](GameObject& root) {
        root.AddComponent<EngineUI::RectTransform>().SetSizeDelta({20, 20});
        root.AddComponent<EngineUI::Image>();
    });
}

// The picture parent, star row and name of a card view, under `parent`; the view is on `parent`.
inline PlantCardDisplayView& AddCardView(GameObject& parent, Platform::Core::Vector2 pictureSize) {
    GameObject& pictureParent = parent.CreateChild("PictureParent");
    pictureParent.AddComponent<EngineUI::RectTransform>().SetSizeDelta(pictureSize);
    GameObject& stars = parent.CreateChild("Stars");
    stars.AddComponent<EngineUI::RectTransform>();
    GameObject& name = parent.CreateChild("Name");
    name.AddComponent<EngineUI::RectTransform>();
    auto& text = name.AddComponent<EngineUI::Text>();
    auto& view = parent.AddComponent<PlantCardDisplayView>();
    view.CardImageParentObject = &pictureParent;
    view.StarObject = &stars;
    view.PlantCardNameText = &text;
    view.starTemplate = StarTemplate();
    view.FilledStar = "StarFilled";
    view.EmptyStar = "StarEmpty";
    return view;
}

// The records as both the repository's cards and the game state's stored list.
inline void StoreRecords(PlantCardRepository& repository, Host& host,
                         std::vector<PlantCardUnlockSave> records) {
    std::optional<std::vector<PlantCardUnlockSave>> stored = std::move(records);
    repository.SetUnlockedCards(stored);
    host.state.PlantUnlockdAndClaimIDs = *stored;
}

// A larger view of card 0 and its card view drawing through one controller, as the screens set them up.
template <typename View>
void ShareController(View& view, PlantCardDisplayView& cardView, PlantCardRepository& repository,
                     Host& host) {
    view.controller =
        std::make_shared<PlantCardDisplayController>(repository.FindCardByID(0), view, host, &repository);
    cardView.controller = view.controller;
    view.baseViewObject = &cardView;
}

inline std::vector<std::string> StarSprites(const PlantCardDisplayView& view) {
    std::vector<std::string> keys;
    for (int i = 0; GameObject* star = view.Star(i); ++i)
        keys.push_back(star->GetComponent<EngineUI::Image>()->spriteKey);
    return keys;
}

inline std::vector<bool> CoversShown(const PlantCardDisplayView& view) {
    std::vector<bool> shown;
    for (GameObject* cover : view.Covers())
        shown.push_back(cover->ActiveSelf());
    return shown;
}

} // namespace PlantCardTestSupport
