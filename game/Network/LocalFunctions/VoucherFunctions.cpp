/*
 * Keeps the title's vouchers as one list in internal data and answers the three client functions
 * that create, count and redeem them. Each handler loads the whole list and works on that copy;
 * Generate and Redeem then write the whole list back, so a refusal or an exception on the way
 * leaves the stored list as it was. A refusal is an ordinary reply with an error text, while
 * stored data of the wrong shape throws StoredShapeError. Deleting an account runs a separate pass
 * that filters the same list.
 */
#include "game/Network/LocalFunctions/VoucherFunctions.h"

#include "game/Model/Json/WireJson.h"
#include "game/Network/LocalFunctions/FunctionSupport.h"
#include "platform/Text/Utf8.h"

#include <algorithm>
#include <random>

namespace Orvane::Tessary::Network::LocalFunctions {

namespace {

using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

constexpr const char* VouchersKey = "Vouchers";
constexpr const char* ReferralKind = "ReferralCode";
constexpr const char* BundleKind = "ItemBundle";
constexpr const char* CodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr size_t GeneratedCodeLength = 8;
// Codes longer than this, or holding control characters, are refused before any lookup.
constexpr size_t MaxCodeLength = 64;
constexpr int NewUserDays = 7;

LocalTitle::FunctionReply Succeeded(Json body) {
    body["Error"] = "";
    body["ErrorCode"] = SuccessCode;
    return LocalTitle::FunctionReply::Ok(std::move(body));
}

// Every refusal has the same ErrorCode, so the text alone tells one from another. Treat the
// wording as part of the contract with the client.
LocalTitle::FunctionReply Refused(const char* error) {
    return LocalTitle::FunctionReply::Ok({{"Error", error}, {"ErrorCode", 0}});
}

// A title with no vouchers yet gets an empty list. Checking here that every entry is an object
// lets the handlers read members without testing again.
Json StoredVouchers(const LocalTitle& title) {
    Json vouchers = title.TitleInternalData(VouchersKey);
    if (vouchers.is_null())
        return Json::array();
    if (!vouchers.is_array())
        throw StoredShapeError("the title's vouchers are not a list");
    for (const auto& voucher : vouchers)
        if (!voucher.is_object())
            throw StoredShapeError("a stored voucher is not an object");
    return vouchers;
}

// True for the empty string too, since all_of holds on an empty range. The range from tab to
// carriage return covers the ASCII line and tab characters.
bool IsBlank(const std::string& code) {
    return std::all_of(code.begin(), code.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Returns a pointer into the caller's list, null if nothing matches. Adding to or moving the list
// makes it invalid. If two entries share a code, the first wins.
Json* FindVoucher(Json& vouchers, const std::string& code) {
    for (auto& voucher : vouchers)
        if (Model::Json::EqualsIgnoreCase(StoredText(voucher, "Code"), code))
            return &voucher;
    return nullptr;
}

bool HasRedeemed(const Json& voucher, const std::string& player) {
    if (!Member(voucher, "Redemptions"))
        return false;
    const Json& redemptions = StoredArray(voucher, "Redemptions");
    return std::any_of(redemptions.begin(), redemptions.end(),
                       [&](const Json& who) { return who.is_string() && who.get<std::string>() == player; });
}

// Counts entries of whatever type, whereas HasRedeemed looks at strings only.
uint32_t RedemptionsOf(const Json& voucher) {
    return Member(voucher, "Redemptions") ? static_cast<uint32_t>(StoredArray(voucher, "Redemptions").size())
                                          : 0;
}

// Draws codes until one is unused, ignoring case as redemption does. The distribution includes
// both bounds, hence length minus one. Each thread has its own generator, so no lock is needed.
// The copy is there because FindVoucher takes a mutable list.
std::string NewCode(const Json& vouchers) {
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, std::char_traits<char>::length(CodeAlphabet) - 1);
    for (;;) {
        std::string code;
        for (size_t i = 0; i < GeneratedCodeLength; ++i)
            code += CodeAlphabet[pick(random)];
        Json copy = vouchers;
        if (!FindVoucher(copy, code))
            return code;
    }
}

LocalTitle::FunctionReply Generate(LocalTitle& title, const LocalTitle::FunctionCall& call) {
    auto kind = TextMember(call.Parameter, "Type");
    if (!kind || *kind != ReferralKind)
        return Refused("unknown voucher type");
    Json vouchers = StoredVouchers(title);
    // A player who already owns a referral code gets it back, so repeated calls neither add
    // entries nor lose the redemptions counted on the first one.
    for (const auto& voucher : vouchers)
        if (StoredText(voucher, "Type") == ReferralKind && StoredText(voucher, "Owner") == call.PlayFabId)
            return Succeeded({{"VoucherCode", StoredText(voucher, "Code")}});
    std::string code = NewCode(vouchers);
    vouchers.push_back(
        {{"Code", code}, {"Type", ReferralKind}, {"Owner", call.PlayFabId}, {"Redemptions", Json::array()}});
    title.SetTitleInternalData(VouchersKey, std::move(vouchers));
    return Succeeded({{"VoucherCode", code}});
}

LocalTitle::FunctionReply Count(LocalTitle& title, const LocalTitle::FunctionCall& call) {
    Json vouchers = StoredVouchers(title);
    // A given VoucherCode decides alone: VoucherType and Total are then not read, and a code that
    // isn't text is refused as not found.
    if (Member(call.Parameter, "VoucherCode")) {
        auto code = TextMember(call.Parameter, "VoucherCode");
        Json* voucher = code ? FindVoucher(vouchers, *code) : nullptr;
        if (!voucher)
            return Refused("voucher not found");
        return Succeeded({{"Count", RedemptionsOf(*voucher)}});
    }
    auto kind = WholeMember(call.Parameter, "VoucherType");
    const char* kindName = !kind ? nullptr : *kind == 1 ? ReferralKind : *kind == 2 ? BundleKind : nullptr;
    if (!kindName)
        return Refused("unknown voucher type");
    // Without Total only vouchers owned by the caller are summed; with it, those of every owner.
    bool total = BoolMember(call.Parameter, "Total", false);
    uint32_t count = 0;
    for (const auto& voucher : vouchers)
        if (StoredText(voucher, "Type") == kindName &&
            (total || StoredText(voucher, "Owner") == call.PlayFabId))
            count += RedemptionsOf(voucher);
    return Succeeded({{"Count", count}});
}

// All checks come before the single write. Their order decides which refusal a player sees when
// several apply: for instance, a code redeemed twice is reported as such before the one-referral
// rule is reached.
LocalTitle::FunctionReply Redeem(LocalTitle& title, const LocalTitle::FunctionCall& call) {
    auto code = TextMember(call.Parameter, "VoucherCode");
    // The size is in bytes: 64 pass, 65 are refused.
    if (!code || IsBlank(*code) || code->size() > MaxCodeLength || !IsCleanText(*code))
        return Refused("invalid code supplied");
    Json vouchers = StoredVouchers(title);
    Json* voucher = FindVoucher(vouchers, *code);
    if (!voucher)
        return Refused("voucher not found");
    std::string kind = StoredText(*voucher, "Type");
    if (kind != ReferralKind && kind != BundleKind)
        return Refused("unknown voucher type");
    if (StoredText(*voucher, "Owner") == call.PlayFabId)
        return Refused("cannot redeem your own voucher");
    if (HasRedeemed(*voucher, call.PlayFabId))
        return Refused("voucher already redeemed");
    // A player may redeem one referral code in all, whoever owns it, so the whole list is
    // searched. Bundles have no such limit.
    if (kind == ReferralKind)
        for (const auto& other : vouchers)
            if (StoredText(other, "Type") == ReferralKind && HasRedeemed(other, call.PlayFabId))
                return Refused("user has already redeemed a voucher of this type");
    DateTime now = title.UtcNow();
    // Redeeming at the exact moment of expiry still works.
    if (Member(*voucher, "Expiry") && now > StoredDate(*voucher, "Expiry"))
        return Refused("this voucher has expired");
    if (BoolMember(*voucher, "NewUsersOnly", false)) {
        // An account without a known creation time doesn't count as new. The age is compared to
        // the full time span, so exactly 7 days passes and a second more does not.
        auto created = title.AccountCreated(call.PlayFabId);
        if (!created || now - *created > TimeSpan::FromDays(NewUserDays))
            return Refused("this voucher is only for new users");
    }
    int32_t maximum = StoredWhole(*voucher, "MaxRedemptions", 0);
    // Zero or a negative maximum means no limit; testing that first also keeps a negative value
    // from becoming a huge unsigned one. With a maximum of 1, the first player passes (0 >= 1 is
    // false) and the second is refused.
    if (maximum > 0 && RedemptionsOf(*voucher) >= static_cast<uint32_t>(maximum))
        return Refused("this voucher has no available redemptions");

    Json data = {{"type", kind}};
    if (kind == BundleKind) {
        Json items = Json::array();
        if (Member(*voucher, "Items"))
            for (const auto& item : StoredArray(*voucher, "Items")) {
                // The -1 default makes a missing Id or Count fail like a negative one; a count of
                // 0 is accepted. This throws before the redemption is recorded, so the player
                // hasn't used up the voucher.
                int32_t id = StoredWhole(item, "Id", -1);
                int32_t count = StoredWhole(item, "Count", -1);
                if (id < 0 || count < 0)
                    throw StoredShapeError("a stored voucher item is not an id and a count");
                items.push_back({{"Id", id}, {"Count", count}});
            }
        data["Items"] = std::move(items);
    }
    // The voucher pointer refers into the list, so the player must be added before the list is
    // moved away. The reply uses only kind and data, which are separate copies.
    if (!Member(*voucher, "Redemptions"))
        (*voucher)["Redemptions"] = Json::array();
    (*voucher)["Redemptions"].push_back(call.PlayFabId);
    title.SetTitleInternalData(VouchersKey, std::move(vouchers));
    return Succeeded({{"Valid", true}, {"Type", kind}, {"Data", std::move(data)}});
}

// Reads the raw data instead of using StoredVouchers, so a malformed list or entry is left alone
// rather than throwing during a deletion. The player's id stays in the Redemptions of other
// vouchers, which keeps their counts and limits unchanged.
void RemoveCodesOf(LocalTitle& title, const std::string& gone) {
    Json vouchers = title.TitleInternalData(VouchersKey);
    if (!vouchers.is_array())
        return;
    Json kept = Json::array();
    for (auto& voucher : vouchers)
        if (!voucher.is_object() || !voucher.contains("Owner") || voucher["Owner"] != gone)
            kept.push_back(std::move(voucher));
    title.SetTitleInternalData(VouchersKey, std::move(kept));
}

} // namespace

void RegisterVoucherFunctions(LocalTitle& title) {
    title.RegisterFunction("GenerateVoucher", Generate);
    title.RegisterFunction("CountVoucherRedemptions", Count);
    title.RegisterFunction("RedeemVoucher", Redeem);
    title.OnAccountDeleted()
        .Add([](LocalTitle& t, const std::string& gone) { RemoveCodesOf(t, gone); })
        .Detach();
}

} // namespace Orvane::Tessary::Network::LocalFunctions
