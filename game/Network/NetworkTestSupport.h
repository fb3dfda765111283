#pragma once
// Shared pieces of the backend road's tests: a frame driver, the in-process title, an account
// record and the account service over them.
//
// The road talks to `client`: the title itself, or with TESSARY_TEST_BACKEND=http in the environment
// the HTTP client through a loopback server of the title (HttpClient -> TitleServer -> LocalTitle), so
// the same tests check both transports (CTest runs them both ways). `title` stays the test's handle on
// the title's data and scripted failures either way.

#include "game/Network/AccountManager/PlayFabManager.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/Telemetry/RecordingBackend.h"
#include "platform/Async/Scheduler.h"
#include "platform/Backend/Http/HttpClient.h"
#include "platform/Backend/Http/TitleServer.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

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

// A client over the in-process title whose named operations throw inside the call, as a broken
// transport might, instead of answering through a callback.
class ThrowingClient final : public Platform::Backend::IClient {
public:
    explicit ThrowingClient(std::shared_ptr<Platform::Backend::LocalTitle> title)
        : title_(std::move(title)) {}
    std::set<std::string> throwing;

    bool IsClientLoggedIn() const override { return title_->IsClientLoggedIn(); }
    std::optional<Platform::Backend::EntityKey> CurrentEntity() const override {
        return title_->CurrentEntity();
    }
    void ForgetAllCredentials() override { title_->ForgetAllCredentials(); }

#define TESSARY_FORWARD(Operation, Request, Result)                                                          \
    void Operation(const Platform::Backend::Request& request,                                                \
                   Platform::Backend::ResultCallback<Platform::Backend::Result> onResult,                    \
                   Platform::Backend::ErrorCallback onError, std::any customData = {}) override {            \
        if (throwing.contains(#Operation))                                                                   \
            throw std::runtime_error(#Operation " broke inside the call");                                   \
        title_->Operation(request, std::move(onResult), std::move(onError), std::move(customData));          \
    }
    TESSARY_FORWARD(LoginWithCustomID, LoginWithCustomIDRequest, LoginResult)
    TESSARY_FORWARD(LoginWithProvider, LoginWithProviderRequest, LoginResult)
    TESSARY_FORWARD(LinkProvider, LinkProviderRequest, EmptyResult)
    TESSARY_FORWARD(LinkCustomID, LinkCustomIDRequest, LinkCustomIDResult)
    TESSARY_FORWARD(LoginWithEmailAddress, LoginWithEmailAddressRequest, LoginResult)
    TESSARY_FORWARD(GetEntityToken, GetEntityTokenRequest, GetEntityTokenResult)
    TESSARY_FORWARD(SendAccountRecoveryEmail, SendAccountRecoveryEmailRequest, SendAccountRecoveryEmailResult)
    TESSARY_FORWARD(UnlinkProvider, UnlinkProviderRequest, EmptyResult)
    TESSARY_FORWARD(GetAccountInfo, GetAccountInfoRequest, GetAccountInfoResult)
    TESSARY_FORWARD(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
    TESSARY_FORWARD(GetUserData, GetUserDataRequest, GetUserDataResult)
    TESSARY_FORWARD(GetUserReadOnlyData, GetUserDataRequest, GetUserDataResult)
    TESSARY_FORWARD(UpdateUserData, UpdateUserDataRequest, UpdateUserDataResult)
    TESSARY_FORWARD(ExecuteFunction, ExecuteFunctionRequest, ExecuteFunctionResult)
    TESSARY_FORWARD(ExecuteCloudScript, ExecuteCloudScriptRequest, ExecuteCloudScriptResult)
    TESSARY_FORWARD(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult)
    TESSARY_FORWARD(GetStoreItems, GetStoreItemsRequest, GetStoreItemsResult)
    TESSARY_FORWARD(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult)
    TESSARY_FORWARD(ConsumeItem, ConsumeItemRequest, ConsumeItemResult)
    TESSARY_FORWARD(PurchaseItem, PurchaseItemRequest, PurchaseItemResult)
    TESSARY_FORWARD(AddUserVirtualCurrency, ModifyUserVirtualCurrencyRequest, ModifyUserVirtualCurrencyResult)
    TESSARY_FORWARD(SubtractUserVirtualCurrency, ModifyUserVirtualCurrencyRequest,
                    ModifyUserVirtualCurrencyResult)
    TESSARY_FORWARD(GetTreatmentAssignment, GetTreatmentAssignmentRequest, GetTreatmentAssignmentResult)
#undef TESSARY_FORWARD

private:
    std::shared_ptr<Platform::Backend::LocalTitle> title_;
};

inline constexpr const char* TestCustomId = "custom-secret-7f3a";

// True when the backend tests run over HTTP (TESSARY_TEST_BACKEND=http).
inline bool BackendTestsOverHttp() {
    const char* transport = std::getenv("TESSARY_TEST_BACKEND");
    return transport && std::string_view(transport) == "http";
}

struct BackendFixture : ::testing::Test {
    Platform::Async::Scheduler scheduler;
    std::shared_ptr<Platform::Backend::LocalTitle> title = std::make_shared<Platform::Backend::LocalTitle>();
    // Over HTTP: the loopback server of `title` and the client that reaches it.
    std::unique_ptr<Platform::Backend::TitleServer> loopback;
    std::shared_ptr<Platform::Backend::HttpClient> http;
    // What the road under test talks to.
    std::shared_ptr<Platform::Backend::IClient> client = OpenClient();
    std::shared_ptr<FakeAccountSource> account = std::make_shared<FakeAccountSource>(TestCustomId);
    std::shared_ptr<Telemetry::RecordingBackend> telemetry = std::make_shared<Telemetry::RecordingBackend>();
    std::shared_ptr<AccountManager::PlayFabManager> manager;

    BackendFixture() {
        Platform::Core::Console::SetQuiet(true);
        Platform::Core::Console::StartRecording();
    }
    ~BackendFixture() override {
        // A call still outstanding holds callbacks that may hold the client: nothing answers it now.
        if (http)
            http->Shutdown();
        Platform::Core::Console::StopRecording();
        Platform::Core::Console::SetQuiet(false);
    }

    // `client` under a name that fixtures with a member of their own called `client` can use.
    std::shared_ptr<Platform::Backend::IClient> BackendClient() const { return client; }

    // The title, or an HTTP client of its loopback server.
    std::shared_ptr<Platform::Backend::IClient> OpenClient() {
        if (!BackendTestsOverHttp())
            return title;
        loopback = std::make_unique<Platform::Backend::TitleServer>(title);
        EXPECT_TRUE(loopback->IsListening()) << loopback->Failure();
        Platform::Backend::HttpClient::Options options;
        options.TitleId = "T1";
        options.BaseUrl = loopback->BaseUrl();
        http = std::make_shared<Platform::Backend::HttpClient>(options);
        return http;
    }

    std::shared_ptr<AccountManager::PlayFabManager> Manager() {
        if (!manager)
            manager = std::make_shared<AccountManager::PlayFabManager>(client, account, telemetry,
                                                                       std::make_shared<FakeDeviceIds>());
        return manager;
    }

    void Frames(int count = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            scheduler.Tick(dt, dt);
            Settle();
        }
    }

    // Over HTTP: the frame's calls travel to the loopback and back before the next frame, as the
    // title's replies arrive by the next frame (ticks of no time while they are on the way, 5 s at
    // most). Calls the title itself holds back (a scripted delay) wait for the frames that end it.
    void Settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (http && http->CallsInFlight() > loopback->WaitingOnTitle() &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            scheduler.Tick(0, 0);
        }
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
