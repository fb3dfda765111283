#pragma once
// Woodlands community-event events. All but WoodlandMapOpen end with "EventName".

#include "game/Analytics/IEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Tessary::Analytics::Events::Woodlands {

enum class MomentType : int32_t { PlayerMoment = 0, SpecialGuestMoment = 1 };
// "Player Moment", "Special Guest Moment", else "Unknown".
std::string TextOf(MomentType type);

void AddEventName(Data& data);

class ClueReceived final : public Event<ClueReceived> {
public:
    explicit ClueReceived(std::string receiveFlow) : ReceiveFlow(std::move(receiveFlow)) {}
    void PopulateData(Data& data, Destination) const override {
        data.Set("ReceiveFlow", ReceiveFlow);
        AddEventName(data);
    }
    std::string ReceiveFlow;
};

class ClueDiscovered final : public Event<ClueDiscovered> {
public:
    explicit ClueDiscovered(std::string clueId) : ClueId(std::move(clueId)) {}
    void PopulateData(Data& data, Destination) const override {
        data.Set("ClueID", ClueId);
        AddEventName(data);
    }
    std::string ClueId;
};

class MilestoneRewardReedemed final : public Event<MilestoneRewardReedemed> {
public:
    explicit MilestoneRewardReedemed(int32_t milestoneNumber) : MilestoneNumber(milestoneNumber) {}
    // The milestone numbers to record when the unlocked index moves from the stored state to the
    // current index: stored + 1 up to current, numbers of 0 or less skipped.
    static std::vector<int32_t> NumbersToRecord(int32_t storedUnlockState, int32_t currentIndex);
    void PopulateData(Data& data, Destination) const override {
        data.Set("MilestoneNo", MilestoneNumber);
        AddEventName(data);
    }
    int32_t MilestoneNumber;
};

class PlayerMomentExplored final : public Event<PlayerMomentExplored> {
public:
    void PopulateData(Data& data, Destination) const override;
    bool MomentContributedToGlobalBar = false;
    bool InGameClue = false;
    std::string ClueId;
    int32_t TotalNumberOfMomentsExplored = 0;
    int32_t TotalNumberOfMomentsContributed = 0;
    Woodlands::MomentType MomentType = Woodlands::MomentType::PlayerMoment;
    std::string MomentId;
    bool Participant = false;
};

class PlayerMomentShareInitiated final : public Event<PlayerMomentShareInitiated> {
public:
    PlayerMomentShareInitiated(Woodlands::MomentType momentType, std::string momentId)
        : MomentType(momentType), MomentId(std::move(momentId)) {}
    void PopulateData(Data& data, Destination) const override {
        data.Set("MomentID", MomentId);
        // Only a special guest's moment is named apart here; every other kind counts as a player's.
        data.Set("MomentType",
                 std::string(MomentType == Woodlands::MomentType::SpecialGuestMoment ? "Special Guest Moment"
                                                                                     : "Player Moment"));
        AddEventName(data);
    }
    Woodlands::MomentType MomentType;
    std::string MomentId;
};

class WoodlandMapOpen final : public Event<WoodlandMapOpen> {
public:
    WoodlandMapOpen(std::string openedFrom, bool openedFromClue)
        : OpenedFrom(std::move(openedFrom)), OpenedFromClue(openedFromClue) {}
    void PopulateData(Data& data, Destination) const override {
        data.Set("OpenedFrom", OpenedFrom);
        data.Set("OpenedFromClue", OpenedFromClue);
    }
    std::string OpenedFrom; // the previous scene's name, or "Unknown"
    bool OpenedFromClue;
};

} // namespace Orvane::Tessary::Analytics::Events::Woodlands
