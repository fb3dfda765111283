/*
 * Drives the voucher client with scripted backend replies and checks what a caller gets back: a
 * record, a code, a count or a typed failure. A client test logs in, sets the reply of a named
 * function with AnswerOk or Answer, runs the call through Finish, then looks at the task's result
 * or exception. KindOf turns an exception into text such as "AlreadyRedeemed: voucher already
 * redeemed", so rows can compare failures as plain strings. The last test needs no backend: it
 * takes a bundle through JsonConverter::Write and back through Read.
 */
#include "game/Network/Voucher/PlayFabAzureManager.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "game/Network/Voucher/VoucherErrors.h"

namespace Orvane::Tessary::Network::Voucher {
namespace {

using Platform::Backend::Json;
using Platform::Backend::LocalTitle;
using Testing::KindOf;
namespace VData = Tessary::Voucher::Data;

struct VoucherClientTest : Testing::ClientFixture {
    // Built by a member initializer, which runs after the ClientFixture base is constructed, so
    // BackendClient() and Manager() can be called here. GoogleTest makes a new fixture for each
    // test, so no client is shared between tests.
    std::shared_ptr<PlayFabAzureManager> client =
        std::make_shared<PlayFabAzureManager>(BackendClient(), Manager());

    // The inner failure's message of an unreadable reply, "" when there is none.
    static std::string InnerOf(const std::exception_ptr& failure) {
        try {
            // An exception_ptr can't be inspected directly; rethrowing it is the way to reach the
            // object. The handler names the network family's class, so the voucher client's own
            // InvalidResponseData is caught through its base.
            std::rethrow_exception(failure);
        } catch (const Network::Error::InvalidResponseData& e) {
            return KindOf(e.Inner());
        } catch (...) {
        }
        // Any other failure ends here too, so a wrong kind of failure shows up as an empty string
        // in the comparison rather than as an escaped exception.
        return "";
    }
};

// What a redemption gave: the record's class and items, or the failure.
std::string VoucherDescribeRedeemed(const std::shared_ptr<VData::Base>& data) {
    // A valid reply may carry "Data":null, which reads as no record; this test must come before
    // data is dereferenced below.
    if (!data)
        return "none";
    // The class of the record, not its Type member, tells the kind, as it does for callers.
    if (dynamic_cast<const VData::ReferralCode*>(data.get()))
        return "referral";
    if (auto* bundle = dynamic_cast<const VData::ItemBundle*>(data.get())) {
        std::string out = "bundle";
        // Appends one " <id>x<count>" per entry in list order: the single item {12, 3} gives
        // "bundle 12x3", and an empty list leaves just "bundle".
        for (auto& item : bundle->Items)
            out += " " + std::to_string(item.Id) + "x" + std::to_string(item.Count);
        return out;
    }
    return "other";
}

// Each row is one whole reply. The numeric rows sit just past a limit: 4294967296 is one more than
// a uint32_t Count holds, 2147483648 one more than an int32_t Id holds, and type 3 is one past
// ItemBundle. The others fix precedence: an Error text wins over "Valid":true, a false Valid
// without a text gives Invalid, and ErrorCode changes nothing. Repeated item ids stay separate
// entries.
TEST_F(VoucherClientTest, RedeemRepliesGiveTheRecordOfTheirKindOrTheirFailure) {
    struct Row {
        const char* name;
        const char* reply;
        const char* outcome; // the record described, or the failure's kind
    } rows[] = {
        {"referral", R"({"Valid":true,"Type":"ReferralCode","Data":{"type":"ReferralCode"}})", "referral"},
        {"bundle by number", R"({"Valid":true,"Type":2,"Data":{"type":2,"Items":[{"Id":12,"Count":3}]}})",
         "bundle 12x3"},
        {"bundle named in lower case", R"({"valid":true,"type":"itembundle","data":{"type":"itembundle"}})",
         "bundle"},
        {"same id twice",
         R"({"Valid":true,"Data":{"type":2,"Items":[{"Id":4,"Count":1},{"Id":4,"Count":1}]}})",
         "bundle 4x1 4x1"},
        {"kind naming nothing", R"({"Valid":true,"Data":{"type":"Gift"}})",
         "InvalidResponseData: Unable to parse response"},
        {"unknown kind", R"({"Valid":true,"Data":{"type":0}})",
         "InvalidResponseData: Unable to parse response"},
        {"kind past the last", R"({"Valid":true,"Data":{"type":3}})",
         "InvalidResponseData: Unable to parse response"},
        {"data without kind", R"({"Valid":true,"Data":{"Items":[]}})",
         "InvalidResponseData: Unable to parse response"},
        {"data not an object", R"({"Valid":true,"Data":[1]})",
         "InvalidResponseData: Unable to parse response"},
        {"count beyond 32 bits", R"({"Valid":true,"Data":{"type":2,"Items":[{"Id":1,"Count":4294967296}]}})",
         "InvalidResponseData: Unable to parse response"},
        {"negative count", R"({"Valid":true,"Data":{"type":2,"Items":[{"Id":1,"Count":-1}]}})",
         "InvalidResponseData: Unable to parse response"},
        {"id beyond 32 bits", R"({"Valid":true,"Data":{"type":2,"Items":[{"Id":2147483648,"Count":1}]}})",
         "InvalidResponseData: Unable to parse response"},
        {"null data", R"({"Valid":true,"Data":null})", "none"},
        {"not valid, no error", R"({"Valid":false})", "Invalid"},
        {"error text in another case", R"({"Valid":true,"Error":"Voucher not found"})",
         "runtime_error: Unknown error 'Voucher not found'"},
        {"error code ignored", R"({"Valid":true,"ErrorCode":5,"Error":"","Data":{"type":1}})", "referral"},
        {"refused though valid", R"({"Valid":true,"Error":"voucher already redeemed"})",
         "AlreadyRedeemed: voucher already redeemed"},
        {"reply is an array", "[]", "InvalidResponseData: Unable to parse response"},
        {"reply is a text", R"("ok")", "InvalidResponseData: Unable to parse response"},
    };
    LogIn();
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        AnswerOk("RedeemVoucher", row.reply);
        auto redeemed = Finish(client->RedeemVoucher("ABCD2345"));
        // A task still pending has neither a result nor an exception to describe. ASSERT leaves
        // the test at once, so the rows after a hung one don't run; SCOPED_TRACE adds the row's
        // name to the report.
        ASSERT_TRUE(redeemed.IsCompleted());
        std::string outcome = redeemed.IsCompletedSuccessfully()
                                  ? VoucherDescribeRedeemed(redeemed.GetResult())
                                  : KindOf(redeemed.Exception());
        EXPECT_EQ(outcome, row.outcome);
    }
}

// Callers see the same outer message for every unreadable reply, so the reason is checked on the
// inner failure. The "Data: " prefix is not part of JsonConverter's own texts; it names the member
// being read. The row {"Type":2} fails because the converter looks up "type" with exact case,
// although the reply's own members match in any case.
TEST_F(VoucherClientTest, AnUnreadableKindCarriesTheConvertersMessage) {
    struct Row {
        const char* name;
        const char* data;
        const char* inner;
    } rows[] = {
        {"text", R"({"type":"Gift"})", "ReadError: Data: invalid voucher type enum value: 'Gift'"},
        {"boolean", R"({"type":true})", "ReadError: Data: invalid voucher type enum value: 'true'"},
        {"unknown by number", R"({"type":0})", "ReadError: Data: cannot parse unknown vouchers: '0'"},
        {"unknown by name", R"({"type":"unknown"})",
         "ReadError: Data: cannot parse unknown vouchers: 'unknown'"},
        {"no kind", R"({"Type":2})", "ReadError: Data: type not specified"},
        {"not an object", R"(7)", "ReadError: Data: invalid token!"},
    };
    LogIn();
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The row's data is spliced in as raw JSON, so a bare 7 works as well as an object. The
        // temporary string lives until the call ends, which keeps c_str() valid for it.
        AnswerOk("RedeemVoucher", (std::string(R"({"Valid":true,"Data":)") + row.data + "}").c_str());
        auto redeemed = Finish(client->RedeemVoucher("CODE"));
        ASSERT_TRUE(redeemed.IsFaulted());
        EXPECT_EQ(InnerOf(redeemed.Exception()), row.inner);
    }
}

