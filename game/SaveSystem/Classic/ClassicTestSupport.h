#pragma once
// Test support: a fresh data folder per test, used as the classic data folder while it lives, and
// helpers to plant raw classic files.
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Files/Files.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Orvane::Tessary::SaveSystem::Classic::Testing {

class ScopedDataFolder {
public:
    ScopedDataFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tessary-classic-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        auto folder = path_;
        SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
        DamagedClassicFiles::Clear();
        ClassicCipherSettings::ResetToBuildDefaults();
    }
    ~ScopedDataFolder() {
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        DamagedClassicFiles::Clear();
        ClassicCipherSettings::ResetToBuildDefaults();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path File(const std::string& name) const { return path_ / name; }
    bool Has(const std::string& name) const { return std::filesystem::exists(File(name)); }

    void WriteClassic(const std::string& name, const std::string& text) const {
        ClassicCipher::EncryptTextToFile(File(name), text);
    }
    std::string ReadClassic(const std::string& name) const {
        return ClassicCipher::DecryptFileText(File(name));
    }
    void WriteRaw(const std::string& name, const Bytes& bytes) const {
        Platform::Files::WriteAllBytes(File(name), bytes);
    }
    Bytes ReadRaw(const std::string& name) const {
        return Platform::Files::ReadAllBytes(File(name)).value_or(Bytes{});
    }
    // A classic file whose last block is cut off.
    void WriteCutClassic(const std::string& name, const std::string& text) const {
        Bytes b = ClassicCipher::EncryptText(text);
        b.resize(b.size() - 5);
        WriteRaw(name, b);
    }

private:
    std::filesystem::path path_;
};

} // namespace Orvane::Tessary::SaveSystem::Classic::Testing
