#include "platform/Render/ScreenRenderer.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// For the whole test run, every screen any test draws (among them every screenshot of every play
// script the play tests walk) is drawn both on one thread with every item whole and in bands on
// several with what later opaque items hide left out; at the end of the run not one of them may differ.
class ThreadedScreens : public ::testing::Environment {
public:
    void SetUp() override { Platform::Render::SetCompareThreads(true); }
    void TearDown() override {
        Platform::Render::SetCompareThreads(false);
        const auto compared = Platform::Render::ThreadComparisons();
        std::cout << "Screens drawn whole on one thread and on several: " << compared.screens
                  << ", differing " << compared.differing << ".\n";
        EXPECT_EQ(compared.differing, 0u)
            << "of " << compared.screens
            << " screens drawn both ways, these differed between one thread "
               "drawing every item whole and several leaving out what is hidden";
    }
};

[[maybe_unused]] ::testing::Environment* const threadedScreens =
    ::testing::AddGlobalTestEnvironment(new ThreadedScreens);

} // namespace
