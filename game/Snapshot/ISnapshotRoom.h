#pragma once
// ISnapshotRoom: what the polaroid asks of the room it was opened from, until the room scene's
// controller lands: refresh the snapshot peg (filled only while "SnapFilled" and "SnapUnlocked" are
// both set) and show the first-snap dialogue. The open room installs itself with Install and removes
// itself with Uninstall; without one, Current() is a stand-in that only writes what it was asked on
// the console.

class ISnapshotRoom {
public:
    static constexpr const char* PegRefreshLine = "Snapshot room: the peg is refreshed";
    static constexpr const char* FirstSnapDialogueLine = "Snapshot room: the first-snap dialogue is shown";

    virtual ~ISnapshotRoom() = default;
    virtual void DisplayPegStatus() = 0;
    virtual void DisplayFirstSnapDialogue() = 0;

    // The installed room, else the logging stand-in; never null.
    static ISnapshotRoom& Current();
    static void Install(ISnapshotRoom* room);
    // Clears the installed room when it is `room`.
    static void Uninstall(ISnapshotRoom* room);
};
