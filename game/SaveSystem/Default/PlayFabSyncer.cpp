/*
 * Backs the local saves up to the player's PlayFab user data and restores such a backup over them.
 * An up-sync gathers classic files and synced objects as plain text keyed by file name, sends them
 * in batches and concludes on the last reply, stamping the sync time only if every batch
 * succeeded. A down-sync checks the download whole into a RestorePlan, stages the files, then
 * commits them together. Once it commits, the saver is shut down and classicFreeze_ refuses
 * up-syncs, because the objects in memory still hold the game from before the restore. Reply
 * handlers reach the syncer through weak pointers.
 */
#include "game/SaveSystem/Default/PlayFabSyncer.h"

#include "game/Backend/PlayFabWrappers/PlayFabErrorException.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/ClassicRecordReaders.h"
#include "game/SaveSystem/Classic/ClassicWrites.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Classic/ServerSyncAndRestoreHelper.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/RestoreStaging.h"
#include "game/SaveSystem/Default/Saver.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"
#include "game/SaveSystem/Errors.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "game/SaveSystem/Storage/Metadata.h"
#include "game/SaveSystem/Storage/Serialization.h"
#include "game/Util/Log.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>

namespace Orvane::Tessary::SaveSystem::Default {

namespace Backend = Platform::Backend;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using SaveState = ISaveSystem::SaveState;
using Telemetry::LogLevel;

namespace {

// A failed backup call as the exception the callers see.
std::exception_ptr Wrapped(const Backend::Error& error) {
    // The pointer keeps the concrete type, which is how UpSyncErrorFor can later tell a backend
    // error from others and take its name and code.
    return std::make_exception_ptr(PlayFabWrappers::PlayFabErrorException(error));
}

// Reaches an object's file names by a cross-cast. The reference points into the object passed in
// and must not outlive it. An object that is not kept in a local file throws, which ends the
// upload list or the restore plan being built.
const Storage::IStoreInLocalFile& StoreOf(const ISaveSystemData& object) {
    auto* store = dynamic_cast<const Storage::IStoreInLocalFile*>(&object);
    if (!store)
        throw std::invalid_argument("Unknown save type!");
    return *store;
}

} // namespace

// What a complete backup restores: the staged texts and what the restored state lacks.
struct PlayFabSyncer::RestorePlan {
    // One data file with its metadata, always restored as a pair. The text is as downloaded, and
    // the metadata has no encryption context until StageAndCommit attaches one.
    struct Versioned {
        std::string dataName;
        std::string metadataName;
        std::string dataText;
        Storage::Metadata metadata;
    };
    // Never holds the account record: StageAndCommit writes that one from the record in memory.
    std::vector<std::pair<std::string, std::string>> classicFiles; // name, plain text
    std::vector<Versioned> versionedFiles;
    // Becomes the start of the commit list's deletions, so a save that the backup lacks does not
    // survive next to the restored ones.
    std::vector<std::string> absent; // local names to delete
};

// The local state, the object source and the services may be empty, and each use tests for that.
// The client, telemetry and saver are used untested and must be set. The syncer has to be owned by
// a shared_ptr: its callbacks go through weak_from_this and would drop their replies otherwise.
PlayFabSyncer::PlayFabSyncer(std::shared_ptr<Backend::IClient> client,
                             std::shared_ptr<Telemetry::IBackend> telemetry, std::shared_ptr<Saver> saver,
                             std::shared_ptr<SyncerLocalStateV1> localState, ObjectsSource saveObjects,
                             Services services)
    : client_(std::move(client)), telemetry_(std::move(telemetry)), saver_(std::move(saver)),
      localState_(std::move(localState)), saveObjectsSource_(std::move(saveObjects)),
      services_(std::move(services)) {}

// These texts leave for telemetry, so callers pass key names, counts and states, not the content
// of a save.
void PlayFabSyncer::Breadcrumb(const std::string& message) const {
    telemetry_->AddBreadCrumb(message, std::string(TelemetryCategory), LogLevel::Info);
}

std::shared_ptr<AccountManager::IManager> PlayFabSyncer::Accounts() const {
    return services_.accountManager ? services_.accountManager() : nullptr;
}

// The clock from the services comes first, and the system clock stands in when there is none.
DateTime PlayFabSyncer::LocalNow() const {
    if (services_.clock)
        return services_.clock->Now();
    return Platform::Core::SystemClock().Now();
}

// Asks the source anew on each call and keeps the objects that implement ISyncedData; a null entry
// fails the cast and drops out. Without a source the list is empty, and both directions then deal
// with classic files alone.
std::vector<std::shared_ptr<ISaveSystemData>> PlayFabSyncer::SyncedObjects() {
    std::vector<std::shared_ptr<ISaveSystemData>> synced;
    if (!saveObjectsSource_)
        return synced;
    for (auto& object : saveObjectsSource_())
        if (dynamic_cast<Storage::ISyncedData*>(object.get()))
            synced.push_back(object);
    return synced;
}

// Starting an up-sync does not clear the error. This class clears it once all uploads of an
// attempt have succeeded, so a failed attempt stays visible while the next one runs.
std::shared_ptr<UpSyncError> PlayFabSyncer::LastUpSyncError() const {
    return localState_ ? localState_->LastUpSyncError() : nullptr;
}

// --- up-sync ---

PlayFabSyncer::UploadList PlayFabSyncer::BuildUploadList() {
    // Classic files come first, then a data and a metadata entry for each synced object. An
    // exception from any of them leaves the method, so the caller sends either the list or
    // nothing.
    UploadList list;
    const auto folder = Constants::PersistentDataPath();
    for (const auto& file : Classic::Loader::InUseClassicSaveFiles()) {
        const auto path = folder / file.Name;
        // A missing file is normal and adds no key. In a restore, PlanRestore lists a classic name
        // without a key for deletion.
        if (!Platform::Files::Exists(path))
            continue;
        std::optional<nlohmann::json> record;
        try {
            // A file that is not JSON goes up as its decrypted text, with no parsing. Local
            // encryption is taken off in either branch, and StageAndCommit puts it on again when
            // the backup is restored.
            if (!file.IsJson) {
                list.emplace_back(file.Name, Classic::ClassicCipher::DecryptFileText(path));
                continue;
            }
            record = SaveAndLoadData::ReadJsonFileAndLoadData(path);
        } catch (const nlohmann::json::exception&) {
            // The parser quotes what it read: the file's text, which stays private.
            throw std::runtime_error("The classic file " + file.Name + " is not JSON");
        } catch (const std::exception& e) {
            throw std::runtime_error("The classic file " + file.Name + " cannot be read: " + e.what());
        }
        // An empty record, unlike an exception, costs this file alone: it is logged and left out,
        // and the rest still go up.
        if (!record) {
            Breadcrumb("File name: " + file.Name);
            telemetry_->LogMessage("The classic file " + file.Name + " could not be prepared for the upload",
                                   LogLevel::Error);
            continue;
        }
        // The custom id is the device's login secret: it stays on the device. Every other member goes
        // up as stored, and each upload replaces a record that an older version sent with the id.
        if (file.Name == GameAccount::FileName && record->is_object())
            record->erase("CustomID");
        list.emplace_back(file.Name, Classic::ClassicJson::Print(*record));
    }
    for (const auto& object : SyncedObjects()) {
        const auto& store = StoreOf(*object);
        // The text is made from the live object, not read from its file, so the backup can hold
        // changes that no local save has written yet.
        auto bytes = Storage::SerializeForSave(*object);
        list.emplace_back(store.FileName(), std::string(bytes.begin(), bytes.end()));
        list.emplace_back(store.GetMetadataFileName(),
                          Storage::Metadata::ForServerSyncedData(*object).ToJsonText());
    }
    return list;
}

// Each way out raises onUpSyncComplete_, at once or with the last reply, except the first: a call
// during a running up-sync returns silently, since the running one will raise the event.
void PlayFabSyncer::RequestUpSync() {
    if (upSyncInProgress_) {
        telemetry_->LogMessage("Attempted up sync while another up sync was in progress 🤔",
                               LogLevel::Warning);
        return;
    }
    if (classicFreeze_) {
        // The live objects are the game as it was before the restore: they must not replace the backup.
        telemetry_->LogMessage("Up sync refused: a restored backup waits for the restart", LogLevel::Warning);
        onUpSyncComplete_.Invoke();
        return;
    }
    UploadList list;
    try {
        list = BuildUploadList();
    } catch (...) {
        // A classic file that cannot be decrypted: this attempt is the recorded error, nothing goes up.
        telemetry_->LogException(std::current_exception());
        // upSyncInProgress_ has not been set at this point, so the next request can try again
        // without any cleanup.
        RecordUpSyncError(std::current_exception());
        Breadcrumb("Up-sync complete. Success: False");
        onUpSyncComplete_.Invoke();
        return;
    }
    // An empty list counts as neither success nor failure: the last error and the sync time stay
    // as they were.
    if (list.empty()) {
        telemetry_->LogMessage("Attempted up sync with no data 🤔", LogLevel::Warning);
        onUpSyncComplete_.Invoke();
        return;
    }
    SendUploads(list);
}

// Splits the list into requests of at most NumberOfKeysPerUpload keys and sends them all without
// waiting in between. Were the limit 10, a list of 23 entries would make three requests of 10, 10
// and 3. The list must not be empty, or no reply would ever end the up-sync.
void PlayFabSyncer::SendUploads(const UploadList& list) {
    upSyncInProgress_ = true;
    outstandingUploads_ = 0;
    upSyncFailed_ = false;
    Breadcrumb(fmt::format("Up-sync starting. # keys to upload: {0}", list.size()));
    std::vector<Backend::UpdateUserDataRequest> requests;
    for (size_t i = 0; i < list.size(); ++i) {
        // Index 0 opens the first request, so requests.back() below is valid. The index counts
        // list entries, not keys added: a skipped duplicate leaves its request one key short and
        // does not shift the later ones.
        if (i % NumberOfKeysPerUpload == 0)
            requests.push_back(Backend::UpdateUserDataRequest{{}, {}, Backend::UserDataPermission::Private});
        auto& data = requests.back().Data;
        const auto& [key, text] = list[i];
        // Within a request the first text for a key wins; the duplicate is reported and the
        // up-sync goes on.
        if (data.contains(key)) {
            Breadcrumb("Key: " + key);
            telemetry_->LogMessage("Duplicate upload key encountered when up-syncing to PlayFab!",
                                   LogLevel::Error);
            continue;
        }
        data.emplace(key, text);
    }
    // The full count has to stand before the first send. A client that replies inside
    // UpdateUserData would otherwise bring the count to zero after one request and conclude the
    // up-sync early.
    outstandingUploads_ = requests.size();
    std::weak_ptr<PlayFabSyncer> weak = weak_from_this();
    for (const auto& request : requests) {
        client_->UpdateUserData(
            request,
            [weak](const Backend::UpdateUserDataResult&) {
                if (auto self = weak.lock())
                    self->HandleUploadReply(std::nullopt);
            },
            [weak](const Backend::Error& error) {
                if (auto self = weak.lock())
                    self->HandleUploadReply(error);
            });
    }
}

// Takes one reply, where nullopt means success. A failed request does not stop the others, but
// upSyncFailed_ stays set until the next SendUploads, so a single failure fails the whole up-sync.
void PlayFabSyncer::HandleUploadReply(const std::optional<Backend::Error>& error) {
    // The guard keeps a surplus reply from taking the count below zero.
    if (outstandingUploads_ > 0)
        --outstandingUploads_;
    if (error) {
        upSyncFailed_ = true;
        auto wrapped = Wrapped(*error);
        Breadcrumb("PlayFab up-sync failure!");
        telemetry_->LogException(wrapped);
        RecordUpSyncError(wrapped);
    }
    TryConcludeUpSync();
}

// Called after each reply, but acts on the last. With three requests the first two replies leave 2
// and 1 outstanding and return here; the third leaves 0 and goes on.
void PlayFabSyncer::TryConcludeUpSync() {
    if (!upSyncInProgress_ || outstandingUploads_ > 0)
        return;
    if (!upSyncFailed_) {
        if (localState_)
            localState_->SetLastUpSyncError(nullptr);
        // A throw while stamping the time is logged and the up-sync still counts as a success,
        // because the saves themselves have gone up.
        try {
            WriteLastSyncDate();
        } catch (...) {
            Breadcrumb("Failed to update last sync time");
            telemetry_->LogException(std::current_exception());
        }
    }
    // Cleared before the event is raised, so a listener can request the next up-sync from within
    // its handler.
    upSyncInProgress_ = false;
    Breadcrumb(fmt::format("Up-sync complete. Success: {0}", upSyncFailed_ ? "False" : "True"));
    onUpSyncComplete_.Invoke();
}

// Puts the same moment into the local account record and the backup. The backup's time goes in a
// request of its own after the uploads, so an up-sync that failed halfway does not renew it. This
// request is not counted in outstandingUploads_: the up-sync concludes without waiting for it, and
// its failure is only logged.
void PlayFabSyncer::WriteLastSyncDate() {
    const DateTime now = LocalNow();
    if (auto account = services_.accountRecord ? services_.accountRecord() : nullptr)
        account->SetAccountInfoValue("SaveFilesLastSynced", now);
    Backend::UpdateUserDataRequest request{
        {{LastSyncTimeKey, FormatLastSyncTime(now)}}, {}, Backend::UserDataPermission::Private};
    std::weak_ptr<PlayFabSyncer> weak = weak_from_this();
    client_->UpdateUserData(request, nullptr, [weak](const Backend::Error& error) {
        if (auto self = weak.lock()) {
            self->Breadcrumb("Failed to update last sync time");
            self->telemetry_->LogException(Wrapped(error));
        }
    });
}

// Rethrows the exception to sort it by type, so the pointer must not be null. A backend error
// keeps its own name, or the one looked up from its code when the name is empty; anything else
// gets the code "Unknown". The result is never null.
std::shared_ptr<UpSyncError> PlayFabSyncer::UpSyncErrorFor(const std::exception_ptr& error) {
    auto out = std::make_shared<UpSyncError>();
    try {
        std::rethrow_exception(error);
    } catch (const PlayFabWrappers::PlayFabErrorException& e) {
        const auto& backend = e.PlayFabError;
        out->ErrorCode = backend.Name.empty() ? Backend::ErrorNameForCode(backend.Code) : backend.Name;
        out->ErrorMessage = backend.GenerateErrorReport();
    } catch (const std::exception& e) {
        out->ErrorCode = "Unknown";
        out->ErrorMessage = e.what();
    } catch (...) {
        out->ErrorCode = "Unknown";
        out->ErrorMessage = Platform::Async::DescribeException(error);
    }
    return out;
}

void PlayFabSyncer::RecordUpSyncError(const std::exception_ptr& error) {
    RecordUpSyncError(UpSyncErrorFor(error));
}

// Without a local state the error is not kept, and what remains of it is the telemetry entry its
// callers make.
void PlayFabSyncer::RecordUpSyncError(std::shared_ptr<UpSyncError> error) {
    if (localState_)
        localState_->SetLastUpSyncError(std::move(error));
}

// --- last sync time ---

std::string PlayFabSyncer::FormatLastSyncTime(const DateTime& localTime) {
    // Produces the ISO form, which ParseLastSyncTime tries first when the time is read back.
    return localTime.WithKind(DateTimeKind::Local).ToIsoString();
}

// Tries the ISO form, then one fixed layout, and gives nullopt for anything else. The layout is 19
// characters long: 2+1+2+1+4 for the date, a space, and 2+1+2+1+2 for the time. Once the length
// and separators match, each number sits at a known offset.
std::optional<DateTime> PlayFabSyncer::ParseLastSyncTime(std::string_view text) {
    if (auto iso = DateTime::TryParseIso(text))
        return iso;
    // The invariant general form of older backups: "MM/dd/yyyy HH:mm:ss".
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // The number has to take up its whole field. For "1x" from_chars succeeds with 1 but stops a
    // character early, so the comparison of end rejects it.
    auto number = [&](size_t at, size_t length) -> std::optional<int> {
        int value = 0;
        auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + length, value);
        if (ec != std::errc() || end != text.data() + at + length)
            return std::nullopt;
        return value;
    };
    auto month = number(0, 2), day = number(3, 2), year = number(6, 4);
    auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!month || !day || !year || !hour || !minute || !second)
        return std::nullopt;
    // February has 29 days in this table, and the leap year test below removes that day where it
    // does not exist. The month must be range checked before it is used as an index: the order of
    // the || terms keeps month 0 or 13 from reading outside the table.
    static constexpr int DaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysIn[*month - 1] || *hour > 23 ||
        *minute > 59 || *second > 59)
        return std::nullopt;
    // By this rule 2024 and 2000 are leap years, while 1900 is not: it divides by 100 but not by
    // 400.
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    if (*month == 2 && *day == 29 && !leap)
        return std::nullopt;
    // This form carries no time zone, so the time is taken as local.
    return DateTime(*year, *month, *day, *hour, *minute, *second, 0, DateTimeKind::Local);
}

