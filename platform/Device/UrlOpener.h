#pragma once
// IUrlOpener: opens a web address in the device's browser. RecordingUrlOpener: the stand-in for tests
// and offline play, which keeps the addresses it was asked to open.
//
// Only http and https addresses are opened (scheme in any case, "://", a host, no white space or
// control characters); anything else (javascript:, file:, intent:, app settings, ...) is refused and
// logged on the console, and never reaches the implementation.

#include <string>
#include <string_view>
#include <vector>

namespace Platform::Device {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;

    // True when the address was handed to the browser.
    bool OpenUrl(std::string_view url);
    static bool IsOpenable(std::string_view url);

protected:
    virtual void Open(const std::string& url) = 0;
};

class RecordingUrlOpener final : public IUrlOpener {
public:
    const std::vector<std::string>& Opened() const { return opened_; }

protected:
    void Open(const std::string& url) override { opened_.push_back(url); }

private:
    std::vector<std::string> opened_;
};

} // namespace Platform::Device
