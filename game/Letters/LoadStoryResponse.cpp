/*
 * Lets the player answer a letter's question, stores the answer with the writer and closes the
 * letter afterwards. DislayResponse has to run first: it keeps the letter, its writer and the
 * letter's panel, and the later steps work from these. Edits pass through responseChanged, which
 * decides when the reply button shows and can be pressed. Sending stores the text and puts up a
 * confirmation, whose button removes the letter, the confirmation and finally this panel.
 * Callbacks hold a Ref instead of a bare pointer, so one that arrives after the panel is gone does
 * nothing.
 */
#include "game/Letters/LoadStoryResponse.h"

#include "game/Hub/GameManager.h"
#include "game/Item/NPCCollection.h"
#include "game/Letters/LetterTap.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/ClassicTemplates.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Sprite.h"

namespace Engine = Platform::Engine;

// The manager may be null; it is needed just to find the characters to save when Characters is not
// set.
void LoadStoryResponse::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager.Ptr();
}

void LoadStoryResponse::OnDestroy() {
    subscriptions_.clear();
}

void LoadStoryResponse::DislayResponse(Engine::GameObject& letterPanel, std::shared_ptr<NPC> matchingNPC,
                                       std::shared_ptr<::Item> unlockedStoryItem) {
    if (!matchingNPC || !unlockedStoryItem)
        return;
    originatingLetter = &letterPanel;
    writer_ = std::move(matchingNPC);
    letter_ = std::move(unlockedStoryItem);
    // The icon keeps its present picture when the writer has no signature sprite.
    if (auto* signature = NPCSignatureIcon.Get();
        signature && writer_->GetNPCSignatureSpriteReference().IsSet()) {
        auto sprite = Platform::Render::Sprite::FromKey(writer_->GetNPCSignatureSpriteReference().RuntimeKey);
        signature->SetSprite(sprite.key,
                             {static_cast<float>(sprite.pixelWidth), static_cast<float>(sprite.pixelHeight)});
        signature->preserveAspect = true;
    }
    if (auto* prompt = PromptText.Get())
        prompt->SetText(letter_->GetPromptQuestion());
    // Not sendable before the player has written something. A letter not answered yet shows the
    // button at once; a kept answer shows it with the first edit.
    auto* button = ReplyButton.Get();
    if (button)
        button->SetInteractable(false);
    const auto reply = writer_->GetReply(*letter_);
    // An empty kept reply counts as no reply, so the field is left as it is and the button shows
    // at once.
    const bool answered = reply && !reply->empty();
    if (button && !answered)
        button->GetGameObject().SetActive(true);
    if (auto* answer = AnswerText.Get()) {
        // Filled without notifying, so that putting the kept reply in the field does not count as
        // an edit by the player.
        if (answered)
            answer->SetTextWithoutNotify(*reply);
        Engine::Ref<LoadStoryResponse> self(this);
        // Selecting the field shows the button but does not enable it. With a kept reply "Yes", a
        // tap on the field shows the button disabled, typing "Yes!" enables it, and clearing the
        // field disables it again.
        subscriptions_.push_back(answer->Selected.Add([self] {
            if (auto* panel = self.Get())
                panel->ResponseTextEditStarted();
        }));
        subscriptions_.push_back(answer->OnValueChanged.Add([self](const std::string&) {
            if (auto* panel = self.Get()) {
                // Has to come before ResponseTextChanged, which keeps the button disabled while
                // responseChanged is false.
                panel->ResponseTextEditStarted();
                panel->ResponseTextChanged();
            }
        }));
    }
}

// Acts on the first call and returns at once on later ones; responseChanged is not set back.
void LoadStoryResponse::ResponseTextEditStarted() {
    if (responseChanged)
        return;
    responseChanged = true;
    if (auto* button = ReplyButton.Get())
        button->GetGameObject().SetActive(true);
}

void LoadStoryResponse::ResponseTextChanged() {
    auto* button = ReplyButton.Get();
    auto* answer = AnswerText.Get();
    if (button)
        button->SetInteractable(responseChanged && answer && !answer->GetText().empty());
}

// Closes this panel alone: nothing is stored and the letter stays open beneath.
void LoadStoryResponse::CancelButtonPressed() {
    GetGameObject().Destroy();
}

void LoadStoryResponse::SendReplyButtonPressed() {
    auto* answer = AnswerText.Get();
    // A set confirmation_ means a reply has already been sent, so a second press neither stores
    // again nor makes a second popup.
    if (!writer_ || !letter_ || !answer || answer->GetText().empty() || confirmation_)
        return;
    // The characters are saved only when StoreReply reports true.
    if (writer_->StoreReply(*letter_, answer->GetText())) {
        auto characters = Characters;
        if (!characters && gameManager_ && gameManager_->UIModel)
            characters = gameManager_->UIModel->NPCCollectionAndStories();
        if (characters)
            characters->Save();
    }
    if (!ConfirmationPopupTemplate.IsValid())
        return;
    // Sent: nothing more to edit under the confirmation.
    if (auto* group = GetGameObject().GetComponent<Engine::UI::CanvasGroup>())
        group->interactable = false;
    // The popup is made beside this panel and not inside it, so it lies outside the canvas group
    // that was just made non-interactable and its button can still be pressed.
    auto* parent = GetGameObject().GetTransform().Parent();
    auto& popup = App().Instantiate(ConfirmationPopupTemplate, parent);
    confirmation_ = &popup;
    auto& transform = popup.GetTransform();
    // Child 1 is the part that scales in and child 0 the grey background, so a popup with fewer
    // than two children appears without the animation.
    if (auto* helper = AnimationHelper::instance.Get(); helper && transform.ChildCount() >= 2)
        helper->ObjectScaleAndGreyBackgroundFadeIn(transform.GetChild(1).GetGameObject(),
                                                   transform.GetChild(0).GetGameObject());
    if (auto* ok = popup.GetComponentInChildren<Engine::UI::Button>()) {
        Engine::Ref<LoadStoryResponse> self(this);
        ok->GetGameObject().AddComponent<Orvane::Tessary::Letters::LetterTap>().action = [self] {
            if (auto* panel = self.Get())
                panel->ConfirmationClosed();
        };
    }
}

void LoadStoryResponse::ConfirmationClosed() {
    // The letter closes without its close callback.
    if (auto* letter = originatingLetter.Get())
        letter->Destroy();
    if (auto* popup = confirmation_.Get())
        popup->Destroy();
    confirmation_ = nullptr;
    auto* helper = AnimationHelper::instance.Get();
    auto* parent = GetGameObject().GetTransform().Parent();
    const auto& black = Orvane::Tessary::UI::ClassicTemplates::Shipped().BlackPanel;
    // Without a helper, a parent or the black panel there is no fade to wait for, so the reply
    // panel goes at once.
    if (!helper || !parent || !black.IsValid()) {
        GetGameObject().Destroy();
        return;
    }
    auto& panel = App().Instantiate(black, parent);
    // The reply panel stays until the fade calls back. The Ref covers the case that it was
    // destroyed before then.
    Engine::Ref<Engine::GameObject> self(&GetGameObject());
    helper->FadeSceneInAndOut(panel, [self] {
        if (auto* reply = self.Get())
            reply->Destroy();
    });
}