// --- summary ---

ISaveSystem::RemoteComparisonDetails PlayFabSyncer::FillComparisonDetails(const UserData& data) const {
    // The three details are independent. One that is missing or unreadable is logged and keeps its
    // default, and the others are still filled in, so the caller gets a result even from an empty
    // backup.
    ISaveSystem::RemoteComparisonDetails details;
    // The texts are the player's private backup: failures name the key, never its value.
    if (auto it = data.find(PlantSaveFileName); it != data.end()) {
        try {
            details.CurrentPlantName =
                ServerSyncAndRestoreHelper::GetPlantNameFromFileContent(it->second.Value);
        } catch (const std::exception& e) {
            Log::Error("Plant file content: (not logged)");
            Log::Error("Failed to parse / deserialize plant file name from remote account!");
            Log::Error(e.what());
        }
    } else {
        Log::Error("Remote account did not have plant save file!");
    }
    if (auto it = data.find(GameStateFileName); it != data.end()) {
        try {
            details.DogTreatAmount =
                ServerSyncAndRestoreHelper::GetDogTreatAmountFromFileContent(it->second.Value);
        } catch (const std::exception& e) {
            Log::Error("Game state file content: (not logged)");
            Log::Error("Failed to parse / deserialize dog treat amount from remote account!");
            Log::Error(e.what());
        }
    } else {
        Log::Error("Remote account did not have game state file!");
    }
    if (auto it = data.find(LastSyncTimeKey); it != data.end()) {
        details.LastSyncTime = ParseLastSyncTime(it->second.Value);
        // An unreadable time leaves the field empty, just as a missing one does; the log is what
        // tells the two apart.
        if (!details.LastSyncTime) {
            Log::Error("Last sync time content: (not logged)");
            Log::Error("Failed to parse last sync time from remote account!");
        }
    } else {
        Log::Error("Remote account did not have last sync time!");
    }
    return details;
}

