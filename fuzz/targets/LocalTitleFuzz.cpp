// local_title: "LocalTitle.json", the offline title's file, as the title reads it at start. A file
// either loads or is moved aside (never written over) and the title starts empty; a file that loads
// saves, and the saved file loads and saves again to the same text.
#include "fuzz/FuzzTarget.h"

#include "platform/Backend/LocalTitle.h"
#include "platform/Files/Files.h"

#include <stdexcept>

namespace {
constexpr const char* Name = "local_title";
using Title = Platform::Backend::LocalTitle;

std::string TextAt(const std::filesystem::path& path) {
    return Platform::Files::ReadAllText(path).value_or("");
}
} // namespace

TESSARY_FUZZ_TARGET(LocalTitle) {
    static const TessaryFuzz::ScratchFolder folder("local-title");
    folder.Reset();
    const auto path = folder.File(Title::DefaultFileName);
    auto aside = path;
    aside += ".unreadable";
    folder.Write(Title::DefaultFileName, std::span(data, size));

    auto clock = std::make_shared<Platform::Core::ManualClock>();
    Title::Options options{path, true, clock};
    std::optional<Title> title;
    try {
        title.emplace(options);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("the title does not start: ") + e.what());
    }
    if (Platform::Files::Exists(aside)) {
        const auto kept = Platform::Files::ReadAllBytes(aside).value_or(Platform::Files::Bytes{});
        TessaryFuzz::Check(kept == std::vector<uint8_t>(data, data + size), Name,
                           "the unreadable file was not kept as it was");
        return 0;
    }
    TessaryFuzz::Check(TextAt(path) == std::string(reinterpret_cast<const char*>(data), size), Name,
                       "loading changed the title's file");

    title->Save();
    const std::string saved = TextAt(path);
    title.reset();
    Title again(options);
    TessaryFuzz::Check(!Platform::Files::Exists(aside), Name, "a file the title saved itself is moved aside");
    again.Save();
    TessaryFuzz::Check(TextAt(path) == saved, Name,
                       "a saved title loads different: " + saved + " / " + TextAt(path));
    return 0;
}
