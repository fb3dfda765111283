#include "game/Letters/NPCLetterDisplayManager.h"

#include "game/Item/Collection.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Text/Utf8.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;

std::string NPCLetterDisplayManager::ShownReply(const std::string& reply) {
    if (Platform::Text::Utf8::CodePointCount(reply) < _maxResponseLength)
        return reply;
    return Platform::Text::Utf8::Truncate(reply, _maxResponseLength) + "...";
}

void NPCLetterDisplayManager::DisplayLetter(std::shared_ptr<NPC> matchingNPC,
                                            std::shared_ptr<::Item> unlockedStoryItem,
                                            std::function<void()> onClose) {
    if (!matchingNPC || !unlockedStoryItem)
        return;
    if (auto* helper = AnimationHelper::instance.Get(); helper && EnvelopeObject && BlackPanelObject)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*EnvelopeObject, *BlackPanelObject);
    if (auto* paper = LetterCanvasGroup.Get()) {
        paper->alpha = 0;
        auto& transform = paper->GetGameObject().GetTransform();
        transform.SetLocalScale({0.8f, 0.8f, 1});
        paper->GetGameObject().SetActive(true);
        auto& tweens = App().Tweens();
        Platform::Engine::UI::FadeCanvasGroup(tweens, *paper, 1, 0.3)
            .SetDelay(0.5)
            .SetEase(Platform::Tween::Ease::InCirc);
        Platform::Tween::ScaleTo(tweens, transform, 1.0f, 0.5)
            .SetDelay(0.5)
            .SetEase(Platform::Tween::Ease::InOutCirc);
    }
    std::string body = unlockedStoryItem->GetItemDescription();
    const std::string question = unlockedStoryItem->GetPromptQuestion();
    if (auto* subject = SubjectLineText.Get())
        subject->SetText(unlockedStoryItem->GetItemTitle());
    if (auto* name = NPCNameText.Get())
        name->SetText(matchingNPC->GetItemTitle());
    onCloseCallback = std::move(onClose);
    if (!question.empty()) {
        body += "\n\n<b>" + question + "</b>";
        if (ReplyElementTemplate.IsValid() && LetterCanvasGroup) {
            auto& element =
                App().Instantiate(ReplyElementTemplate, &LetterCanvasGroup->GetGameObject().GetTransform());
            replyElement_ = &element;
            auto reply = matchingNPC->GetReply(*unlockedStoryItem);
            auto& transform = element.GetTransform();
            if (!reply || reply->empty()) {
                if (transform.ChildCount() >= 2)
                    transform.GetChild(1).GetGameObject().SetActive(true);
            } else if (auto* text = element.GetComponentInChildren<Platform::Engine::UI::Text>()) {
                text->SetRichText(false);
                text->SetBold(false);
                text->SetText(ShownReply(*reply));
            }
        }
    }
    if (auto* letter = LetterText.Get())
        letter->SetText(body);
}

void NPCLetterDisplayManager::CloseButtonPressed() {
    if (auto callback = std::exchange(onCloseCallback, nullptr))
        callback();
    GetGameObject().Destroy();
}
