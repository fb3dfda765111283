#pragma once
// The gratitude activity's prompts and the messages of other people answering them.
//   GratitudePeriod            morning (03:00 to before 15:00 local time) or evening
//   PeriodAt                   the period of a local time
//   CommunityLine              one message line read: the message and its author's name
//   GratitudeCommunityMessage  made new per visit of the close-up: the prompt chosen per period (and
//                              its sample file of the same number), and the three messages browsed

#include "platform/Core/DateTime.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Tessary::KindnessActivities::Gratitude {

enum class GratitudePeriod { Morning, Evening };

GratitudePeriod PeriodAt(const Platform::Core::DateTime& localTime);

struct CommunityLine {
    std::string message;
    std::string author;
    bool operator==(const CommunityLine&) const = default;
};

class GratitudeCommunityMessage {
public:
    static constexpr char MessageSeparator = '|';
    static constexpr int MessagesPerSet = 3;
    static constexpr int PromptsPerPeriod = 10;
    static const std::array<const char*, PromptsPerPeriod> MorningPrompts;
    static const std::array<const char*, PromptsPerPeriod> EveningPrompts;

    // A whole number uniformly in [0, count).
    using RandomIndex = std::function<int(int count)>;

    // Draws with the engine's random generator unless another is given.
    explicit GratitudeCommunityMessage(RandomIndex random = {});

    // The asset key of the messages answering prompt k (0 .. 9) of the period:
    // "Data/Morning Sample Gratitude messages{k+1}.txt" or the evening one.
    static std::string SampleFile(GratitudePeriod period, int k);

    // The period's prompt: chosen uniformly the first time it is asked for in this period, the same
    // afterwards; each period keeps its own choice.
    const std::string& GetGratitudePrompt(GratitudePeriod period);
    // The sample file of the period's chosen prompt; "" before one was chosen.
    const std::string& SampleFileOf(GratitudePeriod period) const;

    // A new set from a sample text: up to three different lines drawn uniformly from its non-empty
    // lines (split at "\n"; an empty line, such as after a trailing line feed, is no message). False
    // and nothing changed when the text holds none.
    bool LoadMessages(std::string_view text);

    // Moves to the next / previous message where there is one, and reads the message now shown. The
    // first ShowNext after loading shows message 0.
    CommunityLine ShowNext();
    CommunityLine ShowPrevious();

    // "message|author"; any other count of fields reads as empty texts and logs the format error.
    static CommunityLine ReadLine(std::string_view line);

    std::vector<std::string> CommunityMessages;
    int CurrentMessageIndex = -1;
    bool MinReached = true;
    bool MaxReached = false;

private:
    struct Choice {
        std::string prompt;
        std::string sampleFile;
    };
    Choice& ChoiceOf(GratitudePeriod period) {
        return period == GratitudePeriod::Morning ? morning_ : evening_;
    }
    CommunityLine Shown();

    RandomIndex random_;
    Choice morning_;
    Choice evening_;
};

} // namespace Orvane::Tessary::KindnessActivities::Gratitude
