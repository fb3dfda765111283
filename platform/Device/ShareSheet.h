#pragma once
// IShareSheet: the phone's share sheet, which hands a text, a subject and files to another app.
// RecordingShareSheet: the stand-in for tests and offline play.
//
// The outcome (the player shared the content, or closed the sheet) comes back on a later frame on
// the main thread, never inside Share.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Device {

struct ShareRequest {
    std::string text;    // "" for none
    std::string subject; // "" for none
    std::vector<std::filesystem::path> files;
};

class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    // Opens the sheet; `onFinished` gets true when the platform reports the content shared.
    virtual void Share(ShareRequest request, std::function<void(bool shared)> onFinished) = 0;
};

// Keeps each request. By default every request is reported shared on the next frame (through the
// running scheduler) and written to the console, as the program's offline share sheet does; tests
// may choose the outcome, or hold the outcomes and finish them one by one.
class RecordingShareSheet final : public IShareSheet {
public:
    void Share(ShareRequest request, std::function<void(bool shared)> onFinished) override;

    const std::vector<ShareRequest>& Requests() const { return requests_; }
    // The outcome reported on the next frame; nullopt holds each request until Finish.
    void SetAutomaticOutcome(std::optional<bool> shared) { automatic_ = shared; }
    // Reports the oldest held request's outcome now; false when none is held.
    bool Finish(bool shared);
    size_t HeldCount() const { return held_.size(); }
    void SetPrinting(bool print) { print_ = print; }

private:
    std::vector<ShareRequest> requests_;
    std::vector<std::function<void(bool)>> held_;
    std::optional<bool> automatic_ = true;
    bool print_ = true;
};

} // namespace Platform::Device
