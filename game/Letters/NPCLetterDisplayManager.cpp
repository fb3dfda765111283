/*
 * Shows one letter and, when it asks a question, leads on to the reply panel. DisplayLetter fills
 * the texts, starts the opening animation and adds the reply element; a tap on that element goes
 * through DisplayResponsePanel, which fades to black, to OpenResponsePanel. The character and the
 * letter are not kept as fields but travel along in the callbacks as shared pointers, which keep
 * them alive until the tap. The close callback is stored until CloseButtonPressed runs it.
 */
#include "game/Letters/NPCLetterDisplayManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Item/Collection.h"
#include "game/Letters/LetterTap.h"
#include "game/Letters/LoadStoryResponse.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/ClassicTemplates.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Text/Utf8.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;

// Counts code points and not bytes, so a character of several bytes is not cut in half. A reply of
// 174 comes back unchanged, one of 175 keeps all its text and gains the dots, and one of 200 loses
// its last 25.
std::string NPCLetterDisplayManager::ShownReply(const std::string& reply) {
    if (Platform::Text::Utf8::CodePointCount(reply) < _maxResponseLength)
        return reply;
    return Platform::Text::Utf8::Truncate(reply, _maxResponseLength) + "...";
}

void NPCLetterDisplayManager::DisplayLetter(std::shared_ptr<NPC> matchingNPC,
                                            std::shared_ptr<::Item> unlockedStoryItem,
                                            std::function<void()> onClose) {
    // Returns before onClose is stored, so a call without a character or letter leaves the panel
    // as it was.
    if (!matchingNPC || !unlockedStoryItem)
        return;
    if (auto* helper = AnimationHelper::instance.Get(); helper && EnvelopeObject && BlackPanelObject)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*EnvelopeObject, *BlackPanelObject);
    if (auto* paper = LetterCanvasGroup.Get()) {
        // Transparency and the smaller scale are set before the paper is activated; otherwise it
        // would stand there at full size during the half second before the tweens begin.
        paper->alpha = 0;
        auto& transform = paper->GetGameObject().GetTransform();
        transform.SetLocalScale({0.8f, 0.8f, 1});
        paper->GetGameObject().SetActive(true);
        auto& tweens = App().Tweens();
        // Both tweens wait 0.5 s, so the paper is fully opaque at 0.8 s and reaches full size at
        // 1.0 s.
        Platform::Engine::UI::FadeCanvasGroup(tweens, *paper, 1, 0.3)
            .SetDelay(0.5)
            .SetEase(Platform::Tween::Ease::InCirc);
        Platform::Tween::ScaleTo(tweens, transform, 1.0f, 0.5)
            .SetDelay(0.5)
            .SetEase(Platform::Tween::Ease::InOutCirc);
    }
    // A copy, because the question may be added to it below; the text is set at the very end for
    // the same reason.
    std::string body = unlockedStoryItem->GetItemDescription();
    const std::string question = unlockedStoryItem->GetPromptQuestion();
    if (auto* subject = SubjectLineText.Get())
        subject->SetText(unlockedStoryItem->GetItemTitle());
    if (auto* name = NPCNameText.Get())
        name->SetText(matchingNPC->GetItemTitle());
    onCloseCallback = std::move(onClose);
    // A letter without a question gets no reply element, and ReplyElement() then returns null.
    if (!question.empty()) {
        body += "\n\n<b>" + question + "</b>";
        if (ReplyElementTemplate.IsValid() && LetterCanvasGroup) {
            auto& element =
                App().Instantiate(ReplyElementTemplate, &LetterCanvasGroup->GetGameObject().GetTransform());
            replyElement_ = &element;
            // The tap is added in code because it needs this letter and its writer, which the
            // template cannot know.
            if (auto* button = element.GetComponent<Platform::Engine::UI::Button>()) {
                Platform::Engine::Ref<NPCLetterDisplayManager> self(this);
                button->GetGameObject().AddComponent<Orvane::Tessary::Letters::LetterTap>().action =
                    [self, matchingNPC, unlockedStoryItem] {
                        if (auto* panel = self.Get())
                            panel->DisplayResponsePanel(matchingNPC, unlockedStoryItem);
                    };
            }
            auto reply = matchingNPC->GetReply(*unlockedStoryItem);
            auto& transform = element.GetTransform();
            // No reply and an empty one are treated alike: the second child, which asks for a
            // reply, is switched on.
            if (!reply || reply->empty()) {
                if (transform.ChildCount() >= 2)
                    transform.GetChild(1).GetGameObject().SetActive(true);
            } else if (auto* text = element.GetComponentInChildren<Platform::Engine::UI::Text>()) {
                // Rich text is turned off before the reply is set, so that a tag the player typed,
                // such as <b>, appears as typed instead of changing the style.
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
    // The callback is taken out of the field before it runs, so closing again, even from within
    // the callback, cannot run it twice.
    if (auto callback = std::exchange(onCloseCallback, nullptr))
        callback();
    GetGameObject().Destroy();
}

void NPCLetterDisplayManager::InjectDependencies(
    Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    objectFactory = factory.Ptr();
}

void NPCLetterDisplayManager::DisplayResponsePanel(std::shared_ptr<NPC> matchingNPC,
                                                   std::shared_ptr<::Item> unlockedStoryItem) {
    auto* parent = GetGameObject().GetTransform().Parent();
    auto* helper = AnimationHelper::instance.Get();
    const auto& black = Orvane::Tessary::UI::ClassicTemplates::Shipped().BlackPanel;
    // The fade is decoration: when a piece of it is missing the reply panel opens directly, so the
    // player can still answer.
    if (!parent || !helper || !black.IsValid()) {
        OpenResponsePanel(std::move(matchingNPC), std::move(unlockedStoryItem));
        return;
    }
    auto& panel = App().Instantiate(black, parent);
    Platform::Engine::Ref<NPCLetterDisplayManager> self(this);
    // If the letter is closed before the fade calls back, the Ref is empty and no reply panel
    // opens.
    helper->FadeSceneInAndOut(panel, [self, matchingNPC, unlockedStoryItem] {
        if (auto* letter = self.Get())
            letter->OpenResponsePanel(matchingNPC, unlockedStoryItem);
    });
}

void NPCLetterDisplayManager::OpenResponsePanel(std::shared_ptr<NPC> matchingNPC,
                                                std::shared_ptr<::Item> unlockedStoryItem) {
    // The parent is read again here because this may run later than the tap, from the fade's
    // callback.
    auto* parent = GetGameObject().GetTransform().Parent();
    if (!parent || !ReplyPanelTemplate.IsValid())
        return;
    // The factory is optional; without it the application makes the panel itself.
    auto& made = objectFactory ? objectFactory->Instantiate(ReplyPanelTemplate, *parent)
                               : App().Instantiate(ReplyPanelTemplate, parent);
    // Over the black fade that brought it.
    made.GetTransform().SetSiblingIndex(GetGameObject().GetTransform().GetSiblingIndex() + 1);
    // The letter's own object is handed over so that the reply panel can destroy it once the
    // answer is confirmed.
    if (auto* reply = made.GetComponent<LoadStoryResponse>())
        reply->DislayResponse(GetGameObject(), std::move(matchingNPC), std::move(unlockedStoryItem));
}
