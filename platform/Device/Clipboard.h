#pragma once
// IClipboard: the device's text clipboard. RecordingClipboard: the stand-in for tests and offline play.
//
// What the clipboard holds may come from any other app, so GetText hands it on as valid UTF-8
// (invalid bytes become U+FFFD); implementations only read and write the raw text.

#include <string>
#include <vector>

namespace Platform::Device {

class IClipboard {
public:
    virtual ~IClipboard() = default;

    std::string GetText() const;
    void SetText(const std::string& text) { WriteText(text); }

protected:
    virtual std::string ReadText() const = 0;
    virtual void WriteText(const std::string& text) = 0;
};

class RecordingClipboard final : public IClipboard {
public:
    // Every text the game put on the clipboard, oldest first.
    const std::vector<std::string>& Written() const { return written_; }
    // What another app put there (the next GetText reads it).
    void SetOutsideText(std::string text) { text_ = std::move(text); }

protected:
    std::string ReadText() const override { return text_; }
    void WriteText(const std::string& text) override {
        written_.push_back(text);
        text_ = text;
    }

private:
    std::string text_;
    std::vector<std::string> written_;
};

} // namespace Platform::Device
