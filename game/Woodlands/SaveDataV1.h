/*
 * Declares the stored woodlands state together with the getters and setters that ISaveData asks
 * for. The boolean properties have no fields of their own: each reads or changes one bit of
 * currentState_ through Has and SetFlag. The other saved values have a field each, and three
 * injected services supply the time, the configuration and the session count. A new saved field
 * has to be added to ToJson, FillFromJson and CloneTo alike, because each of them lists the fields
 * by hand.
 */
#pragma once
// Woodlands::SaveDataV1: the save object "Woodlands" (version 1, synced with the backups).
//
// JSON, in this order: "lastVisited" (local date-time or null), "currentState" (StateFlags),
// "mapUnlockState", "zuzidOzavirodorContributions", "seenPathWords" [texts], "receivedClueTimestamp"
// (UTC date-time), "foundClueIds" [texts], "lastClue" (text or null), "zuzidOzavirodorEventProgress"
// (float), "foundPathwords" {pathword: clue id}. Reading is strict: a member of the wrong type or
// range fails the read like a damaged file, and the object keeps what it had.
//
// Single values and flags are stored (and the object marked dirty) only when they change; the two
// lists always count as changed when added to or cleared; a found pathword keeps its first clue.

#include "game/SaveSystem/LocalFileJsonData.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "game/Woodlands/ISaveData.h"
#include "platform/DI/Interfaces.h"

#include <memory>

// Forward declarations are enough here, since the class holds these types only through shared
// pointers; the .cpp includes the full definitions.
class GameManager;
namespace Platform::Core {
class IClock;
}
namespace Orvane::Tessary::Config {
class IContainer;
}