// Works on the user data that came with the login and makes no call of its own. nullopt means the
// login carried no payload, while a payload without saves still gives details with their defaults.
std::optional<ISaveSystem::RemoteComparisonDetails>
PlayFabSyncer::GetSyncRemoteComparisonDetails(const Backend::LoginResult& loginResult) const {
    if (!loginResult.InfoResultPayload)
        return std::nullopt;
    return FillComparisonDetails(loginResult.InfoResultPayload->UserData);
}

Platform::Async::Task<Result<ISaveSystem::RemoteComparisonDetails>>
PlayFabSyncer::GetSyncRemoteComparisonDetails() {
    using Details = Result<ISaveSystem::RemoteComparisonDetails>;
    // Both handlers hold a copy of this source, so whichever one runs can finish the task returned
    // below.
    Platform::Async::CompletionSource<Details> done;
    std::weak_ptr<const PlayFabSyncer> weak = weak_from_this();
    client_->GetUserData(
        {},
        [weak, done](const Backend::GetUserDataResult& result) mutable {
            // If the syncer is gone by the time of the reply, the task still has to be finished,
            // or its caller would wait forever.
            auto self = weak.lock();
            if (!self) {
                done.TrySetResult(Details::Fail(InvalidOperationError("The save system has gone")));
                return;
            }
            done.TrySetResult(Details::Success(self->FillComparisonDetails(result.Data)));
        },
        [done](const Backend::Error& error) mutable {
            auto wrapped = Wrapped(error);
            Log::Error(Platform::Async::DescribeException(wrapped));
            done.TrySetResult(Details::Fail(wrapped));
        });
    return done.Task();
}

