#pragma once
// Rivivi::IIntroduction: the letters introduction as the dialogue reaches it. MarkDone records the
// introduction as played (and lets the mailbox sparkle).

namespace Orvane::Tessary::Rivivi {

class IIntroduction {
public:
    virtual ~IIntroduction() = default;
    virtual void MarkDone() = 0;
};

} // namespace Orvane::Tessary::Rivivi
