#pragma once
// ReminderSave: one daily reminder's settings, as stored in the classic game state.
#include <cstdint>
#include <string>

class ReminderSave {
public:
    bool IsOn = false;
    std::string ReminderTime;
    std::string iOSNotificationID;
    int32_t AndroidNotificationID = 0;

    template <class Self, class V>
    static void ClassicMembers(Self& self, V& v) {
        v("IsOn", self.IsOn);
        v("ReminderTime", self.ReminderTime);
        v("iOSNotificationID", self.iOSNotificationID);
        v("AndroidNotificationID", self.AndroidNotificationID);
    }
    bool operator==(const ReminderSave&) const = default;
};