// Texts match with their case included, which the user keys rows show: "Could not fetch user keys"
// is a ServerError, while the same words with a small c are unknown and give a plain
// runtime_error.
TEST_F(VoucherClientTest, EveryErrorTextRaisesItsFailure) {
    struct Row {
        const char* error;
        const char* failure;
    } rows[] = {
        {"voucher not found", "Invalid"},
        {"invalid code supplied", "Invalid"},
        {"voucher already redeemed", "AlreadyRedeemed"},
        {"user has already redeemed a voucher of this type", "AlreadyRedeemedType"},
        {"this voucher has expired", "ExpiredVoucher"},
        {"this voucher is only for new users", "NewUsersOnlyVoucher"},
        {"this voucher has no available redemptions", "OutOfRedemptions"},
        {"cannot redeem your own voucher", "OwnVoucher"},
        {"unknown voucher type", "UnknownType"},
        {"could not get voucher", "ServerError"},
        {"Could not fetch user keys", "ServerError"},
        {"Could not update user keys", "ServerError"},
        {"could not fetch user keys", "runtime_error"},
    };
    LogIn();
    for (auto& row : rows) {
        SCOPED_TRACE(row.error);
        // The reply also holds a usable Count of 1, so a row passes only if the error text takes
        // precedence over the answer.
        AnswerOk("CountVoucherRedemptions", Json({{"Error", row.error}, {"Count", 1}}).dump().c_str());
        auto counted = Finish(client->GetRedemptions(std::string("CODE")));
        ASSERT_TRUE(counted.IsFaulted());
        auto kind = KindOf(counted.Exception());
        // Keeps the part before the colon, as the message is not under test here. When there is no
        // colon, find gives npos and substr keeps the whole text.
        EXPECT_EQ(kind.substr(0, kind.find(':')), row.failure);
    }
    // The server-side ones are network server errors as well, with the text as their message.
    AnswerOk("GenerateVoucher", R"({"Error":"could not get voucher"})");
    auto generated = Finish(client->GetOrCreateVoucher(Tessary::Voucher::Type::ReferralCode));
    try {
        // Caught as the network family's ServerError, not the voucher one, to show that a handler
        // for network failures also receives it.
        std::rethrow_exception(generated.Exception());
    } catch (const Network::Error::ServerError& e) {
        EXPECT_STREQ(e.what(), "could not get voucher");
    } catch (...) {
        ADD_FAILURE() << KindOf(std::current_exception());
    }
}

