#pragma once
// Test support for the dialogue code: a saver that counts what is marked dirty, and a save system
// whose local load finishes when the test says so.

#include "game/SaveSystem/Default/ISaver.h"
#include "game/SaveSystem/ISaveSystem.h"

#include <functional>
#include <vector>

namespace Orvane::Tessary::Dialogue::Testing {

class CountingSaver : public SaveSystem::Default::ISaver {
public:
    SaveSystem::ISaveSystem::SaveState LocalSaveState() const override {
        return SaveSystem::ISaveSystem::SaveState::Idle;
    }
    Platform::Event<SaveSystem::ISaveSystem::SaveState>& OnLocalSaveStateChanged() override {
        return changed;
    }
    void SetDirty(SaveSystem::ISaveSystemData&) override { ++dirtyMarks; }
    void SaveASAP() override {}

    int dirtyMarks = 0;
    Platform::Event<SaveSystem::ISaveSystem::SaveState> changed;
};

class HeldLocalLoad : public SaveSystem::ISaveSystem {
public:
    void Finish() {
        state = LoadState::Ready;
        auto callbacks = std::move(waiting);
        waiting.clear();
        for (auto& c : callbacks)
            c();
    }

    LoadState LocalLoadState() const override { return state; }
    void OnLocalLoadReadyOrNow(std::function<void()> callback) override {
        if (state == LoadState::Ready)
            callback();
        else
            waiting.push_back(std::move(callback));
    }
    void OnLocalLoadFailedOrNow(std::function<void()>) override {}
    SaveState LocalSaveState() const override { return SaveState::Idle; }
    Platform::Event<SaveState>& OnLocalSaveStateChanged() override { return saveStateChanged; }
    Platform::Async::Task<LoadState> Bootstrap() override {
        return Platform::Async::Task<LoadState>::FromResult(state);
    }
    void SaveASAP() override {}
    std::shared_ptr<SaveSystem::UpSyncError> LastUpSyncError() const override { return nullptr; }
    Platform::Event<>& OnUpSyncComplete() override { return upSyncComplete; }
    void RequestUpSync() override {}
    void RecordUpSyncError(std::shared_ptr<SaveSystem::UpSyncError>) override {}
    Platform::Async::Task<Result<>>
    DownSyncAndOverwriteLocalData(const Orvane::Tessary::SaveSystem::DownSyncOptions& = {}) override {
        return Platform::Async::Task<Result<>>::FromResult(Result<>::Success());
    }
    Platform::Async::Task<Result<RemoteComparisonDetails>> GetSyncRemoteComparisonDetails() override {
        return Platform::Async::Task<Result<RemoteComparisonDetails>>::FromResult(
            Result<RemoteComparisonDetails>::Success(RemoteComparisonDetails{}));
    }

    LoadState state = LoadState::WaitingForLoad;
    std::vector<std::function<void()>> waiting;
    Platform::Event<SaveState> saveStateChanged;
    Platform::Event<> upSyncComplete;
};

} // namespace Orvane::Tessary::Dialogue::Testing
