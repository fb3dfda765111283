/*
 * Imitates the social backend by keeping one player status in memory and editing its friend lists.
 * A typical operation first draws its configured errors, then goes through StatusCheck, which
 * waits and makes sure the status exists, and only then edits a list through Held and returns it.
 * The player's own code and the invented players follow from the user name, so they repeat between
 * runs, while errors and waits draw from engine_. Operations hold a shared pointer to the manager
 * across their waits, so the manager must itself be owned by a shared_ptr.
 */
#include "game/Debug/Network/SocialMockManager.h"

#include "game/Network/Social/SocialErrors.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace Orvane::Tessary::Network::Social {

namespace Shared = Model::Social::Shared;
using Model::Social::FriendInfo;

// The order matters, since names are picked by index: moving an entry changes players' own codes
// and invented lists. Some names occur twice, such as Frostweaver at indexes 2 and 96, so code
// elsewhere compares the text and not the index.
const std::array<const char*, MockManager::NameCount> MockManager::mockNames = {
    "Shadowhunter", "Nightblade",   "Frostweaver", "Thunderstrike", "Voidwalker",   "Stormbringer",
    "Ironheart",    "Moonwhisper",  "Emberfall",   "Starforge",     "Ravenwing",    "Duskrider",
    "Flameheart",   "Silverleaf",   "Windrunner",  "Stoneguard",    "Mistwalker",   "Sunseeker",
    "Bloodthorn",   "Ashweaver",    "Wolfsbane",   "Thornshield",   "Skydancer",    "Earthshaker",
    "Grimshade",    "Lightbringer", "Darkwhisper", "Oakenbrow",     "Brightblade",  "Shadowfen",
    "Frostfang",    "Stormcaller",  "Nightshade",  "Dawnstrider",   "Ironwill",     "Moonblade",
    "Fireborn",     "Starwhisper",  "Galeforce",   "Runekeeper",    "Vinewarden",   "Cinderfall",
    "Glimmerstone", "Hollowbrook",  "Quickthorn",  "Wildheart",     "Deepwater",    "Crystalwing",
    "Ebonclaw",     "Goldleaf",     "Stormrider",  "Voidcaller",    "Thunderhoof",  "Frostbloom",
    "Sunfire",      "Shadowstep",   "Nightbloom",  "Ironbark",      "Moonshadow",   "Emberwing",
    "Starfall",     "Duskblade",    "Flamecrest",  "Silvermoon",    "Windwhisper",  "Stonefist",
    "Mistvale",     "Sunstrider",   "Thornwood",   "Ashgrove",      "Wolfheart",    "Skyweaver",
    "Earthsong",    "Grimforge",    "Lightweaver", "Darkwater",     "Brightstar",   "Frostwind",
    "Stormheart",   "Nightwind",    "Dawnbreaker", "Ironclad",      "Moonfire",     "Firewhisper",
    "Starseeker",   "Runeblade",    "Vinecloak",   "Cindermane",    "Shadowhunter", "Nightblade",
    "Glimmerwing",  "Hollowmoon",   "Wildfire",    "Deepforge",     "Crystalheart", "Ebonwing",
    "Frostweaver",  "Spellcaster",  "Dragonwrath", "Phoenixheart",
};

namespace {

// An unset variable gives an empty name, which SeededFor turns into draws that depend on the
// offset alone.
std::string UserFromEnvironment() {
    const char* user = std::getenv("USER");
    return user ? user : "";
}

// The first four bytes of the MD5 digest of the name, little-endian.
int32_t DigestSeed(const std::string& userName) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success. The length test guards the four byte reads below.
    if (EVP_Digest(userName.data(), userName.size(), digest, &length, EVP_md5(), nullptr) != 1 || length < 4)
        throw std::runtime_error("the user name's digest could not be made");
    // Each byte is widened to unsigned before shifting, as a byte of 128 or more shifted by 24
    // would not fit a signed int. Bytes 01 02 03 04 give 0x04030201.
    const uint32_t value = static_cast<uint32_t>(digest[0]) | static_cast<uint32_t>(digest[1]) << 8 |
                           static_cast<uint32_t>(digest[2]) << 16 | static_cast<uint32_t>(digest[3]) << 24;
    // A digest with its top bit set comes out negative; SeededFor casts it back to the same 32
    // bits.
    return static_cast<int32_t>(value);
}

