#pragma once
// The woodlands clients' development fakes and their answers.
//   MockSettings  the fake answers (assets/woodlands/MockSettings.json): whether every call fails, the
//                 expedition's count and clue pathword, and the moments fake's reply
//   MockManager   (development builds only) the expedition client answering from MockSettings after
//                 a random 100-999 ms of frames

#include "game/Network/ZuzidOzavirodor/IManager.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Orvane::Tessary::Config {
class IContainer;
}

namespace Orvane::Tessary::Network::ZuzidOzavirodor {

struct MockSettings {
    bool apisShouldFail = false;
    int32_t currentGlobalCount = 25000;
    std::string pathwordFromClue = "Sunrise";
    bool submittedPathwordIsInvalid = false;
    bool isFirstTimeSubmission = true;
    bool didContributeToZuzidOzavirodor = true;
    int32_t newGlobalCount = 35000;
    int32_t momentType = 2; // 1: a player's moment, 2: a special guest's
    std::string momentPathword = "Sunrise";
    std::string momentBodyText = "A placeholder moment from the woodlands.";
    int32_t momentImageId = 1;
    std::string momentAuthor = "A friend of the woods";
    std::string momentSpecialGuestUrl = "https://example.com/woodlands";
    int32_t momentGrantedItemId = -1; // -1: no reward item

    // Members the text lacks keep their defaults; throws std::runtime_error for text of the wrong form.
    static MockSettings FromJsonText(const std::string& text);
    static std::filesystem::path DefaultFile();
};

inline constexpr const char* MockFailure = "Mock failure! You can toggle this on the Woodlands installer.";

#if TESSARY_DEV_TOOLS
class MockManager final : public IManager {
public:
    MockManager(std::shared_ptr<Config::IContainer> config, MockSettings settings);
    Platform::Async::Task<Woodlands::EventProgress> GetProgress() override;
    Platform::Async::Task<PathwordReply> GetPathwordFromClue() override;

private:
    std::shared_ptr<Config::IContainer> config_;
    MockSettings settings_;
};
#endif

} // namespace Orvane::Tessary::Network::ZuzidOzavirodor