// --- down-sync ---

Platform::Async::Task<Result<>> PlayFabSyncer::DownSyncAndOverwriteLocalData(const DownSyncOptions& options) {
    // This case throws straight at the caller, while the refusals below come back as a finished
    // task with a failed result. Callers have to be ready for both.
    if (downSyncInProgress_)
        throw InvalidOperationError("Attempted down sync while another down sync was in progress 🤔");
    auto refuse = [this](const std::string& text) {
        telemetry_->LogMessage(text, LogLevel::Error);
        return Platform::Async::Task<Result<>>::FromResult(Result<>::Fail(InvalidOperationError(text)));
    };
    // This check covers the moment of the call. A save may begin while the download is under way,
    // which is why StageAndCommit looks at the state again before it commits.
    const SaveState state = saver_->LocalSaveState();
    if (state != SaveState::Idle && state != SaveState::ShutDown) {
        Breadcrumb(fmt::format("Save system state: {0}", NameOf(state)));
        return refuse("Aborting down sync while save system is in invalid state!");
    }
    auto accounts = Accounts();
    if (!accounts || !accounts->LoggedIn())
        return refuse("Aborting down sync because device is not logged in to its account!");
    // Checked before the download because StageAndCommit writes the new id into a copy of the
    // account record: without a record there would be nothing to carry it, and the restored saves
    // would stay under the old id.
    if (options.AdoptCustomId &&
        (options.AdoptCustomId->empty() || !services_.accountRecord || !services_.accountRecord()))
        return refuse("Aborting down sync: there is no account record to take on the other account's id!");

    // Set after the last refusal, so a refused call leaves nothing to reset. From here on the
    // reply handlers are what clears it.
    downSyncInProgress_ = true;
    Breadcrumb("Down-sync starting.");
    Platform::Async::CompletionSource<Result<>> done;
    std::weak_ptr<PlayFabSyncer> weak = weak_from_this();
    // The options are captured by value, since the caller's object may be gone when the reply
    // arrives.
    client_->GetUserData(
        {},
        [weak, done, options](const Backend::GetUserDataResult& result) mutable {
            auto self = weak.lock();
            if (!self) {
                done.TrySetResult(Result<>::Fail(InvalidOperationError("The save system has gone")));
                return;
            }
            // ApplyDownload turns what planning and staging throw into a failed result, so the
            // flag below is cleared after a failure too. It is cleared before the result is set,
            // so whoever continues from the result can start another down-sync.
            auto outcome = self->ApplyDownload(result.Data, options);
            self->downSyncInProgress_ = false;
            done.TrySetResult(std::move(outcome));
        },
        [weak, done](const Backend::Error& error) mutable {
            auto wrapped = Wrapped(error);
            if (auto self = weak.lock()) {
                self->downSyncInProgress_ = false;
                self->Breadcrumb("Down-sync complete. Failed.");
                self->telemetry_->LogException(wrapped);
            }
            done.TrySetResult(Result<>::Fail(wrapped));
        });
    return done.Task();
}