// The generator of the deterministic draws of one offset: the user name's digest moved by the
// offset (the offset alone without a user name). Replacing the offset by the digest would start
// every list at the player's own code with the same count, filling all four with the same players.
std::mt19937 SeededFor(int32_t offset, const std::string& userName) {
    const uint32_t base = userName.empty() ? 0u : static_cast<uint32_t>(DigestSeed(userName));
    // The sum is unsigned so that it wraps instead of overflowing: a base of 0xFFFFFFFF with
    // offset 11 seeds the generator with 10.
    return std::mt19937(base + static_cast<uint32_t>(offset));
}

template <typename E>
[[noreturn]] void Raise() {
    throw E();
}

// Raise never returns, which is why the cases need no break and cannot fall into one another.
[[noreturn]] void RaiseKind(MockManager::ErrorKind kind) {
    using K = MockManager::ErrorKind;
    switch (kind) {
    case K::CannotBefriend:
        Raise<Error::CannotBefriend>();
    case K::FriendRequestNotFound:
        Raise<Error::FriendRequestNotFound>();
    case K::InvalidConfig:
        Raise<Error::InvalidConfig>();
    case K::InvalidFriendCode:
        Raise<Error::InvalidFriendCode>();
    case K::InvalidInput:
        Raise<Error::InvalidInput>();
    case K::InvalidUser:
        Raise<Error::InvalidUser>();
    case K::IsBlocked:
        Raise<Error::IsBlocked>();
    case K::NotAcceptingRequests:
        Raise<Error::NotAcceptingRequests>();
    case K::ReachedMaxFriends:
        Raise<Error::ReachedMaxFriends>();
    case K::ReachedMaxIncomingRequests:
        Raise<Error::ReachedMaxIncomingRequests>();
    case K::CorruptedData:
        Raise<Error::CorruptedData>();
    }
    // Reached only by a value outside the listed kinds, for example one cast from an integer.
    throw std::logic_error("an unknown social error kind");
}

} // namespace

// A given name is used even when it is empty; the environment is asked only when no name was
// passed.
MockManager::MockManager(bool generateFakeData, std::optional<std::string> userName, uint64_t seed)
    : generateFakeData_(generateFakeData), userName_(userName ? *userName : UserFromEnvironment()),
      engine_(seed) {
    // Each kind starts with an entry of 0, so no error is raised by chance until a caller raises
    // its percentage.
    for (auto kind : {ErrorKind::CannotBefriend, ErrorKind::FriendRequestNotFound, ErrorKind::InvalidConfig,
                      ErrorKind::InvalidFriendCode, ErrorKind::InvalidInput, ErrorKind::InvalidUser,
                      ErrorKind::IsBlocked, ErrorKind::NotAcceptingRequests, ErrorKind::ReachedMaxFriends,
                      ErrorKind::ReachedMaxIncomingRequests, ErrorKind::CorruptedData})
        errorChances[kind] = 0;
    // Offset 0 belongs to the player's own code; InventPlayers uses other offsets for its lists.
    ownCode_ = mockNames[NameIndex(0, userName_)];
}

// A new generator on each call makes the result depend on the arguments alone, not on earlier
// draws. The standard fixes the output of mt19937 but not that of the distribution, so another
// standard library may pick another name from the same seed.
size_t MockManager::NameIndex(int32_t offset, const std::string& userName) {
    auto generator = SeededFor(offset, userName);
    return std::uniform_int_distribution<size_t>(0, NameCount - 1)(generator);
}

// Draws once for each kind in the order given, and the first hit throws, so earlier kinds hide
// later ones. With two kinds at 50 each, the first is raised half of the time and the second a
// quarter of the time. A kind without an entry counts as 0 but still uses up a draw.
void MockManager::FakeErrors(std::initializer_list<ErrorKind> kinds) {
    for (ErrorKind kind : kinds) {
        auto it = errorChances.find(kind);
        const int chance = it == errorChances.end() ? 0 : it->second;
        // A draw from 0 to 99 below the chance: the chance is an exact percentage.
        const int r = std::uniform_int_distribution<int>(0, 99)(engine_);
        if (r < chance)
            RaiseKind(kind);
    }
}

