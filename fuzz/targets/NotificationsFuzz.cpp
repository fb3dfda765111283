// notifications: "notifications.json", the desktop stand-in's scheduled notifications, as it reads them
// when made. Reading never changes the file, and a file it cannot read is never written over (the set
// lives in memory); a file it reads keeps its notifications and channels at the next scheduling, under
// ids that stay unique.
#include "fuzz/FuzzTarget.h"

#include "platform/Device/LocalNotifications.h"
#include "platform/Files/Files.h"

namespace {
constexpr const char* Name = "notifications";
using Platform::Device::RecordingLocalNotifications;

Platform::Files::Bytes BytesAt(const std::filesystem::path& path) {
    return Platform::Files::ReadAllBytes(path).value_or(Platform::Files::Bytes{});
}
} // namespace

TESSARY_FUZZ_TARGET(Notifications) {
    static const TessaryFuzz::ScratchFolder folder(Name);
    folder.Reset();
    folder.Write(RecordingLocalNotifications::FileName, std::span(data, size));
    const auto path = folder.File(RecordingLocalNotifications::FileName);
    const std::vector<uint8_t> file(data, data + size);

    Platform::Device::LocalNotification reminder;
    reminder.title = "Water me";
    reminder.fireTime =
        Platform::Core::DateTime(2026, 12, 24, 7, 0, 0, 0, Platform::Core::DateTimeKind::Local);

    RecordingLocalNotifications first(path);
    TessaryFuzz::Check(BytesAt(path) == file, Name, "reading the notifications changed their file");
    const auto live = first.Live();
    for (const auto& [id, scheduled] : live)
        TessaryFuzz::Check(id > 0, Name, "a notification read with an id below 1");
    const int32_t id = first.Schedule(reminder, "reminders");
    TessaryFuzz::Check(id > 0 && !live.contains(id), Name, "a new notification took an id already in use");
    if (BytesAt(path) == file)
        return 0; // unreadable: kept as it was, the set lives in memory only

    RecordingLocalNotifications second(path);
    TessaryFuzz::Check(second.Live().size() == live.size() + 1 && second.Live().contains(id), Name,
                       "the notifications read back are not the ones written");
    for (const auto& [oldId, scheduled] : live)
        TessaryFuzz::Check(second.Live().contains(oldId) &&
                               second.Live().at(oldId).notification.title == scheduled.notification.title &&
                               second.Live().at(oldId).channelId == scheduled.channelId,
                           Name, "a notification read at start was lost when another was scheduled");
    TessaryFuzz::Check(second.Channels() == first.Channels(), Name, "the channels read back differ");
    return 0;
}
