#include "game/Plants/NewPlant/VuzuBottomDialogueManager.h"

#include "game/Hub/GameManager.h"
#include "game/Plants/PlantSelectionManager.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/Util/Log.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Text/RichText.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;

void VuzuBottomDialogueManager::InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
    gameManager_ = container->TryResolve<GameManager>();
}

void VuzuBottomDialogueManager::Start() {
    if (NextButton)
        if (auto* button = NextButton->GetComponent<EngineUI::Button>())
            nextTap_ = button->OnClick.Add([this] { AdvanceToNextStep(); });
}

std::optional<std::string> VuzuBottomDialogueManager::StepText(int step, const std::string& plantName) {
    const std::string name = Platform::Text::RichText::Escape(plantName);
    switch (step) {
    case 0:
        return "Howdy! How's " + name + " going -- <b>WHOA!!!</b> It's huge!";
    case 1:
        return "Looks like " + name +
               " is fully grown now! You can keep watering it, but it won't grow any bigger.";
    case 2:
        return std::string(
            "You can put full grown plants away in the <b>Greenhouse</b>. When you're ready to "
            "start a new plant tap on the New Plant icon!");
    case 4:
        return "Let\u2019s move <b>" + name + "</b> to the Greenhouse. See you later <b>" + name + "</b>!";
    case 6:
        return "Goodbye " + name + "!";
    case 8:
        return std::string(
            "It\u2019s me again, Vuzu! *sniff sniff* I smell some fresh biscuits\u2026are those for me?");
    case 9:
        return std::string("<b>*crunch crunch crunch crunch*</b> Thank you, let\u2019s get cleaning!");
    default:
        return std::nullopt;
    }
}

void VuzuBottomDialogueManager::SetBackButtonActive(bool active) {
    if (auto* back = Orvane::Tessary::BackButtonManager::Instance())
        back->SetIsActive(active);
}

void VuzuBottomDialogueManager::Close() {
    GetGameObject().Destroy();
}

void VuzuBottomDialogueManager::DisplayEndSceneStepElement(int step) {
    CurrentStep = step;
    if (PlantName.empty() && gameManager_ && gameManager_->CurrentPlant)
        PlantName = gameManager_->CurrentPlant->Name;
    if (auto text = StepText(step, PlantName); text && TutorialText)
        TutorialText->SetText(*text);

    switch (step) {
    case 0:
    case 8:
        SetBackButtonActive(false);
        break;
    case 2:
        if (PlantSelectionIcon)
            PlantSelectionIcon->SetActive(true);
        if (DialoguePanel && PanelYAboveIcon)
            if (auto* rect = DialoguePanel->GetComponent<EngineUI::RectTransform>())
                rect->SetAnchoredPosition({rect->AnchoredPosition().x, *PanelYAboveIcon});
        if (PlantSelectionManager* manager = PlantSelectionManager::instance.Get())
            manager->DisplayPlantSelectionIcoWithAnimation();
        break;
    case 3:
        SetBackButtonActive(true);
        if (gameManager_ && gameManager_->GameStateData)
            gameManager_->GameStateData->SetGameStateValue("SelectNewPlantTutorialDisplayed", true, true);
        else
            Log::Error("Vuzu dialogue: no game state to mark the new-plant tutorial as shown");
        Close();
        break;
    case 4:
        if (DogHead)
            DogHead->SetActive(true);
        break;
    case 5:
        if (PlantSelectionManager* manager = PlantSelectionManager::instance.Get())
            manager->SendToGreenhouse();
        else
            Log::Error("Vuzu dialogue: no new-plant flow to carry the plant to the greenhouse");
        Close();
        break;
    case 6:
        if (DogHead)
            DogHead->SetActive(false);
        if (DialoguePanel && !GoodbyeDialogueBackground.empty())
            if (auto* image = DialoguePanel->GetComponent<EngineUI::Image>())
                image->spriteKey = GoodbyeDialogueBackground;
        break;
    case 7:
        if (DialogueEndCallback)
            DialogueEndCallback();
        Close();
        break;
    case 10:
        SetBackButtonActive(true);
        if (DialogueEndCallback)
            DialogueEndCallback();
        Close();
        break;
    default:
        break;
    }
}

void VuzuBottomDialogueManager::AdvanceToNextStep() {
    if (GetGameObject().IsDestroyPending())
        return;
    if (DialoguePanel) {
        Engine::Transform& t = DialoguePanel->GetTransform();
        auto& tweens = App().Tweens();
        tweens.KillAll(DialoguePanel.Get());
        if (!panelScale_)
            panelScale_ = t.LocalScale();
        t.SetLocalScale(*panelScale_);
        Platform::Tween::ScaleTo(tweens, t, *panelScale_ * PulseScale, PulseSeconds)
            .SetEase(Ease::OutSine)
            .SetLoops(2, Platform::Tween::LoopType::Yoyo);
    }
    DisplayEndSceneStepElement(CurrentStep + 1);
}
