#pragma once
// DialogueWait: what a command that holds the dialogue checks once per frame. Its owner ends every
// wait under way (EndAll) when it is disabled and when the dialogue ends; a wait's coroutine also
// holds a Ref to its owner, so a destroyed owner reads as gone and nothing resumes into it.

#include <cstdint>

namespace Orvane::Tessary::Dialogue::Commands {

class DialogueWait {
public:
    // The ticket of a wait that begins now.
    uint64_t Begin() const { return generation_; }
    // The wait of that ticket still holds.
    bool Holds(uint64_t ticket) const { return ticket == generation_; }
    void EndAll() { ++generation_; }

private:
    uint64_t generation_ = 0;
};

} // namespace Orvane::Tessary::Dialogue::Commands
