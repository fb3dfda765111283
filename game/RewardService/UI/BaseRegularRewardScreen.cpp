/*
 * Shows rewards as lines on a screen, filling it in the background from rewards that answer
 * asynchronously. ResetAndPopulateFrom cancels the previous fill, empties the screen and starts
 * Fill, which awaits the rewards in list order and hands their entries to the virtual Display. The
 * two concrete screens decide which line an entry goes to, and RegularRewardRender writes it into
 * that line's texts and image. Reset has to come before a new run of Display calls, since both
 * screens keep state between calls. A fill may outlive its screen, so it holds a Ref and checks it
 * before touching the screen.
 */
#include "game/RewardService/UI/BaseRegularRewardScreen.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace Orvane::Tessary::RewardService::UI {

namespace {

namespace EngineUI = Platform::Engine::UI;

// Absent, empty and all-whitespace texts count as blank; all_of is true for an empty range, so an
// empty string needs no case of its own. The lambda takes unsigned char because isspace is
// undefined for negative char values, which non-ASCII bytes can give.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c); });
}

void ShowOptional(EngineUI::Text* field, const std::optional<std::string>& text) {
    if (!field)
        return;
    if (IsBlank(text)) {
        field->GetGameObject().SetActive(false);
        return;
    }
    field->SetText(*text);
    field->GetGameObject().SetActive(true);
}

void Hide(EngineUI::Text* field) {
    if (field)
        field->GetGameObject().SetActive(false);
}

} // namespace

// ---------------------------------------------------------------- RegularRewardRender

void RegularRewardRender::Awake() {
    if (auto* i = image.Get())
        i->preserveAspect = true;
}

// The title and picture are blanked in place, while the optional fields are hidden; Display turns
// those on again when an entry fills them.
void RegularRewardRender::Reset() {
    if (auto* t = title.Get())
        t->SetText("");
    if (auto* i = image.Get()) {
        i->SetSprite("", {0, 0});
        i->SetColor({0, 0, 0, 0});
    }
    Hide(count.Get());
    Hide(description.Get());
    Hide(sourceOrArtist.Get());
}

void RegularRewardRender::Display(const Entry& entry) {
    auto* t = title.Get();
    if (t)
        t->SetText(entry.Title);
    if (auto* i = image.Get()) {
        if (entry.Image) {
            const auto& sprite = *entry.Image;
            Platform::Core::Vector2 size{static_cast<float>(sprite.pixelWidth),
                                         static_cast<float>(sprite.pixelHeight)};
            // A catalogue sprite by its key; a picture made at run time by its pixels.
            if (sprite.key.empty() && sprite.pixels)
                i->SetSpritePixels(sprite.pixels, size);
            else
                i->SetSprite(sprite.key, size);
            // Undoes the transparency that Reset, or an earlier entry without a picture, left on
            // the image.
            i->SetColor({1, 1, 1, 1});
        } else {
            i->SetSprite("", {0, 0});
            i->SetColor({0, 0, 0, 0});
        }
    }
    if (auto* c = count.Get()) {
        // A count shows from 2 up: 0 and 1 hide the field, 5 gives "X 5".
        if (entry.Count < 2) {
            c->GetGameObject().SetActive(false);
        } else {
            c->SetText(fmt::format(fmt::runtime(CountFormat), entry.Count));
            c->GetGameObject().SetActive(true);
        }
    }
    ShowOptional(description.Get(), entry.Description);
    ShowOptional(sourceOrArtist.Get(), entry.SourceOrArtist);
    // The line takes the size of its new texts now, not at the end of the frame.
    if (t)
        if (auto* parent = t->GetGameObject().GetTransform().Parent())
            if (auto* rect = parent->GetGameObject().GetComponent<EngineUI::RectTransform>())
                EngineUI::LayoutRebuilder::ForceRebuild(*rect);
}

// ---------------------------------------------------------------- BaseRegularRewardScreen

void BaseRegularRewardScreen::InjectDependencies(Platform::DI::Optional<Telemetry::IBackend> telemetry) {
    telemetry_ = telemetry;
}

void BaseRegularRewardScreen::Warn(const std::string& message) const {
    if (telemetry_)
        telemetry_->LogMessage(message, Telemetry::LogLevel::Warning);
    else
        Platform::Core::Console::Warning(message);
}

void BaseRegularRewardScreen::ResetAndPopulateFrom(const DisplayableRewardList& rewards) {
    // The old token must be cancelled before its source is replaced: the fill under way holds that
    // token and would otherwise add its lines to those of the new list.
    if (cancellationTokenSource_)
        cancellationTokenSource_->Cancel();
    cancellationTokenSource_.emplace();
    Reset();
    if (rewards.empty()) {
        Warn(NoRewardsWarning);
        return;
    }
    PopulateFromAsync(rewards, cancellationTokenSource_->Token()).Forget();
}

