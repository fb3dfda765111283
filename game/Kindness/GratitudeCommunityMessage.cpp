/*
 * Picks a gratitude prompt for each half of the day and draws a small set of other people's
 * answers to browse. One random index selects both the prompt and the sample file name, which ties
 * the answers to their question. LoadMessages has to succeed before browsing shows anything; it
 * resets the index and the two end flags, which ShowNext and ShowPrevious then consult before
 * moving and Shown recomputes afterwards.
 */
#include "game/Kindness/GratitudeCommunityMessage.h"

#include "game/Util/Log.h"
#include "platform/Core/Random.h"

#include <algorithm>
#include <numeric>

namespace Orvane::Tessary::KindnessActivities::Gratitude {

// Only the hour counts: 14:59 is still morning, while 15:00 and 02:59 are evening, so the evening
// spans midnight.
GratitudePeriod PeriodAt(const Platform::Core::DateTime& localTime) {
    const int hour = localTime.Hour();
    return hour >= 3 && hour < 15 ? GratitudePeriod::Morning : GratitudePeriod::Evening;
}

// The position matters: entry k is answered by sample file k + 1, so reordering the prompts means
// renumbering the files.
const std::array<const char*, GratitudeCommunityMessage::PromptsPerPeriod>
    GratitudeCommunityMessage::MorningPrompts = {
        "What do you look forward to?",
        "Name something that helps soothe you, connecting you to safety.",
        "What is one way you can rest today?",
        "What artistic creation are you appreciative of today?",
        "What human interaction are you thankful for today?",
        "What is your favourite place in the world?",
        "How could you be self compassionate today?",
        "Who can you appreciate this week?",
        "What can you trust yourself to tackle today?",
        "What could you do differently today?",
};

const std::array<const char*, GratitudeCommunityMessage::PromptsPerPeriod>
    GratitudeCommunityMessage::EveningPrompts = {
        "What made you smile today?",
        "What technology are you grateful for today?",
        "What scent have you enjoyed today?",
        "What part of nature are you grateful for today?",
        "Who makes you feel loved, and why?",
        "What skill have you built, that you're now grateful for?",
        "What has brought you joy lately?",
        "What made you proud of yourself today?",
        "What perceived mistake could you forgive today?",
        "How could you find more ease in your week?",
};

// An empty function is replaced here, so later draws can call random_ unchecked.
GratitudeCommunityMessage::GratitudeCommunityMessage(RandomIndex random) : random_(std::move(random)) {
    if (!random_)
        random_ = [](int count) { return Platform::Core::Random::Range(0, count); };
}

std::string GratitudeCommunityMessage::SampleFile(GratitudePeriod period, int k) {
    return std::string(period == GratitudePeriod::Morning ? "Data/Morning" : "Data/Evening") +
           " Sample Gratitude messages" + std::to_string(k + 1) + ".txt";
}

const std::string& GratitudeCommunityMessage::GetGratitudePrompt(GratitudePeriod period) {
    Choice& choice = ChoiceOf(period);
    // An empty prompt marks a period not chosen yet, so a prompt text must never be empty.
    if (choice.prompt.empty()) {
        // The clamp keeps an injected generator that strays out of range from indexing past the
        // array.
        const int k = std::clamp(random_(PromptsPerPeriod), 0, PromptsPerPeriod - 1);
        choice.prompt = (period == GratitudePeriod::Morning ? MorningPrompts : EveningPrompts)[k];
        choice.sampleFile = SampleFile(period, k);
    }
    return choice.prompt;
}

const std::string& GratitudeCommunityMessage::SampleFileOf(GratitudePeriod period) const {
    return period == GratitudePeriod::Morning ? morning_.sampleFile : evening_.sampleFile;
}

bool GratitudeCommunityMessage::LoadMessages(std::string_view text) {
    std::vector<std::string> lines;
    size_t at = 0;
    // With "a|A\n" the last round starts at the text's size, finds an empty line and drops it.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.emplace_back(line);
        at = end + 1;
    }
    // Leaves before anything is cleared, so a failed load keeps the previous set and position.
    if (lines.empty())
        return false;
    // Different lines, each drawn uniformly from those not drawn yet: bounded however few there are.
    std::vector<int> left(lines.size());
    // Holds indices into lines rather than texts, so a line that occurs twice in the file can also
    // be drawn twice.
    std::iota(left.begin(), left.end(), 0);
    CommunityMessages.clear();
    const int count = std::min<int>(MessagesPerSet, static_cast<int>(lines.size()));
    for (int i = 0; i < count; ++i) {
        const int pick =
            std::clamp(random_(static_cast<int>(left.size())), 0, static_cast<int>(left.size()) - 1);
        CommunityMessages.push_back(lines[left[pick]]);
        left.erase(left.begin() + pick);
    }
    // One before the first message, so that the first ShowNext lands on 0.
    CurrentMessageIndex = -1;
    MaxReached = false;
    MinReached = true;
    return true;
}

CommunityLine GratitudeCommunityMessage::ShowNext() {
    if (CommunityMessages.empty())
        return {};
    if (!MaxReached && CurrentMessageIndex < static_cast<int>(CommunityMessages.size()) - 1)
        ++CurrentMessageIndex;
    return Shown();
}

CommunityLine GratitudeCommunityMessage::ShowPrevious() {
    if (CommunityMessages.empty())
        return {};
    if (!MinReached && CurrentMessageIndex > 0)
        --CurrentMessageIndex;
    return Shown();
}

CommunityLine GratitudeCommunityMessage::Shown() {
    // A ShowPrevious straight after loading arrives with -1 and is lifted to 0. The callers have
    // ruled out an empty set, for which the upper bound would be below the lower.
    CurrentMessageIndex = std::clamp(CurrentMessageIndex, 0, static_cast<int>(CommunityMessages.size()) - 1);
    MinReached = CurrentMessageIndex == 0;
    MaxReached = CurrentMessageIndex == static_cast<int>(CommunityMessages.size()) - 1;
    return ReadLine(CommunityMessages[CurrentMessageIndex]);
}

CommunityLine GratitudeCommunityMessage::ReadLine(std::string_view line) {
    // Two separators make three fields, so a message cannot itself contain the separator.
    const auto fields = static_cast<size_t>(std::count(line.begin(), line.end(), MessageSeparator)) + 1;
    if (fields != 2) {
        Log::Error(
            "The format of community message should be two elements. However the length after split is: " +
            std::to_string(fields));
        return {};
    }
    const size_t bar = line.find(MessageSeparator);
    return {std::string(line.substr(0, bar)), std::string(line.substr(bar + 1))};
}

} // namespace Orvane::Tessary::KindnessActivities::Gratitude
