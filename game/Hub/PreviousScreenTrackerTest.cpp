/*
 * Checks the last-in, first-out order, and that reading with nothing stored, before the first push
 * or after the last pop, gives empty text and leaves the count at 0.
 */
#include "game/Hub/PreviousScreenTracker.h"

#include <gtest/gtest.h>

TEST(PreviousScreenTracker, LastScreenPopsTheNewestNameAndIsEmptyTextWhenNothingIsLeft) {
    PreviousScreenTracker screens;
    EXPECT_EQ(screens.LastScreen(), "");
    screens.AddToPreviousScreens("EmotionalNamingCategorySelectionScene");
    screens.AddToPreviousScreens("EmotionalNamingWordSelectionScene");
    EXPECT_EQ(screens.LastScreen(), "EmotionalNamingWordSelectionScene");
    EXPECT_EQ(screens.LastScreen(), "EmotionalNamingCategorySelectionScene");
    EXPECT_EQ(screens.LastScreen(), "");
    EXPECT_EQ(screens.Count(), 0u);
}
