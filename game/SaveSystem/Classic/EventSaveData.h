#pragma once
// EventSaveData: the special-event record ("EventData.dat"); its owner is the referral event.
#include <cstdint>
#include <vector>

class EventSaveData {
public:
    static constexpr const char* FileName = "EventData.dat";

    std::vector<int32_t> kindClippingsUnlocks = std::vector<int32_t>(3, 0);

    void Save() const;
    // A new record when the file is missing or damaged (damage is logged, not marked on the account).
    static EventSaveData Load();

    template <class Self, class V>
    static void ClassicMembers(Self& self, V& v) {
        v("kindClippingsUnlocks", self.kindClippingsUnlocks);
    }
    bool operator==(const EventSaveData&) const = default;
};
