#pragma once
// Woodlands::ISaveData: what the device remembers of the woodlands and its expedition: the first-visit
// and popup flags, the last visit, the map's unlock state, the clue handed out last and the clues
// solved since the pool was refilled, the pathwords found and seen, the player's counted redemptions
// and the progress the bar showed last.
//
// Dates compare as clock readings, without converting time zones: the configured times are read as
// they are and the callers pass the device's local date and time.

#include "platform/Core/DateTime.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Config::Data {
class Woodlands;
}

namespace Orvane::Tessary::Woodlands {

enum class StateFlags : int32_t {
    None = 0,
    ShortTutorial = 1,
    LongTutorial = 2,
    SawExpeditionOpening = 4,
    SawExpeditionClosing = 8,
    SawFernsTentInitialDialogue = 16,
};

class ISaveData {
public:
    virtual ~ISaveData() = default;
    virtual const std::optional<Platform::Core::DateTime>& LastVisited() const = 0;
    virtual bool ShortTutorialVisited() const = 0;
    virtual void SetShortTutorialVisited(bool value) = 0;
    virtual bool LongTutorialVisited() const = 0;
    virtual void SetLongTutorialVisited(bool value) = 0;
    virtual bool FernsTentInitialDialogue() const = 0;
    virtual void SetFernsTentInitialDialogue(bool value) = 0;
    virtual bool SawExpeditionOpeningPopup() const = 0;
    virtual void SetSawExpeditionOpeningPopup(bool value) = 0;
    virtual bool SawExpeditionClosingPopup() const = 0;
    virtual void SetSawExpeditionClosingPopup(bool value) = 0;
    // The same bit as LongTutorialVisited: the expedition's introduction makes a participant.
    virtual bool IsZuzidOzavirodorParticipant() const = 0;
    virtual bool ShouldSeeExpeditionOpeningPopup(const Config::Data::Woodlands& config,
                                                 const Platform::Core::DateTime& now) const = 0;
    virtual bool ShouldSeeExpeditionClosingPopup(const Config::Data::Woodlands& config,
                                                 const Platform::Core::DateTime& now) const = 0;
    virtual int32_t MapUnlockState() const = 0;
    virtual void SetMapUnlockState(int32_t value) = 0;
    virtual const std::vector<std::string>& SeenPathWords() const = 0;
    virtual void AddSeenPathword(const std::string& pathword) = 0;
    virtual int32_t ZuzidOzavirodorContributions() const = 0;
    virtual void SetZuzidOzavirodorContributions(int32_t value) = 0;
    virtual Platform::Core::DateTime ReceivedClueTimestamp() const = 0;
    virtual void SetReceivedClueTimestamp(Platform::Core::DateTime value) = 0;
    virtual const std::vector<std::string>& FoundClueIds() const = 0;
    virtual void AddFoundClue(const std::string& clueId) = 0;
    virtual void ClearFoundClues() = 0;
    virtual const std::optional<std::string>& LastClue() const = 0;
    virtual void SetLastClue(std::optional<std::string> value) = 0;
    virtual float ZuzidOzavirodorEventProgress() const = 0;
    virtual void SetZuzidOzavirodorEventProgress(float value) = 0;
    // The device's local date and time now.
    virtual void UpdateLastVisited() = 0;
    virtual const std::map<std::string, std::string>& FoundPathwords() const = 0;
    // Keeps the first clue of a pathword.
    virtual void AddFoundPathword(const std::string& pathword, const std::string& clueId) = 0;
    // The expedition runs now and this is the player's third start or later.
    virtual bool AllowedToParticipateInExpedition() const = 0;
};

} // namespace Orvane::Tessary::Woodlands
