#include "game/Plants/LoadSelectPotScreen.h"

#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/ClickListener.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

using Platform::Engine::GameObject;
namespace UI = Platform::Engine::UI;

namespace {

class SelectPotBackButton final : public Orvane::Tessary::UI::ClickListener {
protected:
    void OnClick() override {
        if (auto* screen = GetGameObject().GetComponentInParent<LoadSelectPotScreen>())
            screen->BackButtonPressed();
    }
};

} // namespace

void LoadSelectPotScreen::SelectPot(int potID) {
    if (plantDisplayModel)
        plantDisplayModel->SetPotID(potID);
}

void LoadSelectPotScreen::BackButtonPressed() {
    if (leaving_ || !BlackPanelTemplate.IsValid())
        return;
    leaving_ = true;
    GameObject& panel = App().Instantiate(BlackPanelTemplate, &GetGameObject().GetTransform());
    if (auto* image = panel.GetComponent<UI::Image>())
        image->SetAlpha(0);
    Platform::Engine::Ref<LoadSelectPotScreen> self = this;
    Platform::Engine::Ref<GameObject> fade = &panel;
    auto leave = [self, fade] {
        if (self && fade)
            self->Leave(*fade);
    };
    if (auto* helper = AnimationHelper::instance.Get())
        helper->ObjectFadeout(panel, leave);
    else
        leave();
}

void LoadSelectPotScreen::Leave(GameObject& blackPanel) {
    if (BackToSceneCallback)
        BackToSceneCallback(GetGameObject(), blackPanel);
    else
        GetGameObject().Destroy();
}

Platform::Engine::Template SelectPotScreenTemplate(Platform::Engine::Template blackPanel) {
    return Platform::Engine::Template("SelectPotScreen", [blackPanel](GameObject& root) {
        Orvane::Tessary::UI::ScreenCanvas(root, 5);
        root.AddComponent<LoadSelectPotScreen>().BlackPanelTemplate = blackPanel;
        GameObject& background = root.CreateChild("Background");
        background.AddComponent<UI::RectTransform>().Stretch();
        background.AddComponent<UI::Image>().SetColor({0.93f, 0.9f, 0.84f, 1});
        GameObject& title = root.CreateChild("Title");
        auto& titleRect = title.AddComponent<UI::RectTransform>();
        titleRect.SetAnchors({0.5f, 1}, {0.5f, 1});
        titleRect.SetAnchoredPosition({0, -260});
        titleRect.SetSizeDelta({900, 160});
        auto& text = title.AddComponent<UI::Text>();
        text.raycastTarget = false;
        text.SetFontSize(72);
        text.SetColor({0.25f, 0.22f, 0.2f, 1});
        text.SetAlignment(UI::Text::HorizontalAlignment::Center, UI::Text::VerticalAlignment::Middle);
        text.SetText("Pots");
        GameObject& back = root.CreateChild("SelectPotBackButton");
        auto& backRect = back.AddComponent<UI::RectTransform>();
        backRect.SetAnchors({0, 1}, {0, 1});
        backRect.SetAnchoredPosition({120, -120});
        backRect.SetSizeDelta({140, 140});
        back.AddComponent<UI::Image>().SetColor({0.45f, 0.55f, 0.5f, 1});
        back.AddComponent<UI::Button>();
        back.AddComponent<SelectPotBackButton>();
    });
}
