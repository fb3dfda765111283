// Bounds, vector and pointer-movement helpers.
#include "game/Util/BoundsExtensions.h"
#include "game/Util/EventDataExtensions.h"
#include "game/Util/VectorExtensions.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary {
namespace {

using Platform::Core::Bounds;
using Platform::Core::Vector2;
using Platform::Core::Vector3;

// Builds a box that is flat in z; the smaller corner comes first, then the larger.
Bounds Box(float x0, float y0, float x1, float y1) {
    return Bounds::FromMinMax({x0, y0, 0}, {x1, y1, 0});
}

TEST(BoundsExtensions, ContainsNeedsBothCorners) {
    const Bounds outer = Box(0, 0, 10, 10);
    EXPECT_TRUE(BoundsExtensions::Contains(outer, Box(1, 1, 9, 9)));
    EXPECT_TRUE(BoundsExtensions::Contains(outer, outer)); // edges count
    // Each failing box pushes a single coordinate out: here the maximum x of 11 passes 10, below
    // the minimum x of -1 falls under 0.
    EXPECT_FALSE(BoundsExtensions::Contains(outer, Box(1, 1, 11, 9)));
    EXPECT_FALSE(BoundsExtensions::Contains(outer, Box(-1, 1, 9, 9)));
}

TEST(BoundsExtensions, VerticalRangeComparesTheLowestY) {
    // The allowed range for the bottom edge is y 2 to 6 before the offsets are added.
    const Bounds other = Box(0, 2, 1, 6);
    struct Case {
        float currentBottom, bottomOffset, topOffset;
        bool within;
    };
    // Both limits are inclusive. With a bottom offset of -0.5 the floor is 2 - 0.5 = 1.5, so 1.5
    // just passes; with a top offset of 0.5 the ceiling is 6.5.
    const Case cases[] = {
        {2, 0, 0, true},                             // at other's bottom
        {6, 0, 0, true},                             // at other's top
        {1.5f, 0, 0, false}, {1.5f, -0.5f, 0, true}, // the bottom offset lowers the floor
        {6.5f, 0, 0, false}, {6.5f, 0, 0.5f, true},  // the top offset raises the ceiling
    };
    // The tested box is 10 high, so its top is above the ceiling in every case. A true result
    // therefore shows that only the bottom edge counts.
    for (const auto& c : cases)
        EXPECT_EQ(BoundsExtensions::IsWithinVerticalRange(Box(0, c.currentBottom, 1, c.currentBottom + 10),
                                                          other, c.bottomOffset, c.topOffset),
                  c.within)
            << "bottom " << c.currentBottom << " offsets " << c.bottomOffset << ", " << c.topOffset;
}

TEST(VectorExtensions, AddYAndWithChangeOnlyWhatIsGiven) {
    EXPECT_EQ(VectorExtensions::AddY(Vector3{1, 2, 3}, 0.5f), (Vector3{1, 2.5f, 3}));
    EXPECT_EQ(VectorExtensions::AddY(Vector2{1, 2}, -2), (Vector2{1, 0}));
    EXPECT_EQ(VectorExtensions::With(Vector3{1, 2, 3}), (Vector3{1, 2, 3}));
    EXPECT_EQ(VectorExtensions::With(Vector3{1, 2, 3}, std::nullopt, 7.0f), (Vector3{1, 7, 3}));
    // A given 0 differs from an absent value: x becomes 0, while the nullopt leaves y at 2.
    EXPECT_EQ(VectorExtensions::With(Vector3{1, 2, 3}, 0.0f, std::nullopt, 9.0f), (Vector3{0, 2, 9}));
    EXPECT_EQ(VectorExtensions::With(Vector2{1, 2}, 5.0f), (Vector2{5, 2}));
}

TEST(EventDataExtensions, MostlyVerticalOnlyWhenTheVerticalDeltaIsLarger) {
    struct Case {
        Vector2 delta;
        bool vertical;
    };
    // Signs are ignored, so {3, -4} is vertical because 4 > 3. Ties such as {-2, 2} and {0, 0} are
    // not, as the comparison is strict.
    const Case cases[] = {{{0, 1}, true},  {{3, -4}, true},  {{4, 3}, false},
                          {{2, 2}, false}, {{-2, 2}, false}, {{0, 0}, false}};
    for (const auto& c : cases) {
        Platform::Engine::UI::PointerEventData e;
        e.delta = c.delta;
        EXPECT_EQ(EventDataExtensions::IsMostlyVerticalMovement(e), c.vertical)
            << c.delta.x << ", " << c.delta.y;
    }
}

} // namespace
} // namespace Orvane::Tessary
