// local_functions: a caller's payload as the offline title's friends, watering, letters and woodlands
// functions read it. Two friends share a title; the first byte picks the function and the calling player, the
// rest is the payload's JSON (text that is not JSON travels as a JSON text), in which "@1" and "@2"
// stand for the two players' friend codes (which are drawn at random). Every call answers a
// reply record (never an execution error), and a call refused with a code of 0 or more changes none
// of the stored state.
#include "fuzz/FuzzTarget.h"

#include "game/Network/LocalFunctions/LocalFunctions.h"
#include "game/Network/PlayFabNetworkInstaller.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <stdexcept>

namespace {
constexpr const char* Name = "local_functions";
namespace LocalFunctions = Orvane::Tessary::Network::LocalFunctions;
using Platform::Backend::Json;
using Platform::Backend::LocalTitle;

// The first input byte indexes this list, so reordering it or inserting a name changes which
// function a saved input calls. Adding at the end also shifts picks that wrap around the count.
constexpr const char* Functions[] = {"SocialGetStatus",
                                     "SocialSetSettings",
                                     "SocialGenerateFriendCode",
                                     "SocialLookupFriendCode",
                                     "SocialCreateFriendRequest",
                                     "SocialAcceptFriendRequest",
                                     "SocialCancelFriendRequest",
                                     "SocialDenyFriendRequest",
                                     "SocialRemoveFriend",
                                     "SocialUnblockPerson",
                                     "SocialChangeNickname",
                                     "BlossomBoostsApplyBlossomBoost",
                                     "BlossomBoostsGetAndResetReceivedBlossomBoosts",
                                     "RiviviGetStatus",
                                     "RiviviSendMessage",
                                     "RiviviGetMessage",
                                     "MomentsSubmitPathword",
                                     "ZuzidOzavirodorGetProgress",
                                     "ZuzidOzavirodorGetPathwordFromClue"};
constexpr size_t FunctionCount = sizeof(Functions) / sizeof(Functions[0]);

// Owns the scheduler that carries each login and function call to its callbacks. It is declared
// before the title in the target, so it outlives the title and its clients.
struct FuzzRun {
    Platform::Async::Scheduler scheduler;
    void Tick() {
        // Three frames of a sixtieth of a second each, so work that hands on to a later frame gets
        // more than one chance to finish.
        for (int i = 0; i < 3; ++i)
            scheduler.Tick(1.0 / 60, 1.0 / 60);
    }
    // The function's answer; none when the call failed on the way (`refusedOnTheWay` then says so).
    std::optional<Platform::Backend::ExecuteFunctionResult>
    Call(LocalTitle& client, const std::string& name, Json payload, bool* refusedOnTheWay = nullptr) {
        // Stays empty unless the success callback runs, which is how callers tell an answer from a
        // call that failed or never finished.
        std::optional<Platform::Backend::ExecuteFunctionResult> result;
        client.ExecuteFunction(
            {client.CurrentEntity(), name, std::move(payload), true, {}},
            [&](const Platform::Backend::ExecuteFunctionResult& r) { result = r; },
            [&](const Platform::Backend::Error&) {
                // The setup calls pass no flag, so a failure there shows only as an empty result.
                if (refusedOnTheWay)
                    *refusedOnTheWay = true;
            });
        // The callbacks write into this call's locals, so the frames have to run before the result
        // is returned.
        Tick();
        return result;
    }
    void LogIn(LocalTitle& client, const std::string& customId) {
        client.LoginWithCustomID({customId, true, std::nullopt}, nullptr, nullptr);
        Tick();
    }
};

// Gathers the stored state into one JSON value that can be compared before and after a call.
// Player records are keyed by account and name, as in "id/Social", so both players' data is
// covered whoever calls. Only the keys listed here are compared: state kept under another key
// would change unnoticed until it is added.
Json Snapshot(const LocalTitle& title) {
    Json all = Json::object();
    for (const auto& id : title.AccountIds())
        for (const char* key : {"Social", "BlossomBoosts", "Rivivi", "Woodlands"})
            all[id + "/" + key] = title.InternalData(id, key);
    for (const char* key : {"SocialFriendCodes", "RiviviPool", "WoodlandsGlobalCount"})
        all[key] = title.TitleInternalData(key);
    return all;
}

// The game's body serializer while an input runs; the one before it afterwards.
struct SerializerScope {
    // This initializer runs before the constructor body, so it captures the plugin in place before
    // the body replaces it.
    std::shared_ptr<Platform::Backend::ISerializerPlugin> previous =
        Platform::Backend::PluginManager::GetSerializerPlugin();
    SerializerScope() {
        Platform::Backend::PluginManager::SetSerializerPlugin(
            std::make_shared<Orvane::Tessary::Network::PlayFabSerializerPlugin>(), "");
    }
    ~SerializerScope() { Platform::Backend::PluginManager::SetSerializerPlugin(previous, ""); }
    // A copy would put the previous plugin back a second time, possibly while another scope still
    // needs its own.
    SerializerScope(const SerializerScope&) = delete;
    SerializerScope& operator=(const SerializerScope&) = delete;
};

// The seed is read and parsed on the first input only, then shared by every later one. When the
// file cannot be read, an empty JSON object is parsed instead.
const LocalFunctions::Seed& ShippedSeed() {
    static const LocalFunctions::Seed seed = [] {
        auto text = Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "backend" /
                                                 "TitleSeed.json");
        return LocalFunctions::ReadSeed(text.value_or("{}"));
    }();
    return seed;
}
} // namespace

