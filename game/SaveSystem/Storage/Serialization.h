#pragma once
// Choosing how a save object becomes text and back: general JSON first, then the classic layout,
// then the object's own form.

#include "game/SaveSystem/ISaveSystemData.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Storage {

// The object's bytes (UTF-8 text); throws std::invalid_argument "Unknown save type!" when it
// declares no serializer.
std::vector<uint8_t> SerializeForSave(const IVersioned& object);
// Gives the text to the object by its serializer kind; does nothing for an object without one.
void PopulateFromText(IVersioned& object, std::string_view text);

} // namespace Orvane::Tessary::SaveSystem::Storage
