/*
 * Runs the voucher manager against fakes of its dialogs, inventory and client, and checks what it
 * asks of them and in which order. The dialog and inventory fakes write to one shared journal, so
 * calls to both appear in a single sequence. The client fake answers with the data or failure a
 * test has set, and a recording service keeps the analytics events. The client's tasks are
 * complete from the start, so a redemption has finished when Redeem returns and the tests need no
 * waiting.
 */
#include "game/Voucher/DefaultManager.h"
#include "game/Analytics/RecordingService.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/Network/Voucher/VoucherErrors.h"
#include "game/UI/ModalClassic/ModalClassicTestSupport.h"
#include "game/Voucher/Redeem.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Voucher {
namespace {

using Platform::Async::Task;
using UI::ModalClassic::IModalData;
using UI::ModalClassic::ModalDataKey;

// Every call the manager makes of the dialogs and the inventory, as lines in order.
struct VoucherRedeemJournal {
    // The tests compare the whole list, so an extra, missing or misplaced call fails as well as a
    // wrong one.
    std::vector<std::string> lines;
};

// Opens nothing: a Show call adds one line to the journal, and hiding or cleaning up leaves no
// trace.
class VoucherFakeModals final : public UI::ModalClassic::IManager {
public:
    // The journal is held by reference and must outlive the fake.
    explicit VoucherFakeModals(VoucherRedeemJournal& journal) : journal_(journal) {}
    // The keys have different names, so a text stored under the wrong one shows up as a gap in the
    // error line.
    ModalDataKey titleKey{"title", ""}, messageKey{"message", ""}, simpleKey{"simple", ""},
        waitingKey{"w", ""};
    // The data of the latest ShowModal or ShowGenericError, null if that call passed none. The
    // waiting and simple dialogs leave it as it was.
    std::shared_ptr<IModalData> lastData;

    UI::ModalClassic::IDialog* CurrentModal() const override { return nullptr; }
    std::shared_ptr<IModalData> CurrentModalData() const override { return lastData; }
    const ModalDataKey& GenericErrorTitleKey() const override { return titleKey; }
    const ModalDataKey& GenericSimpleMessageKey() const override { return simpleKey; }
    const ModalDataKey& GenericErrorMessageKey() const override { return messageKey; }
    const ModalDataKey& WaitingModalMessageKey() const override { return waitingKey; }
    Platform::Event<>& ModalHidden() override { return hidden_; }
    // The data is dropped, so these tests do not check the waiting message.
    void ShowWaitingModal(std::shared_ptr<IModalData>) override { journal_.lines.push_back("waiting"); }
    void ShowGenericError(std::shared_ptr<IModalData> data) override {
        lastData = data;
        // Title and message are joined by " / ", and a missing value reads as empty text. A
        // runtime_error with the text "x" would give "error Uncaught: std::runtime_error / x".
        journal_.lines.push_back("error " + data->GetStringForKey(titleKey).value_or("") + " / " +
                                 data->GetStringForKey(messageKey).value_or(""));
    }
    void ShowGenericSimple(const Platform::Localization::LocalizedString& message) override {
        // Notes the key and not the translated text, so the result does not depend on a language.
        journal_.lines.push_back("simple " + message.Key());
    }
    void ShowGenericSimple(std::shared_ptr<IModalData>) override { journal_.lines.push_back("simple"); }
    void ShowModal(const Platform::Engine::Template& modal, std::shared_ptr<IModalData> data) override {
        lastData = data;
        journal_.lines.push_back("dialog " + modal.Name());
    }
    void HideModal(UI::ModalClassic::IDialog&) override {}
    void CleanUpCurrentModal() override {}

private:
    VoucherRedeemJournal& journal_;
    Platform::Event<> hidden_;
};

// Keeps no items: RecentlyAddedItems stays empty, and only the order of enable, add and disable
// can be checked.
class VoucherFakeInventory final : public PlayerState::IInventory {
public:
    explicit VoucherFakeInventory(VoucherRedeemJournal& journal) : journal_(journal) {}
    Platform::Event<>& OnReady() override { return ready_; }
    const RecentItems& RecentlyAddedItems() const override { return items_; }
    bool Ready() const override { return true; }
    void EnableRecentlyAdded() override { journal_.lines.push_back("enable"); }
    void DisableRecentlyAdded() override { journal_.lines.push_back("disable"); }
    using IInventory::AddItem;
    void AddItem(int32_t id, uint32_t count) override {
        // Id and count joined by an x: id 12 with count 3 gives "add 12x3".
        journal_.lines.push_back("add " + std::to_string(id) + "x" + std::to_string(count));
    }
    // These two overloads write no line, so an item added through them would be missing from the
    // journal and fail the comparison.
    void AddItem(std::shared_ptr<::Item>) override {}
    void AddItem(std::shared_ptr<const ItemSO>, uint32_t) override {}

private:
    VoucherRedeemJournal& journal_;
    Platform::Event<> ready_;
    RecentItems items_;
};

// Answers RedeemVoucher from two fields, failure first: while it is set, data is ignored. With
// both null the task succeeds with a null result, which is the "no data" case.
class VoucherFakeClient final : public Network::Voucher::IManager {
public:
    std::shared_ptr<Data::Base> data;
    std::exception_ptr failure;
    std::vector<std::string> codes;