// Not a coroutine itself: it gathers what Fill needs during the call, so no member is read through
// this after a suspension.
Platform::Async::Task<void>
BaseRegularRewardScreen::PopulateFromAsync(DisplayableRewardList rewards,
                                           Platform::Async::CancellationToken token) {
    return Fill(Platform::Engine::Ref<BaseRegularRewardScreen>(this), std::move(rewards), std::move(token),
                telemetry_);
}

// Static, with its arguments taken by value, so that the coroutine keeps its own list, token and
// telemetry even when the screen is destroyed while a reward is awaited.
Platform::Async::Task<void> BaseRegularRewardScreen::Fill(Platform::Engine::Ref<BaseRegularRewardScreen> self,
                                                          DisplayableRewardList rewards,
                                                          Platform::Async::CancellationToken token,
                                                          std::shared_ptr<Telemetry::IBackend> telemetry) {
    for (const auto& reward : rewards) {
        if (!reward)
            continue;
        IRegularDisplayableReward::Entries entries;
        try {
            entries = co_await reward->GetRegularDisplayDetails();
        } catch (...) {
            if (telemetry)
                telemetry->LogException(std::current_exception());
            else
                Platform::Core::Console::Error("A reward's lines failed: " +
                                               Platform::Async::DescribeException(std::current_exception()));
            // Ends the whole fill, not just this reward: with A, a failing reward and B, only A is
            // shown.
            co_return;
        }
        // Looked up again after each await, because the screen may have been destroyed or refilled
        // in the meantime. No await comes between here and the end of the loop below, so the
        // pointer serves for all of this reward's entries.
        auto* screen = self.Get();
        if (!screen || token.IsCancellationRequested())
            co_return;
        if (!entries)
            continue;
        for (const auto& entry : *entries)
            screen->Display(entry);
    }
}

// A fill still waiting for a reward then stops when that reward answers.
void BaseRegularRewardScreen::OnDestroy() {
    if (cancellationTokenSource_)
        cancellationTokenSource_->Cancel();
    DisplayableScreenRoot::OnDestroy();
}

// ---------------------------------------------------------------- RegularRewardScreenSingle

void RegularRewardScreenSingle::InjectDependencies(Platform::DI::Optional<Telemetry::IBackend> telemetry) {
    BaseRegularRewardScreen::InjectDependencies(std::move(telemetry));
}

void RegularRewardScreenSingle::Reset() {
    if (auto* line = rewardRenderer.Get())
        line->Reset();
    isDisplaying_ = false;
    didWarnForMultipleAlready_ = false;
}

void RegularRewardScreenSingle::Display(const Entry& entry) {
    // With entries A, B and C after a reset, A takes the line, B logs the warning and C is dropped
    // silently.
    if (isDisplaying_) {
        if (!didWarnForMultipleAlready_) {
            didWarnForMultipleAlready_ = true;
            Warn(MultipleWarning);
        }
        return;
    }
    isDisplaying_ = true;
    if (auto* line = rewardRenderer.Get())
        line->Display(entry);
}

// ---------------------------------------------------------------- RegularRewardScreenMultiple

void RegularRewardScreenMultiple::InjectDependencies(
    Platform::DI::Optional<Telemetry::IBackend> telemetry,
    std::shared_ptr<DependencyInjection::SceneObjectFactory> objectFactory) {
    BaseRegularRewardScreen::InjectDependencies(std::move(telemetry));
    objectFactory_ = std::move(objectFactory);
}

void RegularRewardScreenMultiple::Reset() {
    // Sends the next Display back to the first line; the vector keeps its lines, so a refill makes
    // new ones only when it needs more than before.
    numActiveRenderers_ = 0;
    for (auto& line : rewardRenderers_)
        if (auto* l = line.Get()) {
            l->Reset();
            l->GetGameObject().SetActive(false);
        }
}

void RegularRewardScreenMultiple::Display(const Entry& entry) {
    ++numActiveRenderers_;
    if (static_cast<int>(rewardRenderers_.size()) < numActiveRenderers_) {
        auto* parent = container.Get();
        if (!parent || !objectFactory_ || !entryTemplate.IsValid()) {
            // Takes the count back, so that it never exceeds the number of lines and the next
            // entry tries the same slot again.
            --numActiveRenderers_;
            Warn("The multiple reward screen has no line template, container or object factory");
            return;
        }
        auto& line = objectFactory_->Instantiate(entryTemplate, parent->GetTransform());
        auto* render = line.GetComponent<RegularRewardRender>();
        if (!render) {
            line.Destroy();
            --numActiveRenderers_;
            Warn("The multiple reward screen's line template has no RegularRewardRender");
            return;
        }
        render->Reset();
        rewardRenderers_.emplace_back(render);
    }
    if (auto* line = rewardRenderers_[numActiveRenderers_ - 1].Get()) {
        line->GetGameObject().SetActive(true);
        line->Display(entry);
    }
}

} // namespace Orvane::Tessary::RewardService::UI
