#pragma once
// Value objects kept as data assets ("Kind": "Data", "Type": "IntObject" or "FloatObject"): a JSON
// object with "defaultValue" (for integers also an optional "minValue").
//   ValueObjectAsset<T>         the loaded asset: its one value object, whose run-time value code
//                               changes (the asset itself stays as read)
//   RegisterValueObjectReaders  the two readers, for a loader of the game's data
//   SharedIntObject, SharedFloatObject
//                               the shipped asset of a key, read from the shipped catalogue's file:
//                               one object per key for the whole process, so every holder (plant
//                               rules, the event's updater) sees one value; throws
//                               Platform::Assets::AssetLoadError naming key and fault
//   ResetSharedValueObjects     every shared object back to its default (a new project-wide context)

#include "game/ValueObjects/ValueObject.h"
#include "platform/Assets/Loader.h"

#include <memory>
#include <string_view>

namespace Orvane::Tessary::ValueObjects {

template <class T>
struct ValueObjectAsset final : Platform::Assets::DataObject {
    std::shared_ptr<T> object;
};

void RegisterValueObjectReaders(Platform::Assets::Loader& loader);

std::shared_ptr<IntObject> SharedIntObject(std::string_view key);
std::shared_ptr<FloatObject> SharedFloatObject(std::string_view key);
void ResetSharedValueObjects();

} // namespace Orvane::Tessary::ValueObjects
