#pragma once
// Test support for the versioned save layer: a data folder of its own, small save objects, and a
// save system wired with the real loader, saver and ciphers, driven frame by frame.

#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/AesRandomIVCipher.h"
#include "game/SaveSystem/Default/Interface.h"
#include "game/SaveSystem/Default/Loader.h"
#include "game/SaveSystem/Default/Saver.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "game/SaveSystem/LocalFileJsonData.h"
#include "game/Telemetry/RecordingBackend.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Clock.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace Orvane::Tessary::SaveSystem::Testing {

// A save object with a few kinds of field.
class Notes final : public LocalFileJsonData<Notes> {
public:
    std::string FileKey() const override { return "TestNotes"; }
    int Version() const override { return 1; }

    int Count() const { return count_; }
    const std::string& Text() const { return text_; }
    void SetCount(int value, std::function<void(const int&)> callback = nullptr) {
        Set(count_, value, callback);
    }
    void SetText(const std::string& value) { Set(text_, value); }

    using LocalFileJsonData<Notes>::CloneTo;
    void CloneTo(Notes& destination) const override {
        destination.count_ = count_;
        destination.text_ = text_;
    }
    nlohmann::ordered_json ToJson() const override { return {{"count", count_}, {"text", text_}}; }
    void FillFromJson(const nlohmann::json& json) override {
        if (json.contains("count"))
            count_ = json["count"].get<int>();
        if (json.contains("text"))
            text_ = json["text"].get<std::string>();
    }

private:
    int count_ = 0;
    std::string text_;
};

// A save object that fills itself from a classic plain-text file "Notes.classic" (its text).
class ClassicNotes final : public LocalFileJsonData<ClassicNotes>, public IMigratesFromClassicData {
public:
    static constexpr const char* ClassicFileName = "Notes.classic";
    std::string FileKey() const override { return "ClassicNotes"; }
    int Version() const override { return 1; }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& value) { Set(text_, value); }

    static std::filesystem::path ClassicPath() { return Constants::PersistentDataPath() / ClassicFileName; }
    bool DoesClassicDataExist() override { return Platform::Files::Exists(ClassicPath()); }
    void MigrateFromClassicData() override {
        text_ = Platform::Files::ReadAllText(ClassicPath()).value_or("");
    }
    void CleanUpPostMigration() override {
        // The migrated data must be on disk before the classic file goes.
        cleanUpSawOwnFiles =
            Platform::Files::Exists(GetDataFilePath()) && Platform::Files::Exists(GetMetadataFilePath());
        Platform::Files::Delete(ClassicPath());
    }
    bool cleanUpSawOwnFiles = false;

    using LocalFileJsonData<ClassicNotes>::CloneTo;
    void CloneTo(ClassicNotes& destination) const override { destination.text_ = text_; }
    nlohmann::ordered_json ToJson() const override { return {{"text", text_}}; }
    void FillFromJson(const nlohmann::json& json) override {
        if (json.contains("text"))
            text_ = json["text"].get<std::string>();
    }

private:
    std::string text_;
};

// Wires a save system over a fresh data folder.
class SaveSystemHarness {
public:
    class ClassicCheck final : public Classic::ILoader {
    public:
        void Load(Storage::ILocalData&) override {}
        bool CheckClassicFilesForCorruption() override {
            ++calls;
            return damaged;
        }
        bool damaged = false;
        int calls = 0;
    };

    class AppEvents final : public Default::IApplicationEvents {
    public:
        Platform::Event<bool>& FocusChanged() override { return focus; }
        Platform::Event<>& Quitting() override { return quitting; }
        Platform::Event<bool> focus;
        Platform::Event<> quitting;
    };

    class AccountEvents final : public Network::AccountManager::IManager {
    public:
        bool LoggedIn() const override { return false; }
        Platform::Async::Task<void> Login(bool) override {
            return Platform::Async::Task<void>::CompletedTask();
        }
        Platform::Async::Task<bool> Delete() override {
            return Platform::Async::Task<bool>::FromResult(false);
        }
        void ClearCredentials() override {}
        Platform::Event<>& OnNetworkAccountDeleted() override { return deleted; }
        Platform::Event<const std::string&>& OnLoggedIn() override { return loggedIn; }
        Platform::Event<> deleted;
        Platform::Event<const std::string&> loggedIn;
    };

