#pragma once
// Shared pieces of the backend road's tests: a frame driver, the in-process title, an account
// record and the account service over them.

#include "game/Network/AccountManager/PlayFabManager.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/Telemetry/RecordingBackend.h"
#include "platform/Async/Scheduler.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Orvane::Tessary::Network::Testing {

class FakeAccountSource final : public AccountManager::IGameAccountSource {
public:
    explicit FakeAccountSource(std::string customId) { account.CustomID = std::move(customId); }
    const GameAccount& Account() const override { return account; }
    GameAccount account;
};

class FakeDeviceIds final : public AccountManager::IDeviceIds {
public:
    std::string AppsFlyerId() const override { return "af-device-1"; }
};

inline constexpr const char* TestCustomId = "custom-secret-7f3a";

struct BackendFixture : ::testing::Test {
    Platform::Async::Scheduler scheduler;
    std::shared_ptr<Platform::Backend::LocalTitle> title = std::make_shared<Platform::Backend::LocalTitle>();
    std::shared_ptr<FakeAccountSource> account = std::make_shared<FakeAccountSource>(TestCustomId);
    std::shared_ptr<Telemetry::RecordingBackend> telemetry = std::make_shared<Telemetry::RecordingBackend>();
    std::shared_ptr<AccountManager::PlayFabManager> manager;

    BackendFixture() {
        Platform::Core::Console::SetQuiet(true);
        Platform::Core::Console::StartRecording();
    }
    ~BackendFixture() override {
        Platform::Core::Console::StopRecording();
        Platform::Core::Console::SetQuiet(false);
    }

    std::shared_ptr<AccountManager::PlayFabManager> Manager() {
        if (!manager)
            manager = std::make_shared<AccountManager::PlayFabManager>(title, account, telemetry,
                                                                       std::make_shared<FakeDeviceIds>());
        return manager;
    }

    void Frames(int count = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            scheduler.Tick(dt, dt);
    }

    // Ticks until the task ends (at most `frames` frames) and returns it.
    template <typename T>
    Platform::Async::Task<T> Finish(Platform::Async::Task<T> task, int frames = 200) {
        for (int i = 0; i < frames && !task.IsCompleted(); ++i)
            Frames();
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }

    // The message of the task's failure, "" when it succeeded.
    template <typename T>
    static std::string FailureText(const Platform::Async::Task<T>& task) {
        return Platform::Async::DescribeException(task.Exception());
    }

    // Logs the account in (made when missing) and runs the replies.
    void LogIn() {
        title->CreateAccount(TestCustomId);
        auto t = Finish(Manager()->Login(false));
        ASSERT_FALSE(t.IsFaulted()) << FailureText(t);
        title->ClearCalls();
    }

    // True when the secret appears in anything the game logged or reported.
    bool SecretLeaked() const {
        for (auto& line : Platform::Core::Console::Recorded())
            if (line.text.find(TestCustomId) != std::string::npos)
                return true;
        for (auto& [k, v] : telemetry->attributes)
            if (v.find(TestCustomId) != std::string::npos)
                return true;
        for (auto& b : telemetry->breadCrumbs)
            if (b.message.find(TestCustomId) != std::string::npos)
                return true;
        for (auto& m : telemetry->messages)
            if (m.message.find(TestCustomId) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace Orvane::Tessary::Network::Testing
