/*
 * Keeps one non-owning pointer to the installed room, so a room must uninstall itself before it is
 * destroyed. While the pointer is null, callers get a static room that only logs.
 */
#include "game/Snapshot/ISnapshotRoom.h"

#include "platform/Core/Console.h"

namespace {

class LoggingSnapshotRoom final : public ISnapshotRoom {
public:
    void DisplayPegStatus() override { Platform::Core::Console::Log(PegRefreshLine); }
    void DisplayFirstSnapDialogue() override { Platform::Core::Console::Log(FirstSnapDialogueLine); }
};

ISnapshotRoom* installed = nullptr;

} // namespace

ISnapshotRoom& ISnapshotRoom::Current() {
    static LoggingSnapshotRoom standIn;
    return installed ? *installed : standIn;
}

void ISnapshotRoom::Install(ISnapshotRoom* room) {
    installed = room;
}

void ISnapshotRoom::Uninstall(ISnapshotRoom* room) {
    // With A installed and then B, a late Uninstall of A leaves B in place.
    if (installed == room)
        installed = nullptr;
}