// The engine is used before the suspension and no member after it, so the caller's own shared
// pointer is enough to keep the manager alive.
Platform::Async::Task<void> MockManager::RandomWait() {
    const int ms = std::uniform_int_distribution<int>(10, 99)(engine_);
    co_await Platform::Async::Delay(ms / 1000.0);
}

// Turns a call made before GetStatus has built the status into a clear failure, instead of reading
// an empty optional.
MockManager::Status& MockManager::Held() {
    if (!fakeClientPlayerStatus_)
        throw std::logic_error("the social fake has no status yet");
    return *fakeClientPlayerStatus_;
}

// The result of GetStatus is dropped; what counts is that it fills the held status. Its own error
// draws still apply, so an operation can fail with CorruptedData even when its own list of kinds
// lacks it.
Platform::Async::Task<void> MockManager::StatusCheck() {
    auto self = shared_from_this();
    co_await RandomWait();
    co_await GetStatus();
}

bool MockManager::IsIn(const FriendList& list, const std::string& code) {
    return std::any_of(list.begin(), list.end(), [&](const FriendInfo& f) { return f.FriendCode == code; });
}

bool MockManager::IsMockName(const std::string& code) {
    // Comparing a C string with a std::string compares the characters, not the pointers. Case
    // counts.
    return std::find(mockNames.begin(), mockNames.end(), code) != mockNames.end();
}

// Keeps a code at most once in a list. A repeat is logged and leaves the existing entry as it was,
// and the caller goes on as if it had been added.
void MockManager::AddTo(FriendList& list, const std::string& code, Category category) {
    if (IsIn(list, code)) {
        Platform::Core::Console::Log(code + " already exists in the requested list.");
        return;
    }
    FriendInfo info;
    info.FriendCode = code;
    info.Category = category;
    list.push_back(std::move(info));
}

// Erasing the first match is enough because AddTo lets no code in twice. A missing code is logged
// and not treated as a failure.
void MockManager::RemoveFrom(FriendList& list, const std::string& code) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const FriendInfo& f) { return f.FriendCode == code; });
    if (it == list.end()) {
        Platform::Core::Console::Log("Couldn't remove " + code +
                                     " because it didn't exist in the requested list.");
        return;
    }
    list.erase(it);
}

// Needs the status to exist already, so GetStatus calls it only after building one. Lists are
// filled independently, so the same player may turn up in more than one of them.
void MockManager::InventPlayers() {
    Status& status = Held();
    // Pairs a seed offset with the list it fills and the category its entries carry. Changing an
    // offset gives that list other players and leaves the rest alone.
    const std::tuple<int32_t, FriendList Status::*, Category> lists[] = {
        {1, &Status::Friends, Category::Friend},
        {11, &Status::Blocked, Category::Blocked},
        {111, &Status::IncomingFriendRequests, Category::Incoming},
        {1111, &Status::OutgoingFriendRequests, Category::Outgoing},
    };
    for (const auto& [seed, list, category] : lists) {
        auto generator = SeededFor(seed, userName_);
        // Start and count come from the same generator, so swapping these two draws would change
        // the invented players.
        const size_t start = std::uniform_int_distribution<size_t>(0, NameCount - 1)(generator);
        const int count = std::uniform_int_distribution<int>(1, 10)(generator);
        for (int i = 0; i < count; ++i) {
            // Wraps past the end of the table: among 100 names, start 97 with count 5 takes
            // indexes 97, 98, 99, 0 and 1.
            const std::string code = mockNames[(start + static_cast<size_t>(i)) % NameCount];
            // Skipping the own code can leave a list shorter than count, or empty when count is 1.
            if (code != ownCode_)
                AddTo(status.*list, code, category);
        }
    }
}

// ------------------------------------------------------------------ operations

Platform::Async::Task<std::optional<Shared::SocialSettings>>
MockManager::SetSettings(Shared::SocialSettings settings) {
    auto self = shared_from_this();
    // Drawn before the wait and before any change, so a configured error leaves the status as it
    // was.
    FakeErrors({ErrorKind::InvalidInput, ErrorKind::InvalidUser});
    co_await StatusCheck();
    // Replaces the settings as a whole, the friend code included. LookupFriendCode still
    // recognises the player by ownCode_, not by the code stored here.
    Held().Settings = settings;
    ++statusGeneration_;
    co_return settings;
}