TEST_F(VoucherClientTest, CallsSendTheirPayloadsAndAnswerTheirMember) {
    LogIn();
    // The empty Error lets the reply through despite ErrorCode -1, and the small v of
    // "voucherCode" still fills VoucherCode.
    AnswerOk("GenerateVoucher", R"({"Error":"","ErrorCode":-1,"voucherCode":"ABCD2345"})");
    auto code = Finish(client->GetOrCreateVoucher(Tessary::Voucher::Type::ReferralCode));
    ASSERT_TRUE(code.IsCompletedSuccessfully()) << KindOf(code.Exception());
    EXPECT_EQ(code.GetResult(), "ABCD2345");
    EXPECT_EQ(ParameterOf("GenerateVoucher"), R"({"Type":"ReferralCode"})");
    EXPECT_EQ(LastBodyOf("GenerateVoucher")["GeneratePlayStreamEvent"], true);

    // 4000000000 is above the int32_t limit of 2147483647 but fits uint32_t, so it catches a count
    // that is narrowed to a signed type.
    AnswerOk("CountVoucherRedemptions", R"({"Count":4000000000})");
    auto byCode = Finish(client->GetRedemptions(std::string(" abcd2345 ")));
    ASSERT_TRUE(byCode.IsCompletedSuccessfully()) << KindOf(byCode.Exception());
    EXPECT_EQ(byCode.GetResult(), 4000000000u);
    EXPECT_EQ(ParameterOf("CountVoucherRedemptions"), R"({"VoucherCode":" abcd2345 "})") << "sent as given";

    // No new answer is set: the reply scripted above serves this call as well. The kind travels
    // here as the number 1, whereas GenerateVoucher sends it by name.
    auto byKind = Finish(client->GetRedemptions(Tessary::Voucher::Type::ReferralCode, true));
    ASSERT_TRUE(byKind.IsCompletedSuccessfully()) << KindOf(byKind.Exception());
    EXPECT_EQ(ParameterOf("CountVoucherRedemptions"), R"({"VoucherType":1,"Total":true})");

    // One more than the largest uint32_t, 4294967295; it must fail instead of wrapping to 0.
    AnswerOk("CountVoucherRedemptions", R"({"Count":4294967296})");
    auto tooMany = Finish(client->GetRedemptions(std::string("X")));
    EXPECT_EQ(KindOf(tooMany.Exception()), "InvalidResponseData: Unable to parse response");

    // Only the payload matters for this call, so its result is discarded.
    AnswerOk("RedeemVoucher", R"({"Valid":true,"Data":{"type":1}})");
    (void)Finish(client->RedeemVoucher("abcd2345"));
    EXPECT_EQ(ParameterOf("RedeemVoucher"), R"({"VoucherCode":"abcd2345"})");
}

