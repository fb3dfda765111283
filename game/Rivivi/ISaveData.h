#pragma once
// Rivivi::ISaveData: the player's letter state: when the last received letter was opened (device
// local time), the chosen receiving categories (ascending numbers), the letter that waits to be opened,
// and whether the first-time introduction has played.

#include "game/Model/Rivivi/Shared/Message.h"
#include "platform/Core/DateTime.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Orvane::Tessary::Rivivi {

class ISaveData {
public:
    virtual ~ISaveData() = default;
    virtual Platform::Core::DateTime LastReceivedLetterAt() const = 0;
    virtual void SetLastReceivedLetterAt(Platform::Core::DateTime value) = 0;
    virtual const std::vector<int32_t>& CategoriesToReceive() const = 0;
    // A new list always counts as a change.
    virtual void SetCategoriesToReceive(std::vector<int32_t> value) = 0;
    virtual const std::optional<Model::Rivivi::Shared::Message>& CachedLetter() const = 0;
    virtual void SetCachedLetter(std::optional<Model::Rivivi::Shared::Message> value) = 0;
    virtual bool IntroductionPlayed() const = 0;
    virtual void SetIntroductionPlayed(bool value) = 0;
};

} // namespace Orvane::Tessary::Rivivi
