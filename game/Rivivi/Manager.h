#pragma once
// Rivivi::Manager: the letters' manager, as the room scene reaches it. The room wakes it as the last
// step of its start; unbound (the letters are not built yet), the step is skipped.

namespace Orvane::Tessary::Rivivi {

class Manager {
public:
    virtual ~Manager() = default;
    // The room was entered: the letters' state may move on.
    virtual void WakeUp() = 0;
};

} // namespace Orvane::Tessary::Rivivi
