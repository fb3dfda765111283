#include "game/Tutorial/TutorialMessgeBottomUIManager.h"

#include "game/UI/LoadedSprite.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Engine = Platform::Engine;

Engine::Ref<TutorialMessgeBottomUIManager> TutorialMessgeBottomUIManager::instance;

void TutorialMessgeBottomUIManager::InjectDependencies(
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    loader_ = loader.Ptr();
}

void TutorialMessgeBottomUIManager::Awake() {
    if (!instance)
        instance = this;
}

void TutorialMessgeBottomUIManager::Start() {
    if (auto* next = NextButton.Get())
        nextTap_ = next->OnClick.Add([this] { NextButtonPressed(); });
    if (auto* close = CloseButton.Get())
        closeTap_ = close->OnClick.Add([this] { CloseButtonPressed(); });
}

void TutorialMessgeBottomUIManager::NextButtonPressed() {
    if (loader_ && !BackgroundSprite.empty()) {
        background_ = loader_->LoadAssetAsync(BackgroundSprite);
        background_.OnCompleted([self = Engine::Ref<TutorialMessgeBottomUIManager>(this)] {
            if (auto* image = self ? self->Background.Get() : nullptr)
                SetLoadedSprite(self->background_, *image);
        });
    }
    if (auto* text = ExplanationText.Get()) {
        text->SetRichText(true);
        text->SetText(ClosingExplanation);
    }
    if (auto* next = NextButton.Get())
        next->GetGameObject().SetActive(false);
    if (auto* close = CloseButton.Get())
        close->GetGameObject().SetActive(true);
}

void TutorialMessgeBottomUIManager::CloseButtonPressed() {
    App().Quit();
}