// Decides what a restore will do without touching a file. The first record that does not hold up
// throws, so a plan that is returned covers the whole backup.
PlayFabSyncer::RestorePlan PlayFabSyncer::PlanRestore(const UserData& data, bool acceptEmpty) {
    // This always throws. The code after a call relies on that, for instance when it uses metaIt
    // after the test for a missing key.
    auto refuse = [this](const std::string& why) {
        // Names only: the values are the player's private backup.
        telemetry_->LogMessage("Down-sync refused: " + why, LogLevel::Error);
        throw IncompleteBackupError();
    };
    auto refuseRecord = [this](const std::string& name) {
        telemetry_->LogMessage("Down-sync refused: the classic file " + name + " does not load",
                               LogLevel::Error);
        throw IncompleteBackupError(name);
    };
    RestorePlan plan;
    // Without acceptEmpty an empty backup falls through to the check of required keys and is
    // refused. With it, the account record is the one classic file left off the deletion list.
    if (data.empty() && acceptEmpty) {
        // An account that never backed up: the device starts fresh as it, so every save goes.
        Breadcrumb("Down-sync of an account without a backup: every local save goes.");
        for (const auto& name : Classic::Loader::AllClassicSaveFileNames())
            if (name != GameAccount::FileName)
                plan.absent.push_back(name);
        for (const auto& object : SyncedObjects()) {
            plan.absent.push_back(StoreOf(*object).FileName());
            plan.absent.push_back(StoreOf(*object).GetMetadataFileName());
        }
        return plan;
    }
    // The sync time is sent once all uploads of an up-sync have succeeded, so a backup without it
    // shows no sign of ever having been completed.
    if (!data.contains(GameStateFileName) || !data.contains(LastSyncTimeKey))
        refuse("the backup lacks \"GameStateNew.dat\" or \"LastSyncTime\"");

    // Goes by the known file names, not by the keys received: a key that belongs to no classic
    // file or synced object is ignored.
    for (const auto& name : Classic::Loader::AllClassicSaveFileNames()) {
        auto it = data.find(name);
        if (it == data.end()) {
            // A backup without an account record is accepted, and the device's own record must not
            // be deleted for it.
            if (name != GameAccount::FileName)
                plan.absent.push_back(name);
            continue;
        }
        const std::string& text = it->second.Value;
        if (text.empty())
            refuse("the classic file " + name + " is empty");
        // Every record is read as the start-up would read it: one that does not load refuses the
        // whole backup, as restoring it would only bring the damage back.
        try {
            Classic::ClassicRecordReaders::ReadAsAtStartUp(name, text);
        } catch (const nlohmann::json::parse_error&) {
            // Thrown from inside a handler, the refusal leaves the whole try statement, so the
            // std::exception handler next to it does not catch it.
            refuse("the classic file " + name + " does not parse");
        } catch (const std::exception&) {
            // The text parsed but could not be read as its record. This refusal puts the file's
            // name into the exception itself, where the others leave it to telemetry.
            refuseRecord(name);
        }
        // The device keeps its own account record, custom id included.
        if (name == GameAccount::FileName)
            continue;
        Breadcrumb("Down-synced classic file: " + name);
        plan.classicFiles.emplace_back(name, text);
    }

    for (const auto& object : SyncedObjects()) {
        const auto& store = StoreOf(*object);
        const std::string dataName = store.FileName();
        const std::string metadataName = store.GetMetadataFileName();
        auto dataIt = data.find(dataName);
        // Without a data key the object counts as absent, even if its metadata is there. The
        // opposite case, data without metadata, refuses the backup, since nothing would tell which
        // version the data has.
        if (dataIt == data.end()) {
            plan.absent.push_back(dataName);
            plan.absent.push_back(metadataName);
            continue;
        }
        auto metaIt = data.find(metadataName);
        if (metaIt == data.end()) {
            telemetry_->LogMessage("Down-sync process found modern data key '" + dataName +
                                       "' without corresponding metadata",
                                   LogLevel::Error);
            refuse("the data key " + dataName + " has no metadata");
        }
        if (dataIt->second.Value.empty() || metaIt->second.Value.empty())
            refuse("the versioned file " + dataName + " or its metadata is empty");
        Storage::Metadata metadata;
        try {
            metadata = Storage::Metadata::FromJsonText(metaIt->second.Value);
        } catch (const std::exception&) {
            refuse("the metadata " + metadataName + " does not parse");
        }
        // A higher version than the object's own means a layout this build does not know. For an
        // object at version 3, 0 to 3 pass, while 4 and -1 are refused.
        if (metadata.DataVersion < 0 || metadata.DataVersion > object->Version())
            refuse(
                fmt::format("the metadata {0} names data version {1}", metadataName, metadata.DataVersion));
        try {
            // The text must read into a fresh object of its class (older versions migrate at load).
            auto fresh = object->NewOfSameClass();
            // For an object at version 3, data of version 3 is populated in full, while data of
            // version 2 only has to be valid JSON. The trial runs on the fresh object, so the live
            // one keeps its state.
            if (metadata.DataVersion == object->Version())
                Storage::PopulateFromText(*fresh, dataIt->second.Value);
            else
                Platform::JsonInput::Parse(dataIt->second.Value);
        } catch (const std::exception&) {
            refuse("the data " + dataName + " does not read");
        }
        Breadcrumb("Down-synced modern file and metadata: " + dataName);
        // Any context in the downloaded metadata does not describe the file about to be written
        // here, which gets its own from the saver.
        metadata.EncryptionContext.reset();
        plan.versionedFiles.push_back({dataName, metadataName, dataIt->second.Value, metadata});
    }
    return plan;
}