// Builds the status on the first call and afterwards answers with the held one, including the
// edits made by other operations.
Platform::Async::Task<std::optional<Shared::ClientPlayerStatus>> MockManager::GetStatus() {
    auto self = shared_from_this();
    FakeErrors({ErrorKind::InvalidUser, ErrorKind::CorruptedData});
    if (!fakeClientPlayerStatus_) {
        auto settings = co_await GenerateFriendCode();
        // Tested again because another call may have built the status while this one waited.
        // Without the second test, the later call would replace it and lose the edits made since.
        if (!fakeClientPlayerStatus_) {
            Status status;
            status.Settings = settings;
            status.Configuration.emplace();
            status.Configuration->MaxFriends = 8;
            fakeClientPlayerStatus_ = std::move(status);
        }
    }
    if (generateFakeData_) {
        // Cleared first so that players are invented only once; those removed later do not come
        // back. Nothing suspends between the test and the filling, so two calls cannot both get
        // here.
        generateFakeData_ = false;
        InventPlayers();
    }
    co_return fakeClientPlayerStatus_;
}

// Only the generation moves on. The held status is the fake's actual data, so dropping it here
// would lose the friend lists.
void MockManager::ClearGetStatusCache() {
    ++statusGeneration_;
}

// Waits with RandomWait and not StatusCheck, because StatusCheck calls GetStatus, which calls this
// method while no status exists. The new settings are only returned; GetStatus is what stores
// them.
Platform::Async::Task<std::optional<Shared::SocialSettings>> MockManager::GenerateFriendCode() {
    auto self = shared_from_this();
    FakeErrors({ErrorKind::InvalidUser});
    co_await RandomWait();
    // Existing settings are returned unchanged, so asking again neither makes a new code nor turns
    // friend requests back off.
    if (fakeClientPlayerStatus_ && fakeClientPlayerStatus_->Settings)
        co_return fakeClientPlayerStatus_->Settings;
    Shared::SocialSettings settings;
    settings.FriendCode = ownCode_;
    settings.AllowReceiveFriendRequests = false;
    ++statusGeneration_;
    co_return settings;
}

Platform::Async::Task<std::optional<FriendInfo>> MockManager::LookupFriendCode(std::string code) {
    auto self = shared_from_this();
    FakeErrors({ErrorKind::FriendRequestNotFound, ErrorKind::InvalidUser, ErrorKind::IsBlocked,
                ErrorKind::NotAcceptingRequests});
    co_await StatusCheck();
    FriendInfo answer;
    answer.FriendCode = code;
    // Tested before the lists and the name table: the own code is itself a mock name and would
    // otherwise be answered as a stranger.
    if (code == ownCode_) {
        answer.Category = Category::Self;
        co_return answer;
    }
    const Status& status = Held();
    // The order decides the answer for a code held in several lists: one that is both a friend and
    // an outgoing request is reported as a friend.
    for (const FriendList* list :
         {&status.Friends, &status.Blocked, &status.IncomingFriendRequests, &status.OutgoingFriendRequests})
        for (const auto& entry : *list)
            if (entry.FriendCode == code)
                co_return entry;
    // A name from the table belongs to a player who could be befriended; other text matches
    // nobody.
    answer.Category = IsMockName(code) ? Category::Stranger : Category::Unknown;
    co_return answer;
}

Platform::Async::Task<std::optional<FriendList>> MockManager::CreateFriendRequest(std::string code, int32_t) {
    auto self = shared_from_this();
    FakeErrors({ErrorKind::CannotBefriend, ErrorKind::FriendRequestNotFound, ErrorKind::InvalidUser,
                ErrorKind::IsBlocked, ErrorKind::NotAcceptingRequests,
                ErrorKind::ReachedMaxIncomingRequests});
    co_await StatusCheck();
    // These two refusals depend on the data and apply whatever the error chances are. An unknown
    // name is refused before the blocked list is looked at.
    if (!IsMockName(code))
        throw Error::FriendRequestNotFound();
    if (IsIn(Held().Blocked, code))
        throw Error::IsBlocked();
    AddTo(Held().OutgoingFriendRequests, code, Category::Outgoing);
    // Reached even when the code was already requested and the list did not change, but not when
    // one of the refusals above was thrown.
    ++statusGeneration_;
    co_return Held().OutgoingFriendRequests;
}