namespace Orvane::Tessary::Woodlands {

class SaveDataV1 : public SaveSystem::LocalFileJsonData<SaveDataV1>,
                   public SaveSystem::Storage::ISyncedData,
                   public ISaveData {
public:
    static constexpr const char* kFileKey = "Woodlands";
    static constexpr int kVersion = 1;

    using Dependencies =
        Platform::DI::Deps<Platform::DI::Optional<GameManager>, Platform::DI::Optional<Config::IContainer>,
                           Platform::DI::Optional<Platform::Core::IClock>>;
    // The parameters follow the order of Dependencies. The null defaults allow an object without
    // services, which FillFromJson relies on for its scratch copy.
    explicit SaveDataV1(std::shared_ptr<GameManager> gameManager = nullptr,
                        std::shared_ptr<Config::IContainer> config = nullptr,
                        std::shared_ptr<Platform::Core::IClock> clock = nullptr);

    std::string FileKey() const override { return kFileKey; }
    int Version() const override { return kVersion; }
    nlohmann::ordered_json ToJson() const override;
    void FillFromJson(const nlohmann::json& json) override;
    using SaveSystem::LocalFileJsonData<SaveDataV1>::CloneTo;
    // Declaring this override would hide the base's CloneTo overloads; the using-declaration above
    // keeps them callable on a SaveDataV1.
    void CloneTo(SaveDataV1& destination) const override;

    const std::optional<Platform::Core::DateTime>& LastVisited() const override { return lastVisited_; }
    bool ShortTutorialVisited() const override { return Has(StateFlags::ShortTutorial); }
    void SetShortTutorialVisited(bool value) override { SetFlag(StateFlags::ShortTutorial, value); }
    bool LongTutorialVisited() const override { return Has(StateFlags::LongTutorial); }
    void SetLongTutorialVisited(bool value) override { SetFlag(StateFlags::LongTutorial, value); }
    bool FernsTentInitialDialogue() const override { return Has(StateFlags::SawFernsTentInitialDialogue); }
    void SetFernsTentInitialDialogue(bool value) override {
        SetFlag(StateFlags::SawFernsTentInitialDialogue, value);
    }
    bool SawExpeditionOpeningPopup() const override { return Has(StateFlags::SawExpeditionOpening); }
    void SetSawExpeditionOpeningPopup(bool value) override {
        SetFlag(StateFlags::SawExpeditionOpening, value);
    }
    bool SawExpeditionClosingPopup() const override { return Has(StateFlags::SawExpeditionClosing); }
    void SetSawExpeditionClosingPopup(bool value) override {
        SetFlag(StateFlags::SawExpeditionClosing, value);
    }
    // This reads the same bit as LongTutorialVisited, so clearing the long tutorial also ends the
    // player's participation.
    bool IsZuzidOzavirodorParticipant() const override { return Has(StateFlags::LongTutorial); }
    bool ShouldSeeExpeditionOpeningPopup(const Config::Data::Woodlands& config,
                                         const Platform::Core::DateTime& now) const override;
    bool ShouldSeeExpeditionClosingPopup(const Config::Data::Woodlands& config,
                                         const Platform::Core::DateTime& now) const override;
    int32_t MapUnlockState() const override { return mapUnlockState_; }
    void SetMapUnlockState(int32_t value) override;
    const std::vector<std::string>& SeenPathWords() const override { return seenPathWords_; }
    void AddSeenPathword(const std::string& pathword) override;
    int32_t ZuzidOzavirodorContributions() const override { return contributions_; }
    void SetZuzidOzavirodorContributions(int32_t value) override;
    Platform::Core::DateTime ReceivedClueTimestamp() const override { return receivedClueTimestamp_; }
    void SetReceivedClueTimestamp(Platform::Core::DateTime value) override;
    // The reference shows the live list: after ClearFoundClues it is empty, so a caller that needs
    // the old ids must copy them first.
    const std::vector<std::string>& FoundClueIds() const override { return foundClueIds_; }
    void AddFoundClue(const std::string& clueId) override;
    void ClearFoundClues() override;
    const std::optional<std::string>& LastClue() const override { return lastClue_; }
    void SetLastClue(std::optional<std::string> value) override;
    float ZuzidOzavirodorEventProgress() const override { return eventProgress_; }
    void SetZuzidOzavirodorEventProgress(float value) override;
    void UpdateLastVisited() override;
    const std::map<std::string, std::string>& FoundPathwords() const override { return foundPathwords_; }
    void AddFoundPathword(const std::string& pathword, const std::string& clueId) override;
    bool AllowedToParticipateInExpedition() const override;

    // The raw flag word, which is not part of the overridden interface; it is the number written
    // as "currentState".
    int32_t CurrentState() const { return currentState_; }

private:
    // Tests the flag's bit alone. With a state of 18 (2 + 16), the long tutorial gives 18 & 2 = 2
    // and is set, while the short one gives 18 & 1 = 0 and is not.
    bool Has(StateFlags flag) const { return (currentState_ & static_cast<int32_t>(flag)) != 0; }
    void SetFlag(StateFlags flag, bool value);
    Platform::Core::DateTime LocalNow() const;

    std::optional<Platform::Core::DateTime> lastVisited_;
    // Zero means that no flag is set. A value read from JSON lies between 0 and 31.
    int32_t currentState_ = 0;
    int32_t mapUnlockState_ = 0;
    int32_t contributions_ = 0;
    // Kept in the order of adding, with repeats.
    std::vector<std::string> seenPathWords_;
    // This is not an optional, so the minimum date stands for a timestamp that was not set yet.
    Platform::Core::DateTime receivedClueTimestamp_ = Platform::Core::DateTime::MinValue();
    std::vector<std::string> foundClueIds_;
    std::optional<std::string> lastClue_;
    float eventProgress_ = 0;
    // Sorted by pathword, which also fixes the order of the entries in the JSON.
    std::map<std::string, std::string> foundPathwords_;

    // The services are neither written to JSON nor copied by CloneTo, so a snapshot works with
    // whatever it was built with. The first two may be null; clock_ is not, because the
    // constructor supplies a system clock.
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Platform::Core::IClock> clock_;
};

} // namespace Orvane::Tessary::Woodlands
