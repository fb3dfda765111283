#pragma once
// PlayerState::IProgressionConfig: the level table of the progression experiment, as the remote
// configuration gives it (Config::Data::Progression implements it).

#include <cstdint>

namespace Orvane::Tessary::PlayerState {

class IProgressionConfig {
public:
    enum class RewardType : int32_t { Letter = 0, Plant = 1 };

    class Level {
    public:
        virtual ~Level() = default;
        // Experience points that finish the level.
        virtual uint32_t XPAmount() const = 0;
        virtual RewardType Reward() const = 0;
        // The letter's story item id; not read for a plant.
        virtual int32_t RewardId() const = 0;
    };

    virtual ~IProgressionConfig() = default;
    // The level at `index`; null at or beyond the end. Valid while the table it came from lives.
    virtual const Level* GetLevel(uint32_t index) const = 0;
    virtual uint32_t NumLevels() const = 0;
};

} // namespace Orvane::Tessary::PlayerState