Platform::Async::Task<std::optional<FriendList>> MockManager::AcceptFriendRequest(std::string code, int32_t) {
    auto self = shared_from_this();
    FakeErrors({ErrorKind::FriendRequestNotFound, ErrorKind::InvalidInput, ErrorKind::InvalidUser,
                ErrorKind::IsBlocked, ErrorKind::NotAcceptingRequests, ErrorKind::ReachedMaxFriends});
    co_await StatusCheck();
    // The code moves from one list to the other with no suspension in between, so no other
    // coroutine on the same thread sees it half moved.
    RemoveFrom(Held().IncomingFriendRequests, code);
    AddTo(Held().Friends, code, Category::Friend);
    ++statusGeneration_;
    co_return Held().Friends;
}

Platform::Async::Task<std::optional<FriendList>> MockManager::CancelFriendRequest(std::string code) {
    auto self = shared_from_this();
    FakeErrors({ErrorKind::FriendRequestNotFound, ErrorKind::InvalidConfig, ErrorKind::InvalidFriendCode,
                ErrorKind::InvalidInput, ErrorKind::InvalidUser, ErrorKind::IsBlocked,
                ErrorKind::NotAcceptingRequests});
    co_await StatusCheck();
    // Cancelling a request that is not listed only logs, and the caller receives the list
    // unchanged.
    RemoveFrom(Held().OutgoingFriendRequests, code);
    ++statusGeneration_;
    co_return Held().OutgoingFriendRequests;
}

Platform::Async::Task<std::optional<FriendList>> MockManager::DenyFriendRequest(std::string code,
                                                                                bool doBlock, bool doReport) {
    auto self = shared_from_this();
    FakeErrors({ErrorKind::InvalidInput, ErrorKind::InvalidUser, ErrorKind::IsBlocked,
                ErrorKind::NotAcceptingRequests, ErrorKind::CorruptedData});
    co_await StatusCheck();
    if (doBlock)
        AddTo(Held().Blocked, code, Category::Blocked);
    // Reports are kept outside the status, so they show up neither in GetStatus nor in a lookup.
    if (doReport)
        AddTo(fakeReported_, code, Category::Unknown);
    // Denying also ends an existing friendship. For a code that is not a friend, this merely
    // writes a log line.
    RemoveFrom(Held().Friends, code);
    RemoveFrom(Held().IncomingFriendRequests, code);
    ++statusGeneration_;
    // The answer is the incoming list, although blocked players and friends may have changed too.
    co_return Held().IncomingFriendRequests;
}

Platform::Async::Task<std::optional<FriendList>> MockManager::RemoveFriend(std::string code, bool doBlock,
                                                                           bool doReport) {
    auto self = shared_from_this();
    FakeErrors({ErrorKind::InvalidInput, ErrorKind::InvalidUser, ErrorKind::IsBlocked,
                ErrorKind::NotAcceptingRequests});
    co_await StatusCheck();
    // Once a code is on the blocked list, CreateFriendRequest refuses it until UnblockPerson takes
    // it off.
    if (doBlock)
        AddTo(Held().Blocked, code, Category::Blocked);
    if (doReport)
        AddTo(fakeReported_, code, Category::Unknown);
    // Only the friendship ends here; pending requests with the same code stay in their lists.
    RemoveFrom(Held().Friends, code);
    ++statusGeneration_;
    co_return Held().Friends;
}

Platform::Async::Task<std::optional<FriendList>> MockManager::UnblockPerson(std::string code) {
    auto self = shared_from_this();
    FakeErrors({ErrorKind::InvalidFriendCode, ErrorKind::InvalidInput, ErrorKind::InvalidUser,
                ErrorKind::IsBlocked, ErrorKind::NotAcceptingRequests});
    co_await StatusCheck();
    // A friendship that ended when the player was blocked is not restored.
    RemoveFrom(Held().Blocked, code);
    ++statusGeneration_;
    co_return Held().Blocked;
}

Platform::Async::Task<std::optional<Shared::SocialSettings>> MockManager::ChangeNickname(std::string) {
    throw std::logic_error("ChangeNickname is not implemented by the social fake");
    // Never reached, but the co_return makes this function a coroutine, so the exception is thrown
    // inside the coroutine body and not by a plain function call.
    co_return std::nullopt;
}

} // namespace Orvane::Tessary::Network::Social
