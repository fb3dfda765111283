#include "game/Plants/NewPlant/PlantNamingDialogues.h"

#include "game/Hub/GameManager.h"
#include "game/Plants/NewPlant/PlantSelectionUIManager.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Text/RichText.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;

void LoadPlantNamingDialogue::Start() {
    if (NameInput)
        valueChanged_ =
            NameInput->OnValueChanged.Add([this](const std::string&) { NameInputValueChanged(); });
    if (NameButton)
        nameTap_ = NameButton->OnClick.Add([this] { NameButtonPressed(); });
    NameInputValueChanged();
}

void LoadPlantNamingDialogue::NameInputValueChanged() {
    if (NameButton)
        NameButton->SetInteractable(NameInput && !NameInput->GetText().empty());
}

void LoadPlantNamingDialogue::NameButtonPressed() {
    if (!NameInput || NameInput->GetText().empty())
        return;
    if (PlantSelectionUIManager* manager = PlantSelectionUIManager::instance.Get())
        manager->ShowPlantNamingConfirmationDialogue(NameInput->GetText(), TypeOfPlant);
    else
        Log::Error("Plant naming: no plant selection in this scene");
}

std::string LoadNewPlantNameConfirmationDialogue::WelcomeText(const std::string& plantName) {
    return "Welcome to the family <b>" + Platform::Text::RichText::Escape(plantName) +
           "</b>!\n\nGive your new plant a drink to start growing.";
}

void LoadNewPlantNameConfirmationDialogue::Start() {
    if (DescriptionText)
        DescriptionText->SetText(WelcomeText(PlantName));
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && DialogueObject && BlackPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*DialogueObject, *BlackPanel);
}

void LoadNewPlantUnlockDialogue::InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
    gameManager_ = container->TryResolve<GameManager>();
}

void LoadNewPlantUnlockDialogue::Start() {
    if (DescriptionText)
        DescriptionText->SetText(Message);
    if (gameManager_ && gameManager_->GameStateData)
        gameManager_->GameStateData->SetGameStateValue("NewPlantNotification", true);
    auto& tweens = App().Tweens();
    if (auto* black = BlackPanel ? BlackPanel->GetComponent<EngineUI::Graphic>() : nullptr) {
        const float alpha = black->Alpha();
        black->SetColor({0, 0, 0, 0});
        Engine::Ref<Engine::GameObject> seed = SeedPacket;
        EngineUI::FadeGraphic(tweens, *black, alpha, 0.5).SetEase(Ease::InCirc).OnComplete([seed] {
            if (seed)
                Platform::Tween::ScaleTo(seed->App().Tweens(), seed->GetTransform(),
                                         seed->GetTransform().LocalScale() * 1.5f, 3.0)
                    .SetEase(Ease::Punch);
        });
    }
    if (DialogueObject) {
        Engine::Transform& t = DialogueObject->GetTransform();
        const auto scale = t.LocalScale();
        t.SetLocalScale(scale * 0.8f);
        Platform::Tween::ScaleTo(tweens, t, scale, 0.3).SetEase(Ease::InOutCirc);
    }
    if (CloseButton)
        closeTap_ = CloseButton->OnClick.Add([this] { CloseButtonPressed(); });
}

void LoadNewPlantUnlockDialogue::CloseButtonPressed() {
    if (PlantSelectionUIManager* manager = PlantSelectionUIManager::instance.Get())
        manager->ShowPlantSelectionScene();
    GetGameObject().Destroy();
}
