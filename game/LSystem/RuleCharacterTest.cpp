#include "game/LSystem/RuleCharacter.h"

#include "game/LSystem/StraightBranch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Enough characters for several chunks of the pool, the largest among them.
constexpr size_t Many = 3 * CharacterPool::ChunkSize + 17;

TEST(RuleCharacterPool, CharactersKeepTheirMembersAcrossManyChunks) {
    LSystemText text;
    for (size_t i = 0; i < Many; ++i)
        text.push_back(
            RuleCharacter::Make(static_cast<char>('A' + i % 26), SubscriptText(std::to_string(i))));
    const std::string longText(40, '7');
    auto component = std::make_shared<LSystemStraightBranch>();
    text[5]->SetSubscript(SubscriptText(longText));
    text[5]->SetAssociatedComponent(component);
    text[6]->SetSubscript(SubscriptText(""));
    text[7]->SetSubscript(SubscriptText("0042"));
    text[8]->SetPreviousSubScript(SubscriptText("12345678")); // above what a word holds

    for (size_t i = 0; i < Many; ++i) {
        ASSERT_EQ(text[i]->Character(), static_cast<char>('A' + i % 26)) << i;
        if (i < 5 || i > 8) {
            ASSERT_TRUE(text[i]->Subscript() == std::to_string(i)) << i;
        }
    }
    EXPECT_TRUE(text[5]->Subscript() == longText);
    EXPECT_EQ(text[5]->AssociatedComponent(), component);
    EXPECT_TRUE(text[6]->Subscript() == std::string_view(""));
    EXPECT_FALSE(text[6]->Subscript().IsAbsent());
    EXPECT_TRUE(text[7]->Subscript() == std::string_view("0042"));
    EXPECT_TRUE(text[8]->PreviousSubScript() == std::string_view("12345678"));
    EXPECT_TRUE(text[8]->Subscript() == std::string_view("8"));
    EXPECT_TRUE(RuleCharacter::Make('V')->Subscript().IsAbsent());
}

TEST(RuleCharacterPool, AFreedCharacterLetsGoOfItsComponentAndLeavesNothingToItsSuccessor) {
    auto component = std::make_shared<LSystemStraightBranch>();
    std::weak_ptr<IPlantComponent> watch = component;
    {
        auto c = RuleCharacter::Make('S', SubscriptText("1"));
        c->SetAssociatedComponent(std::move(component));
        c->SetPreviousSubScript(SubscriptText("1"));
        const RuleCharacterPtr second = c;
        c = nullptr;
        EXPECT_FALSE(watch.expired()) << "a handle is still alive";
    }
    EXPECT_TRUE(watch.expired());
    // Slots and extra records freed above are used again: nothing of the old character shows.
    for (int i = 0; i < 4; ++i) {
        auto fresh = RuleCharacter::Make('L');
        EXPECT_FALSE(fresh->AssociatedComponent());
        EXPECT_TRUE(fresh->PreviousSubScript().IsAbsent());
        EXPECT_TRUE(fresh->Subscript().IsAbsent());
    }
}

TEST(RuleCharacterPool, MemoryGoesBackOnlyWhenNoCharacterIsAlive) {
    {
        LSystemText text;
        for (size_t i = 0; i < Many; ++i)
            text.push_back(RuleCharacter::Make('F'));
        const RuleCharacterPtr kept = text[Many / 2];
        text.clear();
        EXPECT_FALSE(RuleCharacter::ReleasePool());
        EXPECT_EQ(kept->Character(), 'F');
        // Emptied chunks are used again while one character keeps its own chunk.
        for (size_t i = 0; i < Many; ++i)
            text.push_back(RuleCharacter::Make('G', SubscriptText("3")));
        for (const auto& c : text)
            ASSERT_TRUE(c->Character() == 'G' && c->Subscript() == std::string_view("3"));
        EXPECT_EQ(kept->Character(), 'F');
    }
    if (!RuleCharacter::ReleasePool())
        GTEST_SKIP() << "characters of other tests are still alive";
    auto after = RuleCharacter::Make('A', SubscriptText("0"));
    EXPECT_EQ(after->ToString(), "A0");
}

} // namespace
