#include "game/Util/AssetReferenceExtensions.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvane::Tessary {
namespace {

using Platform::Assets::AssetReference;

TEST(AssetReferenceExtensions, AssignedMeansANonEmptyIdentifier) {
    EXPECT_FALSE(AssetReferenceExtensions::IsAssigned(AssetReference{}));
    EXPECT_FALSE(AssetReferenceExtensions::IsAssigned(AssetReference{""}));
    EXPECT_TRUE(AssetReferenceExtensions::IsAssigned(AssetReference{"Sprites/Pot"}));
}

TEST(AssetReferenceExtensions, AreAssignedNeedsEveryOne) {
    EXPECT_TRUE(AssetReferenceExtensions::AreAssigned(std::vector<AssetReference>{}));
    EXPECT_TRUE(AssetReferenceExtensions::AreAssigned(std::vector<AssetReference>{{"A"}, {"B"}}));
    EXPECT_FALSE(AssetReferenceExtensions::AreAssigned(std::vector<AssetReference>{{"A"}, {""}, {"C"}}));
}

} // namespace
} // namespace Orvane::Tessary