TESSARY_FUZZ_TARGET(LocalFunctions) {
    TessaryFuzz::Input input(data, size);
    const uint8_t pick = input.Byte();
    const std::string raw = input.RestText();

    const SerializerScope serializer;
    {
        FuzzRun run;
        LocalTitle::Options options;
        // Nothing in this run moves the clock forward, so results do not depend on the real time.
        options.Clock = std::make_shared<Platform::Core::ManualClock>();
        LocalTitle title(options);
        LocalFunctions::Install(title, ShippedSeed());
        auto second = title.OpenClient();
        run.LogIn(title, "fuzz-device-one");
        run.LogIn(*second, "fuzz-device-two");
        // Asks for a player's friend code with a null payload. It gives an empty text when the
        // call has no answer or the settings lack the code.
        auto codeOf = [&](LocalTitle& client) {
            auto r = run.Call(client, "SocialGenerateFriendCode", nullptr);
            return r ? r->FunctionResult["Settings"].value("friend_code", std::string()) : std::string();
        };
        auto one = codeOf(title), two = codeOf(*second);
        // The order matters: the first player's request must be stored before the second can
        // accept it. Both happen before the snapshot, so they do not count as changes.
        run.Call(title, "SocialCreateFriendRequest", {{"FriendCode", two}, {"GardenSpot", 0}});
        run.Call(*second, "SocialAcceptFriendRequest", {{"FriendCode", one}, {"GardenSpot", 1}});

        std::string text = raw;
        // Marks are replaced in the raw text before parsing, so they work anywhere in it, as in
        // {"FriendCode": "@2"}. Each search resumes after the inserted code: with a code of 6
        // characters, a mark at 10 continues the search at 16, and the inserted text is not
        // scanned again for the same mark.
        for (auto [mark, code] : {std::pair{std::string("@1"), one}, std::pair{std::string("@2"), two}})
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + code.size()))
                text.replace(at, mark.size(), code);
        Json payload;
        try {
            payload = Platform::JsonInput::ParseOrdered(text);
        } catch (const std::exception&) {
            payload = text;
        }

        // The top bit picks the caller and the low seven bits the function, wrapped to the list.
        // For example 0x94 is the second player, and 0x14 is 20, which modulo 19 gives entry 1,
        // "SocialSetSettings".
        LocalTitle& caller = (pick & 0x80) ? *second : title;
        const char* function = Functions[(pick & 0x7F) % FunctionCount];
        const Json before = Snapshot(title);
        bool refusedOnTheWay = false;
        auto reply = run.Call(caller, function, payload, &refusedOnTheWay);
        // A payload the body serializer cannot write (text that is not UTF-8) never reaches the function.
        if (refusedOnTheWay) {
            TessaryFuzz::Check(Snapshot(title) == before, Name,
                               std::string(function) + " failed on the way but changed the stored state");
            return 0;
        }
        // This check has to come before the reply is dereferenced below.
        TessaryFuzz::Check(reply.has_value(), Name, std::string(function) + " gave no reply");
        // The message is built even when the check passes, so it must test for an error before
        // reading its text.
        TessaryFuzz::Check(!reply->Error, Name,
                           std::string(function) + " failed: " + (reply->Error ? reply->Error->Message : ""));
        const Json& result = reply->FunctionResult;
        // A reply that is not an object, or whose code is not a whole number, gives no value and
        // fails the next check.
        auto code = result.is_object() ? Platform::JsonInput::WholeNumberField<int32_t>(result, "ErrorCode")
                                       : std::nullopt;
        TessaryFuzz::Check(code.has_value(), Name, std::string(function) + " answered no reply record");
        // A negative code means success, where changes are expected. A code such as 0 or 404 is a
        // refusal, so the two snapshots must match.
        if (*code >= 0)
            TessaryFuzz::Check(Snapshot(title) == before, Name,
                               std::string(function) + " was refused but changed the stored state");
    }
    return 0;
}