// Works in two phases. Up to WriteCommitList everything goes into staging, and a throw discards it
// and leaves the live saves as they were. After that the restore only goes forward: the writers
// are stopped, the files are committed, and the account record in memory follows.
void PlayFabSyncer::StageAndCommit(const RestorePlan& plan, const DownSyncOptions& options) {
    const auto folder = Constants::PersistentDataPath();
    RestoreStaging::CommitList list;
    RestoreStaging::Prepare(folder);
    try {
        for (const auto& [name, text] : plan.classicFiles) {
            Classic::ClassicCipher::EncryptTextToFile(RestoreStaging::PathFor(folder, name), text);
            list.Move.push_back(name);
        }
        for (const auto& file : plan.versionedFiles) {
            // The plan is const, so the context goes into a copy. It has to be attached before the
            // write, which takes this metadata along with the data.
            auto metadata = file.metadata;
            saver_->AttachEncryptionContextToMetadata(metadata);
            saver_->HandleWriteLocalFile(RestoreStaging::PathFor(folder, file.dataName),
                                         RestoreStaging::PathFor(folder, file.metadataName), metadata,
                                         Encryption::Bytes(file.dataText.begin(), file.dataText.end()));
            list.Move.push_back(file.dataName);
            list.Move.push_back(file.metadataName);
        }
        auto account = services_.accountRecord ? services_.accountRecord() : nullptr;
        if (account) {
            // Changes are made to a copy. If a later step throws, the record in memory still has
            // the id that matches the saves on disk.
            GameAccount restored = *account;
            restored.AreSaveFilesCorrupted = false;
            if (options.AdoptCustomId)
                restored.CustomID = *options.AdoptCustomId;
            if (options.AdoptLinkedAccount)
                restored.LinkedAccount = *options.AdoptLinkedAccount;
            SaveAndLoadData::SaveAndEncryptJsonString(RestoreStaging::PathFor(folder, GameAccount::FileName),
                                                      restored);
            list.Move.push_back(GameAccount::FileName);
        }
        // This assignment replaces the list, so it has to come before the ".new" names are added.
        // Those are added for each synced object, restored or absent.
        list.Delete = plan.absent;
        // Halves of a versioned write cut short would otherwise be settled over the restored pair.
        for (const auto& object : SyncedObjects()) {
            const auto& store = StoreOf(*object);
            list.Delete.push_back(store.FileName() + ".new");
            list.Delete.push_back(store.GetMetadataFileName() + ".new");
        }
        // Nothing of the data folder has changed yet; a save that began meanwhile cannot be stopped.
        if (saver_->LocalSaveState() == SaveState::Saving)
            throw InvalidOperationError("Cannot shut down saver in the middle of saving!");
        // Written last, when each file named in it has been staged.
        RestoreStaging::WriteCommitList(folder, list);
    } catch (...) {
        RestoreStaging::Discard(folder);
        throw;
    }
    // The restore is decided: nothing but it writes the versioned files from here on, and nothing of
    // the game as it was writes a classic file again before the restart.
    saver_->ShutDown();
    // Kept in a member because RequestUpSync reads it as the sign that a restore waits for the
    // restart.
    classicFreeze_ = Classic::ClassicWrites::Freeze();
    // A throw from here on is past the handler above: the staging is not discarded, the saver
    // stays shut down and the freeze stays in force, while ApplyDownload reports the failure.
    RestoreStaging::Commit(folder);
    if (auto account = services_.accountRecord ? services_.accountRecord() : nullptr) {
        // The record in memory follows the committed file, so no later write brings the old id back.
        if (options.AdoptCustomId)
            account->CustomID = *options.AdoptCustomId;
        if (options.AdoptLinkedAccount)
            account->LinkedAccount = *options.AdoptLinkedAccount;
        account->SetAccountInfoValue("AreSaveFilesCorrupted", false);
    } else
        Classic::DamagedClassicFiles::Clear();
}

// The boundary where exceptions become results. A refused backup is not logged as an exception
// here, because PlanRestore has already reported the reason.
Result<> PlayFabSyncer::ApplyDownload(const UserData& data, const DownSyncOptions& options) {
    try {
        StageAndCommit(PlanRestore(data, options.AcceptEmptyBackup), options);
    } catch (const IncompleteBackupError& e) {
        Breadcrumb("Down-sync complete. Failed.");
        return Result<>::Fail(std::current_exception());
    } catch (...) {
        // The inner rethrow only finds out whether this is a file error, for the wording of the
        // breadcrumb. Once the inner handlers are left, std::current_exception() gives the
        // original exception again for the log and the result.
        bool fileError = false;
        try {
            throw;
        } catch (const Platform::Files::FileError&) {
            fileError = true;
        } catch (...) {
        }
        Breadcrumb(fileError ? "Down-sync complete. Failed with IO exception!"
                             : "Down-sync complete. Failed.");
        telemetry_->LogException(std::current_exception());
        return Result<>::Fail(std::current_exception());
    }
    Breadcrumb("Down-sync complete. Success!");
    return Result<>::Success();
}

} // namespace Orvane::Tessary::SaveSystem::Default
