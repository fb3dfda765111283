#pragma once
// BoolObjectComparer: whether a BoolObject holds a target value; BoolObjectComparerGroup combines them.

#include "game/ValueObjects/ValueObject.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::ValueObjects {

struct BoolObjectComparer {
    std::shared_ptr<BoolObject> valueObject;
    // Shown by the editor between the operands.
    std::string displayHelper = "=";
    bool target = false;

    // False when no value object is set.
    bool HitTarget() const { return valueObject && valueObject->RuntimeValue() == target; }
};

struct BoolObjectComparerGroup {
    std::vector<BoolObjectComparer> objects;

    bool Any() const {
        return std::ranges::any_of(objects, [](const auto& c) { return c.HitTarget(); });
    }
    bool All() const {
        return std::ranges::all_of(objects, [](const auto& c) { return c.HitTarget(); });
    }
    bool None() const { return !Any(); }
};

} // namespace Orvane::Tessary::ValueObjects
