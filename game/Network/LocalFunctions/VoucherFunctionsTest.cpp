/*
 * Runs the voucher rules end to end: three players, each with their own client of one shared
 * title, call the voucher manager, and the tests compare the results or the class of the
 * exception. The title is installed from the seed file and runs on a manual clock, so expiry and
 * account age depend only on how far a test advances it. Special vouchers are written straight
 * into the title's internal data. The last test covers gift delivery, which calls the title
 * directly without the voucher manager.
 */
#include "game/Network/LocalFunctions/GiftScripts.h"
#include "game/Network/LocalFunctions/LocalFunctions.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "game/Network/Voucher/PlayFabAzureManager.h"

#include <filesystem>

namespace Orvane::Tessary::Network::LocalFunctions {
namespace {

using Platform::Backend::Json;
using Platform::Backend::LocalTitle;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::TimeSpan;
using Testing::KindOf;
using VoucherKind = Tessary::Voucher::Type;

// One device of the shared title with its voucher client.
struct VoucherRulesPlayer {
    std::shared_ptr<LocalTitle> client;
    std::shared_ptr<Testing::FakeAccountSource> account;
    std::shared_ptr<AccountManager::PlayFabManager> manager;
    std::shared_ptr<Voucher::PlayFabAzureManager> vouchers;
    std::string id;
};

struct VoucherRulesTest : Testing::ClientFixture {
    // Starts three and a half days after the expiry date of OLDCODE1 below, so that voucher is
    // expired without moving the clock.
    std::shared_ptr<Platform::Core::ManualClock> clock =
        std::make_shared<Platform::Core::ManualClock>(DateTime(2026, 3, 4, 12, 0, 0, 0, DateTimeKind::Utc));
    VoucherRulesPlayer ana, ben, cid;

    // The clock goes into the options before the title is built, and the functions are installed
    // before anyone joins. All three accounts are created at the same clock time, so their age
    // equals the days a test has advanced.
    VoucherRulesTest() {
        LocalTitle::Options options;
        options.Clock = clock;
        title = std::make_shared<LocalTitle>(options);
        EXPECT_TRUE(
            Install(*title, std::filesystem::path(TESSARY_ASSETS_DIR) / "backend" / "TitleSeed.json"));
        ana = Join(title, "ana-voucher-device");
        ben = Join(std::shared_ptr<LocalTitle>(title->OpenClient()), "ben-voucher-device");
        cid = Join(std::shared_ptr<LocalTitle>(title->OpenClient()), "cid-voucher-device");
    }

    // The same custom id goes to the account source and to CreateAccount, so that the manager's
    // sign-in and the stored id refer to one account.
    VoucherRulesPlayer Join(std::shared_ptr<LocalTitle> client, const std::string& customId) {
        VoucherRulesPlayer p;
        p.client = client;
        p.account = std::make_shared<Testing::FakeAccountSource>(customId);
        p.manager = std::make_shared<AccountManager::PlayFabManager>(
            client, p.account, telemetry, std::make_shared<Testing::FakeDeviceIds>());
        p.vouchers = std::make_shared<Voucher::PlayFabAzureManager>(client, p.manager);
        p.id = client->CreateAccount(customId);
        return p;
    }

    // A failure is recorded but doesn't stop the test; the caller then gets an empty string.
    std::string CodeOf(VoucherRulesPlayer& p) {
        auto code = Finish(p.vouchers->GetOrCreateVoucher(VoucherKind::ReferralCode));
        EXPECT_TRUE(code.IsCompletedSuccessfully()) << KindOf(code.Exception());
        return code.IsCompletedSuccessfully() ? code.GetResult() : "";
    }
    // "" for a redemption that succeeded, else the failure's class.
    std::string Redeem(VoucherRulesPlayer& p, const std::string& code) {
        auto done = Finish(p.vouchers->RedeemVoucher(code));
        if (done.IsCompletedSuccessfully())
            return done.GetResult() ? "" : "no data";
        // KindOf gives texts such as "Invalid: voucher not found"; only the part before the colon
        // is kept. Without a colon, find returns npos and the whole text stays.
        auto kind = KindOf(done.Exception());
        return kind.substr(0, kind.find(':'));
    }
    // Bypasses the functions, as none of them can create a bundle. The list is read, extended and
    // stored again, so vouchers from the seed and earlier codes remain.
    void AddVoucher(Json voucher) {
        Json vouchers = title->TitleInternalData("Vouchers");
        vouchers.push_back(std::move(voucher));
        title->SetTitleInternalData("Vouchers", std::move(vouchers));
    }
};

TEST_F(VoucherRulesTest, ReferralCodesAreMadeOnceFromTheAlphabet) {
    auto first = CodeOf(ana);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first.find_first_not_of("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"), std::string::npos) << first;
    // The second call must find the stored code instead of making another.
    EXPECT_EQ(CodeOf(ana), first);
    EXPECT_NE(CodeOf(ben), first);

