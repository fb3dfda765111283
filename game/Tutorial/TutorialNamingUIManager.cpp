#include "game/Tutorial/TutorialNamingUIManager.h"

#include "game/Hub/GameManager.h"
#include "game/Tutorial/TutorialProgress.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"

TutorialNamingUIManager::TutorialNamingUIManager()
    : tutorialRunning(&TutorialManagerExists), advance(&AdvanceTutorial) {}

void TutorialNamingUIManager::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager.Ptr();
}

void TutorialNamingUIManager::Start() {
    if (auto* field = NameInputField.Get()) {
        valueChanged_ = field->OnValueChanged.Add([this](const std::string&) { NameInputValueChanged(); });
        field->Select();
        field->ActivateInputField();
    }
    if (auto* ok = OKButton.Get())
        okTap_ = ok->OnClick.Add([this] { OKButtonPressed(); });
    NameInputValueChanged();
}

void TutorialNamingUIManager::NameInputValueChanged() {
    if (auto* ok = OKButton.Get())
        ok->SetInteractable(!named_ && NameInputField && !NameInputField->GetText().empty());
}

void TutorialNamingUIManager::OKButtonPressed() {
    if (named_ || !NameInputField || NameInputField->GetText().empty())
        return;
    if (!gameManager_ || !gameManager_->CurrentPlant) {
        Log::Error("Tutorial naming: no current plant to name");
        return;
    }
    named_ = true;
    okTap_ = {};
    NameInputValueChanged();
    gameManager_->CurrentPlant->Name = NameInputField->GetText();
    gameManager_->SaveCurrentPlant();
    GetGameObject().Destroy();
    if (tutorialRunning && tutorialRunning() && advance)
        advance();
}