    // This call and the two GetRedemptions only satisfy the interface and complete at once with
    // empty text or 0.
    Task<std::string> GetOrCreateVoucher(Type) override {
        return Task<std::string>::FromResult(std::string());
    }
    Task<uint32_t> GetRedemptions(std::string) override { return Task<uint32_t>::FromResult(0u); }
    Task<uint32_t> GetRedemptions(Type, bool) override { return Task<uint32_t>::FromResult(0u); }
    Task<std::shared_ptr<Data::Base>> RedeemVoucher(std::string code) override {
        // Noted before the failure test, so a refused code is kept too.
        codes.push_back(code);
        if (failure)
            return Task<std::shared_ptr<Data::Base>>::FromException(failure);
        return Task<std::shared_ptr<Data::Base>>::FromResult(data);
    }
};

// A voucher record of a kind the game does not handle.
class VoucherOtherData final : public Data::Base {
public:
    // The kind's name, "Unknown", is what the last test expects to find in the dialog's data.
    VoucherOtherData() : Base(Type::Unknown) {}
};

// The order of the members matters: the journal comes before the fakes that refer to it, and the
// manager last, as it is built from the others. Each test gets a fresh fixture.
struct VoucherManagerTest : ::testing::Test {
    VoucherRedeemJournal journal;
    std::shared_ptr<VoucherFakeModals> modals = std::make_shared<VoucherFakeModals>(journal);
    std::shared_ptr<VoucherFakeClient> client = std::make_shared<VoucherFakeClient>();
    std::shared_ptr<Analytics::RecordingService> analytics = std::make_shared<Analytics::RecordingService>();
    std::shared_ptr<VoucherFakeInventory> inventory = std::make_shared<VoucherFakeInventory>(journal);
    // Uses the shipped settings, so the dialog names expected below are those of the shipped
    // dialogs and have to change with them.
    std::shared_ptr<DefaultManager> manager =
        std::make_shared<DefaultManager>(modals, client, analytics, inventory, Settings::Shipped());