    explicit SaveSystemHarness(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Constants::Init(folder_);
    }
    ~SaveSystemHarness() {
        Platform::Files::SetWriteFaultForTesting(nullptr);
        // Let writes still in flight finish before the folder goes.
        for (int i = 0; i < 2000 && saver && saver->LocalSaveState() == ISaveSystem::SaveState::Saving; ++i)
            Frame(0);
        system.reset();
        saver.reset();
        std::filesystem::remove_all(folder_);
    }

    // Makes the loader, saver and facade over `objects` (in that order), as the container would.
    void Build(std::vector<std::shared_ptr<ISaveSystemData>> objectList) {
        objects = std::move(objectList);
        factory = std::make_shared<Encryption::DefaultFactory>();
        loader = std::make_shared<Default::Loader>(factory);
        auto source = [this] { return objects; };
        saver = std::make_shared<Default::Saver>(telemetry, factory, FrameTime(), source, app, accounts);
        for (auto& o : objects)
            if (auto* stored = dynamic_cast<IntermediateVersions::LocalFileJsonData*>(o.get()))
                stored->InjectDependencies(loader, saver);
        system = std::make_shared<Default::Interface>(
            saver, nullptr, loader, classicLoader ? classicLoader : classicCheck, source, telemetry);
        saver->Initialize(system);
    }

    // The saver's unscaled frame time: this harness's frames.
    Default::Saver::FrameTimeSource FrameTime() {
        return [this] { return scheduler.UnscaledTime(); };
    }

    // One frame: the clock moves by `seconds`, the scheduler runs what is due, the saver ticks.
    void Frame(double seconds) {
        clock->Advance(Platform::Core::TimeSpan::FromSeconds(seconds));
        scheduler.Tick(seconds, seconds);
        if (saver)
            saver->Tick();
        if (seconds == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Runs frames without moving the clock until `done` holds (pool writes finish in real time);
    // gives up after a generous bound so a hang fails the test instead of stalling it.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            if (done())
                return true;
            Frame(0);
        }
        return done();
    }
    bool SettleSaves() {
        return FramesUntil([this] { return saver->LocalSaveState() != ISaveSystem::SaveState::Saving; }) &&
               (Frame(0), true);
    }

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path Path(const std::string& name) const { return folder_ / name; }
    Encryption::Bytes Bytes(const std::string& name) const {
        return Platform::Files::ReadAllBytes(Path(name)).value_or(Encryption::Bytes{});
    }
    std::string Text(const std::string& name) const {
        return Platform::Files::ReadAllText(Path(name)).value_or("");
    }

    Platform::Async::Scheduler scheduler{2};
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<Telemetry::RecordingBackend> telemetry = std::make_shared<Telemetry::RecordingBackend>();
    std::shared_ptr<ClassicCheck> classicCheck = std::make_shared<ClassicCheck>();
    // When set, used in place of classicCheck.
    std::shared_ptr<Classic::ILoader> classicLoader;
    std::shared_ptr<AppEvents> app = std::make_shared<AppEvents>();
    std::shared_ptr<AccountEvents> accounts = std::make_shared<AccountEvents>();
    std::vector<std::shared_ptr<ISaveSystemData>> objects;
    std::shared_ptr<Encryption::DefaultFactory> factory;
    std::shared_ptr<Default::Loader> loader;
    std::shared_ptr<Default::Saver> saver;
    std::shared_ptr<Default::Interface> system;

private:
    std::filesystem::path folder_;
};

inline std::filesystem::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        "tessary-save-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '_'); // parameterised tests' names hold slashes
    return std::filesystem::temp_directory_path() / name;
}

} // namespace Orvane::Tessary::SaveSystem::Testing
