#pragma once
// Test support for the referral event: a voucher client whose counts, code and redemption outcome the
// test sets (replies arrive at once), and a scene test with the game manager of the card tests, the
// Monstera card (one stage) and the HoyaKerrii card (6), that client, a recording share sheet and
// the classic analytics recorded.

#include "game/Network/Voucher/IManager.h"
#include "game/Network/Voucher/VoucherErrors.h"
#include "game/Plants/UnlockPopupTestSupport.h"
#include "game/SaveSystem/Classic/EventSaveData.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Device/ShareSheet.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::SpecialEvents::KindClippings::Testing {

class ScriptedVouchers final : public Network::Voucher::IManager {
public:
    std::string code = "KIND7";
    // With own = 2 and everyone = 40, the request by type answers 40 when allUsers is true and 2
    // when it is false.
    uint32_t own = 0;
    uint32_t everyone = 0;
    std::exception_ptr failure;       // the code and count requests fail with it when set
    std::exception_ptr redeemFailure; // the redemption fails with it when set
    // Null unless a test sets it, and RedeemCodeButton answers a null reply with its unknown
    // voucher type popup, not as a thrown failure.
    std::shared_ptr<Tessary::Voucher::Data::Base> redeemed; // the redemption's reply
    std::vector<std::string> redeemedCodes;
    int countRequests = 0;

    Platform::Async::Task<std::string> GetOrCreateVoucher(Tessary::Voucher::Type) override {
        if (failure)
            return Platform::Async::Task<std::string>::FromException(failure);
        return Platform::Async::Task<std::string>::FromResult(code);
    }
    // Answers with own whatever code is passed, and neither consults failure nor raises
    // countRequests.
    Platform::Async::Task<uint32_t> GetRedemptions(std::string) override {
        return Platform::Async::Task<uint32_t>::FromResult(own);
    }
    Platform::Async::Task<uint32_t> GetRedemptions(Tessary::Voucher::Type, bool allUsers) override {
        // Counted before the failure check, so failed requests are included.
        ++countRequests;
        if (failure)
            return Platform::Async::Task<uint32_t>::FromException(failure);
        return Platform::Async::Task<uint32_t>::FromResult(allUsers ? everyone : own);
    }
    Platform::Async::Task<std::shared_ptr<Tessary::Voucher::Data::Base>>
    RedeemVoucher(std::string c) override {
        // Recorded before the failure check, so a test can see which code was sent even when the
        // redemption fails.
        redeemedCodes.push_back(std::move(c));
        if (redeemFailure)
            return Platform::Async::Task<std::shared_ptr<Tessary::Voucher::Data::Base>>::FromException(
                redeemFailure);
        return Platform::Async::Task<std::shared_ptr<Tessary::Voucher::Data::Base>>::FromResult(redeemed);
    }
};

class EventScene : public PlantCardTestSupport::GameManagerScene {
protected:
    // Cards() is static, which lets it run before this class's own members exist.
    EventScene() : GameManagerScene(Cards()) {}
    void SetUp() override {
        // The base goes first because the next lines write through its manager and card records.
        GameManagerScene::SetUp();
        manager->EventSaveData = std::make_shared<EventSaveData>();
        PlantCardUnlockSave monstera;
        // Matches the Monstera card's id in Cards(); the HoyaKerrii card gets no record here.
        monstera.PlantID = 0;
        StoreRecords({monstera});
        MetricsLog::SetSink(metrics);
        MetricsLog::SetSessionCounter([]() -> std::optional<int32_t> { return 1; });
        shareSheet->SetPrinting(false);
    }
    void TearDown() override {
        // Sink and counter are static state of MetricsLog, so leaving them set would leak this
        // test's recorder into the next one.
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter(nullptr);
        GameManagerScene::TearDown();
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        GameManagerScene::ComposeProject(context);
        context.PlainInstallers.push_back(
            std::make_shared<PlantCardTestSupport::InstanceInstaller<Network::Voucher::IManager>>(vouchers));
        context.PlainInstallers.push_back(
            std::make_shared<PlantCardTestSupport::InstanceInstaller<Platform::Device::IShareSheet>>(
                shareSheet));
    }
    static std::shared_ptr<const PlantCardCollectionSO> Cards() {
        using PlantCardTestSupport::Card;
        using PlantCardTestSupport::Kind;
        return PlantCardTestSupport::Collection(
            {Card(0, PlantType::Monstera, {{Kind::TotalNumberOfGrowths, 99}}),
             Card(6, PlantType::HoyaKerrii, {{Kind::TotalNumberOfGrowths, 99}})});
    }
    // The Monstera card's first stage in the given state.
    void SetMonsteraFirstStage(CardStageType type) {
        // Does nothing without card 0; front() needs at least one stage to exist.
        if (auto card = repository->GetCard(0))
            card->GetAllStages().front().SetCardStageType(type);
    }
    std::vector<int32_t> Unlocks() const { return manager->EventSaveData->kindClippingsUnlocks; }
    // Loads the record afresh, so comparing it with Unlocks() shows whether a change was saved or
    // only made in memory.
    std::vector<int32_t> StoredUnlocks() const { return EventSaveData::Load().kindClippingsUnlocks; }
    size_t EventsNamed(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : metrics->events)
            n += e.name == name ? 1 : 0;
        return n;
    }
    // A partial match is enough: "Unhandled error" finds the line whatever class name follows it.
    bool Logged(const std::string& text) const {
        for (const auto& line : Platform::Core::Console::Recorded())
            if (line.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Built with the fixture, so it exists before ComposeProject hands it to an installer.
    std::shared_ptr<ScriptedVouchers> vouchers = std::make_shared<ScriptedVouchers>();
    std::shared_ptr<Platform::Device::RecordingShareSheet> shareSheet =
        std::make_shared<Platform::Device::RecordingShareSheet>();
    std::shared_ptr<RecordingMetricsSink> metrics = std::make_shared<RecordingMetricsSink>();
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings::Testing
