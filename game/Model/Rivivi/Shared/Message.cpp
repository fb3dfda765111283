#include "game/Model/Rivivi/Shared/Message.h"

#include <algorithm>
#include <cctype>

namespace Orvane::Tessary::Model::Rivivi::Shared {

bool Message::IsValidLooking() const {
    if (Id.IsEmpty())
        return false;
    if (PaperId < 0 || EnvelopeId < 0 || SealId < 0)
        return false;
    auto category = static_cast<int32_t>(Category);
    if (category < 0 || category > static_cast<int32_t>(MessageCategory::Celebration))
        return false;
    return std::any_of(Text.begin(), Text.end(),
                       [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

} // namespace Orvane::Tessary::Model::Rivivi::Shared
