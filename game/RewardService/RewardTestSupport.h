#pragma once
// What the reward tests share: rewards that record their grants and give fixed lines (at once, or when
// the test lets them), and a modal stack with the shipped reward screens, a recording telemetry and the
// reward service over a real claim store.

#include "game/Dialogue/DialogueTestSupport.h"
#include "game/NonceService/Manager.h"
#include "game/NonceService/SaveDataV1.h"
#include "game/RewardService/Manager.h"
#include "game/RewardService/UI/BaseRegularRewardScreen.h"
#include "game/RewardService/UI/RewardScreens.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/UI/Modal/ModalTestSupport.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::RewardService::Testing {

using Entry = IRegularDisplayableReward::Entry;

// A reward that is not shown (a building, a storyline): counts its grants.
class CountedReward : public virtual IReward {
public:
    void Grant() override { ++grants; }
    int grants = 0;
};

// A shown reward with fixed lines: given at once, or held until Release.
class LinesReward final : public IRegularDisplayableReward, public CountedReward {
public:
    explicit LinesReward(std::vector<Entry> lines, bool held = false)
        : lines_(std::move(lines)), held_(held) {}
    static std::shared_ptr<LinesReward> Titled(std::vector<std::string> titles, bool held = false) {
        std::vector<Entry> lines;
        for (auto& t : titles)
            lines.push_back(Entry{std::move(t), std::nullopt, 1, std::nullopt, std::nullopt});
        return std::make_shared<LinesReward>(std::move(lines), held);
    }

    void Grant() override { CountedReward::Grant(); }
    Platform::Async::Task<Entries> GetRegularDisplayDetails() override {
        ++asked;
        if (!held_)
            return Platform::Async::Task<Entries>::FromResult(Entries(lines_));
        pending_.emplace_back();
        return pending_.back().Task();
    }
    void Release() {
        for (auto& p : pending_)
            p.TrySetResult(Entries(lines_));
    }
    int asked = 0;

private:
    std::vector<Entry> lines_;
    bool held_;
    std::vector<Platform::Async::CompletionSource<Entries>> pending_;
};

// A save system that counts the immediate saves asked of it.
class CountingSaveAsap final : public Dialogue::Testing::HeldLocalLoad {
public:
    void SaveASAP() override { ++asked; }
    int asked = 0;
};

class TelemetryBinding final : public Platform::DI::Installer {
public:
    explicit TelemetryBinding(std::shared_ptr<Telemetry::RecordingBackend> t) : telemetry_(std::move(t)) {}
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<Telemetry::IBackend>().FromInstance(telemetry_);
    }

private:
    std::shared_ptr<Telemetry::RecordingBackend> telemetry_;
};

class RewardScreenTest : public ::Orvane::Tessary::UI::Modal::Testing::ModalTest {
protected:
    void SetUp() override {
        projectInstaller_ = [this](Platform::Engine::ProjectContext& context) {
            context.PlainInstallers.push_back(std::make_shared<TelemetryBinding>(telemetry_));
        };
        ModalTest::SetUp();
        saveData_ = std::make_shared<NonceService::SaveDataV1>();
        nonces_ = std::make_shared<NonceService::Manager>(saveData_, saveSystem_);
        rewards_ = std::make_shared<::Orvane::Tessary::RewardService::Manager>(
            std::shared_ptr<::Orvane::Tessary::UI::Modal::DefaultManager>(&this->Manager(), [](auto*) {}),
            nonces_, screens_.AsTemplates());
    }
    void TearDown() override {
        rewards_.reset();
        ModalTest::TearDown();
    }

    // The reward screen on top of the stack, or null.
    template <typename T = UI::BaseRegularRewardScreen>
    T* Top() const {
        const auto& children = canvasObject_->GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* screen = (*it)->GetGameObject().GetComponent<T>();
                screen && !(*it)->GetGameObject().IsDestroyPending())
                return screen;
        return nullptr;
    }
    // The titles of the active lines of a screen, top to bottom.
    static std::vector<std::string> ShownTitles(Platform::Engine::GameObject& screen) {
        std::vector<std::string> titles;
        for (auto* line : screen.GetComponentsInChildren<UI::RegularRewardRender>(false))
            if (line->GetGameObject().ActiveInHierarchy())
                if (auto* t = line->title.Get(); t && !t->GetText().empty())
                    titles.push_back(t->GetText());
        return titles;
    }
    int Warnings(const std::string& text) const {
        int n = 0;
        for (const auto& m : telemetry_->messages)
            if (m.message == text && m.level == Telemetry::LogLevel::Warning)
                ++n;
        return n;
    }

    std::shared_ptr<Telemetry::RecordingBackend> telemetry_ = std::make_shared<Telemetry::RecordingBackend>();
    std::shared_ptr<CountingSaveAsap> saveSystem_ = std::make_shared<CountingSaveAsap>();
    std::shared_ptr<NonceService::SaveDataV1> saveData_;
    std::shared_ptr<NonceService::Manager> nonces_;
    UI::RewardScreens screens_ = UI::RewardScreens::FromValues(::Orvane::Tessary::UI::ScreenValues());
    std::shared_ptr<::Orvane::Tessary::RewardService::Manager> rewards_;
};

} // namespace Orvane::Tessary::RewardService::Testing
