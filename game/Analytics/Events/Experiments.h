/*
 * Defines small records for experiment progress, redeemed codes and a removed character friend.
 * Each takes its values in the constructor and keeps them in public fields; a recorder later calls
 * PopulateData, which writes them into the recorder's map under fixed keys. None looks at the
 * destination or overrides EventName, so each is reported under its plain class name.
 */
#pragma once
// Progression-experiment, voucher and character-friend events.

#include "game/Analytics/IEvent.h"
#include "game/Analytics/Types.h"

#include <cstdint>
#include <string>

namespace Orvane::Tessary::Analytics::Events::Experiments {

class ExperimentXPAdded final : public Event<ExperimentXPAdded> {
public:
    ExperimentXPAdded(uint32_t xp, uint32_t totalXp) : Xp(xp), TotalXp(totalXp) {}
    void PopulateData(Data& data, Destination) const override {
        data.Set("XPAdded", Xp);
        data.Set("TotalXP", TotalXp);
    }
    uint32_t Xp;
    uint32_t TotalXp;
};

class ExperimentLevelUnlocked final : public Event<ExperimentLevelUnlocked> {
public:
    explicit ExperimentLevelUnlocked(uint32_t stage) : Stage(stage) {}
    void PopulateData(Data& data, Destination) const override { data.Set("StageUnlocked", Stage); }
    uint32_t Stage;
};

class ExperimentEnterProgressJournal final : public Event<ExperimentEnterProgressJournal> {
public:
    explicit ExperimentEnterProgressJournal(std::string source) : Source(std::move(source)) {}
    void PopulateData(Data& data, Destination) const override { data.Set("Source", Source); }
    std::string Source;
};

class RedeemedCode final : public Event<RedeemedCode> {
public:
    RedeemedCode(VoucherType type, std::string code) : VoucherKind(type), Code(std::move(code)) {}
    void PopulateData(Data& data, Destination) const override {
        data.Set("Code", Code);
        // The voucher kind is sent as the text from NameOf, not as its number.
        data.Set("Type", NameOf(VoucherKind));
    }
    VoucherType VoucherKind; // the record's Type field (Type() names the record's class)
    std::string Code;
};

// The character friend removed from the friendship plot.
class SocialRemovedFriend final : public Event<SocialRemovedFriend> {
public:
    // Shares its simple name with FriendshipGarden::SocialRemovedFriend, so both have the same
    // default event name. Their type ids differ, so block and allow lists can still tell them
    // apart.
    explicit SocialRemovedFriend(std::string npcName = "Vuzu") : NpcName(std::move(npcName)) {}
    void PopulateData(Data& data, Destination) const override { data.Set("NPCFriend", NpcName); }
    std::string NpcName;
};

} // namespace Orvane::Tessary::Analytics::Events::Experiments