TEST_F(VoucherClientTest, ExecutionErrorsAndLoginFailuresPropagate) {
    LogIn();
    Answer("RedeemVoucher", LocalTitle::FunctionReply::Failed("the script broke"));
    auto failed = Finish(client->RedeemVoucher("CODE"));
    // 11 is the length of "ServerError", so the comparison leaves out the message.
    EXPECT_EQ(KindOf(failed.Exception()).substr(0, 11), "ServerError");

    // A result too large to return must surface as the same kind of failure as a script that
    // broke.
    Answer("RedeemVoucher", LocalTitle::FunctionReply::TooLargeResult());
    auto tooLarge = Finish(client->RedeemVoucher("CODE"));
    ASSERT_TRUE(tooLarge.IsFaulted());
    EXPECT_EQ(KindOf(tooLarge.Exception()).substr(0, 11), "ServerError");
}

TEST(VoucherDataJson, ABundleWritesItsMembersAndItsKindByName) {
    VData::ItemBundle bundle;
    bundle.Valid = true;
    bundle.Items = {{12, 3}};
    auto written = VData::JsonConverter::Write(bundle);
    EXPECT_EQ(written["type"], "ItemBundle");
    // Comparing the dumped text also fixes the member order, Id before Count, as Item::WireFields
    // lists them.
    EXPECT_EQ(written["Items"].dump(), R"([{"Id":12,"Count":3}])");
    // The cast gives null if Read picks another class, so the check for null must stop the test
    // before back is used.
    auto back = std::dynamic_pointer_cast<VData::ItemBundle>(VData::JsonConverter::Read(written));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Items, bundle.Items);
    EXPECT_TRUE(back->Valid);
    // A referral code can be read but not written.
    EXPECT_THROW(VData::JsonConverter::Write(VData::ReferralCode()), std::invalid_argument);
}

} // namespace
} // namespace Orvane::Tessary::Network::Voucher
