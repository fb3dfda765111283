#pragma once
// DefaultTimeSource: the time source service, read straight off the running application's frame clock
// each time it is asked.

#include "game/Util/ITimeSource.h"

namespace Orvane::Tessary::Util {

class DefaultTimeSource final : public ITimeSource {
public:
    float DeltaTime() const override;
    double Time() const override;
    double TimeSinceLevelLoad() const override;
};

} // namespace Orvane::Tessary::Util
