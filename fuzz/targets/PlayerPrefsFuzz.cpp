// player_prefs: "PlayerPrefs.json" as the settings store reads it at start. The first bytes name a key
// (up to a zero byte), the rest is the file. Reading never changes the file (one it cannot read may be
// moved aside); every getter gives a value of its kind; a setting made afterwards is in the file for
// the next start, and the settings that were read keep their values there. A file that does not read
// as a settings object survives that setting: it lies aside as "PlayerPrefs.json.unreadable", byte for
// byte, and a file that reads is never set aside.
#include "fuzz/FuzzTarget.h"

#include "platform/Core/JsonInput.h"
#include "platform/Engine/PlayerPrefs.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <optional>

namespace {
constexpr const char* Name = "player_prefs";
using Prefs = Platform::Engine::PlayerPrefs;

struct Read {
    bool has;
    int whole;
    float real;
    std::string text;
    bool operator==(const Read&) const = default;
};

Read ReadKey(const Prefs& prefs, const std::string& key) {
    // Defaults no file holds by chance, so a value read is told apart from the default.
    return {prefs.HasKey(key), prefs.GetInt(key, -7919), prefs.GetFloat(key, -0.5f),
            prefs.GetString(key, "\x01")};
}
} // namespace

TESSARY_FUZZ_TARGET(PlayerPrefs) {
    static const TessaryFuzz::ScratchFolder folder(Name);
    folder.Reset();
    TessaryFuzz::Input in(data, size);
    const std::string key = in.TakeUntil(std::string_view("\0", 1));
    const auto file = in.RestBytes();
    folder.Write(Prefs::FileName, file);
    const auto path = folder.File(Prefs::FileName);

    std::optional<Read> before;
    {
        Prefs prefs(path);
        before = ReadKey(prefs, key);
        TessaryFuzz::Check(std::isfinite(before->real), Name, "a float setting that is not a number");
        // A file that cannot be read may be moved aside, but is never changed.
        auto aside = path;
        aside += ".unreadable";
        const auto kept = Platform::Files::ReadAllBytes(Platform::Files::Exists(path) ? path : aside);
        TessaryFuzz::Check(kept && *kept == file, Name, "reading the settings changed their file");
        prefs.SetInt("FuzzSetting", 42);
        bool readable = false;
        try {
            readable = Platform::JsonInput::Parse(std::string(file.begin(), file.end())).is_object();
        } catch (const std::exception&) {
        }
        const auto setAside = Platform::Files::ReadAllBytes(aside);
        if (readable)
            TessaryFuzz::Check(!setAside, Name, "settings that read were set aside");
        else
            TessaryFuzz::Check(setAside && *setAside == file, Name,
                               "an unreadable settings file is not aside, byte for byte, after a setting");
    }
    Prefs again(path);
    TessaryFuzz::Check(again.GetInt("FuzzSetting") == 42, Name,
                       "a setting made is not there at the next start");
    if (before->has && key != "FuzzSetting")
        TessaryFuzz::Check(ReadKey(again, key) == *before, Name,
                           "a setting read at start changed when another was made: " + key);
    return 0;
}