    // Only referral codes can be generated, so asking for a bundle reaches the caller as an
    // exception.
    auto other = Finish(ana.vouchers->GetOrCreateVoucher(VoucherKind::ItemBundle));
    EXPECT_EQ(KindOf(other.Exception()), "UnknownType: unknown voucher type");
}

TEST_F(VoucherRulesTest, RedemptionsAreRefusedAsTheRulesSay) {
    std::string anaCode = CodeOf(ana);
    std::string benCode = CodeOf(ben);
    // These vouchers have neither Owner nor Redemptions, so they also exercise the handling of
    // absent members: the list of redeemers is created by the first success.
    AddVoucher({{"Code", "OLDCODE1"},
                {"Type", "ItemBundle"},
                {"Items", Json::array()},
                {"Expiry", "2026-03-01T00:00:00Z"}});
    AddVoucher(
        {{"Code", "NEWONLY1"}, {"Type", "ItemBundle"}, {"Items", Json::array()}, {"NewUsersOnly", true}});
    AddVoucher(
        {{"Code", "ONCEONLY"}, {"Type", "ItemBundle"}, {"Items", Json::array()}, {"MaxRedemptions", 1}});

    // The rows share one title and build on each other, so their order matters. Ana must redeem
    // Ben's code before trying it twice, Cid must redeem Ana's before Ben's is refused by type,
    // and Ben must use up ONCEONLY before Cid tries it. The days add up: 7 and then 1 put the last
    // row at 8 days, which is why the rows for new users come last.
    struct Row {
        const char* name;
        VoucherRulesPlayer* who;
        std::string code;
        const char* outcome;
        int advanceDays = 0;
    } rows[] = {
        {"blank", &ana, "", "Invalid"},
        {"spaces only", &ana, "   ", "Invalid"},
        {"control characters", &ana, "WELCOME\nGIFT", "Invalid"},
        {"too long", &ana, std::string(65, 'A'), "Invalid"},
        {"unknown", &ana, "NOSUCHCD", "Invalid"},
        {"not trimmed", &ana, " WELCOMEGIFT", "Invalid"},
        {"own code", &ana, anaCode, "OwnVoucher"},
        {"somebody's referral code", &ana, benCode, ""},
        {"the same code twice", &ana, benCode, "AlreadyRedeemed"},
        {"a second referral code", &cid, anaCode, ""},
        {"a second referral code for cid", &cid, benCode, "AlreadyRedeemedType"},
        {"expired", &ana, "OLDCODE1", "ExpiredVoucher"},
        {"bundle in another case", &ana, "welcomegift", ""},
        {"the bundle again, any case", &ana, "WELCOMEGIFT", "AlreadyRedeemed"},
        {"maximum not yet reached", &ben, "ONCEONLY", ""},
        {"maximum reached", &cid, "ONCEONLY", "OutOfRedemptions"},
        {"new users only at 7 days", &ben, "NEWONLY1", "", 7},
        {"new users only at 8 days", &cid, "NEWONLY1", "NewUsersOnlyVoucher", 1},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Advances before redeeming, so a row's days already apply to its own attempt.
        clock->Advance(TimeSpan::FromDays(row.advanceDays));
        EXPECT_EQ(Redeem(*row.who, row.code), row.outcome);
    }

    // Ana is the only one who redeemed Ben's code; her second attempt and Cid's were refused and
    // must not be counted.
    auto byCode = Finish(ana.vouchers->GetRedemptions(benCode));
    EXPECT_EQ(byCode.GetResult(), 1u);
    auto own = Finish(ana.vouchers->GetRedemptions(VoucherKind::ReferralCode, false));
    EXPECT_EQ(own.GetResult(), 1u) << "cid redeemed ana's code";
    // One redemption of Ana's code plus one of Ben's. The successful bundle redemptions are of
    // another type and stay out of the sum.
    auto all = Finish(ana.vouchers->GetRedemptions(VoucherKind::ReferralCode, true));
    EXPECT_EQ(all.GetResult(), 2u);
    auto unknown = Finish(ana.vouchers->GetRedemptions(std::string("NOSUCHCD")));
    EXPECT_EQ(KindOf(unknown.Exception()), "Invalid: voucher not found");
}

TEST_F(VoucherRulesTest, ABundleAnswersItsItemsAndADeletedAccountsCodeGoes) {
    // This code isn't added by the test; it and the items expected below have to match the seed
    // file, so a change there needs one here.
    auto redeemed = Finish(ana.vouchers->RedeemVoucher("KindSpring"));
    ASSERT_TRUE(redeemed.IsCompletedSuccessfully()) << KindOf(redeemed.Exception());
    auto bundle = std::dynamic_pointer_cast<Tessary::Voucher::Data::ItemBundle>(redeemed.GetResult());
    ASSERT_NE(bundle, nullptr);
    using Item = Tessary::Voucher::Data::ItemBundle::Item;
    EXPECT_EQ(bundle->Items, (std::vector<Item>{{20001, 1}, {20003, 2}}));

    std::string benCode = CodeOf(ben);
    // Deleting Ben removes his voucher from the list, so his code now fails like one that never
    // existed.
    ASSERT_TRUE(title->DeleteAccount(ben.id));
    EXPECT_EQ(Redeem(ana, benCode), "Invalid");
}

TEST_F(VoucherRulesTest, ADeliveredGiftCarriesTheSendersTextsAndOnePot) {
    title->SetUserData(ana.id, "GiftMessageText", "<b>hi</b>");
    title->SetUserData(ana.id, "GiftFromText", "Ana");
    // Without a stored message nothing is delivered. The inventory check at the end relies on this
    // too: a pot from this attempt would make two.
    EXPECT_FALSE(DeliverGift(*title, ben.id, cid.id)) << "ben stored no message";
    ASSERT_TRUE(DeliverGift(*title, ana.id, cid.id));
    // The markup must arrive exactly as the sender stored it, neither stripped nor escaped.
    EXPECT_EQ(title->UserDataValue(cid.id, "ReceiverMessageText"), "<b>hi</b>");
    EXPECT_EQ(title->UserDataValue(cid.id, "ReceiverFromText"), "Ana");
    auto inventory = title->Inventory(cid.id);
    ASSERT_EQ(inventory.size(), 1u);
    EXPECT_EQ(inventory[0].ItemId, "pot.featured.gift");
    // The gift must be a real inventory entry with an instance id of its own.
    EXPECT_FALSE(inventory[0].ItemInstanceId.empty());
}

} // namespace
} // namespace Orvane::Tessary::Network::LocalFunctions