    static std::shared_ptr<Data::ItemBundle> Bundle(std::vector<Data::ItemBundle::Item> items) {
        auto bundle = std::make_shared<Data::ItemBundle>();
        bundle->Items = std::move(items);
        return bundle;
    }
    // Each name is closed by a semicolon, so the count shows too: one event gives "RedeemedCode;",
    // two would give it twice, none gives empty text.
    std::string Events() const {
        std::string out;
        for (const auto& e : analytics->events)
            out += e.name + ";";
        return out;
    }
};

TEST_F(VoucherManagerTest, EachOutcomeShowsItsDialogAfterTheWaitingOne) {
    // data and failure are what the client answers with; lines is the whole expected journal and
    // events the expected result of Events().
    struct Row {
        const char* name;
        std::shared_ptr<Data::Base> data;
        std::exception_ptr failure;
        std::vector<std::string> lines;
        const char* events;
    };
    namespace E = Network::Voucher::Error;
    // The generic lambda keeps the exact type of its argument. A parameter of a base type would
    // store a sliced copy, and the manager could then pick another dialog.
    auto error = [](auto e) { return std::make_exception_ptr(e); };
    // Items with the same id stay two additions and are not merged into 4x2. An empty bundle still
    // counts as redeemed: it is recorded, switches the tally on and off and shows the item dialog.
    // The last three rows match none of the named failures and end in the generic dialog with type
    // name and message.
    Row rows[] = {
        {"bundle",
         Bundle({{12, 3}}),
         nullptr,
         {"waiting", "enable", "add 12x3", "disable", "dialog ReceivedItemsDialog"},
         "RedeemedCode;"},
        {"same id twice",
         Bundle({{4, 1}, {4, 1}}),
         nullptr,
         {"waiting", "enable", "add 4x1", "add 4x1", "disable", "dialog ReceivedItemsDialog"},
         "RedeemedCode;"},
        {"empty bundle",
         Bundle({}),
         nullptr,
         {"waiting", "enable", "disable", "dialog ReceivedItemsDialog"},
         "RedeemedCode;"},
        {"referral",
         std::make_shared<Data::ReferralCode>(),
         nullptr,
         {"waiting", "simple VoucherCodeAccepted"},
         "RedeemedCode;"},
        {"no data", nullptr, nullptr, {"waiting", "dialog VoucherServerErrorDialog"}, ""},
        {"other kind",
         std::make_shared<VoucherOtherData>(),
         nullptr,
         {"waiting", "dialog VoucherUnknownKindDialog"},
         ""},
        {"login failure",
         nullptr,
         error(AccountManager::Error::Base(1001, "no login")),
         {"waiting", "dialog VoucherLoginErrorDialog"},
         ""},
        {"execution error",
         nullptr,
         error(E::ServerError("broke")),
         {"waiting", "dialog VoucherServerErrorDialog"},
         ""},
        {"plain network server error",
         nullptr,
         error(Network::Error::ServerError("x")),
         {"waiting", "dialog VoucherServerErrorDialog"},
         ""},
        {"unreadable",
         nullptr,
         error(E::InvalidResponseData()),
         {"waiting", "dialog VoucherServerErrorDialog"},
         ""},
        {"already",
         nullptr,
         error(E::AlreadyRedeemed("")),
         {"waiting", "dialog VoucherAlreadyRedeemedDialog"},
         ""},
        {"already of type",
         nullptr,
         error(E::AlreadyRedeemedType("")),
         {"waiting", "dialog VoucherAlreadyRedeemedTypeDialog"},
         ""},
        {"expired", nullptr, error(E::ExpiredVoucher("")), {"waiting", "dialog VoucherExpiredDialog"}, ""},
        {"invalid", nullptr, error(E::Invalid()), {"waiting", "dialog VoucherInvalidDialog"}, ""},
        {"new users",
         nullptr,
         error(E::NewUsersOnlyVoucher("")),
         {"waiting", "dialog VoucherNewUsersOnlyDialog"},
         ""},
        {"out",
         nullptr,
         error(E::OutOfRedemptions("")),
         {"waiting", "dialog VoucherOutOfRedemptionsDialog"},
         ""},
        {"own", nullptr, error(E::OwnVoucher("")), {"waiting", "dialog VoucherOwnVoucherDialog"}, ""},
        {"unknown voucher type",
         nullptr,
         error(E::UnknownType("unknown voucher type")),
         {"waiting",
          "error Uncaught: Orvane::Tessary::Network::Voucher::Error::UnknownType / unknown voucher type"},
         ""},
        {"unexpected text",
         nullptr,
         error(std::runtime_error("Unknown error 'x'")),
         {"waiting", "error Uncaught: std::runtime_error / Unknown error 'x'"},
         ""},
        {"connection",
         nullptr,
         error(Network::Error::Connection("offline")),
         {"waiting", "error Uncaught: Orvane::Tessary::Network::Error::Connection / offline"},
         ""},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // One manager and one set of fakes serve all rows, so what the row before left behind is
        // cleared first.
        journal.lines.clear();
        analytics->events.clear();
        client->data = row.data;
        client->failure = row.failure;
        auto done = manager->Redeem("abcd2345");
        // Holds for the failure rows too: the manager turns the client's exception into a dialog,
        // and its own task still succeeds.
        ASSERT_TRUE(done.IsCompletedSuccessfully());
        EXPECT_EQ(journal.lines, row.lines);
        EXPECT_EQ(Events(), row.events);
    }
}

TEST_F(VoucherManagerTest, ARedeemedCodeIsRecordedWithItsKindAndTheReferralIsSignalled) {
    int signalled = 0;
    auto subscription = manager->OnReferralCodeRedeemed().Add([&] {
        ++signalled;
        // Written to the same journal as the dialogs, which shows that the signal comes after the
        // waiting dialog and before the closing one.
        journal.lines.push_back("signal");
    });
    client->data = std::make_shared<Data::ReferralCode>();
    (void)manager->Redeem(" Friend1 ");
    EXPECT_EQ(client->codes.back(), " Friend1 ") << "the code goes on as typed";
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"waiting", "signal", "simple VoucherCodeAccepted"}));
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(*analytics->events[0].data.Find("Type"),
              Platform::Analytics::Value(std::string("ReferralCode")));
    // The event carries the code with its spaces, just as the client received it.
    EXPECT_EQ(*analytics->events[0].data.Find("Code"), Platform::Analytics::Value(std::string(" Friend1 ")));

    client->data = Bundle({{1, 1}});
    (void)manager->Redeem("GIFT");
    // Still 1: redeeming a bundle does not raise the referral signal.
    EXPECT_EQ(signalled, 1);
    // The events are not cleared here, so the bundle's is the last in the list.
    EXPECT_EQ(*analytics->events.back().data.Find("Type"),
              Platform::Analytics::Value(std::string("ItemBundle")));

    client->data = std::make_shared<VoucherOtherData>();
    (void)manager->Redeem("ODD");
    // Stops the test before the next line would read through a null pointer.
    ASSERT_NE(modals->lastData, nullptr);
    EXPECT_EQ(modals->lastData->GetStringForKey(Settings::Shipped()->VoucherType()), "Unknown");
}

} // namespace
} // namespace Orvane::Tessary::Voucher
